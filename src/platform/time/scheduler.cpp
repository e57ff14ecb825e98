/*
 * Runs named component calls and coroutine sequences once their wait on the game or real clock is
 * over. Invoke and Start add entries stamped with a due tick and an order; Run gathers the due
 * ones, sorts them, then calls the registry or resumes the coroutine. Cancelling and stopping set
 * flags, and Sweep frees the flagged entries once depth_ is back at 0. That delay lets running
 * code start, stop or cancel entries while Run still holds pointers to them.
 */
#include "platform/time/scheduler.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace cc {

// Every entry remembers the frame it was made in and runs at the earliest in the next one, so a wait
// of 0 means "next frame" and nothing started during phase 5 runs twice in one frame.

Scheduler::~Scheduler() {
    for (Running* r : sequences_) {
        if (r->handle) r->handle.destroy();
        delete r;
    }
}

const std::string* Scheduler::Intern(std::string_view op) {
    auto it = opNames_.find(op);
    if (it == opNames_.end()) it = opNames_.emplace(op).first;
    return &*it;
}

void Scheduler::Invoke(ComponentId owner, std::string_view op, Seconds delay, TimeKind kind) {
    // A negative delay counts as 0. With the clock at 60000 ticks, a delay of 0.5 s is 30000 ticks
    // and falls due at 90000.
    Ticks due = clock_.Now(kind) + std::max<Ticks>(0, delay.ToTicks());
    calls_.push_back({owner, Intern(op), due, kind, nextOrder_++});
    // The frame goes above the low 20 bits and a running number into them, so Run can read the
    // frame back from the order. In frame 3 with the number 5 this is 3145733, and shifting it
    // right by 20 gives 3.
    calls_.back().order = (clock_.frameCount() << 20) | (nextOrder_ & 0xfffff);
}

void Scheduler::CancelInvoke(ComponentId owner, std::string_view op) {
    for (Call& c : calls_)
        if (c.owner == owner && (op.empty() || *c.op == op)) c.cancelled = true;
}

bool Scheduler::IsInvoking(ComponentId owner, std::string_view op) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == owner && (op.empty() || *c.op == op);
    });
}

void Scheduler::Start(ComponentId owner, Sequence seq) {
    // Release empties seq, so its destructor does not destroy the coroutine that Running now
    // holds.
    Sequence::Handle h = seq.Release();
    if (!h) return;
    auto* r = new Running{owner, h};
    r->order = nextOrder_++;
    sequences_.push_back(r);
    Resume(*r);
}

void Scheduler::Resume(Running& r) {
    // While depth_ is above 0, a stop made from inside the coroutine only marks entries;
    // destroying a coroutine that is executing would be undefined behaviour.
    ++depth_;
    r.resuming = true;
    r.handle.resume();
    r.resuming = false;
    --depth_;
    if (r.handle.done()) {
        if (r.handle.promise().error) {
            try {
                std::rethrow_exception(r.handle.promise().error);
            } catch (const std::exception& e) {
                LogWarning(std::string("a timed sequence ended with an error: ") + e.what());
            } catch (...) {
                LogWarning("a timed sequence ended with an unknown error");
            }
        }
        // A finished coroutine stays suspended at its final point, so its frame still has to be
        // destroyed; the mark leaves that to Sweep.
        r.stopped = true;
        return;
    }
    r.kind = r.handle.promise().waitKind;
    r.due = clock_.Now(r.kind) + r.handle.promise().waitTicks;
    // Sequences resumed in this frame wait at least until the next one.
    r.order = (clock_.frameCount() << 20) | (nextOrder_++ & 0xfffff);
    // This may delete r if it was stopped while it ran, so nothing may use r afterwards.
    if (depth_ == 0) Sweep();
}

void Scheduler::StopAll(ComponentId owner) {
    for (Running* r : sequences_)
        if (r->owner == owner) r->stopped = true;
    if (depth_ == 0) Sweep();
}

void Scheduler::StopAllOf(ObjectId object) {
    for (Running* r : sequences_)
        if (r->owner.object == object) r->stopped = true;
    if (depth_ == 0) Sweep();
}

void Scheduler::Forget(ComponentId owner) {
    CancelInvoke(owner, {});
    StopAll(owner);
}

void Scheduler::Sweep() {
    auto dead = std::stable_partition(sequences_.begin(), sequences_.end(),
                                      [](Running* r) { return !r->stopped || r->resuming; });
    for (auto it = dead; it != sequences_.end(); ++it) {
        (*it)->handle.destroy();
        delete *it;
    }
    sequences_.erase(dead, sequences_.end());
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
                 calls_.end());
}

void Scheduler::Run() {
    const std::uint64_t frame = clock_.frameCount();
    auto madeBefore = [frame](std::uint64_t order) { return (order >> 20) < frame; };

    std::vector<Ready>& ready = ready_;
    ready.clear();
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        const Call& c = calls_[i];
        if (!c.cancelled && madeBefore(c.order) && clock_.Now(c.kind) >= c.due)
            ready.push_back({c.due, c.order, ready.size(), true, i});
    }
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        const Running* r = sequences_[i];
        if (!r->stopped && madeBefore(r->order) && clock_.Now(r->kind) >= r->due)
            ready.push_back({r->due, r->order, ready.size(), false, i});
    }
    // A stable order without stable_sort, whose buffer is a heap allocation: ties fall back to the order
    // found.
    std::sort(ready.begin(), ready.end(), [](const Ready& a, const Ready& b) {
        if (a.due != b.due) return a.due < b.due;
        if (a.order != b.order) return a.order < b.order;
        return a.position < b.position;
    });

    // Take the ready sequences by pointer before anything runs: running code may add entries.
    readySeq_.assign(ready.size(), nullptr);
    readyCalls_.resize(ready.size());
    // Calls are copied because an Invoke from running code can reallocate calls_; a sequence
    // pointer stays good because each Running is its own heap object.
    for (std::size_t k = 0; k < ready.size(); ++k) {
        if (ready[k].isCall) {
            readyCalls_[k] = calls_[ready[k].index];
            calls_[ready[k].index].cancelled = true;  // each call runs once
        } else {
            readySeq_[k] = sequences_[ready[k].index];
        }
    }

    // Keeps Resume, StopAll and StopAllOf from sweeping inside the loop, which would delete
    // Running objects that readySeq_ still points to.
    ++depth_;
    for (std::size_t k = 0; k < ready.size(); ++k) {
        if (ready[k].isCall) {
            const Call& c = readyCalls_[k];
            Component* comp = world_.FindComponent(c.owner);
            if (!comp) continue;  // its component or object is gone: the call ends silently
            std::string error;
            if (!Registry::Global().Call(*comp, *c.op, 0, &error)) LogWarning("delayed call: " + error);
        } else {
            Running* r = readySeq_[k];
            // An entry that ran earlier in this loop may have stopped this one after the list was
            // made.
            if (r->stopped) continue;
            if (!world_.FindComponent(r->owner)) {
                r->stopped = true;
                continue;
            }
            Resume(*r);
        }
    }
    --depth_;
    Sweep();
}

}  // namespace cc
