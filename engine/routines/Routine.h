#pragma once
// Routine: a C++20 coroutine that runs on a component across frames.
//
//     Routine Blink() {
//         co_await Wait::Seconds(0.5f);   // scaled game time
//         co_await Wait::NextFrame();
//     }
//     StartRoutine(Blink());              // runs now up to the first wait
//
// A routine ends when it returns, when StopRoutine/StopAllRoutines is called, or when its
// component is destroyed or its object switched off; a stopped routine never resumes (its
// frame, with its locals, is destroyed). `co_await OtherRoutine()` runs another routine as part
// of this one. Exceptions must not leave a routine (the program stops).
//
// Routine DOES NOT start itself: a Routine that is never started is destroyed unrun.
#include "engine/base/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/routines/FramePool.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineRecord;

// Names a started routine for StopRoutine; reads as finished once the routine has ended.
struct RoutineHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    // Symmetric transfer (await_suspend returning the handle to run next) needs tail calls,
    // which the browser build does not have (the flag that enables them miscompiles at -Oz):
    // there the awaiters return void and resume the next coroutine themselves, one stack frame
    // deeper for each nested routine.
#if defined(__EMSCRIPTEN__) && !defined(__wasm_tail_call__)
#define ENGINE_ROUTINE_RESUMES_ITSELF 1
#endif

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
#if defined(ENGINE_ROUTINE_RESUMES_ITSELF)
        void await_suspend(Handle h) noexcept;
#else
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
#endif
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineRecord* record = nullptr;       // the started routine this frame belongs to
        coro::coroutine_handle<> continuation; // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeFrame(frame, size);
        }
    };

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it inside the awaiting one and resumes after it has returned.
    struct NestedAwaiter {
        Handle child;
        ~NestedAwaiter();
        bool await_ready() const noexcept { return !child || child.done(); }
#if defined(ENGINE_ROUTINE_RESUMES_ITSELF)
        template <class P> void await_suspend(coro::coroutine_handle<P> parent) noexcept {
            child.promise().record = parent.promise().record;
            child.promise().continuation = parent;
            child.resume();
        }
#else
        template <class P> coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> parent) noexcept {
            child.promise().record = parent.promise().record;
            child.promise().continuation = parent;
            return child;
        }
#endif
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept {
        return {std::exchange(_handle, {})};
    }

    // Hands the coroutine over to a scheduler (used by RoutineScheduler::Start).
    Handle Release() {
        return std::exchange(_handle, {});
    }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

} // namespace engine
