#pragma once
// World: every live object, the scenes they belong to, and the lifecycle rules of Component.h.
//
// The frame loop (engine::Engine) calls the Run* phases in order; game code only meets the
// world through GameObject, Component, Object::Destroy and the scene functions.
//
// Sections: scenes | building | frame phases | destruction | queries.
//
// World DOES NOT keep time, load scene definitions or step physics; the Engine does.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/routines/Scheduler.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class World {
public:
    World();  // becomes the current world
    ~World(); // destroys every object (their OnDisable and OnDestroy run)
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // --- scenes
    Scene& CreateScene(std::string name, int buildIndex = -1); // also becomes active if none is
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene);
    Scene& PersistentScene(); // where DontDestroyOnLoad moves objects
    // Destroys every object of the scene, then the scene itself.
    void UnloadScene(Scene& scene);
    std::vector<Scene*> LoadedScenes() const; // in load order, the persistent scene excluded
    // Keeps the object (its whole tree) alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // --- building: inside a build scope, creation steps wait until the outermost scope ends, so
    // that a whole tree or scene exists before any Awake runs. They then run in execution order.
    class BuildScope {
    public:
        explicit BuildScope(World& world) : _world(world) { ++_world._buildDepth; }
        ~BuildScope() { _world.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& _world;
    };
    bool Building() const { return _buildDepth > 0; }

    // --- frame phases
    void RunFixedUpdate();
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestroys(); // the end-of-frame destroys
    void RunApplicationQuit();
    bool InFrame() const { return _inFrame; }
    void SetInFrame(bool inFrame) { _inFrame = inFrame; }

    RoutineScheduler& Routines() { return _routines; }

    // --- destruction
    void QueueDestroy(Object* object);

    // --- queries
    std::size_t ObjectCount() const { return _objects.size(); }
    GameObject* Find(std::string_view name) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct CallbackList {
        std::vector<Component*> items;   // sorted by (order, seq); nullptr for removed entries
        std::vector<Component*> pending; // added while iterating
        int iterating = 0;
        bool holes = false;
    };

    static bool RunsBefore(const Component* a, const Component* b); // execution order, then creation
    GameObject& NewObject(std::string name, Transform* parent);
    void OnAttach(Component& component);
    void Activate(GameObject& root, bool active);
    void Awaken(Component& component);
    void NotifyEnable(Component& component);
    void NotifyDisable(Component& component);
    void QueueStart(Component& component);
    void EndBuild();
    void DestroyObject(GameObject& object);
    void DestroyComponent(Component& component);
    void Release(GameObject& object);  // frees the storage of a tree whose callbacks have run
    void Forget(Component& component); // out of every callback list and the start queue
    static std::vector<ObjectId> ComponentIds(const std::vector<GameObject*>& objects);
    static void AppendComponentIds(const std::vector<GameObject*>& objects, std::vector<ObjectId>& ids);
    void Register(CallbackList& list, Component& c);
    void Unregister(CallbackList& list, Component& c);
    template <class F> void RunList(CallbackList& list, F&& call);
    void SetRootMembership(Transform& t, Scene* from, Scene* to, int siblingIndex);

    std::vector<std::unique_ptr<Scene>> _scenes; // [0] is the persistent scene
    Scene* _active = nullptr;
    std::vector<std::unique_ptr<GameObject>> _objects;
    CallbackList _fixedUpdate, _update, _lateUpdate;
    std::vector<Component*> _startQueue;
    std::vector<Component*> _startBatch;
    std::vector<ObjectId> _awakeQueue;
    std::vector<ObjectId> _destroyQueue;
    std::vector<ObjectId> _destroyBatch;
    // Working lists of Activate, kept between calls so switching objects on and off does not
    // allocate. One set per nesting level: an OnEnable/OnDisable may activate other objects.
    struct ActivationScratch {
        std::vector<GameObject*> affected, stack;
        std::vector<ObjectId> ids;
    };
    std::vector<std::unique_ptr<ActivationScratch>> _activationScratch;
    std::size_t _activationDepth = 0;
    RoutineScheduler _routines;
    RoutineScheduler* _previousScheduler = nullptr;
    World* _previousWorld = nullptr;
    std::uint64_t _seq = 0;
    int _buildDepth = 0;
    bool _inFrame = false;
    bool _tearingDown = false;
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : _objects) {
        if ((includeInactive || o->ActiveInHierarchy()) && !o->IsBeingDestroyed()) {
            o->GetComponents(out);
        }
    }
    return out;
}

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : _objects) {
        if ((includeInactive || o->ActiveInHierarchy()) && !o->IsBeingDestroyed()) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
    }
    return nullptr;
}

} // namespace engine
