/*
 * Adds play time and earnings to totals that are read from the store and written back at each
 * change, so only the fraction of a second is held here.
 */
#include "app/run/play_record.hpp"

#include <cmath>
#include <limits>

namespace app {

// Two steps of 0.6 s add 1 second and carry 0.2. The negated comparison also turns away NaN.
void PlayRecord::Advance(float dt) {
    if (!_store || !(dt > 0) || !std::isfinite(dt)) return;
    _pending += dt;
    if (_pending < 1) return;
    const double whole = std::floor(_pending);
    _pending -= whole;
    Add(kTimeKey,
        whole >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(whole));
}

void PlayRecord::Earned(int amount) {
    if (!_store || amount <= 0) return;
    Add(kMoneyKey, amount);
}

int PlayRecord::Read(const char* key) const {
    if (!_store) return 0;
    // A damaged or hand-edited total reads as nothing rather than as a debt.
    const int stored = _store->GetValue<int>(key, 0);
    return stored > 0 ? stored : 0;
}

void PlayRecord::Add(const char* key, int amount) {
    const int stored = Read(key);
    // Comparing by subtraction can't overflow for a positive amount; the total stops at the
    // largest int.
    const int total =
        stored > std::numeric_limits<int>::max() - amount ? std::numeric_limits<int>::max() : stored + amount;
    _store->SetValue(key, total, Quorvanta::Lite::Utils::SaveMode::Skip);
}

}  // namespace app
