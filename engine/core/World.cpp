/*
 * Owns the objects and scenes of one world and runs component callbacks in a fixed order. An
 * attached component goes through OnAttach into sorted callback lists, then Awaken (at once, or
 * from EndBuild while a tree is being built), NotifyEnable and the start queue; RunStarts has to
 * start it before RunList calls its updates. Callbacks may create, switch or destroy objects, so
 * loops over components hold ids or tolerate null entries. DestroyObject and DestroyComponent send
 * the closing callbacks, then Forget removes the raw pointers before the memory is freed.
 */
#include "engine/core/World.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <algorithm>

// Sections: lifetime | scenes | objects and components | activation | building | frame phases |
// destruction | queries

namespace engine {
namespace {
World* g_world = nullptr;

// The tree under `root` in depth-first pre-order (sibling order), `root` first.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) {
        CollectTree(child->GetGameObject(), out);
    }
}
} // namespace

bool World::RunsBefore(const Component* a, const Component* b) {
    // Lower order first, then earlier attachment: order -10 with sequence 7 runs before order 0
    // with sequence 2.
    return a->_order != b->_order ? a->_order < b->_order : a->_seq < b->_seq;
}

// ---------------------------------------------------------------------------- lifetime

World::World() {
    // Worlds nest: the newest becomes current and remembers the one it displaced, along with its
    // routine scheduler.
    _previousWorld = std::exchange(g_world, this);
    _previousScheduler = RoutineScheduler::SetCurrent(&_routines);
    // Scene 0 is the persistent one; PersistentScene, LoadedScenes and the asserts below rely on
    // that place.
    _scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
}

World::~World() {
    // From here on NewObject asserts if a callback tries to add an object.
    _tearingDown = true;
    _inFrame = false;
    for (auto& scene : _scenes) {
        // A copy, because DestroyObject removes each root from the scene's own list.
        std::vector<Transform*> roots = scene->_roots;
        for (Transform* root : roots) {
            if (Object::Find(root->GetGameObject().Id())) {
                DestroyObject(root->GetGameObject());
            }
        }
    }
    _routines.StopEverything();
    ENGINE_ASSERT(_objects.empty(), "objects outlived their world (made during teardown?)");
    if (g_world == this) {
        g_world = _previousWorld;
    }
    if (RoutineScheduler::Current() == &_routines) {
        RoutineScheduler::SetCurrent(_previousScheduler);
    }
}

World* World::Current() {
    return g_world;
}

// ---------------------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name, int buildIndex) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    Scene& scene = *_scenes.back();
    if (!_active) {
        _active = &scene;
    }
    return scene;
}

Scene& World::ActiveScene() {
    if (!_active) {
        CreateScene("Untitled");
    }
    return *_active;
}

void World::SetActiveScene(Scene& scene) {
    ENGINE_ASSERT(&scene != _scenes.front().get(), "the persistent scene cannot be the active scene");
    _active = &scene;
}

Scene& World::PersistentScene() {
    return *_scenes.front();
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (std::size_t i = 1; i < _scenes.size(); ++i) {
        out.push_back(_scenes[i].get());
    }
    return out;
}

void World::UnloadScene(Scene& scene) {
    ENGINE_ASSERT(&scene != _scenes.front().get(), "the persistent scene is never unloaded");
    // Cleared first, so callbacks run by the destruction below already see IsLoaded() as false.
    scene._loaded = false;
    std::vector<Transform*> roots = scene._roots;
    for (Transform* root : roots) {
        if (Object::Find(root->GetGameObject().Id()) && &root->GetGameObject().GetScene() == &scene) {
            DestroyObject(root->GetGameObject());
        }
    }
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    if (_active == &scene) {
        // The newest remaining scene takes over; with just the persistent one left there is none,
        // and ActiveScene makes one on demand.
        _active = _scenes.size() > 1 ? _scenes.back().get() : nullptr;
    }
}

void World::SetRootMembership(Transform& t, Scene* from, Scene* to, int siblingIndex) {
    // Edits the root lists alone; the object's _scene pointer is the caller's job. A null side is
    // skipped, so one call can remove, add or move, and -1 means the end.
    if (from) {
        auto& roots = from->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &t), roots.end());
    }
    if (to) {
        auto& roots = to->_roots;
        if (siblingIndex < 0 || siblingIndex > static_cast<int>(roots.size())) {
            roots.push_back(&t);
        } else {
            roots.insert(roots.begin() + siblingIndex, &t);
        }
    }
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Persistence applies to a whole tree, so calling this on a child moves its root and
    // everything under it.
    Transform& root = object.GetTransform().Root();
    Scene* from = root.GetGameObject()._scene;
    Scene* to = &PersistentScene();
    if (from == to) {
        return;
    }
    SetRootMembership(root, from, to, -1);
    std::vector<GameObject*> tree;
    CollectTree(root.GetGameObject(), tree);
    for (GameObject* o : tree) {
        o->_scene = to;
    }
}

// ---------------------------------------------------------------------------- objects and components

GameObject& World::NewObject(std::string name, Transform* parent) {
    ENGINE_ASSERT(!_tearingDown, "an object was made while its world was being destroyed");
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& object = *owned;
    // Lets Release find the entry without searching; it must follow the object whenever _objects
    // is reordered.
    object._worldIndex = _objects.size();
    _objects.push_back(std::move(owned));

    if (parent) {
        GameObject& parentObject = parent->GetGameObject();
        object._scene = parentObject._scene;
        object._activeInHierarchy = parentObject._activeInHierarchy;
    } else {
        object._scene = &ActiveScene();
        object._activeInHierarchy = true;
    }
    auto transform = std::make_unique<Transform>();
    Transform& t = *transform;
    object._transform = &t;
    t._parent = parent;
    if (parent) {
        parent->_children.push_back(&t);
    } else {
        object._scene->_roots.push_back(&t);
    }
    object.Attach(std::move(transform), TypeKeyOf<Transform>(), 0);
    return object;
}

void World::OnAttach(Component& c) {
    c._order = ExecutionOrder::Of(c._type);
    c._seq = ++_seq;
    c.SetName(c._gameObject->Name());
    // Registered even while the object is inactive; RunList checks the state before each call, so
    // switching on and off leaves the lists alone.
    if (c._callbacks & Component::CallsFixedUpdate) {
        Register(_fixedUpdate, c);
    }
    if (c._callbacks & Component::CallsUpdate) {
        Register(_update, c);
    }
    if (c._callbacks & Component::CallsLateUpdate) {
        Register(_lateUpdate, c);
    }
    if (!c._gameObject->_activeInHierarchy) {
        return; // its creation step waits for the object to be switched on
    }
    if (Building()) {
        c._awakeQueued = true;
        // Queued by id: a component destroyed before the build ends simply fails to resolve in
        // EndBuild.
        _awakeQueue.push_back(c.Id());
    } else {
        Awaken(c);
    }
}

void World::Awaken(Component& c) {
    // Set before the callback, so switching the object off and on inside Awake cannot wake it
    // twice.
    c._awake = true;
    c._awakeQueued = false;
    const ObjectId id = c.Id();
    c.Awake();
    // Awake may have destroyed, disabled or already enabled the component; the id is looked up
    // before c is touched again.
    if (Object::Find(id) && !c._beingDestroyed && c._enabled && c._gameObject->_activeInHierarchy &&
        !c._enabledNotified) {
        NotifyEnable(c);
    }
}

void World::NotifyEnable(Component& c) {
    // Flag and start queue are settled before OnEnable, since that callback may disable or destroy
    // the component.
    c._enabledNotified = true;
    if (!c._started) {
        QueueStart(c);
    }
    c.OnEnable();
}

void World::NotifyDisable(Component& c) {
    // Cleared first, so a nested switch-off does not send OnDisable again.
    c._enabledNotified = false;
    c.OnDisable();
}

void World::QueueStart(Component& c) {
    if (!c._startQueued) {
        // The queue holds raw pointers; the flag tells Forget to look for them and keeps a
        // component from being queued twice.
        c._startQueued = true;
        _startQueue.push_back(&c);
    }
}

void World::Register(CallbackList& list, Component& c) {
    // Inserting now would shift the items under RunList's index, so newcomers wait in pending
    // until the outermost run ends.
    if (list.iterating) {
        list.pending.push_back(&c);
        return;
    }
    auto it = std::upper_bound(list.items.begin(), list.items.end(), &c, RunsBefore);
    list.items.insert(it, &c);
}

void World::Unregister(CallbackList& list, Component& c) {
    auto pending = std::find(list.pending.begin(), list.pending.end(), &c);
    if (pending != list.pending.end()) {
        list.pending.erase(pending);
        return;
    }
    auto it = std::lower_bound(list.items.begin(), list.items.end(), &c, [](Component* item, Component* key) {
        return item == nullptr || RunsBefore(item, key);
    });
    // Holes (nullptr) break the ordering only during iteration; fall back to a scan then.
    if (it == list.items.end() || *it != &c) {
        it = std::find(list.items.begin(), list.items.end(), &c);
    }
    if (it == list.items.end()) {
        return;
    }
    // Erasing at index 2 would move item 3 into its place and the running loop would step over it;
    // a null entry keeps positions still.
    if (list.iterating) {
        *it = nullptr;
        list.holes = true;
    } else {
        list.items.erase(it);
    }
}

// ---------------------------------------------------------------------------- activation

void World::Activate(GameObject& root, bool active) {
    // A callback below may switch another object and come back in here, so each nesting depth has
    // its own buffers, kept for reuse. They sit behind unique_ptr, so growing the outer list
    // leaves the references valid.
    if (_activationDepth == _activationScratch.size()) {
        _activationScratch.push_back(std::make_unique<ActivationScratch>());
    }
    ActivationScratch& scratch = *_activationScratch[_activationDepth];
    ++_activationDepth;
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{_activationDepth};
    std::vector<GameObject*>& affected = scratch.affected;
    std::vector<GameObject*>& stack = scratch.stack;
    std::vector<ObjectId>& ids = scratch.ids;
    affected.clear();
    stack.clear();
    ids.clear();

    // Switch the flags of the whole affected tree first, so callbacks see the final state.
    stack.push_back(&root);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The parent was popped and updated earlier, so its flag is already the new one.
        const bool parentActive =
            o == &root ? active : o->GetTransform().Parent()->GetGameObject()._activeInHierarchy;
        const bool now = parentActive && (o == &root || o->_activeSelf);
        // An object whose state does not change shields its subtree: under a child with
        // _activeSelf false nothing is touched.
        if (now == o->_activeInHierarchy) {
            continue;
        }
        o->_activeInHierarchy = now;
        affected.push_back(o);
        const auto& children = o->GetTransform().Children();
        // Pushed in reverse so that the first child is popped first, giving parents before
        // children in sibling order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(&(*it)->GetGameObject());
        }
    }

    AppendComponentIds(affected, ids);
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(Object::Find(id));
        // An earlier callback may have destroyed the component or switched its object back, in
        // which case this pass no longer applies to it.
        if (!c || c->_beingDestroyed || c->_gameObject->_activeInHierarchy != active) {
            continue;
        }
        if (active) {
            if (!c->_awake) {
                if (Building()) {
                    if (!c->_awakeQueued) {
                        c->_awakeQueued = true;
                        _awakeQueue.push_back(id);
                    }
                } else {
                    Awaken(*c);
                }
            } else if (c->_enabled && !c->_enabledNotified) {
                NotifyEnable(*c);
            }
        } else {
            if (c->_enabledNotified) {
                NotifyDisable(*c);
            }
            // Routines stop even for a component that was disabled and so gets no OnDisable.
            _routines.StopAll(id);
        }
    }
}

// ---------------------------------------------------------------------------- building

void World::EndBuild() {
    ENGINE_ASSERT(_buildDepth > 0, "unbalanced build scope");
    // Only the outermost scope wakes anything, once the whole tree exists.
    if (--_buildDepth > 0) {
        return;
    }
    while (!_awakeQueue.empty()) {
        std::vector<ObjectId> batch;
        // Taken out whole; components queued by these Awakes form the next batch.
        batch.swap(_awakeQueue);
        std::vector<Component*> ordered;
        for (ObjectId id : batch) {
            if (auto* c = static_cast<Component*>(Object::Find(id))) {
                ordered.push_back(c);
            }
        }
        std::sort(ordered.begin(), ordered.end(), RunsBefore);
        // Back to ids, because an Awake in this batch can destroy components that come later in
        // it.
        std::vector<ObjectId> ids;
        for (Component* c : ordered) {
            ids.push_back(c->Id());
        }
        for (ObjectId id : ids) {
            auto* c = static_cast<Component*>(Object::Find(id));
            if (!c) {
                continue;
            }
            c->_awakeQueued = false;
            if (!c->_awake && !c->_beingDestroyed && c->_gameObject->_activeInHierarchy) {
                Awaken(*c);
            }
        }
    }
}

// ---------------------------------------------------------------------------- frame phases

template <class F> void World::RunList(CallbackList& list, F&& call) {
    // Counted, so a callback that runs the same list again does not clean it up under the outer
    // loop.
    ++list.iterating;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        // Start comes before any update: a component is passed over until RunStarts has marked it.
        if (c && c->_started && c->_enabled && c->_gameObject->_activeInHierarchy && !c->_beingDestroyed) {
            call(*c);
        }
    }
    if (--list.iterating > 0) {
        return;
    }
    if (list.holes) {
        list.items.erase(std::remove(list.items.begin(), list.items.end(), nullptr), list.items.end());
        list.holes = false;
    }
    for (Component* c : list.pending) {
        // Inserted after the holes are gone, as RunsBefore cannot compare null entries.
        list.items.insert(std::upper_bound(list.items.begin(), list.items.end(), c, RunsBefore), c);
    }
    list.pending.clear();
}

void World::RunFixedUpdate() {
    RunList(_fixedUpdate, [](Component& c) { c.FixedUpdate(); });
}

void World::RunUpdate() {
    RunList(_update, [](Component& c) { c.Update(); });
}

void World::RunLateUpdate() {
    RunList(_lateUpdate, [](Component& c) { c.LateUpdate(); });
}

void World::RunStarts() {
    // Components made during a Start are started in the same pass, after the current batch.
    while (!_startQueue.empty()) {
        _startBatch.swap(_startQueue);
        // Entries nulled by Forget go first, since the sort dereferences what it compares.
        _startBatch.erase(std::remove(_startBatch.begin(), _startBatch.end(), nullptr), _startBatch.end());
        std::sort(_startBatch.begin(), _startBatch.end(), RunsBefore);
        for (std::size_t i = 0; i < _startBatch.size(); ++i) {
            Component* c = _startBatch[i];
            if (!c) {
                continue; // destroyed while waiting
            }
            // Cleared even when Start is skipped: a component disabled by now is queued again by
            // its next NotifyEnable.
            c->_startQueued = false;
            if (!c->_started && c->_enabled && c->_gameObject->_activeInHierarchy && !c->_beingDestroyed) {
                c->_started = true;
                c->Start();
            }
        }
        _startBatch.clear();
    }
}

void World::RunApplicationQuit() {
    // Ids are gathered first because a quit handler may change _objects or the component lists.
    std::vector<ObjectId> ids;
    for (const auto& o : _objects) {
        for (const auto& c : o->_components) {
            if (c->_awake) {
                ids.push_back(c->Id());
            }
        }
    }
    for (ObjectId id : ids) {
        if (auto* c = static_cast<Component*>(Object::Find(id))) {
            c->OnApplicationQuit();
        }
    }
}

// ---------------------------------------------------------------------------- destruction

void World::QueueDestroy(Object* object) {
    _destroyQueue.push_back(object->Id());
}

void World::RunDestroys() {
    // Repeats until destroys queued by OnDisable and OnDestroy callbacks are done too.
    while (!_destroyQueue.empty()) {
        _destroyBatch.swap(_destroyQueue);
        for (ObjectId id : _destroyBatch) {
            if (Object* o = Object::Find(id); o && !o->_beingDestroyed) {
                o->DestroyNow();
            }
        }
        _destroyBatch.clear();
    }
}

std::vector<ObjectId> World::ComponentIds(const std::vector<GameObject*>& objects) {
    std::vector<ObjectId> ids;
    AppendComponentIds(objects, ids);
    return ids;
}

void World::AppendComponentIds(const std::vector<GameObject*>& objects, std::vector<ObjectId>& ids) {
    for (GameObject* o : objects) {
        for (const auto& c : o->_components) {
            ids.push_back(c->Id());
        }
    }
}

void World::Forget(Component& c) {
    // Removes the raw pointers to c kept by the lists and start queues; it has to run before c is
    // freed. The running batch is covered as well, because a Start may destroy a component still
    // waiting in it.
    Unregister(_fixedUpdate, c);
    Unregister(_update, c);
    Unregister(_lateUpdate, c);
    if (c._startQueued) {
        std::replace(_startQueue.begin(), _startQueue.end(), &c, static_cast<Component*>(nullptr));
        std::replace(_startBatch.begin(), _startBatch.end(), &c, static_cast<Component*>(nullptr));
    }
}

void World::DestroyObject(GameObject& object) {
    if (object._beingDestroyed) {
        return;
    }
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    // Marked up front, so a Destroy that a callback below makes on a member of this tree returns
    // at once.
    for (GameObject* o : tree) {
        o->_beingDestroyed = true;
    }
    const std::vector<ObjectId> components = ComponentIds(tree);
    // Switch-off callbacks first, then the destruction callbacks, as for a switch-off followed
    // by a destroy.
    for (ObjectId id : components) {
        auto* c = static_cast<Component*>(Object::Find(id));
        if (c && c->_enabledNotified) {
            NotifyDisable(*c);
        }
    }
    for (ObjectId id : components) {
        auto* c = static_cast<Component*>(Object::Find(id));
        if (!c) {
            continue;
        }
        _routines.StopAll(id);
        // A component that never woke, such as one on an object never switched on, gets no
        // OnDestroy.
        if (c->_awake) {
            c->OnDestroy();
        }
    }

    Transform& t = object.GetTransform();
    if (Transform* parent = t._parent) {
        auto& siblings = parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        t._parent = nullptr;
    } else {
        SetRootMembership(t, object._scene, nullptr, -1);
    }
    Release(object);
}

void World::Release(GameObject& root) {
    // Collected again, so children added by the callbacks in DestroyObject are released too.
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* o : tree) {
        for (const auto& c : o->_components) {
            c->_beingDestroyed = true;
            Forget(*c);
        }
    }
    std::vector<std::unique_ptr<GameObject>> doomed;
    for (GameObject* o : tree) {
        const std::size_t index = o->_worldIndex;
        doomed.push_back(std::move(_objects[index]));
        // Swap and pop: removing B from A, B, C, D moves D to index 1 and updates its _worldIndex.
        if (index + 1 != _objects.size()) {
            _objects[index] = std::move(_objects.back());
            _objects[index]->_worldIndex = index;
        }
        _objects.pop_back();
    }
    // Children before parents, so no object outlives the one its transform points at.
    while (!doomed.empty()) {
        doomed.pop_back();
    }
}

void World::DestroyComponent(Component& c) {
    // When the whole object is going, DestroyObject sends the callbacks and Release frees the
    // component.
    if (c._beingDestroyed || c._gameObject->_beingDestroyed) {
        return;
    }
    if (&c == c._gameObject->_transform) {
        Log::Error(fmt::format("cannot destroy the Transform of '{}'; destroy the object instead", c.Name()));
        return;
    }
    c._beingDestroyed = true;
    if (c._enabledNotified) {
        NotifyDisable(c);
    }
    _routines.StopAll(c.Id());
    if (c._awake) {
        c.OnDestroy();
    }
    Forget(c);
    auto& list = c._gameObject->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    // Moved out first, so the destructor runs on return with the component list already
    // consistent.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
}

// ---------------------------------------------------------------------------- queries

GameObject* World::Find(std::string_view name) const {
    // Linear scan by exact name. Release reorders _objects, so with duplicate names the match need
    // not be the oldest.
    for (const auto& o : _objects) {
        if (o->ActiveInHierarchy() && !o->_beingDestroyed && o->Name() == name && o->_scene != nullptr) {
            return o.get();
        }
    }
    return nullptr;
}

} // namespace engine
