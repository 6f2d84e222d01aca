#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

// Sections: state | lifetime | joining and leaving | building | the step | trigger callbacks |
// body settings

namespace engine {

// ---------------------------------------------------------------------------- state

namespace detail {

// Two colliders inside each other, `a` the one made first. Ids and epochs tell whether both are
// still the colliders that were found (alive, and not having left and joined again since).
struct TriggerContact {
    Collider* a = nullptr;
    Collider* b = nullptr;
    ObjectId idA, idB;
    std::uint32_t epochA = 0, epochB = 0;
    std::uint64_t serialA = 0, serialB = 0;
};

namespace {

bool Before(const TriggerContact& x, const TriggerContact& y) {
    return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
}
bool SamePair(const TriggerContact& x, const TriggerContact& y) {
    return x.serialA == y.serialA && x.serialB == y.serialB;
}

// Lets Bullet pair only what can matter to us: layers that meet, colliders of different
// objects, and at least one trigger or dynamic body (two solid shapes that never move under
// physics have nothing to do with each other).
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
            return false;
        }
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* c0 = static_cast<const Collider*>(o0->getUserPointer());
        const auto* c1 = static_cast<const Collider*>(o1->getUserPointer());
        if (!c0 || !c1 || &c0->GetGameObject() == &c1->GetGameObject()) {
            return false;
        }
        const bool trigger = ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                              btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        return trigger || !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
    }
};

// Friction and bounciness of a pair: the average of the two, so that a value set on one
// collider means the same whatever it touches (Bullet multiplies by default).
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

} // namespace

// Bullet's own version recomputes the bounds of every object at every step, and handing the
// broadphase a static collider's bounds again keeps it among the moving objects, where every
// moving object is tested against it. Here only awake bodies and objects placed or reshaped
// since the last step (Bullet counts every change of an object in its revision) get new bounds,
// in Bullet's own order; standing colliders settle in the broadphase's tree of fixed objects.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            const int revision = o->getUpdateRevisionInternal();
            if ((!o->isStaticOrKinematicObject() && o->isActive()) || revision != o->getUserIndex3()) {
                updateSingleAabb(o);
                o->setUserIndex3(revision); // the revision the bounds were made at
            }
        }
    }
};

// The solver's scratch lists grow to the busiest step seen so far, allocating at every new
// peak. Reserved for a few hundred bodies lying on floors, a busy field's steps allocate nothing
// after the first seconds (larger peaks still grow them, once each).
class Solver final : public btSequentialImpulseConstraintSolver {
public:
    Solver() {
        constexpr int BODIES = 512;
        constexpr int CONTACTS = 4 * BODIES; // four points a body on a floor
        m_tmpSolverBodyPool.reserve(BODIES);
        m_tmpSolverContactConstraintPool.reserve(CONTACTS);
        m_tmpSolverContactFrictionConstraintPool.reserve(CONTACTS);
        m_orderTmpConstraintPool.reserve(CONTACTS);
        m_orderFrictionConstraintPool.reserve(CONTACTS);
    }
};

enum TriggerPhase : int { Enter, Stay, Exit };

struct TriggerEvent {
    int phase = Stay;
    TriggerContact contact;
};

// Bullet's pools of contact manifolds and pair algorithms are written through when they are made;
// at its default of 4,096 of each that was 4 MB touched at start-up, a tenth of it. 1,024 holds
// the largest field with several hundred collectables on the ground (they do not meet each
// other); beyond that Bullet takes what it needs from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

struct PhysicsState {
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    Solver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btEmptyShape emptyShape; // the shape of a body without a solid collider
    PairFilter filter;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<ObjectId> dirty; // components whose objects need their Bullet objects rebuilt
    std::vector<ObjectId> dirtyBatch;
    std::vector<std::pair<std::uint64_t, GameObject*>> rebuildBatch; // (RebuildOrder, object)
    std::uint64_t matrixVersion = 0;

    std::vector<TriggerContact> inside; // after the last step, sorted by Before
    std::vector<TriggerContact> found;  // this step's, then swapped into `inside`
    std::vector<TriggerEvent> events;
    // Scratch lists of nested callbacks (a callback can switch off a collider, whose exits run
    // inside it); deques keep the outer levels' lists in place while inner ones are added.
    std::deque<std::vector<TriggerContact>> leaving;
    std::size_t leavingDepth = 0;
    std::deque<std::vector<ObjectId>> receivers;
    std::size_t receiverDepth = 0;
};

} // namespace detail

namespace {

using detail::TriggerContact;

PhysicsWorld* g_current = nullptr;

constexpr float MIN_SIZE = 1e-4f; // no shape shrinks below this (Bullet divides by sizes)

btVector3 ToBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

btTransform PoseOf(const Transform& t, glm::vec3 offset) {
    const glm::quat r = t.Rotation();
    const glm::vec3 p = t.Position() + r * offset;
    return btTransform(btQuaternion(r.x, r.y, r.z, r.w), ToBullet(p));
}

int GroupOf(int layer) {
    return static_cast<int>(1u << layer);
}
int MaskOf(int layer) {
    return static_cast<int>(Physics::LayerCollisionMask(layer));
}

// The damping factor Bullet needs so that one fixed step slows a body the way drag does in the
// usual form, v *= 1 / (1 + drag * step).
btScalar DampingOf(float drag) {
    const float step = std::max(Time::FixedDeltaTime(), 1e-4f);
    if (drag <= 0.0f) {
        return 0;
    }
    return std::clamp(1.0f - std::pow(1.0f + drag * step, -1.0f / step), 0.0f, 1.0f);
}

} // namespace

// ---------------------------------------------------------------------------- lifetime

PhysicsWorld::PhysicsWorld() : _state(std::make_unique<detail::PhysicsState>()) {
    _previous = std::exchange(g_current, this);
    detail::PhysicsState& s = *_state;
    s.world.setGravity(btVector3(0, btScalar(-9.81), 0));
    s.world.getPairCache()->setOverlapFilterCallback(&s.filter);
    gCalculateCombinedFrictionCallback = &detail::AverageFriction;
    gCalculateCombinedRestitutionCallback = &detail::AverageRestitution;
    s.matrixVersion = Physics::LayerCollisionVersion();
    // Take in what is already switched on (a world made after its scene).
    if (World* world = World::Current()) {
        for (Rigidbody* body : world->FindObjectsOfType<Rigidbody>()) {
            if (body->IsActiveAndEnabled() && !body->_world) {
                Register(*body);
            }
        }
        for (Collider* collider : world->FindObjectsOfType<Collider>()) {
            if (collider->IsActiveAndEnabled() && !collider->_world) {
                Register(*collider);
            }
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    detail::PhysicsState& s = *_state;
    for (Rigidbody* body : s.bodies) {
        if (body->_body) {
            if (body->_inBulletWorld) {
                s.world.removeRigidBody(body->_body.get());
            }
            body->_body.reset();
        }
        body->_shapeCollider = nullptr;
        body->_inBulletWorld = false;
        body->_world = nullptr;
    }
    for (Collider* collider : s.colliders) {
        if (collider->_object) {
            s.world.removeCollisionObject(collider->_object.get());
            collider->_object.reset();
        }
        collider->_shape.reset();
        collider->_shapeOf = nullptr;
        collider->_world = nullptr;
        ++collider->_epoch;
    }
    if (g_current == this) {
        g_current = _previous;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_current;
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(_state->world.getGravity());
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    _state->world.setGravity(ToBullet(gravity));
}

int PhysicsWorld::SolverIterations() const {
    return _state->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    _state->world.getSolverInfo().m_numIterations = std::max(iterations, 1);
}

std::size_t PhysicsWorld::ColliderCount() const {
    return _state->colliders.size();
}
std::size_t PhysicsWorld::RigidbodyCount() const {
    return _state->bodies.size();
}
std::size_t PhysicsWorld::TriggerContactCount() const {
    return _state->inside.size();
}

// ---------------------------------------------------------------------------- joining and leaving

void PhysicsWorld::Register(Collider& c) {
    if (c._world == this) {
        return;
    }
    c._world = this;
    c._index = _state->colliders.size();
    ++c._epoch;
    c._shapeDirty = true;
    _state->colliders.push_back(&c);
    MarkDirty(c.GetGameObject());
}

// Leaving ends the collider's contacts at once. With `callbacks` (it is switched off or
// destroyed while its object still stands) the exits go out here; the collider's destructor
// passes false, when no object may be touched any more.
void PhysicsWorld::Unregister(Collider& c, bool callbacks) {
    if (c._world != this) {
        return;
    }
    detail::PhysicsState& s = *_state;
    if (c._object) {
        s.world.removeCollisionObject(c._object.get());
        c._object.reset();
    }
    if (Rigidbody* body = c._shapeOf) {
        // The body loses its shape: take it out now, rebuild it with another at the next flush.
        ReleaseBody(*body);
        c._shapeOf = nullptr;
        s.dirty.push_back(body->Id());
    }
    // The shape stays with the collider (sized as it was): switched on again, it is reused.
    Collider* last = s.colliders.back();
    s.colliders[c._index] = last;
    last->_index = c._index;
    s.colliders.pop_back();
    c._world = nullptr;
    ++c._epoch;

    // Its contacts, in their order, out of the list of those inside.
    const std::size_t slot = s.leavingDepth++;
    if (s.leaving.size() <= slot) {
        s.leaving.emplace_back();
    }
    s.leaving[slot].clear();
    // A stable partition by hand: std::stable_partition takes a temporary buffer from the heap.
    std::size_t kept = 0;
    for (const TriggerContact& x : s.inside) {
        if (x.a != &c && x.b != &c) {
            s.inside[kept++] = x;
        } else {
            s.leaving[slot].push_back(x);
        }
    }
    s.inside.resize(kept);
    if (callbacks) {
        const ObjectId leaverId = c.Id();
        for (std::size_t i = 0; i < s.leaving[slot].size(); ++i) {
            const TriggerContact x = s.leaving[slot][i];
            Collider* other = x.a == &c ? x.b : x.a;
            const ObjectId otherId = x.a == &c ? x.idB : x.idA;
            if (Object::Find(otherId) != other || Object::Find(leaverId) != &c) {
                continue;
            }
            // The survivor first, then the leaver's own object if it stays.
            Deliver(detail::Exit, *other, c, nullptr);
            if (Object::Find(otherId) == other && Object::Find(leaverId) == &c) {
                Deliver(detail::Exit, c, *other, nullptr);
            }
        }
    }
    s.leaving[slot].clear();
    --s.leavingDepth;
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body._world == this) {
        return;
    }
    body._world = this;
    body._index = _state->bodies.size();
    _state->bodies.push_back(&body);
    MarkDirty(body.GetGameObject());
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body._world != this) {
        return;
    }
    detail::PhysicsState& s = *_state;
    if (body._body) {
        if (body._inBulletWorld) {
            s.world.removeRigidBody(body._body.get());
        }
        body._spare = std::move(body._body);
        body._inBulletWorld = false;
    }
    if (Collider* shape = body._shapeCollider) {
        shape->_shapeOf = nullptr;
        body._shapeCollider = nullptr;
        s.dirty.push_back(shape->Id()); // it becomes a collider of its own
    }
    Rigidbody* last = s.bodies.back();
    s.bodies[body._index] = last;
    last->_index = body._index;
    s.bodies.pop_back();
    body._world = nullptr;
}

void PhysicsWorld::MarkDirty(GameObject& object) {
    // Any registered component of the object names it; the transform always exists.
    _state->dirty.push_back(object.GetTransform().Id());
}

// ---------------------------------------------------------------------------- building

Rigidbody* PhysicsWorld::RegisteredBody(const GameObject& object) const {
    for (const auto& component : object.Components()) {
        if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->_world == this) {
            return body;
        }
    }
    return nullptr;
}

// The first-made collider or body of `object` in this world; the largest number if none is.
std::uint64_t PhysicsWorld::RebuildOrder(const GameObject& object) const {
    std::uint64_t order = std::numeric_limits<std::uint64_t>::max();
    for (const auto& component : object.Components()) {
        if (auto* c = dynamic_cast<const Collider*>(component.get()); c && c->_world == this) {
            order = std::min(order, c->_serial);
        } else if (auto* body = dynamic_cast<const Rigidbody*>(component.get());
                   body && body->_world == this) {
            order = std::min(order, body->_serial);
        }
    }
    return order;
}

std::uint64_t PhysicsWorld::NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

void PhysicsWorld::Flush() {
    detail::PhysicsState& s = *_state;
    const std::uint64_t version = Physics::LayerCollisionVersion();
    if (version != s.matrixVersion) {
        s.matrixVersion = version;
        for (Collider* c : s.colliders) {
            s.dirty.push_back(c->Id());
        }
    }
    while (!s.dirty.empty()) {
        s.dirtyBatch.swap(s.dirty);
        s.rebuildBatch.clear();
        for (ObjectId id : s.dirtyBatch) {
            if (auto* component = static_cast<Component*>(Object::Find(id))) {
                GameObject& object = component->GetGameObject();
                s.rebuildBatch.emplace_back(RebuildOrder(object), &object);
            }
        }
        s.dirtyBatch.clear();
        // In creation order, neither address nor slot order: Bullet's results depend on the
        // order its objects join in, and slots are reused in whatever order earlier objects
        // died, so a game played again in the same process would build in another order.
        // (The address only separates objects with nothing left in this world, whose order
        // does not matter, so that duplicates end up next to each other.)
        std::sort(s.rebuildBatch.begin(), s.rebuildBatch.end());
        s.rebuildBatch.erase(std::unique(s.rebuildBatch.begin(), s.rebuildBatch.end()), s.rebuildBatch.end());
        for (const auto& entry : s.rebuildBatch) {
            Rebuild(*entry.second); // calls no game code, so the batch stays valid
        }
    }
}

// Takes a body's Bullet object out of the world, keeping the motion it had for a rebuild.
void PhysicsWorld::ReleaseBody(Rigidbody& body) {
    if (body._body) {
        const btRigidBody& b = *body._body;
        if (!body._isKinematic && body._inBulletWorld) {
            body._velocity = ToGlm(b.getLinearVelocity());
            body._angularVelocity = ToGlm(b.getAngularVelocity());
            body._force += ToGlm(b.getTotalForce());
            body._torque += ToGlm(b.getTotalTorque());
        }
        if (body._inBulletWorld) {
            _state->world.removeRigidBody(body._body.get());
        }
        body._spare = std::move(body._body); // rebuilt in place by the next BuildBody
        body._inBulletWorld = false;
    }
    body._shapeCollider = nullptr;
}

void PhysicsWorld::TearDown(GameObject& object) {
    detail::PhysicsState& s = *_state;
    for (const auto& component : object.Components()) {
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->_world == this) {
            if (c->_object) {
                s.world.removeCollisionObject(c->_object.get());
                c->_object.reset();
            }
            c->_shapeOf = nullptr;
        } else if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->_world == this) {
            ReleaseBody(*body);
        }
    }
}

// Makes the Bullet objects of everything of `object` in this world: the body (if any) with
// the first solid collider as its shape, and an object of its own for every other collider.
void PhysicsWorld::Rebuild(GameObject& object) {
    TearDown(object);
    Rigidbody* body = RegisteredBody(object);
    Collider* shape = nullptr;
    for (const auto& component : object.Components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (!c || c->_world != this) {
            continue;
        }
        if (body && !shape && !c->_isTrigger) {
            shape = c;
            BuildCollider(*c, false);
        } else {
            BuildCollider(*c, true);
        }
    }
    if (body) {
        BuildBody(*body, shape);
    }
}

void PhysicsWorld::BuildCollider(Collider& c, bool ownObject) {
    detail::PhysicsState& s = *_state;
    const int axis =
        c._kind == Collider::Kind::Capsule ? static_cast<const CapsuleCollider&>(c).Direction() : -1;
    if (!c._shape || c._shapeAxis != axis) {
        switch (c._kind) {
        case Collider::Kind::Box:
            c._shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
            break;
        case Collider::Kind::Sphere:
            c._shape = std::make_unique<btSphereShape>(0.5f);
            break;
        case Collider::Kind::Capsule:
            // Unit dimensions (radius 1, half-length 1); UpdateShape scales them.
            if (axis == 0) {
                c._shape = std::make_unique<btCapsuleShapeX>(1.0f, 2.0f);
            } else if (axis == 2) {
                c._shape = std::make_unique<btCapsuleShapeZ>(1.0f, 2.0f);
            } else {
                c._shape = std::make_unique<btCapsuleShape>(1.0f, 2.0f);
            }
            break;
        }
        c._shapeAxis = axis;
        c._dims = glm::vec4(-1.0f);
    }
    c._shapeDirty = true;
    UpdateShape(c);
    c._layer = c.GetGameObject().Layer();
    if (!ownObject) {
        return;
    }
    std::unique_ptr<btCollisionObject> object;
    if (c._isTrigger) {
        object = std::make_unique<btGhostObject>();
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        object = std::make_unique<btCollisionObject>();
        // A solid collider never moves under physics; asleep, it costs nothing next to sleeping
        // bodies. Triggers stay awake so that bodies sleeping inside them are still reported.
        object->setActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionShape(c._shape.get());
    object->setUserPointer(&c);
    object->setFriction(c._friction);
    object->setRestitution(c._bounciness);
    object->setWorldTransform(PoseOf(c.GetTransform(), c._offset));
    c._poseVersion = c.GetTransform().PoseVersion();
    s.world.addCollisionObject(object.get(), GroupOf(c._layer), MaskOf(c._layer));
    c._object = std::move(object);
}

// Sizes a collider's shape from its settings and its transform's lossy scale, in place (no
// allocation), and only when something changed.
bool PhysicsWorld::UpdateShape(Collider& c) {
    const Transform& t = c.GetTransform();
    const glm::vec3 lossy = t.LossyScale();
    const glm::vec3 scale = glm::abs(lossy);
    glm::vec4 dims(0.0f);
    switch (c._kind) {
    case Collider::Kind::Box: {
        const glm::vec3 half =
            glm::max(0.5f * glm::abs(static_cast<const BoxCollider&>(c).Size()) * scale, MIN_SIZE);
        dims = glm::vec4(half, 0.0f);
        break;
    }
    case Collider::Kind::Sphere: {
        const float r = std::abs(static_cast<const SphereCollider&>(c).Radius()) *
                        std::max(scale.x, std::max(scale.y, scale.z));
        dims = glm::vec4(std::max(r, MIN_SIZE), 0.0f, 0.0f, 0.0f);
        break;
    }
    case Collider::Kind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        const int axis = capsule.Direction();
        if (axis != c._shapeAxis) {
            MarkDirty(c.GetGameObject()); // another Bullet shape: rebuilt at the next flush
            return false;
        }
        const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float r = std::max(std::abs(capsule.Radius()) * radial, MIN_SIZE);
        const float height = std::max(std::abs(capsule.Height()) * scale[axis], 2.0f * r);
        dims = glm::vec4(r, std::max(0.5f * height - r, 1e-6f), 0.0f, 0.0f);
        break;
    }
    }
    const glm::vec3 offset = c._center * lossy;
    const bool moved = offset != c._offset;
    c._offset = offset;
    if (dims == c._dims && !c._shapeDirty) {
        return moved;
    }
    c._shapeDirty = false;
    if (dims == c._dims) {
        return moved;
    }
    c._dims = dims;
    switch (c._kind) {
    case Collider::Kind::Box: {
        auto* box = static_cast<btBoxShape*>(c._shape.get());
        const float margin = std::min(0.04f, 0.2f * std::min(dims.x, std::min(dims.y, dims.z)));
        box->setMargin(margin);
        box->setImplicitShapeDimensions(btVector3(dims.x - margin, dims.y - margin, dims.z - margin));
        break;
    }
    case Collider::Kind::Sphere:
        static_cast<btSphereShape*>(c._shape.get())->setUnscaledRadius(dims.x);
        break;
    case Collider::Kind::Capsule: {
        btVector3 scaling(dims.x, dims.x, dims.x);
        scaling[c._shapeAxis] = dims.y;
        c._shape->setLocalScaling(scaling);
        break;
    }
    }
    if (Rigidbody* body = c._shapeOf; body && body->_body && !body->_isKinematic) {
        btVector3 inertia(0, 0, 0);
        const btScalar mass = std::max(body->_mass, 1e-4f);
        c._shape->calculateLocalInertia(mass, inertia);
        body->_body->setMassProps(mass, inertia);
        body->_body->updateInertiaTensor();
    }
    if (Rigidbody* body = c._shapeOf; body && body->_body) {
        body->_body->setCollisionShape(c._shape.get()); // same shape: only new bounds
    }
    return true;
}

void PhysicsWorld::BuildBody(Rigidbody& body, Collider* shape) {
    detail::PhysicsState& s = *_state;
    btCollisionShape* bulletShape = shape ? shape->_shape.get() : &s.emptyShape;
    const bool kinematic = body._isKinematic;
    const btScalar mass = kinematic ? btScalar(0) : std::max(body._mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (shape) {
            bulletShape->calculateLocalInertia(mass, inertia);
        } else {
            const btScalar i = btScalar(0.1) * mass; // a solid ball of radius 0.5
            inertia.setValue(i, i, i);
        }
    }
    const glm::vec3 offset = shape ? shape->_offset : glm::vec3(0.0f);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, bulletShape, inertia);
    info.m_startWorldTransform = PoseOf(body.GetTransform(), offset);
    info.m_friction = shape ? shape->_friction : 0.6f;
    info.m_restitution = shape ? shape->_bounciness : 0.0f;
    if (body._spare) {
        // A body switched off and on (a collectable thrown again) reuses its Bullet object's
        // memory: taking part in the world again allocates nothing but Bullet's broadphase entry.
        btRigidBody* memory = body._spare.release();
        memory->~btRigidBody();
        body._body.reset(new (memory) btRigidBody(info));
    } else {
        body._body = std::make_unique<btRigidBody>(info);
    }
    btRigidBody& b = *body._body;
    b.setUserPointer(shape);
    body._shapeCollider = shape;
    if (shape) {
        shape->_shapeOf = &body;
    }
    if (kinematic) {
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setActivationState(DISABLE_DEACTIVATION);
    }
    const int layer = body.GetGameObject().Layer();
    // A kinematic body without a shape has nothing to do in Bullet; a dynamic one still falls,
    // filtered against everything.
    body._inBulletWorld = shape || !kinematic;
    if (body._inBulletWorld) {
        s.world.addRigidBody(&b, shape ? GroupOf(layer) : 0, shape ? MaskOf(layer) : 0);
    }
    ApplyBodySettings(body);
    if (!kinematic) {
        b.setLinearVelocity(ToBullet(body._velocity));
        b.setAngularVelocity(ToBullet(body._angularVelocity));
        b.applyCentralForce(ToBullet(body._force));
        b.applyTorque(ToBullet(body._torque));
    }
    body._force = glm::vec3(0.0f);
    body._torque = glm::vec3(0.0f);
    body._syncedPosition = body.GetTransform().Position();
    body._syncedRotation = body.GetTransform().Rotation();
    body._poseVersion = body.GetTransform().PoseVersion();
}

// ---------------------------------------------------------------------------- the step

void PhysicsWorld::FixedStep(float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    SyncIn();
    ClampSpins();
    _state->world.stepSimulation(seconds, 0, seconds);
    ClampSpins();
    WriteBack();
    FindContacts();
    DeliverEvents();
}

// Only what moved or changed since the last step is placed again: a transform that stood still
// (its pose version is the one last seen) keeps its Bullet pose, and its bounds (see
// DynamicsWorld). A field of standing colliders costs next to nothing.
void PhysicsWorld::SyncIn() {
    detail::PhysicsState& s = *_state;

    for (Collider* c : s.colliders) {
        if (c->_layer != c->GetGameObject().Layer()) {
            MarkDirty(c->GetGameObject());
        }
    }
    Flush();
    for (Collider* c : s.colliders) {
        const Transform& t = c->GetTransform();
        if (t.PoseVersion() == c->_poseVersion && !c->_shapeDirty) {
            continue;
        }
        const bool reshaped = UpdateShape(*c);
        if (c->_object) {
            c->_object->setWorldTransform(PoseOf(t, c->_offset));
        } else if (reshaped && c->_shapeOf) {
            c->_shapeOf->_poseVersion = ~std::uint64_t(0); // the body's pose has a new offset
        }
        c->_poseVersion = t.PoseVersion();
    }
    for (Rigidbody* body : s.bodies) {
        if (!body->_body || !body->_inBulletWorld) {
            continue;
        }
        const Transform& t = body->GetTransform();
        if (t.PoseVersion() == body->_poseVersion) {
            continue;
        }
        const glm::vec3 offset = body->_shapeCollider ? body->_shapeCollider->_offset : glm::vec3(0.0f);
        btRigidBody& b = *body->_body;
        if (body->_isKinematic) {
            b.setWorldTransform(PoseOf(t, offset)); // Bullet derives its velocity from the move
            body->_poseVersion = t.PoseVersion();
            continue;
        }
        const glm::vec3 position = t.Position();
        const glm::quat rotation = t.Rotation();
        if (position != body->_syncedPosition || rotation != body->_syncedRotation) {
            // Game code moved a dynamic body: teleport it there, keeping its velocity.
            const btTransform pose = PoseOf(t, offset);
            b.setWorldTransform(pose);
            b.setInterpolationWorldTransform(pose);
            b.activate(true);
            body->_syncedPosition = position;
            body->_syncedRotation = rotation;
        }
        body->_poseVersion = t.PoseVersion();
    }
}

// Holds every dynamic body to its spin limit, before a step (impulses given since the last one)
// and after it (spin picked up in contacts).
void PhysicsWorld::ClampSpins() {
    for (Rigidbody* body : _state->bodies) {
        if (!body->_body || !body->_inBulletWorld || body->_isKinematic) {
            continue;
        }
        btRigidBody& b = *body->_body;
        const btVector3 spin = b.getAngularVelocity();
        const btScalar limit = body->_maxAngularVelocity;
        const btScalar speed = spin.length();
        if (speed > limit) {
            b.setAngularVelocity(speed > 0 ? spin * (limit / speed) : btVector3(0, 0, 0));
        }
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* body : _state->bodies) {
        if (!body->_body || !body->_inBulletWorld || body->_isKinematic) {
            continue;
        }
        const btRigidBody& b = *body->_body;
        if (!b.isActive()) {
            continue; // asleep: Bullet did not move it in this step
        }
        const btTransform& w = b.getWorldTransform();
        const btQuaternion q = w.getRotation();
        const glm::quat rotation(q.w(), q.x(), q.y(), q.z());
        const glm::vec3 offset = body->_shapeCollider ? body->_shapeCollider->_offset : glm::vec3(0.0f);
        Transform& t = body->GetTransform();
        t.SetPositionAndRotation(ToGlm(w.getOrigin()) - rotation * offset, rotation);
        body->_syncedPosition = t.Position();
        body->_syncedRotation = t.Rotation();
        body->_poseVersion = t.PoseVersion();
    }
}

// ---------------------------------------------------------------------------- trigger callbacks

// Bullet keeps a manifold for every pair whose bounds overlap; a pair is inside while one of its
// points has a distance of 0 or less. Ghost objects' own overlap lists only compare bounds.
void PhysicsWorld::FindContacts() {
    detail::PhysicsState& s = *_state;
    s.found.clear();
    const int manifolds = s.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (((o0->getCollisionFlags() | o1->getCollisionFlags()) &
             btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0) {
            continue;
        }
        bool touching = false;
        for (int j = 0; j < m->getNumContacts() && !touching; ++j) {
            touching = m->getContactPoint(j).getDistance() <= 0;
        }
        auto* c0 = static_cast<Collider*>(o0->getUserPointer());
        auto* c1 = static_cast<Collider*>(o1->getUserPointer());
        if (!touching || !c0 || !c1 || c0 == c1) {
            continue;
        }
        if (c1->_serial < c0->_serial) {
            std::swap(c0, c1);
        }
        s.found.push_back({c0, c1, c0->Id(), c1->Id(), c0->_epoch, c1->_epoch, c0->_serial, c1->_serial});
    }
    std::sort(s.found.begin(), s.found.end(), detail::Before);
    s.found.erase(std::unique(s.found.begin(), s.found.end(), detail::SamePair), s.found.end());

    // Merge with the contacts of the last step: new ones enter, all found ones stay, missing
    // ones exit.
    s.events.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < s.inside.size() || j < s.found.size()) {
        if (j == s.found.size() || (i < s.inside.size() && detail::Before(s.inside[i], s.found[j]))) {
            s.events.push_back({detail::Exit, s.inside[i++]});
        } else if (i == s.inside.size() || detail::Before(s.found[j], s.inside[i])) {
            s.events.push_back({detail::Enter, s.found[j]});
            s.events.push_back({detail::Stay, s.found[j++]});
        } else {
            s.events.push_back({detail::Stay, s.found[j++]});
            ++i;
        }
    }
    s.inside.swap(s.found);
}

bool PhysicsWorld::Alive(const TriggerContact& x) const {
    return Object::Find(x.idA) == x.a && Object::Find(x.idB) == x.b && x.a->_world == this &&
           x.b->_world == this && x.a->_epoch == x.epochA && x.b->_epoch == x.epochB;
}

void PhysicsWorld::DeliverEvents() {
    detail::PhysicsState& s = *_state;
    // Callbacks may switch colliders off (their exits go out at once and end their remaining
    // events here) or on (they are found at the next step); `events` itself never changes.
    for (std::size_t i = 0; i < s.events.size(); ++i) {
        const detail::TriggerEvent e = s.events[i];
        if (!Alive(e.contact)) {
            continue;
        }
        Deliver(e.phase, *e.contact.a, *e.contact.b, &e.contact);
        if (Alive(e.contact)) {
            Deliver(e.phase, *e.contact.b, *e.contact.a, &e.contact);
        }
    }
}

// Calls the trigger callback of `phase` on every component of `to`'s object, with `other`.
// Stops as soon as either collider dies or, for a step's event (`contact`), leaves.
void PhysicsWorld::Deliver(int phase, Collider& to, Collider& other, const TriggerContact* contact) {
    GameObject& object = to.GetGameObject();
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) {
        return;
    }
    detail::PhysicsState& s = *_state;
    const std::size_t slot = s.receiverDepth++;
    if (s.receivers.size() <= slot) {
        s.receivers.emplace_back();
    }
    std::vector<ObjectId>& ids = s.receivers[slot];
    ids.clear();
    for (const auto& component : object.Components()) {
        if (component->ReceivesTriggers()) {
            ids.push_back(component->Id());
        }
    }
    if (ids.empty()) {
        --s.receiverDepth;
        return;
    }
    const ObjectId toId = to.Id();
    const ObjectId otherId = other.Id();
    for (const ObjectId id : ids) {
        if (Object::Find(toId) != &to || Object::Find(otherId) != &other || (contact && !Alive(*contact))) {
            break;
        }
        auto* component = static_cast<Component*>(Object::Find(id));
        if (!component || component->IsBeingDestroyed()) {
            continue;
        }
        switch (phase) {
        case detail::Enter:
            component->OnTriggerEnter(other);
            break;
        case detail::Stay:
            component->OnTriggerStay(other);
            break;
        default:
            component->OnTriggerExit(other);
            break;
        }
    }
    --s.receiverDepth;
}

// ---------------------------------------------------------------------------- body settings

void PhysicsWorld::ApplyBodySettings(Rigidbody& body) {
    if (!body._body) {
        return;
    }
    btRigidBody& b = *body._body;
    if (body._isKinematic) {
        return;
    }
    if (body._useGravity) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(_state->world.getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    b.setDamping(DampingOf(body._drag), DampingOf(body._angularDrag));
    const std::uint32_t k = body._constraints;
    b.setLinearFactor(btVector3((k & RigidbodyConstraints::FREEZE_POSITION_X) ? 0 : 1,
                                (k & RigidbodyConstraints::FREEZE_POSITION_Y) ? 0 : 1,
                                (k & RigidbodyConstraints::FREEZE_POSITION_Z) ? 0 : 1));
    b.setAngularFactor(btVector3((k & RigidbodyConstraints::FREEZE_ROTATION_X) ? 0 : 1,
                                 (k & RigidbodyConstraints::FREEZE_ROTATION_Y) ? 0 : 1,
                                 (k & RigidbodyConstraints::FREEZE_ROTATION_Z) ? 0 : 1));
}

// Switching in place keeps the body's filtering: it goes back into Bullet with the group and
// mask it had, and with its own gravity again (adding a body resets it).
void PhysicsWorld::SwitchKinematic(Rigidbody& body) {
    if (!body._body) {
        return; // it is built in its new mode
    }
    if (!body._inBulletWorld || !body._shapeCollider) {
        body._velocity = glm::vec3(0.0f); // rebuilt at the next flush, from rest
        body._angularVelocity = glm::vec3(0.0f);
        body._force = glm::vec3(0.0f);
        body._torque = glm::vec3(0.0f);
        MarkDirty(body.GetGameObject());
        return;
    }
    detail::PhysicsState& s = *_state;
    btRigidBody& b = *body._body;
    const btBroadphaseProxy* proxy = b.getBroadphaseHandle();
    const int group = proxy->m_collisionFilterGroup;
    const int mask = proxy->m_collisionFilterMask;
    s.world.removeRigidBody(&b);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    if (body._isKinematic) {
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(0, btVector3(0, 0, 0));
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const btScalar mass = std::max(body._mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        b.getCollisionShape()->calculateLocalInertia(mass, inertia);
        b.setMassProps(mass, inertia);
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
        // Start from where game code last put it.
        const btTransform pose = PoseOf(body.GetTransform(), body._shapeCollider->_offset);
        b.setWorldTransform(pose);
        b.setInterpolationWorldTransform(pose);
    }
    b.updateInertiaTensor();
    s.world.addRigidBody(&b, group, mask);
    ApplyBodySettings(body);
    body._velocity = glm::vec3(0.0f);
    body._angularVelocity = glm::vec3(0.0f);
    body._syncedPosition = body.GetTransform().Position();
    body._syncedRotation = body.GetTransform().Rotation();
    body._poseVersion = ~std::uint64_t(0); // placed from its transform again at the next step
}

} // namespace engine
