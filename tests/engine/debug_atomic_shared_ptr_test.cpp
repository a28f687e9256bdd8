/*
 * Tests the compare-exchange contract of LockedSharedPtr, first on one thread and then as the
 * retry loop that concurrent writers depend on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/debug/atomic_shared_ptr.hpp"

using engine::LockedSharedPtr;

// The stand-in is built everywhere, so it is tested here even where the library's own atomic
// shared pointer is the one in use.
TEST(LockedSharedPtr, AFailedExchangeHandsBackTheCurrentValue) {
    LockedSharedPtr<const int> holder;
    EXPECT_EQ(holder.load(), nullptr);
    std::shared_ptr<const int> expected;
    // The holder starts null, so a null expected value matches. Expecting success from a single
    // weak exchange means this type must not fail spuriously.
    EXPECT_TRUE(holder.compare_exchange_weak(expected, std::make_shared<const int>(1)));
    std::shared_ptr<const int> stale;
    // Null no longer matches the stored 1, so the 2 is dropped and stale is overwritten with the
    // current pointer.
    EXPECT_FALSE(holder.compare_exchange_weak(stale, std::make_shared<const int>(2)));
    ASSERT_NE(stale, nullptr);
    EXPECT_EQ(*stale, 1);
    EXPECT_EQ(holder.load(), stale);
}

TEST(LockedSharedPtr, ConcurrentExchangesLoseNoUpdate) {
    LockedSharedPtr<const int> counter;
    std::shared_ptr<const int> start;
    // Stores a first value so that the threads can dereference what they load.
    counter.compare_exchange_weak(start, std::make_shared<const int>(0));
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                std::shared_ptr<const int> current = counter.load();
                // A failed exchange refreshes current, so the next try adds one to the newest
                // value. A lost update would leave the total below 4 * 2000 = 8000.
                while (!counter.compare_exchange_weak(current, std::make_shared<const int>(*current + 1))) {
                }
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(*counter.load(), kThreads * kEach);
}
