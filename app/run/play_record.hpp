#pragma once

#include "framework/save/isave_system.hpp"

namespace app {

// The player's totals over every sitting, kept in the save beside the progress, so the
// closing card tells the whole game and not only the last sitting. Changes wait in the store
// for the game's next write: the totals never write on their own.
class PlayRecord {
public:
    static constexpr const char* kTimeKey = "timePlayed";  // whole seconds
    static constexpr const char* kMoneyKey = "moneyEarned";

    // The store of the level now running, or null between levels. The totals live in the
    // store, so a store emptied by "Remove all saved data" starts them again from zero.
    void Use(Quorvanta::Lite::Utils::ISaveSystem* store) { _store = store; }
    // Counts time only while a store is there to keep it.
    void Advance(float dt);
    void Earned(int amount);

    int seconds() const { return Read(kTimeKey); }
    int money() const { return Read(kMoneyKey); }

private:
    int Read(const char* key) const;
    void Add(const char* key, int amount);

    Quorvanta::Lite::Utils::ISaveSystem* _store = nullptr;
    double _pending = 0;  // seconds not yet whole
};

}  // namespace app
