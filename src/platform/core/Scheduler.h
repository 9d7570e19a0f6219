// Runs timed routines and delayed or repeating calls by operation name, in frame step 5.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

class Component;
class Time;
struct OperationInfo;

using RoutineId = std::uint64_t;

struct RoutineState {
    RoutineId id = 0;
    Handle<Component> owner;
    std::string name;
    Routine::CoHandle root;
    Routine::CoHandle current;  // the innermost routine that runs when this one resumes
    RoutineWait wait;
    const Time* time = nullptr;
    bool running = false;
    bool dead = false;
};

class Scheduler {
public:
    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Reuses the records of ended routines, so starting one in a steady frame allocates nothing
    /// once as many have run at the same time before.
    RoutineId start(Component& owner, std::string_view name, Routine routine);
    void stop(RoutineId id);
    void stop(const Component& owner, std::string_view name);
    /// Ends every routine of the owner: it was stopped, deactivated or destroyed.
    void stopAll(const Component& owner);
    std::size_t routineCount() const;

    /// Returns false (and logs) when the component has no such operation without argument.
    bool invoke(Component& owner, std::string_view operation, float delay, float period);
    void cancelInvoke(const Component& owner, std::string_view operation);
    void cancelAllInvokes(const Component& owner);
    bool isInvoking(const Component& owner, std::string_view operation) const;

    /// Frame step 5: delayed calls that are due, then routines that are due.
    void runDue();
    /// Ends everything: the engine shuts down.
    void clear();

private:
    struct DelayedCall {
        Handle<Component> owner;
        std::string operation;
        const OperationInfo* op = nullptr;
        double due = 0.0;
        float period = 0.0f;  // > 0 for a repeating call
        bool cancelled = false;
    };

    void resume(RoutineState& state);
    bool isDue(const RoutineState& state) const;
    void destroyState(RoutineState& state);
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<std::unique_ptr<RoutineState>> spare_;
    std::vector<DelayedCall> calls_;
    std::vector<std::size_t> due_;
    RoutineId nextId_ = 1;
    int resumeDepth_ = 0;
};

}  // namespace moto
