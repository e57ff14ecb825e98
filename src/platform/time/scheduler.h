#pragma once
// Delayed calls and timed sequences. Both belong to a component and end silently with it.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/time/clock.h"
#include "platform/time/sequence.h"

namespace cc {

class World;

class Scheduler {
  public:
    Scheduler(World& world, const Clock& clock) : world_(world), clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls operation `op` of `owner` once `delay` of the given clock has passed.
    void Invoke(ComponentId owner, std::string_view op, Seconds delay, TimeKind kind);
    void CancelInvoke(ComponentId owner, std::string_view op);  // empty op: all of the owner's
    bool IsInvoking(ComponentId owner, std::string_view op) const;

    /// Takes ownership of a sequence and runs it to its first wait now.
    void Start(ComponentId owner, Sequence seq);
    void StopAll(ComponentId owner);
    /// Stops everything owned by components of this object (it left the active hierarchy).
    void StopAllOf(ObjectId object);
    void Forget(ComponentId owner);  // the component is gone: drop its calls and sequences

    /// Phase 5 of the frame: runs every call and sequence whose wait is over, in the order they fell due.
    void Run();

    std::size_t runningSequences() const { return sequences_.size(); }

  private:
    struct Call {
        ComponentId owner;
        const std::string* op = nullptr;  // interned in opNames_: a call copies and moves without the heap
        Ticks due;
        TimeKind kind;
        std::uint64_t order;
        bool cancelled = false;
    };
    struct Running {
        ComponentId owner;
        Sequence::Handle handle;
        Ticks due = 0;
        TimeKind kind = TimeKind::Game;
        std::uint64_t order = 0;
        bool stopped = false;
        bool resuming = false;
    };
    struct Ready {
        Ticks due;
        std::uint64_t order;
        std::size_t position;  // in the order found, so that equal entries keep it
        bool isCall;
        std::size_t index;
    };
    void Resume(Running& r);
    void Sweep();
    const std::string* Intern(std::string_view op);

    World& world_;
    const Clock& clock_;
    std::vector<Call> calls_;
    std::vector<Running*> sequences_;
    std::set<std::string, std::less<>> opNames_;  // every operation name ever invoked; nodes never move
    // Run's working lists, kept between frames so that a frame whose calls are due allocates nothing.
    std::vector<Ready> ready_;
    std::vector<Running*> readySeq_;
    std::vector<Call> readyCalls_;
    std::uint64_t nextOrder_ = 0;
    int depth_ = 0;  // > 0 while Run or a start is resuming; sweeping waits until it is done
};

}  // namespace cc
