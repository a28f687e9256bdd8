/*
 * Runs routines for their owning components: Start resumes a new one at once, and Tick resumes
 * those whose wait is over. Resume is the shared step: it runs the task until it waits or
 * finishes, then either ends the entry or records when to continue. Ended entries stay in the list
 * until Tick erases them, so entries keep their place while routines start or stop others.
 */
#include "engine/flow/routine_runner.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/hook_guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

struct RoutineRunner::Entry {
    Ref<Component> owner;
    detail::RoutineTask task;
    double due = 0;     // game clock at which a WaitForSeconds is over
    int waitFrame = 0;  // frame in which a NextFrame wait began
    // Set while the task's frames are on the call stack, when they must not be destroyed.
    bool running = false;
    bool ended = false;
};

RoutineRunner::RoutineRunner() = default;
RoutineRunner::~RoutineRunner() = default;

void RoutineRunner::Start(Component& owner, Routine routine) {
    // A routine refused here is destroyed with the parameter, without having run.
    if (!routine || !owner.IsAlive()) return;
    auto entry = std::make_unique<Entry>();
    entry->owner = Ref<Component>(owner);
    Routine::Handle root = routine.Release();
    entry->task.stack.push_back(root);
    // The awaiters reach the task through the promise, so this must be set before the first
    // resume. The pointer stays good when the list grows, as the entry is on the heap.
    root.promise().task = &entry->task;
    Entry& started = *entry;
    // Listed before it runs, so that a StopAll from its first step finds it.
    _entries.push_back(std::move(entry));
    Resume(started);
}

void RoutineRunner::StopAll(const Component& owner) {
    for (auto& entry : _entries) {
        if (entry->ended || entry->owner.get() != &owner) continue;
        // A routine on the call stack cannot lose its frame yet; Resume ends it on return.
        if (entry->running) {
            entry->ended = true;
        } else {
            End(*entry);
        }
    }
}

int RoutineRunner::CountOf(const Component& owner) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const auto& e) {
        return !e->ended && e->owner.get() == &owner;
    }));
}

int RoutineRunner::activeCount() const {
    return static_cast<int>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->ended && e->owner; }));
}

void RoutineRunner::End(Entry& entry) {
    entry.ended = true;
    entry.task.DestroyFrames();
}

void RoutineRunner::Resume(Entry& entry) {
    detail::RoutineTask& task = entry.task;
    task.wait = detail::RoutineWait::None;
    entry.running = true;
    {
        // The owner is alive here (Start and Tick check); its object stays for the step.
        GameObject::Hold hold(entry.owner->gameObject());
        task.Run();
    }
    entry.running = false;

    if (task.done) {
        // Errors of awaited routines are rethrown into the frame awaiting them, so one that nobody
        // caught ends up in the outermost promise. It has to be read before End destroys that
        // frame.
        if (std::exception_ptr error = task.stack.front().promise().error) {
            const auto rethrow = [&] { std::rethrow_exception(error); };
            if (Component* owner = entry.owner.get())
                CallHook("Routine", *owner, rethrow);
            else
                CallHook("Routine", "a destroyed object", rethrow);
        }
        End(entry);
        return;
    }
    // The routine was stopped, or its owner destroyed, during the step just run.
    if (entry.ended || !entry.owner) {
        End(entry);
        return;
    }
    if (task.wait == detail::RoutineWait::Frame) {
        entry.waitFrame = Time::frameCount();
    } else {
        // Counted from this frame's clock: a wait of 0.5 begun at 2.0 is due at 2.5.
        entry.due = _clock.now() + static_cast<double>(task.seconds);
    }
}

void RoutineRunner::Tick() {
    const double now = _clock.now();
    const int frame = Time::frameCount();
    // Routines started by the ones resumed here are appended and wait for the next frame.
    const size_t count = _entries.size();
    // Goes by index because a resumed routine may start another, and the append can reallocate the
    // list.
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        if (entry.ended) continue;
        if (!entry.owner) {
            End(entry);
            continue;
        }
        // The strict comparison keeps a routine started earlier in this frame from passing its
        // NextFrame wait in the same frame.
        const bool ready = entry.task.wait == detail::RoutineWait::Frame ? frame > entry.waitFrame
                                                                         : GameClock::Reached(now, entry.due);
        if (ready) Resume(entry);
    }
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->ended; });
}

}  // namespace engine
