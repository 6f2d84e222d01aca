#pragma once
// BoxCollider: a box of Size (in the object's local units) around Center.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}

    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size) {
        _size = size;
        MarkShapeDirty();
    }

private:
    glm::vec3 _size{1.0f};
};

} // namespace engine
