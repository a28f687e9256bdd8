/*
 * Gathers the registration calls of the engine, framework, analytics and demo into one function,
 * and adds the game's own when its header is found at compile time.
 */
#include "app/registration/register_types.hpp"

#include "analytics/register_analytics_types.hpp"
#include "app/demo/demo_types.hpp"
#include "engine/content/engine_types.hpp"
#include "framework/register_framework_types.hpp"
#if __has_include("game/register_game_types.hpp")
#include "game/register_game_types.hpp"
// Keeps the call below in step with the include.
#define TROWEL_HAS_GAME_TYPES 1
#endif

namespace app {

void RegisterAllTypes() {
    engine::RegisterEngineComponents();
    Quorvanta::Lite::RegisterFrameworkTypes();
    Quorvanta::Analytics::RegisterAnalyticsTypes();
    demo::RegisterDemoTypes();
#ifdef TROWEL_HAS_GAME_TYPES
    game::RegisterGameTypes();
#endif
}

}  // namespace app
