#pragma once
// Transform: an object's place in the hierarchy and in space.
//
// World space is y up and +z forward, and a positive turn about an axis follows the left-hand
// rule: +90 degrees about y takes +z to +x. Euler angles are in degrees and applied z, then x,
// then y (about the parent's axes), and read back in [0, 360).
//
// World poses are cached and recomputed lazily after a change anywhere above.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    // --- hierarchy
    Transform* Parent() const { return _parent; }
    // Moves this object under `parent` (nullptr: to the root of its scene) as the last child.
    // With worldPositionStays the world pose is kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    const std::vector<Transform*>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(std::size_t index) const { return _children.at(index); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index); // clamped into the sibling list
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const; // true for itself as well
    // A descendant by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    // --- local pose
    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 scale);
    void SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation);

    // --- world pose
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;          // +z of this object in world space
    glm::vec3 Up() const;               // +y
    glm::vec3 Right() const;            // +x
    void SetForward(glm::vec3 forward); // turns +z onto `forward`, keeping world up as up

    // Goes up whenever the world pose (or scale) may have changed: this transform's or an
    // ancestor's local values, or its parent. Systems that mirror poses (physics) compare it with
    // the count they last saw to skip transforms that stood still. Read the pose first, then
    // the count: a change after a read always counts.
    std::uint64_t PoseVersion() const { return _poseVersion; }

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const; // rotation only
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;
    glm::vec3 TransformVector(glm::vec3 local) const; // rotation and scale
    glm::vec3 InverseTransformVector(glm::vec3 world) const;

    void Translate(glm::vec3 delta, Space space = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = glm::vec3(0, 1, 0));

    Transform() = default;

private:
    friend class World;
    friend class GameObject;
    void MarkDirty();
    void UpdateWorld() const;

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool _dirty = true;
    std::uint64_t _poseVersion = 0;
};

} // namespace engine
