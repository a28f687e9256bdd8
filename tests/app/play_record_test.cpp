#include "app/run/play_record.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "game/support/memory_save_system.hpp"

using app::PlayRecord;
using Quorvanta::Lite::Utils::SaveMode;

namespace {

// Remembers the mode of every set: the totals must never ask for a write of their own.
class ModeRecordingStore : public MemorySaveSystem {
public:
    std::vector<SaveMode> modes;

protected:
    void SetValueText(const std::string& key, std::string valueText, SaveMode mode,
                      Quorvanta::Lite::Utils::SavedToFileCallback callback) override {
        modes.push_back(mode);
        MemorySaveSystem::SetValueText(key, std::move(valueText), mode, std::move(callback));
    }
};

TEST(PlayRecord, CountsWholeSecondsAndMoneyIntoTheStoreWithoutWriting) {
    ModeRecordingStore store;
    store.values[PlayRecord::kTimeKey] = "100";  // an earlier sitting
    PlayRecord record;
    record.Advance(5);  // no store yet: between levels nothing counts
    record.Use(&store);
    EXPECT_EQ(record.seconds(), 100);
    for (int frame = 0; frame < 150; ++frame) record.Advance(1.0f / 60);
    EXPECT_EQ(record.seconds(), 102);  // 2.5 s: the half waits for the next whole second
    record.Earned(40);
    record.Earned(-5);
    record.Earned(2);
    EXPECT_EQ(record.money(), 42);
    EXPECT_EQ(store.values[PlayRecord::kMoneyKey], "42");
    for (const SaveMode mode : store.modes) EXPECT_EQ(mode, SaveMode::Skip);

    // A level change brings a new store over the same save: the totals carry on from it.
    ModeRecordingStore next;
    next.values = store.values;
    record.Use(&next);
    record.Advance(0.6f);
    EXPECT_EQ(record.seconds(), 103);
    record.Use(nullptr);
    EXPECT_EQ(record.seconds(), 0);
}

TEST(PlayRecord, BadTotalsAndHugeStepsNeitherGoNegativeNorOverflow) {
    MemorySaveSystem store;
    PlayRecord record;
    record.Use(&store);
    store.values[PlayRecord::kTimeKey] = "-50";
    store.values[PlayRecord::kMoneyKey] = "\"lots\"";
    EXPECT_EQ(record.seconds(), 0);
    EXPECT_EQ(record.money(), 0);
    record.Advance(std::nanf(""));
    record.Advance(-3);
    EXPECT_EQ(record.seconds(), 0);
    record.Advance(1e30f);
    EXPECT_EQ(record.seconds(), INT_MAX);
    record.Earned(INT_MAX);
    record.Earned(INT_MAX);
    EXPECT_EQ(record.money(), INT_MAX);
    // Emptied by "Remove all saved data": counting starts again.
    store.values.clear();
    record.Advance(1);
    EXPECT_EQ(record.seconds(), 1);
}

}  // namespace
