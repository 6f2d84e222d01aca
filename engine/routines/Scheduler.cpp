/*
 * Drives suspended coroutines through three wait lists, one per phase. Start or Adopt makes a
 * record for the outermost coroutine; when it or a nested one waits, SuspendOn puts the wait's
 * node on a list, and a later RunPass takes the node off and resumes its handle through Run.
 * Ending a record destroys its root frame, and the destructors in that frame take nested routines
 * and pending nodes with it. Because resumed code can start, stop or end other routines, the loops
 * here rescan or leave null slots rather than trust their position.
 */
#include "engine/routines/Scheduler.h"

#include "engine/base/Assert.h"

#include <algorithm>

namespace engine {
namespace {
RoutineScheduler* g_current = nullptr;
}

// ---------------------------------------------------------------------------- WaitNode

WaitNode::~WaitNode() {
    if (_scheduler) {
        _scheduler->Remove(*this);
    }
}

void WaitNode::SuspendOn(coro::coroutine_handle<> handle, WaitPhase phase, RoutineRecord* record) {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    ENGINE_ASSERT(scheduler, "a routine waited with no world alive: create the Engine or World first");
    ENGINE_ASSERT(record, "a wait was awaited outside a started routine or task");
    _scheduler = scheduler;
    _handle = handle;
    _phase = phase;
    _record = record;
    // Stamps the wait for RunPass, which skips nodes whose stamp is not below its own number. A
    // fixed wait begun during pass 5 is stamped 5 and resumes in pass 6 at the earliest; one begun
    // between passes 4 and 5 is stamped 4 and may resume in pass 5.
    _since = phase == WaitPhase::Frame ? scheduler->_clock.frame : scheduler->List(phase).passes;
    // Cleared here as well as in Run, since an adopted coroutine's first stretch does not go
    // through Run. From now on a stop may destroy the frame at once.
    record->running = false;
    scheduler->Add(*this);
}

// ---------------------------------------------------------------------------- Routine

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

// The awaiter lives in the parent's frame, so destroying a root routine in mid-wait destroys the
// whole chain of nested ones.
Routine::NestedAwaiter::~NestedAwaiter() {
    if (child) {
        child.destroy();
    }
}

#if defined(ENGINE_ROUTINE_RESUMES_ITSELF)
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (coro::coroutine_handle<> next = p.continuation) {
        next.resume(); // may destroy this frame: nothing of it is touched afterwards
        return;
    }
    if (p.record && RoutineScheduler::Current()) {
        RoutineScheduler::Current()->Finished(*p.record);
    }
}
#else
coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        return p.continuation;
    }
    if (p.record && RoutineScheduler::Current()) {
        RoutineScheduler::Current()->Finished(*p.record);
    }
    // Nothing is left to continue, so control goes back to whoever called resume. The finished
    // frame stays suspended until its record is destroyed.
    return coro::noop_coroutine();
}
#endif

// ---------------------------------------------------------------------------- RoutineScheduler

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    if (g_current == this) {
        g_current = nullptr;
    }
}

RoutineScheduler* RoutineScheduler::Current() {
    return g_current;
}

// Returns the previous scheduler, so a caller can put it back.
RoutineScheduler* RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) {
    return std::exchange(g_current, scheduler);
}

RoutineRecord* RoutineScheduler::NewRecord(ObjectId owner, coro::coroutine_handle<> root) {
    std::unique_ptr<RoutineRecord> record;
    if (_spareRecords.empty()) {
        record = std::make_unique<RoutineRecord>();
    } else {
        record = std::move(_spareRecords.back());
        _spareRecords.pop_back();
    }
    record->id = _nextId++;
    // Id 0 means "no routine", so the counter skips it when it wraps: 4294967295 is followed by 1.
    if (_nextId == 0) {
        _nextId = 1;
    }
    record->owner = owner;
    record->root = root;
    _records.push_back(std::move(record));
    return _records.back().get();
}

RoutineRecord* RoutineScheduler::FindRecord(std::uint32_t id) const {
    for (const auto& r : _records) {
        if (r->id == id) {
            return r.get();
        }
    }
    return nullptr;
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
    Routine::Handle h = routine.Release();
    if (!h) {
        return {};
    }
    RoutineRecord* record = NewRecord(owner, h);
    h.promise().record = record;
    // Copied before Run, which may end the routine and reset its record for reuse. A routine that
    // never waits yields a handle that already reads as finished.
    const std::uint32_t id = record->id;
    Run(*record, h);
    return {id};
}

RoutineRecord* RoutineScheduler::Adopt(coro::coroutine_handle<> root) {
    RoutineRecord* record = NewRecord({}, root);
    record->running = true; // it runs on from here until its first wait
    return record;
}

void RoutineScheduler::Finished(RoutineRecord& record) {
    record.finished = true;
    record.running = false;
    _hasFinished = true;
}

void RoutineScheduler::Run(RoutineRecord& record, coro::coroutine_handle<> handle) {
    record.running = true;
    handle.resume();
    record.running = false;
    // The record is destroyed only once resume has returned, as a frame can't be destroyed while
    // its code is executing.
    if (record.finished || record.stopRequested) {
        DestroyRecord(record);
    }
}

void RoutineScheduler::DestroyRecord(RoutineRecord& record) {
    auto it =
        std::find_if(_records.begin(), _records.end(), [&](const auto& r) { return r.get() == &record; });
    if (it == _records.end()) {
        return;
    }
    // Take the record out first: destroying the frames runs destructors, which may stop or
    // start other routines.
    std::unique_ptr<RoutineRecord> owned = std::move(*it);
    *it = std::move(_records.back());
    _records.pop_back();
    if (owned->root) {
        owned->root.destroy();
    }
    *owned = RoutineRecord{};
    _spareRecords.push_back(std::move(owned));
}

// Run destroys what ends under it; this picks up adopted coroutines that finished before their
// first wait, with no Run around them.
void RoutineScheduler::CollectFinished() {
    if (!_hasFinished) {
        return;
    }
    _hasFinished = false;
    for (std::size_t i = 0; i < _records.size();) {
        RoutineRecord& r = *_records[i];
        if (r.finished && !r.running) {
            DestroyRecord(r);
            i = 0;
        } else {
            ++i;
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (RoutineRecord* r = FindRecord(handle.id)) {
        if (r->running) {
            r->stopRequested = true;
        } else {
            DestroyRecord(*r);
        }
    }
}

void RoutineScheduler::StopAll(ObjectId owner) {
    // Tasks have an empty owner, so an empty id here would stop them all.
    if (owner == ObjectId{}) {
        return;
    }
    bool again = true;
    while (again) {
        again = false;
        for (const auto& r : _records) {
            if (r->owner == owner && !r->stopRequested) {
                if (r->running) {
                    r->stopRequested = true;
                } else {
                    DestroyRecord(*r);
                    // Destroying a record reorders the list and may run destructors that change it
                    // further, so the scan starts over. Records already asked to stop are skipped,
                    // which lets it end.
                    again = true;
                    break;
                }
            }
        }
    }
}

void RoutineScheduler::StopEverything() {
    // A routine that is running right now (this call comes from inside it) ends when its
    // resume returns; every other one is destroyed here.
    for (;;) {
        RoutineRecord* victim = nullptr;
        for (const auto& r : _records) {
            if (!r->running) {
                victim = r.get();
                break;
            }
            r->stopRequested = true;
        }
        if (!victim) {
            return;
        }
        DestroyRecord(*victim);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const RoutineRecord* r = FindRecord(handle.id);
    return r && !r->finished && !r->stopRequested;
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        _records.begin(), _records.end(), [](const auto& r) { return !r->finished && !r->stopRequested; }));
}

void RoutineScheduler::Add(WaitNode& node) {
    PhaseList& list = List(node._phase);
    node._slot = list.nodes.size();
    list.nodes.push_back(&node);
}

void RoutineScheduler::Remove(WaitNode& node) {
    PhaseList& list = List(node._phase);
    ENGINE_ASSERT(node._slot < list.nodes.size() && list.nodes[node._slot] == &node, "wait list out of step");
    // The slot is emptied, not erased, so a pass in progress keeps its indices. Outside a pass the
    // list is compacted once more than half is empty: of 4 slots, the third removal triggers it.
    list.nodes[node._slot] = nullptr;
    node._scheduler = nullptr;
    ++list.removed;
    if (!list.iterating && list.removed * 2 > list.nodes.size()) {
        Compact(list);
    }
}

void RoutineScheduler::Compact(PhaseList& list) {
    std::size_t out = 0;
    for (WaitNode* n : list.nodes) {
        if (n) {
            n->_slot = out;
            list.nodes[out++] = n;
        }
    }
    list.nodes.resize(out);
    list.removed = 0;
}

void RoutineScheduler::RunPass(WaitPhase phase, std::uint64_t now) {
    CollectFinished();
    PhaseList& list = List(phase);
    // A pass started from inside another of the same phase leaves compacting to the outer one,
    // whose indices must stay valid.
    const bool outer = !list.iterating;
    list.iterating = true;
    const std::size_t count = list.nodes.size(); // waits that begin during the pass wait for the next
    for (std::size_t i = 0; i < count; ++i) {
        WaitNode* node = list.nodes[i];
        if (!node || node->_since >= now) {
            continue;
        }
        RoutineRecord* record = node->_record;
        if (record->owner != ObjectId{} && !Object::Find(record->owner)) {
            DestroyRecord(*record); // its component died without stopping it
            continue;
        }
        if (record->stopRequested || !node->Ready(_clock)) {
            continue;
        }
        coro::coroutine_handle<> handle = node->_handle;
        // The node sits in the coroutine's frame and may be gone once it resumes, so the handle is
        // copied and the node unlinked first. Unlinking also clears its scheduler, so its
        // destructor won't remove it twice.
        Remove(*node);
        Run(*record, handle);
    }
    if (outer) {
        list.iterating = false;
        if (list.removed) {
            Compact(list);
        }
    }
    CollectFinished();
}

void RoutineScheduler::ResumeFixed() {
    PhaseList& list = List(WaitPhase::Fixed);
    RunPass(WaitPhase::Fixed, ++list.passes);
}

void RoutineScheduler::ResumeFrame() {
    // Frame waits are numbered by the clock's frame, not a pass count, so the frame loop must
    // advance it before this call or waits begun under the same number stay put.
    RunPass(WaitPhase::Frame, _clock.frame);
}

void RoutineScheduler::ResumeEndOfFrame() {
    PhaseList& list = List(WaitPhase::EndOfFrame);
    RunPass(WaitPhase::EndOfFrame, ++list.passes);
}

} // namespace engine
