#pragma once
// GameObject: a named node of the world with one Transform, a layer, a tag, an active flag and
// components. Objects are made with GameObject::Create and destroyed with Object::Destroy; the
// world owns them, each object owns its components.
//
// GameObject DOES NOT run callbacks itself; the World does, by the rules in Component.h.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    // Makes an active object under `parent` (its scene), or at the root of the active scene.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first active object with this name in any loaded scene, or nullptr.
    static GameObject* Find(std::string_view name);

    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer); // 0..31
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // Adds a component; its creation step runs at once when this object is active (see
    // Component.h for the exceptions while a scene or template is being built).
    template <class T, class... Args> T& AddComponent(Args&&... args);

    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> std::vector<T*> GetComponents() const;
    // Depth-first from this object, in sibling order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same appended to `out`, for callers that keep a list to reuse.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

protected:
    void DestroyNow() override;

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string name);
    Component& Attach(std::unique_ptr<Component> component, TypeKey type, std::uint32_t callbacks);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Transform* _transform = nullptr;
    Scene* _scene = nullptr; // the scene of the root of this object's tree
    std::vector<std::unique_ptr<Component>> _components;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    std::size_t _worldIndex = 0; // position in the world's object list
};

} // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component types");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), TypeKeyOf<T>(), detail::OverriddenCallbacks<T>());
    return ref;
}

template <class T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

template <class T> T* GameObject::GetComponent() const {
    if constexpr (std::is_final_v<T>) {
        // Nothing derives from T: a component is one exactly when it was added as one, which
        // its type key tells without a cast (the layout asks this of every UI node each frame).
        const TypeKey key = TypeKeyOf<T>();
        for (const auto& c : _components) {
            if (c->_type == key && !c->IsBeingDestroyed()) {
                return static_cast<T*>(c.get());
            }
        }
        return nullptr;
    }
    for (const auto& c : _components) {
        if (c->IsBeingDestroyed()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components) {
        if (c->IsBeingDestroyed()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !_activeInHierarchy) {
        return;
    }
    GetComponents(out);
    for (Transform* child : _transform->Children()) {
        if (firstOnly && !out.empty()) {
            return;
        }
        child->GetGameObject().CollectInChildren(out, includeInactive, firstOnly);
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) {
        return nullptr;
    }
    if (T* found = GetComponent<T>()) {
        return found;
    }
    for (Transform* child : _transform->Children()) {
        if (T* found = child->GetGameObject().template GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    CollectInChildren(out, includeInactive, false);
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->Parent()) {
        if (auto* found = t->GetGameObject().GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace engine
