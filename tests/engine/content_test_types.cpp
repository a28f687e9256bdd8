/*
 * Gives each test asset and component a registered name and a list of reflected members, and hands
 * the types to the engine when RegisterTestTypes is called. Members left out of a list, such as
 * Probe's pings and Catalogue's loaded, are plain C++ state that the tests read directly.
 */
#include "content_test_types.hpp"

#include "engine/content/engine_types.hpp"

namespace content_test {

// Built on the first call and shared by every caller. It keeps its lines between tests, so a test
// that compares the whole log has to clear it first.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

TROWEL_ASSET(Catalogue, "Test.Catalogue", TROWEL_FIELD(entries), TROWEL_FIELD(prefab))
TROWEL_ASSET(Settings, "Test.Settings", TROWEL_FIELD(_hashKey))

TROWEL_COMPONENT(Probe, "Test.Probe", TROWEL_FIELD(count), TROWEL_FIELD(speed), TROWEL_FIELD(flag),
                 TROWEL_FIELD(label), TROWEL_FIELD(mood), TROWEL_FIELD(direction), TROWEL_FIELD(offset),
                 TROWEL_FIELD(cell), TROWEL_FIELD(list), TROWEL_FIELD(pair), TROWEL_FIELD(slots),
                 TROWEL_FIELD(target), TROWEL_FIELD(peer), TROWEL_FIELD(anchor), TROWEL_FIELD(prefab),
                 TROWEL_FIELD(catalogue), TROWEL_FIELD(onPing), TROWEL_FIELD(onValue), TROWEL_FIELD(onMove),
                 TROWEL_METHOD(Ping), TROWEL_METHOD(SetCount), TROWEL_METHOD(Move))
TROWEL_COMPONENT(Keeper, "Test.Keeper", TROWEL_FIELD(label))
TROWEL_COMPONENT(Counter, "Test.Counter", TROWEL_FIELD(label))
TROWEL_COMPONENT(TestInstaller, "Test.Installer", TROWEL_BASE(engine::MonoInstaller), TROWEL_FIELD(keeper))

void RegisterTestTypes() {
    engine::RegisterEngineComponents();
    engine::Register<Catalogue>();
    engine::Register<Settings>();
    engine::Register<Probe>();
    engine::Register<Keeper>();
    engine::Register<Counter>();
    engine::Register<TestInstaller>();
}

}  // namespace content_test
