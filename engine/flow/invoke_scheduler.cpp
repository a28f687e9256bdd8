/*
 * Keeps named calls in a list and runs the due ones from Tick, measured on the scheduler's own
 * game clock. Cancelling only flags an entry; Tick alone erases, after its calls have run, so code
 * inside a call may schedule or cancel freely. An entry counts as live while it is not flagged and
 * its owner still exists, and the queries and Tick share that test.
 */
#include "engine/flow/invoke_scheduler.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/component.hpp"
#include "engine/core/hook_guard.hpp"
#include "engine/core/log.hpp"

namespace engine {

struct InvokeScheduler::Entry {
    Ref<Component> owner;
    std::string name;
    std::function<void()> call;
    double first = 0;  // due time of the first call
    // Together with calls this gives the next due time, so rounding does not build up from one
    // repeat to the next.
    double rate = 0;   // 0 for a single call
    double due = 0;
    std::int64_t calls = 0;
    std::uint64_t sequence = 0;
    bool cancelled = false;

    bool live() const { return !cancelled && owner; }
};

InvokeScheduler::InvokeScheduler() = default;
InvokeScheduler::~InvokeScheduler() = default;

void InvokeScheduler::Schedule(Component& owner, std::string name, float delay, std::function<void()> call) {
    Add(owner, std::move(name), delay, 0, std::move(call));
}

void InvokeScheduler::ScheduleRepeating(Component& owner, std::string name, float delay, float rate,
                                        std::function<void()> call) {
    // Written as a negation so that a NaN rate is refused as well.
    if (!(rate > 0)) {
        Log::Error("InvokeRepeating \"" + name + "\" needs a rate above 0; the call was not scheduled.");
        return;
    }
    Add(owner, std::move(name), delay, rate, std::move(call));
}

void InvokeScheduler::Add(Component& owner, std::string name, float delay, double rate,
                          std::function<void()> call) {
    // A destroyed owner or an empty function is ignored without a log.
    if (!owner.IsAlive() || !call) return;
    auto entry = std::make_unique<Entry>();
    entry->owner = Ref<Component>(owner);
    entry->name = std::move(name);
    entry->call = std::move(call);
    // A negative delay counts as 0, so the call is due at the next Tick.
    entry->first = _clock.now() + std::max(0.0, static_cast<double>(delay));
    entry->due = entry->first;
    entry->rate = rate;
    entry->sequence = _nextSequence++;
    _entries.push_back(std::move(entry));
}

// Flags all of the owner's entries with this name, as scheduling a name twice keeps both.
void InvokeScheduler::Cancel(const Component& owner, std::string_view name) {
    for (auto& e : _entries)
        if (e->owner.get() == &owner && e->name == name) e->cancelled = true;
}

void InvokeScheduler::CancelAll(const Component& owner) {
    for (auto& e : _entries)
        if (e->owner.get() == &owner) e->cancelled = true;
}

bool InvokeScheduler::IsPending(const Component& owner, std::string_view name) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const auto& e) {
        return e->live() && e->owner.get() == &owner && e->name == name;
    });
}

int InvokeScheduler::pendingCount() const {
    return static_cast<int>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->live(); }));
}

void InvokeScheduler::Tick() {
    // Read before the early return, so the clock takes in this frame's delta even with nothing
    // pending.
    const double now = _clock.now();
    if (_entries.empty()) return;
    // Entries are heap-held: calls may schedule more (reallocating the list) while one runs.
    const std::uint64_t scheduledBefore = _nextSequence;
    std::vector<Entry*> due;
    for (auto& e : _entries)
        if (e->live() && e->sequence < scheduledBefore && GameClock::Reached(now, e->due))
            due.push_back(e.get());
    // std::sort does not keep the order of equal items, so the sequence number settles ties.
    std::sort(due.begin(), due.end(), [](const Entry* a, const Entry* b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    for (Entry* e : due) {
        if (!e->live()) continue;  // cancelled or destroyed by an earlier call this frame
        if (e->rate > 0) {
            ++e->calls;
            // With first 1 and rate 0.5, the first call moves due to 1.5 and the second to 2. If
            // the clock already reads 2.2 at the first call, the entry is due again next frame.
            // Updating before the call lets the closure cancel the repeat and have that stick.
            e->due = e->first + e->rate * static_cast<double>(e->calls);
        } else {
            e->cancelled = true;  // spent: IsInvoking reads false inside its own call
        }
        // Cancelling only flags an entry, so the closure outlives its own call.
        Component* owner = e->owner.get();
        CallHook("Invoke \"" + e->name + "\"", *owner, [e] { e->call(); });
    }
    // Must stay after the loop, which holds raw pointers to these entries.
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return !e->live(); });
}

}  // namespace engine
