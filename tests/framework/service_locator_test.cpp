/*
 * Exercises the process-wide service registry, which finds a service by the type named at the call
 * and hands it out through an engine::Ref. Lookups return whether they succeeded; misses and
 * repeated registrations also leave log lines, which the tests catch with a LogCapture made
 * beforehand. The last test covers a separate list on the same locator that shares ownership of
 * objects until they are removed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/save/isave_system.hpp"
#include "framework/service/service_locator.hpp"

using Quorvanta::Lite::AntiPattern::QualifiedName;
using Quorvanta::Lite::AntiPattern::ServiceLocator;

namespace {

// The registry lives for the whole run, so every test names its own service types.
class IClock {
public:
    static std::string_view TypeName() { return "Quorvanta.Tests.IClock"; }
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};

// Its own TypeName hides the one in IClock, so interface and class count as two different
// services.
class FixedClock : public IClock {
public:
    static std::string_view TypeName() { return "Quorvanta.Tests.FixedClock"; }
    explicit FixedClock(int now) : now(now) {}
    int Now() const override { return now; }
    int now;
};

struct Counter {
    static std::string_view TypeName() { return "Quorvanta.Tests.Counter"; }
    int value = 0;
};

class Radio : public engine::Component {
public:
    static std::string_view TypeName() { return "Quorvanta.Tests.Radio"; }
};

}  // namespace

TEST(ServiceLocator, RegisteredServiceIsFoundUnderTheTypeNamedAtTheCall) {
    engine::LogCapture log;
    FixedClock clock(42);
    // The explicit argument files the clock under IClock; left to deduction, the type would be
    // FixedClock and the lookups below would swap results.
    ServiceLocator::Instance().RegisterService<IClock>(clock);

    engine::Ref<IClock> asInterface;
    ASSERT_TRUE(ServiceLocator::Instance().TryGetService(asInterface));
    EXPECT_EQ(asInterface->Now(), 42);

    engine::Ref<FixedClock> asConcrete;
    EXPECT_FALSE(ServiceLocator::Instance().TryGetService(asConcrete));
    EXPECT_FALSE(asConcrete);
    EXPECT_TRUE(log.Contains("Service of type Quorvanta.Tests.FixedClock not found!"));
}

TEST(ServiceLocator, SecondRegistrationWarnsAndKeepsTheFirst) {
    engine::LogCapture log;
    Counter first{1};
    Counter second{2};
    ServiceLocator::Instance().RegisterService(first);
    ServiceLocator::Instance().RegisterService(second);

    EXPECT_EQ(log.Count("Service of type Quorvanta.Tests.Counter already registered!"), 1);
    engine::Ref<Counter> found;
    ASSERT_TRUE(ServiceLocator::Instance().TryGetService(found));
    EXPECT_EQ(found->value, 1);
}

TEST(ServiceLocator, SaveStoreInterfaceIsNamedInDottedForm) {
    EXPECT_EQ(QualifiedName<Quorvanta::Lite::Utils::ISaveSystem>::Get(), "Quorvanta.Lite.Utils.ISaveSystem");
}

// Holds only while no other test in the same run leaves an ISaveSystem registered. A miss must log
// exactly one line, a warning.
TEST(ServiceLocator, SaveStoreIsNotRegisteredInThisGame) {
    engine::LogCapture log;
    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> saveSystem;
    EXPECT_FALSE(ServiceLocator::Instance().TryGetService(saveSystem));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, "Service of type Quorvanta.Lite.Utils.ISaveSystem not found!");
}

TEST(ServiceLocator, DestroyedSceneServiceReadsAsAbsentAndCanBeReplaced) {
    engine::Engine engine;
    engine::LogCapture log;
    Radio& first = engine::GameObject::Create("radio").AddComponent<Radio>();
    ServiceLocator::Instance().RegisterService(first);
    // Destroying the game object takes its Radio along, though nothing unregisters the service.
    engine::DestroyImmediate(first.gameObject());

    engine::Ref<Radio> found;
    EXPECT_FALSE(ServiceLocator::Instance().TryGetService(found));
    EXPECT_TRUE(log.Contains("Service of type Quorvanta.Tests.Radio not found!"));

    Radio& second = engine::GameObject::Create("radio 2").AddComponent<Radio>();
    ServiceLocator::Instance().RegisterService(second);
    // The entry of a destroyed component does not count as taken, so the new one replaces it
    // without the warning a live entry would cause.
    EXPECT_FALSE(log.Contains("Service of type Quorvanta.Tests.Radio already registered!"));
    ASSERT_TRUE(ServiceLocator::Instance().TryGetService(found));
    EXPECT_EQ(found.get(), &second);
}

TEST(ServiceLocator, IndestructibleListKeepsEachObjectOnceAndAlive) {
    auto& locator = ServiceLocator::Instance();
    // The list outlives single tests, so counts are compared with this starting value, not with
    // zero.
    const int before = locator.indestructibleCount();
    auto kept = std::make_shared<int>(7);
    std::weak_ptr<int> watch = kept;

    locator.AddToIndestructible(kept);
    locator.AddToIndestructible(kept);
    EXPECT_EQ(locator.indestructibleCount(), before + 1);
    // Drops the test's own owner; the object now lives through the list alone, and the weak
    // pointer watches without owning.
    kept.reset();
    EXPECT_FALSE(watch.expired());

    // The pointer from lock lives until the end of this statement, so an expired watch afterwards
    // shows that the list gave up its copy.
    locator.RemoveFromNonDestroyable(watch.lock());
    EXPECT_EQ(locator.indestructibleCount(), before);
    EXPECT_TRUE(watch.expired());
    // Removing an object that was not added leaves the list as it was.
    locator.RemoveFromNonDestroyable(std::make_shared<int>(1));
    EXPECT_EQ(locator.indestructibleCount(), before);
}
