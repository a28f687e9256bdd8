/*
 * Defines the components, assets and installer the content tests work with. The components append
 * a line to the shared Events log as their callbacks run, so a test can check order across objects
 * by comparing one list. Probe carries a wide mix of field kinds, while Keeper, Counter and
 * TestInstaller work together to show in which order injection happens.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/flow/event.hpp"
#include "engine/inject/installer.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/math/vector_int.hpp"

// Small component and asset types the content tests load, clone, wire and inject.
namespace content_test {

// What ran, in order, across every test type.
std::vector<std::string>& Events();

// Angry skips to 7, so an enumerator's value and its position in the list differ: Angry is third
// but not 2.
enum class Mood { Calm, Happy, Angry = 7 };
TROWEL_ENUM(Mood, Calm, Happy, Angry)

struct Slot {
    int id = 0;
    engine::Ref<engine::GameObject> marker;
};
TROWEL_RECORD(Slot, TROWEL_FIELD(id), TROWEL_FIELD(marker))

class Catalogue : public engine::Asset {
    TROWEL_REFLECTED;

public:
    struct Entry {
        std::string name;
        int price = 0;
    };
    std::vector<Entry> entries;
    engine::Ref<engine::GameObject> prefab;
    // Set only by OnLoaded and not listed as a reflected field, so a true value shows that the
    // callback ran.
    bool loaded = false;
    void OnLoaded() override { loaded = true; }
};
TROWEL_RECORD(Catalogue::Entry, TROWEL_FIELD(name), TROWEL_FIELD(price))

class Settings : public engine::Asset {
    TROWEL_REFLECTED;

public:
    int hashKey() const { return _hashKey; }

private:
    // Private, with only a getter, so reflection is the way a value gets in; 0 means nothing was
    // set.
    int _hashKey = 0;
};

class Probe : public engine::Component {
    TROWEL_REFLECTED;

public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Mood mood = Mood::Calm;
    engine::Vector2 direction;
    engine::Vector3 offset;
    engine::Vector2Int cell;
    std::vector<int> list;
    std::array<float, 2> pair{};
    std::vector<Slot> slots;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> peer;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<engine::GameObject> prefab;
    engine::Ref<Catalogue> catalogue;
    engine::Event<> onPing;
    engine::Event<int> onValue;
    engine::Event<engine::Vector2> onMove;

    // Counts Ping calls. Like moved and updatedOnce it is not reflected, so it holds what happened
    // at run time and not what was loaded.
    int pings = 0;
    engine::Vector2 moved;

    void Ping() {
        ++pings;
        Events().push_back(label + ".Ping");
    }
    void SetCount(int value) { count = value; }
    void Move(engine::Vector2 value) { moved = value; }
    void Awake() override { Events().push_back(label + ".Awake"); }
    void Start() override { Events().push_back(label + ".Start"); }
    void Update() override {
        // Logs the first Update only, so the expected event list doesn't depend on how many frames
        // a test steps.
        if (!updatedOnce) Events().push_back(label + ".Update");
        updatedOnce = true;
    }
    bool updatedOnce = false;
};

// A plain service an installer owns and binds.
struct Clock {
    int now = 42;
};

class Keeper : public engine::Component {
    TROWEL_REFLECTED;

public:
    std::string label = "keeper";
    // Null until Construct runs; Counter reads this to tell whether its keeper was injected first.
    Clock* clock = nullptr;
    void Construct(Clock& c) {
        clock = &c;
        Events().push_back(label + ".Construct");
    }
    void Awake() override { Events().push_back(label + ".Awake"); }
};

class Counter : public engine::Component {
    TROWEL_REFLECTED;

public:
    std::string label = "counter";
    Keeper* keeper = nullptr;
    engine::Ref<Keeper> keeperRef;
    int constructs = 0;
    // Takes the same service both as a raw pointer and as a Ref, so both forms of injection are
    // covered. The pointer must not be null, because k->clock is read below.
    void Construct(Keeper* k, const engine::Ref<Keeper>& r) {
        ++constructs;
        keeper = k;
        keeperRef = r;
        // Records the order of injection: "ready" means the Keeper's own Construct had already
        // run, "not ready" that it had not.
        Events().push_back(label + ".Construct(keeper " + (k->clock ? "ready" : "not ready") + ")");
    }
    void Awake() override { Events().push_back(label + ".Awake"); }
    void OnEnable() override { Events().push_back(label + ".OnEnable"); }
    void Start() override { Events().push_back(label + ".Start"); }
};

class TestInstaller : public engine::MonoInstaller {
    TROWEL_REFLECTED;

public:
    engine::Ref<Keeper> keeper;
    void InstallBindings(engine::DiContainer& container) override {
        Events().push_back("installer.InstallBindings");
        container.BindInstance(_clock);
        if (keeper) container.BindInstance(keeper);
    }
    // Must name the same services that InstallBindings binds: Clock in both cases, and Keeper only
    // when the reference is set. Change the two together.
    std::vector<std::type_index> BoundServices() const override {
        if (keeper) return {typeid(Clock), typeid(Keeper)};
        return {typeid(Clock)};
    }

private:
    // Held by value, so the bound Clock lives exactly as long as the installer.
    Clock _clock;
};

// Registers every type above (idempotent).
void RegisterTestTypes();

}  // namespace content_test
