#pragma once
// Forward declarations of the object model, for headers that only pass pointers around.
namespace engine {
class Object;
class GameObject;
class Component;
class Transform;
class Scene;
class World;
class Collider;
template <class T> class ObjectRef;
} // namespace engine
