/*
 * Compares each snapshot with the one before to find what happened, names the sound for it and
 * keeps the timed visual answers. The tracker holds only the last snapshot, so several changes
 * between two looks are seen as their net result. Its events are meant to be passed to
 * FeedbackEffects::Add, whose texts, bursts and banner then age through Advance.
 */
#include "app/frontend/feedback.hpp"

#include <algorithm>

namespace app::frontend {

std::vector<FeedbackEvent> FeedbackTracker::Observe(const FeedbackSnapshot& now) {
    std::vector<FeedbackEvent> events;
    // Copied because _last is overwritten before the comparisons, so that the early return also
    // leaves the new baseline in place.
    const FeedbackSnapshot last = _last;
    const bool seen = _seen;
    const bool sameScene = seen && last.level == now.level;
    _last = now;
    _seen = true;
    // Tested before the scene check, because the completion may arrive together with a level
    // change. The old snapshot supplies the level and position, as the new one may describe
    // another scene.
    if (seen && now.levelsCompleted > last.levelsCompleted && last.lastLevel)
        events.push_back({FeedbackKind::GameComplete, last.player});
    if (!sameScene) return events;

    if (now.soilLeft < last.soilLeft) events.push_back({FeedbackKind::Dig, now.player});
    // The key takes the place of a find, so a key that also raises the backpack count is answered
    // once.
    if (now.hasKey && !last.hasKey) {
        events.push_back({FeedbackKind::Key, now.player});
    } else if (now.backpack > last.backpack) {
        events.push_back({FeedbackKind::Find, now.player});
    }
    const bool donated = now.exhibitPieces > last.exhibitPieces;
    if (donated) events.push_back({FeedbackKind::ExhibitPiece, now.exhibit});
    // A shrinking backpack is read as cleaning only when neither new trash nor a donated piece
    // explains it.
    if (now.trash > last.trash) {
        events.push_back({FeedbackKind::Trash, now.player});
    } else if (now.backpack < last.backpack && !donated) {
        events.push_back({FeedbackKind::Clean, now.player});
    }
    if (now.exhibitComplete && !last.exhibitComplete)
        events.push_back({FeedbackKind::LevelComplete, now.exhibit});

    for (const PileLook& pile : now.piles) {
        const auto before = std::find_if(last.piles.begin(), last.piles.end(),
                                         [&](const PileLook& p) { return p.id == pile.id; });
        // A pile missing from the last snapshot has no earlier amount to compare with and gives no
        // event.
        if (before != last.piles.end() && pile.money < before->money)
            events.push_back({FeedbackKind::MoneyGrabbed, pile.position, before->money - pile.money});
    }
    // Only the net change shows: earning 50 and spending 20 between two looks reads as 30 arrived
    // and no purchase.
    if (now.money > last.money)
        events.push_back({FeedbackKind::MoneyArrived, now.player, now.money - last.money});
    if (now.money < last.money)
        events.push_back({FeedbackKind::Purchase, now.player, last.money - now.money});
    return events;
}

std::string SoundFor(FeedbackKind kind) {
    switch (kind) {
        case FeedbackKind::Dig:
            return "dig";
        case FeedbackKind::Find:
            return "find";
        case FeedbackKind::Key:
            return "key";
        case FeedbackKind::Clean:
            return "clean";
        case FeedbackKind::Trash:
            return "trash";
        case FeedbackKind::MoneyArrived:
            return "money";
        case FeedbackKind::MoneyGrabbed:
            return {};  // the arrival at the player rings
        case FeedbackKind::Purchase:
            return "purchase";
        case FeedbackKind::Refused:
            return "refused";
        case FeedbackKind::ExhibitPiece:
            return "exhibit";
        case FeedbackKind::LevelComplete:
            return "level_complete";
        case FeedbackKind::GameComplete:
            return "level_complete";
    }
    return {};
}

void FeedbackEffects::Add(const FeedbackEvent& event) {
    switch (event.kind) {
        case FeedbackKind::MoneyArrived:
            // Only arrivals count as earned. A grab shows its text too, but adding its amount as
            // well would count the same money twice.
            _earned += event.amount;
            [[fallthrough]];
        case FeedbackKind::MoneyGrabbed:
            _floating.push_back({"+" + std::to_string(event.amount), event.where, 0});
            break;
        case FeedbackKind::ExhibitPiece:
            _bursts.push_back({event.where, 0});
            break;
        case FeedbackKind::LevelComplete:
            _banner = BannerLife;
            break;
        case FeedbackKind::GameComplete:
            _gameComplete = true;
            break;
        default:
            break;
    }
}

// Expired entries are removed right after ageing, so those left have an age below their life and a
// fade computed as 1 - age / life stays above zero.
void FeedbackEffects::Advance(float dt) {
    _session += dt;
    _banner = std::max(0.0f, _banner - dt);
    for (FloatingText& f : _floating) f.age += dt;
    for (Burst& b : _bursts) b.age += dt;
    std::erase_if(_floating, [](const FloatingText& f) { return f.age >= FloatLife; });
    std::erase_if(_bursts, [](const Burst& b) { return b.age >= BurstLife; });
}

// The closing flag, session time and earnings are kept, since they outlive a level.
void FeedbackEffects::Clear() {
    _floating.clear();
    _bursts.clear();
    _banner = 0;
}

engine::Vector3 FeedbackEffects::FloatPosition(const FloatingText& text) {
    // The height goes from 2.2 to 3.7 above the origin point; at age 0.8, half the life, it is
    // 2.95.
    return text.where + engine::Vector3{0, 2.2f + FloatRise * std::min(1.0f, text.age / FloatLife), 0};
}

}  // namespace app::frontend
