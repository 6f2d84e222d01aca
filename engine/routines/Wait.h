#pragma once
// The waits a routine or task can await:
//   co_await Wait::NextFrame();             the next frame, after Update
//   co_await Wait::Seconds(s);              s seconds of scaled game time
//   co_await Wait::RealSeconds(s);          s seconds of real time, whatever the time scale
//   co_await Wait::Milliseconds(ms);        ms wall-clock milliseconds (the engine's clock)
//   co_await Wait::Until([&] { ... });      at once if the condition holds, else the first frame
//                                           check at which it does
//   co_await Wait::While([&] { ... });      ... no longer holds
//   co_await Wait::FixedUpdate();           the end of the next physics step
//   co_await Wait::EndOfFrame();            the end of this frame (after rendering)
// Tweens (engine/tween) and tasks (Task.h) are awaitable too.
#include "engine/routines/Scheduler.h"

#include <utility>

namespace engine::Wait {

// A wait that resumes in `Phase` once Ready() holds.
template <WaitPhase Phase> class Basic : public WaitNode {
public:
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(coro::coroutine_handle<P> h) {
        Begin(RoutineScheduler::Current()->Clock());
        Suspend(h, Phase);
    }
    void await_resume() const noexcept {}

protected:
    virtual void Begin(const SchedulerClock&) {}
};

class NextFrame final : public Basic<WaitPhase::Frame> {
public:
    bool Ready(const SchedulerClock&) override { return true; }
};

class Seconds final : public Basic<WaitPhase::Frame> {
public:
    explicit Seconds(double seconds) : _seconds(seconds) {}
    bool Ready(const SchedulerClock& c) override { return c.time >= _until; }

private:
    void Begin(const SchedulerClock& c) override { _until = c.time + _seconds; }
    double _seconds;
    double _until = 0;
};

class RealSeconds final : public Basic<WaitPhase::Frame> {
public:
    explicit RealSeconds(double seconds) : _seconds(seconds) {}
    bool Ready(const SchedulerClock& c) override { return c.realTime >= _until; }

private:
    void Begin(const SchedulerClock& c) override { _until = c.realTime + _seconds; }
    double _seconds;
    double _until = 0;
};

class Milliseconds final : public Basic<WaitPhase::Frame> {
public:
    explicit Milliseconds(long long ms) : _ms(ms) {}
    bool Ready(const SchedulerClock& c) override { return (c.realTime - _start) * 1000.0 >= double(_ms); }

private:
    void Begin(const SchedulerClock& c) override { _start = c.realTime; }
    long long _ms;
    double _start = 0;
};

template <class F> class Until final : public WaitNode {
public:
    explicit Until(F condition) : _condition(std::move(condition)) {}
    bool await_ready() { return _condition(); }
    template <class P> void await_suspend(coro::coroutine_handle<P> h) { Suspend(h, WaitPhase::Frame); }
    void await_resume() const noexcept {}
    bool Ready(const SchedulerClock&) override { return _condition(); }

private:
    F _condition;
};

template <class F> class While final : public WaitNode {
public:
    explicit While(F condition) : _condition(std::move(condition)) {}
    bool await_ready() { return !_condition(); }
    template <class P> void await_suspend(coro::coroutine_handle<P> h) { Suspend(h, WaitPhase::Frame); }
    void await_resume() const noexcept {}
    bool Ready(const SchedulerClock&) override { return !_condition(); }

private:
    F _condition;
};

class FixedUpdate final : public Basic<WaitPhase::Fixed> {
public:
    bool Ready(const SchedulerClock&) override { return true; }
};

class EndOfFrame final : public Basic<WaitPhase::EndOfFrame> {
public:
    bool Ready(const SchedulerClock&) override { return true; }
};

} // namespace engine::Wait
