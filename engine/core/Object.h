#pragma once
// Object: the base of everything that lives in the world (game objects and components), and
// ObjectRef<T>, the checked non-owning reference to one.
//
// Every object takes a slot in a process-wide table when it is made; the slot's generation goes
// up when the object dies, so an ObjectRef that still names the old generation reads as empty.
// The table is process-wide on purpose: a static `Instance` kept in an ObjectRef outlives scene
// reloads and even worlds (tests make one world after another) and still reads correctly.
//
// Object DOES NOT own anything itself and is main-thread only.
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0; // 0 never names an object
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return _id; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Destroys the object at the end of the current frame (immediately when no frame runs).
    // Destroying a game object destroys its children and components with it.
    static void Destroy(Object* object);
    // Destroys the object now. Never call it on the component whose callback is running.
    static void DestroyImmediate(Object* object);

    // The live object in a slot, or nullptr once it has died.
    static Object* Find(ObjectId id);
    static std::size_t LiveCount(); // live objects in the process, for leak checks in tests

    // True from the moment destruction begins; such an object gets no further callbacks.
    bool IsBeingDestroyed() const { return _beingDestroyed; }

protected:
    explicit Object(std::string name);
    // Performs the destruction; implemented by GameObject and Component.
    virtual void DestroyNow() = 0;
    bool _beingDestroyed = false;

private:
    friend class World;
    ObjectId _id;
    std::string _name;
};

// A reference that empties itself when its object dies. Reads cost one table lookup.
template <class T> class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* object) : _id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    ObjectRef(T& object) : _id(static_cast<const Object&>(object).Id()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> ObjectRef(const ObjectRef<U>& other)
        : ObjectRef(static_cast<T*>(other.Get())) {}

    T* Get() const { return static_cast<T*>(Object::Find(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { _id = {}; }
    ObjectId Id() const { return _id; }

private:
    ObjectId _id;
};

} // namespace engine
