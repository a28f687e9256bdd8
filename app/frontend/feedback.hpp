#pragma once

#include <string>
#include <vector>

#include "engine/math/vector3.hpp"

namespace app::frontend {

// What the front end answers with, each found by comparing two looks at the game's models.
enum class FeedbackKind {
    Dig,            // a soil cell was dug
    Find,           // something new in the backpack
    Key,            // the key arrived in the backpack
    Clean,          // a find left the backpack at the cleaning station
    Trash,          // trash went to the bin
    MoneyArrived,   // the player's money grew: "+N" at the player
    MoneyGrabbed,   // a pile was emptied into the player's hands: "+N" at the pile
    Purchase,       // money was spent
    Refused,        // a press on a button that could not be bought
    ExhibitPiece,   // one more piece shows on the exhibit: a burst there
    LevelComplete,  // the exhibit is whole: the banner, the exit lit
    GameComplete,   // the last level was finished: the closing screen
};

struct FeedbackEvent {
    FeedbackKind kind;
    engine::Vector3 where;  // world position the answer stands at
    int amount = 0;         // money for MoneyArrived, MoneyGrabbed and Purchase
};

struct PileLook {
    int id = 0;
    int money = 0;
    engine::Vector3 position;
};

// One frame's look at the models, read by the front end. Counts that the models do not have
// in a scene (no player, no exhibit) stay at zero.
struct FeedbackSnapshot {
    int level = 0;  // 1-based; a change means a new scene, which is only recorded
    bool lastLevel = false;
    int money = 0;
    int backpack = 0;
    int capacity = 0;
    bool hasKey = false;
    int soilLeft = 0;
    int trash = 0;
    int exhibitPieces = 0;
    bool exhibitComplete = false;
    int levelsCompleted = 0;  // completions the level manager announced since the run began
    engine::Vector3 player;
    engine::Vector3 exhibit;
    std::vector<PileLook> piles;
};

// Turns successive snapshots into events. The first snapshot of a scene only sets the
// baseline, so loading a save never plays a burst of effects.
class FeedbackTracker {
public:
    std::vector<FeedbackEvent> Observe(const FeedbackSnapshot& now);

private:
    FeedbackSnapshot _last;
    bool _seen = false;
};

// The sound an event plays (a file name under content/Sounds without ".wav"), or empty.
std::string SoundFor(FeedbackKind kind);

// A "+N" rising from where money moved.
struct FloatingText {
    std::string text;
    engine::Vector3 where;
    float age = 0;
};

// How long the answers stay on screen, advanced by the frame's time.
class FeedbackEffects {
public:
    static constexpr float FloatLife = 1.6f;
    static constexpr float FloatRise = 1.5f;  // metres over its life
    static constexpr float BurstLife = 0.8f;
    static constexpr float BannerLife = 4.0f;

    void Add(const FeedbackEvent& event);
    void Advance(float dt);
    void Clear();

    const std::vector<FloatingText>& floating() const { return _floating; }
    // The floating text's world position now: it rises as it ages.
    static engine::Vector3 FloatPosition(const FloatingText& text);

    struct Burst {
        engine::Vector3 where;
        float age = 0;
    };
    const std::vector<Burst>& bursts() const { return _bursts; }

    // The "Level N complete" banner's remaining share of its life, 0 when it is not shown.
    float bannerShare() const { return _banner > 0 ? _banner / BannerLife : 0.0f; }
    bool gameComplete() const { return _gameComplete; }
    float sessionSeconds() const { return _session; }
    int moneyEarned() const { return _earned; }

private:
    std::vector<FloatingText> _floating;
    std::vector<Burst> _bursts;
    float _banner = 0;
    bool _gameComplete = false;
    float _session = 0;
    int _earned = 0;
};

}  // namespace app::frontend
