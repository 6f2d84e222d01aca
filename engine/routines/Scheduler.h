#pragma once
// RoutineScheduler: keeps the started routines and tasks of one world, and resumes each when
// what it waits for has happened. The frame loop calls the Resume* passes at fixed points:
//   ResumeFixed()      after each physics step     (Wait::FixedUpdate)
//   ResumeFrame()      after Update                (next frame, seconds, real seconds,
//                                                   wall-clock milliseconds, conditions,
//                                                   tasks, tweens)
//   ResumeEndOfFrame() at the end of the frame     (Wait::EndOfFrame)
// A wait never resumes in the pass during which it began; frame waits never in the frame in
// which they began.
//
// Waits are objects inside the suspended coroutine's frame (WaitNode); they join a pass's list
// when the coroutine suspends and leave it when resumed or destroyed, so waiting allocates
// nothing.
//
// RoutineScheduler DOES NOT know about components; it only checks that a routine's owner (an
// ObjectId) is still alive before resuming it. The world stops a component's routines when the
// component dies or its object is switched off.
#include "engine/base/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// What the waits compare against; set by the frame loop before each pass.
struct SchedulerClock {
    std::uint64_t frame = 0;     // frames begun since start
    std::uint64_t fixedStep = 0; // fixed steps run since start
    double time = 0;             // scaled game seconds
    double realTime = 0;         // real seconds since start (the engine's clock)
};

enum class WaitPhase : std::uint8_t { Fixed, Frame, EndOfFrame };

class WaitNode {
public:
    WaitNode() = default;
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;
    virtual ~WaitNode();
    // Whether the wait is over; asked once per pass of its phase.
    virtual bool Ready(const SchedulerClock& clock) = 0;

protected:
    // Joins the scheduler of the current world. Call from await_suspend; P is the promise of a
    // Routine or a Task.
    template <class P> void Suspend(coro::coroutine_handle<P> handle, WaitPhase phase) {
        SuspendOn(handle, phase, handle.promise().record);
    }

private:
    friend class RoutineScheduler;
    void SuspendOn(coro::coroutine_handle<> handle, WaitPhase phase, RoutineRecord* record);
    RoutineScheduler* _scheduler = nullptr;
    RoutineRecord* _record = nullptr;
    coro::coroutine_handle<> _handle;
    WaitPhase _phase = WaitPhase::Frame;
    std::uint64_t _since = 0; // frame / fixed step / end-of-frame pass in which it began
    std::size_t _slot = 0;
};

struct RoutineRecord {
    std::uint32_t id = 0;
    ObjectId owner;                // empty for tasks
    coro::coroutine_handle<> root; // the outermost coroutine
    bool running = false;          // inside resume() right now
    bool stopRequested = false;
    bool finished = false;
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler(); // destroys every routine still waiting
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler of the current world (set by World), or nullptr.
    static RoutineScheduler* Current();
    static RoutineScheduler* SetCurrent(RoutineScheduler* scheduler);

    // Starts a routine owned by `owner` and runs it to its first wait.
    RoutineHandle Start(Routine routine, ObjectId owner);
    // Adopts a coroutine that runs on its own (a task); it is destroyed when it finishes.
    RoutineRecord* Adopt(coro::coroutine_handle<> root);
    // Called by a coroutine reaching its end with no routine awaiting it.
    void Finished(RoutineRecord& record);
    void Stop(RoutineHandle handle);
    void StopAll(ObjectId owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    void ResumeFixed();
    void ResumeFrame();
    void ResumeEndOfFrame();

    SchedulerClock& Clock() { return _clock; }
    const SchedulerClock& Clock() const { return _clock; }

private:
    friend class WaitNode;
    friend struct Routine::FinalAwaiter;
    template <class T> friend class Task;
    struct PhaseList {
        std::vector<WaitNode*> nodes;
        bool iterating = false;
        std::size_t removed = 0;
        std::uint64_t passes = 0;
    };
    PhaseList& List(WaitPhase phase) { return _lists[static_cast<int>(phase)]; }
    void Add(WaitNode& node);
    void Remove(WaitNode& node);
    void RunPass(WaitPhase phase, std::uint64_t now);
    void Compact(PhaseList& list);
    RoutineRecord* NewRecord(ObjectId owner, coro::coroutine_handle<> root);
    RoutineRecord* FindRecord(std::uint32_t id) const;
    void Run(RoutineRecord& record, coro::coroutine_handle<> handle);
    void DestroyRecord(RoutineRecord& record);
    void CollectFinished();

    SchedulerClock _clock;
    PhaseList _lists[3];
    std::vector<std::unique_ptr<RoutineRecord>> _records;
    std::vector<std::unique_ptr<RoutineRecord>> _spareRecords; // ended ones, to be handed out again
    std::uint32_t _nextId = 1;
    bool _hasFinished = false;
};

} // namespace engine
