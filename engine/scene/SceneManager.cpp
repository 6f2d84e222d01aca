/*
 * Keeps the ordered list of registered scenes and swaps the world's loaded scenes for one of them.
 * A synchronous load runs at once outside a frame and otherwise waits in a single slot;
 * asynchronous loads wait in a queue that EndOfFrame works through from the front. The queue and
 * the caller's AsyncOperation copies share one state, through which progress, permission and
 * callbacks pass. Both paths end in Activate, which relies on the public calls having checked the
 * index.
 */
#include "engine/scene/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {
SceneManager* g_current = nullptr;
}

struct AsyncOperation::State {
    int buildIndex = -1;
    float progress = 0;
    bool done = false;
    bool allowActivation = true;
    std::uint64_t requestedFrame = 0;
    std::vector<std::function<void(AsyncOperation&)>> completed;
};

// An empty handle counts as done here, so awaiting a refused load goes straight on instead of
// waiting forever; IsDone gives false for the same handle.
bool AsyncOperation::Awaiter::Done() const {
    return !_state || _state->done;
}

float AsyncOperation::Progress() const {
    return _state ? _state->progress : 0.0f;
}
bool AsyncOperation::IsDone() const {
    return _state && _state->done;
}
bool AsyncOperation::AllowSceneActivation() const {
    return _state && _state->allowActivation;
}
void AsyncOperation::SetAllowSceneActivation(bool allow) {
    if (_state) {
        _state->allowActivation = allow;
    }
}
int AsyncOperation::BuildIndex() const {
    return _state ? _state->buildIndex : -1;
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!_state || !callback) {
        return;
    }
    if (_state->done) {
        callback(*this);
    } else {
        _state->completed.push_back(std::move(callback));
    }
}

SceneManager::SceneManager(World& world) : _world(world) {
    // Managers nest: the newest is current and remembers the one before it, which the destructor
    // puts back.
    _previous = std::exchange(g_current, this);
}

SceneManager::~SceneManager() {
    if (g_current == this) {
        g_current = _previous;
    }
}

SceneManager* SceneManager::Current() {
    return g_current;
}

int SceneManager::Register(std::string name, SceneComposer compose) {
    _definitions.push_back({std::move(name), std::move(compose)});
    return static_cast<int>(_definitions.size()) - 1;
}

int SceneManager::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < _definitions.size(); ++i) {
        // With duplicate names the first registered scene wins; a later one can be reached only by
        // its index.
        if (_definitions[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& SceneManager::NameOf(int buildIndex) const {
    static const std::string none;
    return ValidIndex(buildIndex) ? _definitions[buildIndex].name : none;
}

bool SceneManager::ValidIndex(int buildIndex) const {
    if (buildIndex >= 0 && buildIndex < SceneCount()) {
        return true;
    }
    Log::Error(fmt::format("no scene with build index {} (the build has {})", buildIndex, SceneCount()));
    return false;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        return;
    }
    if (_world.InFrame()) {
        // There is one slot, so of several calls in the same frame the last one wins.
        _syncPending = buildIndex;
    } else {
        Activate(buildIndex);
    }
}

void SceneManager::LoadScene(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error(fmt::format("no scene named '{}' in the build", name));
        return;
    }
    LoadScene(index);
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        return {};
    }
    auto state = std::make_shared<AsyncOperation::State>();
    state->buildIndex = buildIndex;
    state->requestedFrame = Time::FrameCount();
    _queue.push_back(state);
    return AsyncOperation(state);
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error(fmt::format("no scene named '{}' in the build", name));
        return {};
    }
    return LoadSceneAsync(index);
}

Scene& SceneManager::ActiveScene() const {
    return _world.ActiveScene();
}

int SceneManager::ActiveBuildIndex() const {
    const Scene& scene = _world.ActiveScene();
    // The range is tested directly because ValidIndex would log an error for an active scene
    // outside the list.
    return scene.BuildIndex() >= 0 && scene.BuildIndex() < SceneCount() ? scene.BuildIndex() : -1;
}

void SceneManager::Activate(int buildIndex) {
    for (Scene* scene : _world.LoadedScenes()) {
        _world.UnloadScene(*scene);
    }
    const Definition& def = _definitions[buildIndex];
    Scene& scene = _world.CreateScene(def.name, buildIndex);
    _world.SetActiveScene(scene);
    TimeState::Get().levelLoadTime = Time::Now();
    // The scope closes when Activate returns, before EndOfFrame marks a load done and runs its
    // callbacks.
    World::BuildScope build(_world);
    if (def.compose) {
        def.compose(scene);
    }
}

void SceneManager::EndOfFrame() {
    if (_syncPending >= 0) {
        const int index = std::exchange(_syncPending, -1);
        Activate(index);
    }
    if (_queue.empty()) {
        return;
    }
    auto state = _queue.front();
    // The scene "loads" during the frame after the request; it then waits for permission.
    if (Time::FrameCount() <= state->requestedFrame) {
        // A request made in frame 10 stops here at the end of frame 10 and passes at the end of
        // frame 11.
        return;
    }
    state->progress = 0.9f;
    if (!state->allowActivation) {
        return;
    }
    // The entry leaves the queue before the scene is composed, so loads requested by the composer
    // line up behind the remaining ones. The local pointer keeps the state alive.
    _queue.erase(_queue.begin());
    Activate(state->buildIndex);
    state->progress = 1.0f;
    state->done = true;
    AsyncOperation op(state);
    // Since done is already set, a callback that calls OnCompleted on this operation runs the new
    // one at once and adds nothing to the list being walked.
    auto callbacks = std::move(state->completed);
    for (auto& callback : callbacks) {
        callback(op);
    }
    // Later loads in the queue start their frame count from here.
    for (auto& waiting : _queue) {
        // After a switch in frame 11, a request from frame 10 counts as made in 11, so it can
        // switch at the end of frame 12 at the earliest.
        waiting->requestedFrame = std::max(waiting->requestedFrame, Time::FrameCount());
    }
}

} // namespace engine
