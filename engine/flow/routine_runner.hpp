#pragma once

#include <memory>
#include <vector>

#include "engine/flow/game_clock.hpp"
#include "engine/flow/routine.hpp"

namespace engine {

class Component;

// Runs the routines started on components. Each routine is bound to its component: it is
// not resumed once the component or its object is destroyed, and its frames are freed at
// the next routines phase (or with the runner). Stopping a routine from inside itself lets
// it run on to its next wait, where it ends.
//
// Tick is the routines phase: routines whose wait is over resume in start order, each at
// most once; those started during the phase first resume in the next frame. An exception
// escaping a routine is logged as an error and ends that routine.
class RoutineRunner {
public:
    RoutineRunner();
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs `routine` at once up to its first wait; nothing happens if `owner` is destroyed.
    void Start(Component& owner, Routine routine);
    void StopAll(const Component& owner);
    // Routines of `owner` that have not ended.
    int CountOf(const Component& owner) const;
    int activeCount() const;

    void Tick();

private:
    struct Entry;

    void Resume(Entry& entry);
    void End(Entry& entry);

    std::vector<std::unique_ptr<Entry>> _entries;
    GameClock _clock;
};

}  // namespace engine
