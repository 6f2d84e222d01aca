/*
 * Links objects into trees and turns local poses into world poses. Setters write local values and
 * call MarkDirty, which flags the subtree; world getters call UpdateWorld, which recomputes the
 * cached matrix and rotation from the nearest clean ancestor down. World setters convert into the
 * parent's space and end in the local setters. SetParent also keeps the sibling or root lists, the
 * scene pointers and the active state in step, working through the current World.
 */
#include "engine/core/Transform.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------------------- hierarchy

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // IsChildOf is true for the transform itself, so this also refuses to make an object its own
    // parent.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error(fmt::format("cannot put '{}' under its own descendant '{}'", Name(), parent->Name()));
        return;
    }
    // Read before the links change, while the old parent still defines the pose. The reads also
    // leave this transform clean, so the MarkDirty below takes effect and raises the pose count.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();

    GameObject& object = GetGameObject();
    World& world = *World::Current();
    Scene* oldScene = object._scene;
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        world.SetRootMembership(*this, oldScene, nullptr, -1);
    }
    _parent = parent;
    Scene* newScene = oldScene;
    if (parent) {
        parent->_children.push_back(this);
        newScene = parent->GetGameObject()._scene;
    } else {
        world.SetRootMembership(*this, nullptr, oldScene, -1);
    }
    if (newScene != oldScene) {
        // The scene pointer is stored in each object, so the whole subtree has to be rewritten.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->GetGameObject()._scene = newScene;
            stack.insert(stack.end(), t->_children.begin(), t->_children.end());
        }
    }
    MarkDirty();
    if (worldPositionStays) {
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        // World scale 2 under a parent of scale 4 gives local 0.5; a zero parent axis gives 0. No
        // second MarkDirty is needed here: nothing has read this pose since the last one.
        _localScale = {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                       safeDiv(scale.z, parentScale.z)};
        SetRotation(rotation);
        SetPosition(position);
    }

    // Last, because Activate runs component callbacks, which then see the new parent, scene and
    // pose.
    const bool inHierarchy = object._activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (inHierarchy != object._activeInHierarchy) {
        world.Activate(object, inHierarchy);
    }
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) {
        t = t->_parent;
    }
    return *t;
}

namespace {
std::vector<Transform*>& SiblingList(Transform& t, Transform* parent) {
    // The const_cast gives SetSiblingIndex write access to the list that really holds t: the
    // parent's children, or the scene's roots.
    if (parent) {
        return const_cast<std::vector<Transform*>&>(parent->Children());
    }
    return const_cast<std::vector<Transform*>&>(t.GetGameObject().GetScene().Roots());
}
} // namespace

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList(const_cast<Transform&>(*this), _parent);
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList(*this, _parent);
    auto it = std::find(list.begin(), list.end(), this);
    list.erase(it);
    // Clamped against the list without this entry: of four siblings three remain, so index 9
    // becomes 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList(*this, _parent).size()));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    // Each name is matched against direct children, and the first match is followed without going
    // back. "Arm/Hand" steps to the first child named Arm, then to its child Hand; an empty path
    // returns this transform.
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->_children) {
            if (child->GetGameObject().Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// ---------------------------------------------------------------------------- local pose

void Transform::SetLocalPosition(glm::vec3 position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    // Kept at unit length, since a root's world rotation is this value unchanged.
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return math::EulerAngles(_localRotation);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(math::Euler(degrees));
}

void Transform::SetLocalScale(glm::vec3 scale) {
    _localScale = scale;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    _localPosition = position;
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}

// ---------------------------------------------------------------------------- world pose

void Transform::MarkDirty() {
    // A dirty transform's descendants are all dirty already (a clean one's ancestors are clean).
    if (_dirty) {
        return;
    }
    _dirty = true;
    ++_poseVersion; // a clean transform was read since the last count; dirty ones are counted
    for (Transform* child : _children) {
        child->MarkDirty();
    }
}

void Transform::UpdateWorld() const {
    if (!_dirty) {
        return;
    }
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation);
    local = glm::scale(local, _localScale);
    if (_parent) {
        // The parent comes first, which also keeps the rule MarkDirty relies on: a clean transform
        // has clean ancestors.
        _parent->UpdateWorld();
        _localToWorld = _parent->_localToWorld * local;
        // Rotation is composed apart from the matrix, whose axes carry scale; normalizing stops
        // rounding error from growing down the tree.
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

// World matrices are affine (translations, rotations and scales), so the cheaper affine inverse
// is exact; every SetPosition of a child object goes through it.
glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::affineInverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(glm::vec3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(glm::quat rotation) {
    // World is parent times local, so local is inverse parent times world: 120 degrees about y
    // under a parent at 90 gives 30.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return math::EulerAngles(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(math::Euler(degrees));
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetRotation(rotation);
    SetPosition(position);
}

glm::vec3 Transform::LossyScale() const {
    // Multiplied axis by axis with rotations ignored, hence only approximate when a turned child
    // sits under uneven scale. Not cached: each call walks up to the root.
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * math::FORWARD;
}
glm::vec3 Transform::Up() const {
    return Rotation() * math::UP;
}
glm::vec3 Transform::Right() const {
    return Rotation() * math::RIGHT;
}

void Transform::SetForward(glm::vec3 forward) {
    // A zero-length forward makes LookRotation return the identity, so the object is turned to
    // face +z.
    SetRotation(math::LookRotation(forward));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 local) const {
    return Rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(Rotation()) * world;
}

glm::vec3 Transform::TransformVector(glm::vec3 local) const {
    // w = 0 leaves the translation out. At position (5, 0, 0) with scale 2 and no rotation, local
    // (1, 0, 0) gives (2, 0, 0) here, (7, 0, 0) from TransformPoint and (1, 0, 0) from
    // TransformDirection.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 0.0f));
}

void Transform::Translate(glm::vec3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    const glm::quat turn = math::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left (below) about
        // the world's.
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    const glm::vec3 forward = worldTarget - Position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(forward) > 1e-6f) {
        SetRotation(math::LookRotation(forward, worldUp));
    }
}

} // namespace engine
