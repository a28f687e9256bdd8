/*
 * Exercises AtomicEvent through its handles: Add returns one, Remove takes it back, and Raise
 * calls what is subscribed. The single-threaded tests fix the call order and what happens when a
 * callback edits the list during a raise. The last one adds and removes from several threads and
 * checks that the count comes out exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/debug/atomic_event.hpp"
#include "tests/support/browser_build.hpp"

using engine::AtomicEvent;

namespace {

TEST(AtomicEvent, CallsSubscribersInOrderAndForgetsRemovedOnes) {
    AtomicEvent<int> event;
    std::vector<std::string> calls;
    auto record = [&](char who, int v) {
        std::string call(1, who);
        call += std::to_string(v);
        calls.push_back(call);
    };
    const int a = event.Add([&](int v) { record('a', v); });
    event.Add([&](int v) { record('b', v); });
    event.Raise(1);
    event.Remove(a);
    // Removing the same handle twice must do nothing and leave b subscribed.
    event.Remove(a);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(event.count(), 1);
}

TEST(AtomicEvent, ARaiseCallsTheListAsItStoodWhenItStarted) {
    AtomicEvent<> event;
    std::vector<std::string> calls;
    // Declared before the callback, which captures it by reference and reads the handle only when
    // raised, after Add has returned it.
    int self = 0;
    self = event.Add([&] {
        calls.push_back("self");
        event.Remove(self);
        event.Add([&] { calls.push_back("late"); });
    });
    event.Add([&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "second"}));
    calls.clear();
    // The edits made during the first raise show up now: self is gone, and late runs after second
    // because it was added last.
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "late"}));
}

TEST(AtomicEvent, RefusesAnEmptyCallback) {
    AtomicEvent<> event;
    // An empty callback gets handle 0 and takes no place in the list, so the Raise below has
    // nothing to call.
    EXPECT_EQ(event.Add({}), 0);
    EXPECT_TRUE(event.empty());
    event.Raise();
}

TEST(AtomicEvent, SubscriptionsFromManyThreadsAreAllKept) {
    SKIP_IN_BROWSER_BUILD("threads");
    AtomicEvent<> event;
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    // One inner vector per thread, all created before the threads start, so no two threads write
    // to the same vector.
    std::vector<std::vector<int>> handles(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) handles[t].push_back(event.Add([] {}));
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(event.count(), kThreads * kEach);

    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Every second handle goes: each thread removes 100 of its 200, so 400 of 800 remain.
            for (int i = 0; i < kEach; i += 2) event.Remove(handles[t][i]);
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(event.count(), kThreads * kEach / 2);
}

}  // namespace
