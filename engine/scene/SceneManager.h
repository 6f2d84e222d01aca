#pragma once
// SceneManager: the build's list of scenes and the loading of one in place of the others.
//
// Each scene is registered with a composition function that builds its objects; its position in
// the list is its build index. Loading in single mode unloads every loaded scene (objects kept
// with DontDestroyOnLoad survive), makes a fresh scene active and composes it inside a build
// scope: every creation step of the new scene runs after all of its objects exist, and its
// Starts run at the next frame's start phase.
//
// - LoadScene: outside a frame at once; inside a frame at the end of it.
// - LoadSceneAsync: the old scene keeps running; the switch happens at the end of a later frame,
//   once AllowSceneActivation is true (it is by default). Progress stops at 0.9 while
//   activation is held back, the way engines report a load that is ready and waiting.
//   Loads run one after another in the order asked.
//
// SceneManager DOES NOT stop tweens or routines of its own accord; objects that die take theirs.
#include "engine/core/Scene.h"
#include "engine/routines/Scheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

using SceneComposer = std::function<void(Scene& scene)>;

// The progress of an asynchronous load; copies share one operation.
class AsyncOperation {
public:
    float Progress() const;
    bool IsDone() const;
    bool AllowSceneActivation() const;
    void SetAllowSceneActivation(bool allow);
    // Called once when the new scene has been activated (at once if it already was).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    int BuildIndex() const;

    // co_await operation: resumes at the first frame check after the load completed.
    struct State;
    class Awaiter final : public WaitNode {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : _state(std::move(state)) {}
        bool await_ready() const { return Done(); }
        template <class P> void await_suspend(coro::coroutine_handle<P> h) { Suspend(h, WaitPhase::Frame); }
        void await_resume() const noexcept {}
        bool Ready(const SchedulerClock&) override { return Done(); }

    private:
        bool Done() const;
        std::shared_ptr<State> _state;
    };
    Awaiter operator co_await() const { return Awaiter(_state); }

    explicit AsyncOperation(std::shared_ptr<State> state) : _state(std::move(state)) {}
    AsyncOperation() = default;
    bool Valid() const { return _state != nullptr; }

private:
    std::shared_ptr<State> _state;
};

class SceneManager {
public:
    explicit SceneManager(World& world); // becomes the current scene manager
    ~SceneManager();
    static SceneManager* Current();

    // Appends a scene to the build list; returns its build index.
    int Register(std::string name, SceneComposer compose);
    int SceneCount() const { return static_cast<int>(_definitions.size()); }
    int IndexOf(std::string_view name) const; // -1 if unknown
    const std::string& NameOf(int buildIndex) const;

    // An unknown index or name is logged as an error and loads nothing.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    AsyncOperation LoadSceneAsync(int buildIndex);
    AsyncOperation LoadSceneAsync(std::string_view name);

    Scene& ActiveScene() const;
    int ActiveBuildIndex() const; // -1 when no registered scene is active

    // Called by the frame loop at the end of each frame: runs due loads and activations.
    void EndOfFrame();
    bool Busy() const { return !_queue.empty() || _syncPending >= 0; }

private:
    struct Definition {
        std::string name;
        SceneComposer compose;
    };
    void Activate(int buildIndex);
    bool ValidIndex(int buildIndex) const;

    World& _world;
    SceneManager* _previous = nullptr;
    std::vector<Definition> _definitions;
    std::vector<std::shared_ptr<AsyncOperation::State>> _queue;
    int _syncPending = -1;
};

} // namespace engine
