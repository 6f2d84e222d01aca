#pragma once
// Task<T>: the awaitable result of an asynchronous operation (a scene load, a transition, an
// HTTP request).
//
// A function returning Task<T> is a coroutine that starts at once, runs until its first wait and
// goes on by itself, frame after frame, whether or not anyone keeps or awaits the Task; the
// world's scheduler owns it until it returns. Awaiting a Task from a routine or another task
// resumes the awaiter at the first frame check after it has completed, and yields the value.
// TaskSource<T> makes a Task that other code completes (an engine operation's callback).
//
// Task DOES NOT cancel: dropping a Task leaves the operation running.
#include "engine/base/Assert.h"
#include "engine/routines/Scheduler.h"

#include <memory>
#include <optional>
#include <utility>

namespace engine {

namespace detail {
template <class T> struct TaskState {
    bool done = false;
    std::optional<T> value;
    void Complete(T v) {
        value = std::move(v);
        done = true;
    }
};
template <> struct TaskState<void> {
    bool done = false;
    void Complete() { done = true; }
};

template <class T> struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    void return_value(T value) { state->Complete(std::move(value)); }
};
template <> struct TaskPromiseBase<void> {
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
    void return_void() { state->Complete(); }
};
} // namespace detail

template <class T = void> class Task {
public:
    struct promise_type : detail::TaskPromiseBase<T> {
        RoutineRecord* record = nullptr;
        coro::coroutine_handle<> continuation; // never set: tasks are awaited by polling

        Task get_return_object() { return Task(this->state); }

        // Hands the coroutine to the scheduler, then runs on without suspending.
        struct StartAwaiter {
            bool await_ready() const noexcept { return false; }
            bool await_suspend(coro::coroutine_handle<promise_type> h) {
                RoutineScheduler* scheduler = RoutineScheduler::Current();
                ENGINE_ASSERT(scheduler, "a task was started with no world alive");
                h.promise().record = scheduler->Adopt(h);
                return false;
            }
            void await_resume() const noexcept {}
        };
        StartAwaiter initial_suspend() noexcept { return {}; }

        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                if (RoutineScheduler* s = RoutineScheduler::Current(); s && h.promise().record) {
                    s->Finished(*h.promise().record);
                }
            }
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void unhandled_exception() noexcept { std::terminate(); }
    };

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    // A task that has already completed.
    template <class U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->Complete(std::move(value));
        return Task(std::move(state));
    }
    static Task Completed() requires std::is_void_v<T> {
        auto state = std::make_shared<detail::TaskState<void>>();
        state->Complete();
        return Task(std::move(state));
    }

    bool Valid() const { return _state != nullptr; }
    bool IsCompleted() const { return _state && _state->done; }
    // The value of a completed task.
    template <class U = T>
    requires(!std::is_void_v<U>) const U& Result() const {
        ENGINE_ASSERT(IsCompleted(), "Result() read before the task completed");
        return *_state->value;
    }

    class Awaiter final : public WaitNode {
    public:
        explicit Awaiter(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}
        bool await_ready() const noexcept { return !_state || _state->done; }
        template <class P> void await_suspend(coro::coroutine_handle<P> h) { Suspend(h, WaitPhase::Frame); }
        T await_resume() {
            if constexpr (!std::is_void_v<T>) {
                return *_state->value;
            }
        }
        bool Ready(const SchedulerClock&) override { return _state->done; }

    private:
        std::shared_ptr<detail::TaskState<T>> _state;
    };
    Awaiter operator co_await() const { return Awaiter(_state); }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

// The producing side of a Task that completes from a callback.
template <class T = void> class TaskSource {
public:
    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsCompleted() const { return _state->done; }
    template <class U = T>
    requires(!std::is_void_v<U>) void SetResult(U value) {
        if (!_state->done) {
            _state->Complete(std::move(value));
        }
    }
    void SetResult() requires std::is_void_v<T> { _state->done = true; }

private:
    std::shared_ptr<detail::TaskState<T>> _state = std::make_shared<detail::TaskState<T>>();
};

} // namespace engine
