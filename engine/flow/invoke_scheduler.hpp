#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/flow/game_clock.hpp"

namespace engine {

class Component;

// Delayed and repeating calls by name on game time, each bound to a component: a call whose
// component is destroyed is dropped.
//
// Tick is the invokes phase: the calls that are due run in due-time order, ties in the order
// they were scheduled. A repeating call runs at most once per frame; when frames are longer
// than its rate it catches up by one call per frame, keeping its grid of due times (delay,
// delay + rate, ...). Calls scheduled during the phase run in a later frame, even with no
// delay. An exception escaping a call is logged as an error; a repeating call keeps going.
class InvokeScheduler {
public:
    InvokeScheduler();
    ~InvokeScheduler();
    InvokeScheduler(const InvokeScheduler&) = delete;
    InvokeScheduler& operator=(const InvokeScheduler&) = delete;

    void Schedule(Component& owner, std::string name, float delay, std::function<void()> call);
    // A rate of 0 or less is refused with an error log, as it would call every frame.
    void ScheduleRepeating(Component& owner, std::string name, float delay, float rate,
                           std::function<void()> call);
    void Cancel(const Component& owner, std::string_view name);
    void CancelAll(const Component& owner);
    bool IsPending(const Component& owner, std::string_view name) const;
    int pendingCount() const;

    void Tick();

private:
    struct Entry;

    void Add(Component& owner, std::string name, float delay, double rate, std::function<void()> call);

    std::vector<std::unique_ptr<Entry>> _entries;
    std::uint64_t _nextSequence = 0;
    GameClock _clock;
};

}  // namespace engine
