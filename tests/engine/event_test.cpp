/*
 * Fixes how Event and Subject behave when subscribers change during delivery. Event tests cover
 * the snapshot taken by a raise and callbacks bound to component methods; the Subject test covers
 * subscriptions that are disposed, even from inside their own callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/flow/event.hpp"
#include "engine/flow/subject.hpp"

using namespace engine;

namespace {

std::string Label(char name, int value) {
    std::string label(1, name);
    label += std::to_string(value);
    return label;
}

TEST(Event, RaiseCallsASnapshotInOrder) {
    Event<int> event;
    std::vector<std::string> calls;
    Event<int>::Handle self = 0;
    event.Add([&](int v) { calls.push_back(Label('a', v)); });
    // Removes itself and adds c while the first raise is running. That raise still works from its
    // old list, so c is first heard with 2.
    self = event.Add([&](int v) {
        calls.push_back(Label('b', v));
        event.Remove(self);
        event.Add([&](int w) { calls.push_back(Label('c', w)); });
    });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2"}));
}

TEST(Event, ACallbackRemovedByAnEarlierOneStillRunsInThatRaise) {
    Event<> event;
    int second = 0;
    Event<>::Handle h2 = 0;
    // Captures h2 by reference because the second handle doesn't exist yet. The removal takes
    // effect from the next raise, so second ends at 1, not 0 or 2.
    event.Add([&] { event.Remove(h2); });
    h2 = event.Add([&] { ++second; });
    event.Raise();
    event.Raise();
    EXPECT_EQ(second, 1);
}

class Listener : public Component {
public:
    int heard = 0;
    void Hear(int v) { heard += v; }
};

TEST(Event, MemberCallbacksRemoveByMethodAndSkipDestroyedOwners) {
    Engine engine;
    auto& a = GameObject::Create("a").AddComponent<Listener>();
    auto& b = GameObject::Create("b").AddComponent<Listener>();
    Event<int> event;
    event.Add(&a, &Listener::Hear);
    event.Add(&b, &Listener::Hear);
    event.Raise(2);
    event.Remove(&a, &Listener::Hear);
    event.Raise(3);
    // a hears only the 2, while b hears 2 + 3 = 5, so removal matches the owner as well as the
    // method.
    EXPECT_EQ(a.heard, 2);
    EXPECT_EQ(b.heard, 5);
    DestroyImmediate(b.gameObject());
    event.Raise(1);  // must not touch the destroyed listener
    // The destroyed listener's entry is skipped, not dropped, so it still counts.
    EXPECT_EQ(event.count(), 1);
}

TEST(Subject, DisposedSubscriptionsStopAndCompletionDropsValues) {
    Subject<std::string> subject;
    std::vector<std::string> got;
    auto first = subject.Subscribe([&](const std::string& s) { got.push_back("1:" + s); });
    std::shared_ptr<IDisposable> second;
    // Assigned to a variable declared earlier so that the callback can dispose its own
    // subscription on the first value.
    second = subject.Subscribe([&](const std::string& s) {
        got.push_back("2:" + s);
        second->Dispose();
    });
    subject.OnNext("x");
    subject.OnNext("y");
    first->Dispose();
    // Disposing twice must be harmless.
    first->Dispose();
    subject.OnNext("z");
    EXPECT_EQ(got, (std::vector<std::string>{"1:x", "2:x", "1:y"}));
    EXPECT_FALSE(subject.HasObservers());
}

}  // namespace
