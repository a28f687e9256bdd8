/*
 * Runs the four registration functions in one fixed sequence, engine types first and game types
 * last, behind a single call.
 */
#include "play/registration/register_types.hpp"

#include "analytics/register_analytics_types.hpp"
#include "engine/content/engine_types.hpp"
#include "framework/register_framework_types.hpp"
#include "game/register_game_types.hpp"

namespace play {

void RegisterAllTypes() {
    engine::RegisterEngineComponents();
    Quorvanta::Lite::RegisterFrameworkTypes();
    Quorvanta::Analytics::RegisterAnalyticsTypes();
    game::RegisterGameTypes();
}

}  // namespace play
