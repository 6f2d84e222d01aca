/*
 * Keeps one process-wide table of which layers meet, one 32-bit mask per layer, and passes gravity
 * through to the current world. Setters write both layers' rows so the table stays symmetric, then
 * raise a version that PhysicsWorld::Flush compares with its own to refilter its colliders.
 */
#include "engine/physics/Physics.h"

#include "engine/base/Assert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
struct Matrix {
    std::uint32_t rows[Physics::LAYER_COUNT];
    std::uint64_t version = 0;
    Matrix() { Reset(); }
    void Reset() {
        for (std::uint32_t& row : rows) {
            row = 0xFFFFFFFFu;
        }
        ++version;
    }
};
// Built on first use, so even a static initialiser can call in.
Matrix& TheMatrix() {
    static Matrix matrix;
    return matrix;
}
void CheckLayer(int layer) {
    ENGINE_ASSERT(layer >= 0 && layer < Physics::LAYER_COUNT, "layers are numbered 0 to 31");
}
} // namespace

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a);
    CheckLayer(b);
    Matrix& m = TheMatrix();
    // Unsigned, because layer 31 needs the top bit; with a == b both writes touch the same bit.
    const std::uint32_t bitA = 1u << a;
    const std::uint32_t bitB = 1u << b;
    if (ignore) {
        m.rows[a] &= ~bitB;
        m.rows[b] &= ~bitA;
    } else {
        m.rows[a] |= bitB;
        m.rows[b] |= bitA;
    }
    ++m.version;
}

void Physics::SetLayerCollisionMask(int layer, std::uint32_t meets) {
    CheckLayer(layer);
    Matrix& m = TheMatrix();
    m.rows[layer] = meets;
    const std::uint32_t bit = 1u << layer;
    // For layer 3 and meets 0b10, row 1 gains bit 3 and the other rows lose it.
    for (int other = 0; other < LAYER_COUNT; ++other) {
        if ((meets >> other) & 1u) {
            m.rows[other] |= bit;
        } else {
            m.rows[other] &= ~bit;
        }
    }
    ++m.version;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    CheckLayer(a);
    CheckLayer(b);
    // One row is enough, since the setters keep both in step.
    return (TheMatrix().rows[a] & (1u << b)) == 0;
}

void Physics::ResetLayerCollisionMatrix() {
    TheMatrix().Reset();
}

std::uint32_t Physics::LayerCollisionMask(int layer) {
    CheckLayer(layer);
    return TheMatrix().rows[layer];
}

std::uint64_t Physics::LayerCollisionVersion() {
    return TheMatrix().version;
}

glm::vec3 Physics::Gravity() {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a world, this matches what a new one starts with.
    return world ? world->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(glm::vec3 gravity) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->SetGravity(gravity);
    }
}

} // namespace engine
