/*
 * Tests the registry that gathers option sets, lists their entries in order, keeps the shown
 * values and runs operations by name. TestOptions stands in for a real set: it builds entries from
 * a table and raises change notifications on request. Because the registry subscribes to each set,
 * the tests also count handlers, to show that the subscription ends when a set is removed or the
 * engine goes away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/debug/atomic_event.hpp"
#include "engine/debug/option_container.hpp"
#include "engine/debug/options_registry.hpp"

using engine::OptionEntry;
using engine::OptionKind;
using engine::OptionsRegistry;

namespace {

// One row of a test's option table, turned into an OptionEntry by TestOptions::Options.
struct Declared {
    const char* name;
    OptionKind kind;
    const char* category;
    int sort;
};

// An option set whose entries are given by the test; properties read `value`.
class TestOptions : public engine::OptionContainer {
public:
    explicit TestOptions(std::vector<Declared> declared) : _declared(std::move(declared)) {}

    int value = 1;
    std::vector<std::string> pressed;

    // Sends the notification without touching value, so a test can change the value and announce
    // it as two separate steps.
    void Changed(const std::string& propertyName) {
        _changed.Raise(*this, engine::PropertyChangedEventArgs{propertyName});
    }
    // Shows from outside whether the registry is still subscribed.
    int handlerCount() const { return _changed.count(); }

    int AddPropertyChangedHandler(engine::PropertyChangedEventHandler handler) override {
        return _changed.Add(std::move(handler));
    }
    void RemovePropertyChangedHandler(int handle) override { _changed.Remove(handle); }

    // Builds new entries on each call. Their callbacks capture this, so they may only run while
    // the set is alive.
    std::vector<OptionEntry> Options() override {
        std::vector<OptionEntry> entries;
        for (const Declared& d : _declared) {
            // Copied into a string that the lambdas capture by value, since they are called after
            // this loop has ended.
            const std::string name = d.name;
            OptionEntry entry =
                d.kind == OptionKind::Property
                    ? OptionEntry::Property(name, d.category,
                                            [this, name] { return name + "=" + std::to_string(value); })
                    : OptionEntry::Operation(name, d.category, [this, name] { pressed.push_back(name); });
            entry.sortPriority = d.sort;
            entries.push_back(std::move(entry));
        }
        return entries;
    }

private:
    std::vector<Declared> _declared;
    engine::AtomicEvent<engine::Object&, const engine::PropertyChangedEventArgs&> _changed;
};

// Reduces the listing to names in listing order, so that order can be compared as one list.
std::vector<std::string> Names(const OptionsRegistry& registry) {
    std::vector<std::string> names;
    for (const auto& option : registry.Listing()) names.push_back(option.name);
    return names;
}

struct OptionsRegistryTest : ::testing::Test {
    engine::Engine engine;
    // Declared after engine because members are initialised in that order, and Current() is called
    // here with the engine already running.
    OptionsRegistry& registry = OptionsRegistry::Current();
};

TEST_F(OptionsRegistryTest, ListsCategoriesByTheirLowestSortNumberAndEntriesBySortNumber) {
    // The rows are shuffled on purpose. The lowest sort numbers are Beta 1, Gamma 1 and Alpha 3,
    // so Alpha comes last although its rows appear early. Beta's 5 stays with its category and is
    // listed before Gamma's 1. Entries with equal numbers, such as B1 and B1bis, keep their
    // declared order.
    TestOptions options({
        {"B5", OptionKind::Operation, "Beta", 5},
        {"A3", OptionKind::Property, "Alpha", 3},
        {"B1", OptionKind::Property, "Beta", 1},
        {"A3bis", OptionKind::Operation, "Alpha", 3},
        {"G1", OptionKind::Operation, "Gamma", 1},
        {"B1bis", OptionKind::Operation, "Beta", 1},
    });
    registry.AddOptionContainer(options);
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"B1", "B1bis", "B5", "G1", "A3", "A3bis"}));
    EXPECT_EQ(registry.Categories(), (std::vector<std::string>{"Beta", "Gamma", "Alpha"}));
    const auto listing = registry.Listing();
    EXPECT_EQ(listing[0].value, "B1=1");
    EXPECT_EQ(listing[0].displayName, "B1");
    EXPECT_EQ(listing[1].kind, OptionKind::Operation);
    EXPECT_EQ(listing[1].value, "");
}

TEST_F(OptionsRegistryTest, ShownValuesFollowThePropertyChangedNotification) {
    TestOptions options({{"P", OptionKind::Property, "C", 0}, {"Q", OptionKind::Property, "C", 0}});
    std::vector<std::string> changes;
    registry.optionChanged.Add([&](const std::string& name) { changes.push_back(name); });
    registry.AddOptionContainer(options);
    // Changing the value alone must not alter the shown text: the registry keeps what it last read
    // until a notification arrives.
    options.value = 2;
    EXPECT_EQ(registry.Value("P"), "P=1");

    options.Changed("P");
    EXPECT_EQ(registry.Value("P"), "P=2");
    // Only the named property is read again, so Q still shows the old 1 while value is already 2.
    EXPECT_EQ(registry.Value("Q"), "Q=1");

    options.value = 3;
    options.Changed("");
    EXPECT_EQ(registry.Value("P"), "P=3");
    EXPECT_EQ(registry.Value("Q"), "Q=3");
    EXPECT_EQ(changes, (std::vector<std::string>{"P", ""}));
    // An unknown name gives no value, which differs from an option whose text is blank.
    EXPECT_EQ(registry.Value("Missing"), std::nullopt);
}

TEST_F(OptionsRegistryTest, InvokePressesOnlyOperations) {
    TestOptions options({{"Run", OptionKind::Operation, "C", 0}, {"Shown", OptionKind::Property, "C", 0}});
    registry.AddOptionContainer(options);
    EXPECT_TRUE(registry.Invoke("Run"));
    // A property exists but can't be pressed, so the answer is false, as it is for an unknown
    // name.
    EXPECT_FALSE(registry.Invoke("Shown"));
    EXPECT_FALSE(registry.Invoke("Missing"));
    EXPECT_EQ(options.pressed, (std::vector<std::string>{"Run"}));
}

TEST_F(OptionsRegistryTest, AddsASetOnceAndStopsListeningWhenItIsRemoved) {
    TestOptions options({{"Run", OptionKind::Operation, "C", 0}});
    registry.AddOptionContainer(options);
    // The second add of the same set must change nothing; a second handler would make every
    // notification arrive twice.
    registry.AddOptionContainer(options);
    EXPECT_EQ(registry.containerCount(), 1);
    EXPECT_EQ(options.handlerCount(), 1);
    EXPECT_EQ(Names(registry).size(), 1u);

    EXPECT_TRUE(registry.RemoveOptionContainer(options));
    // False tells the caller that the set was no longer registered.
    EXPECT_FALSE(registry.RemoveOptionContainer(options));
    EXPECT_EQ(options.handlerCount(), 0);
    EXPECT_TRUE(registry.Listing().empty());
}

TEST_F(OptionsRegistryTest, ADestroyedSetDropsOutOfTheListing) {
    auto options =
        std::make_unique<TestOptions>(std::vector<Declared>{{"Run", OptionKind::Operation, "C", 0}});
    registry.AddOptionContainer(*options);
    // Destroyed without being removed first; the registry must forget it and not call into freed
    // memory.
    options.reset();
    EXPECT_EQ(registry.containerCount(), 0);
    EXPECT_TRUE(registry.Listing().empty());
    EXPECT_FALSE(registry.Invoke("Run"));
}

TEST(OptionsRegistryLifetime, AnEndingEngineStopsListeningToSetsThatOutliveIt) {
    // Declared outside the inner block so that it outlives the engine.
    TestOptions options({{"P", OptionKind::Property, "C", 0}});
    {
        engine::Engine engine;
        OptionsRegistry::Current().AddOptionContainer(options);
        EXPECT_EQ(options.handlerCount(), 1);
    }
    EXPECT_EQ(options.handlerCount(), 0);
    // Would call into a registry whose engine has ended if the handler were still there.
    options.Changed("P");
}

}  // namespace
