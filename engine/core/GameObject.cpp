/*
 * Handles the object's side of creation, switching and attaching: it updates its own fields, then
 * calls the current World to act on the change.
 */
#include "engine/core/GameObject.h"

#include "engine/base/Assert.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    World* world = World::Current();
    ENGINE_ASSERT(world, "GameObject::Create needs a world: create the Engine or a World first");
    return world->NewObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    World* world = World::Current();
    // Unlike Create, a search without a world is allowed and finds nothing.
    return world ? world->Find(name) : nullptr;
}

Scene& GameObject::GetScene() const {
    return *_scene;
}

void GameObject::SetActive(bool active) {
    if (active == _activeSelf || _beingDestroyed) {
        return;
    }
    _activeSelf = active;
    const Transform* parent = _transform->Parent();
    // An object is active only if its parent is too. Switching on a child of an inactive parent
    // changes just its own flag: the result stays false, so the world isn't called.
    const bool inHierarchy = active && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (inHierarchy != _activeInHierarchy) {
        World::Current()->Activate(*this, inHierarchy);
    }
}

void GameObject::SetLayer(int layer) {
    ENGINE_ASSERT(layer >= 0 && layer < 32, "layers are numbered 0 to 31");
    _layer = layer;
}

Component& GameObject::Attach(std::unique_ptr<Component> component, TypeKey type, std::uint32_t callbacks) {
    ENGINE_ASSERT(!_beingDestroyed, "a component was added to an object that is being destroyed");
    // The reference stays valid after the move below, which transfers ownership but leaves the
    // component where it is.
    Component& c = *component;
    c._gameObject = this;
    c._type = type;
    c._callbacks = callbacks;
    _components.push_back(std::move(component));
    // Comes last because the world may run Awake at once, and Awake can already use the owner, the
    // type and the component list.
    World::Current()->OnAttach(c);
    return c;
}

void GameObject::DestroyNow() {
    World::Current()->DestroyObject(*this);
}

} // namespace engine
