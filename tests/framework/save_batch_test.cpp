/*
 * Checks that a batch gathers the save requests made while it is open and settles them with one
 * write when the outermost batch is destroyed. The tests read the file while batches are open and
 * again after they close, and use the _v counter, which starts at 0 and rises by one per write, to
 * see how many writes took place. Callbacks of batched requests wait for that write and are not
 * run if it fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "framework/save/save_batch.hpp"
#include "framework/save/save_system_json.hpp"
#include "tests/framework/save_test_fixture.hpp"
#include "tests/support/browser_build.hpp"
#include "tests/support/file_size_limit.hpp"

using namespace Quorvanta::Lite::Utils;

namespace {

SaveSystemJson GameStore() {
    return SaveSystemJson("SaveData", true, 1.0f, true, nullptr);
}

using SaveBatchTest = SaveStoreTest;

TEST_F(SaveBatchTest, RequestsInsideABatchLandAsOneWriteWhenTheOutermostBatchEnds) {
    SaveSystemJson store = GameStore();
    store.SetValue("Money", 10, SaveMode::Force);  // _v 0
    std::vector<std::string> calls;
    {
        // The destructor does the writing, so the braces decide when it happens. The inner batch
        // ending must not write, because the outer one is still open.
        const SaveBatch outer(&store);
        store.SetValue("Money", 5, SaveMode::Force,
                       [&](bool ok) { calls.push_back("money " + std::to_string(ok)); });
        {
            const SaveBatch inner(&store);
            store.SetValue("statTiers", std::string("{}"), SaveMode::Force,
                           [&](bool ok) { calls.push_back("tiers " + std::to_string(ok)); });
        }
        // Neither change is on disk yet, and nobody has been told it is.
        EXPECT_EQ(Member("Money"), "10");
        EXPECT_FALSE(ReadJson().contains("statTiers"));
        EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(Member("_v"), "1");
    EXPECT_EQ(Member("Money"), "5");
    EXPECT_EQ(Member("statTiers"), "\"{}\"");
    // Callbacks run in the order of the requests, across both batches; the 1 is the text of true.
    EXPECT_EQ(calls, (std::vector<std::string>{"money 1", "tiers 1"}));

    // The pair still passes the start-up check: the hash covers the batched write.
    engine::LogCapture log;
    SaveSystemJson reread = GameStore();
    EXPECT_TRUE(log.Contains("QUORVANTA LITE: Save data valid: True"));
}

TEST_F(SaveBatchTest, TheStrongestModeAskedForDecides) {
    // The clock stays at 1.0 s from here on, so everything after the first write falls inside its
    // window.
    Advance(1.0f);
    SaveSystemJson store = GameStore();
    store.SetValue("a", 1, SaveMode::Force);  // starts the 1 s window
    {
        const SaveBatch batch(&store);
        store.SetValue("b", 2, SaveMode::Skip);
        store.SetValue("c", 3, SaveMode::Normal);
    }
    EXPECT_FALSE(ReadJson().contains("b"));  // Normal inside the window writes nothing
    {
        const SaveBatch batch(&store);
        store.SetValue("d", 4, SaveMode::Normal);
        store.SetValue("e", 5, SaveMode::Force);
    }
    // b was only asked for with Skip in the earlier batch and stayed in memory. The Force request
    // for e writes the whole store, so b goes along.
    EXPECT_EQ(Member("b"), "2");
    EXPECT_EQ(Member("e"), "5");
    // The write of a was number 0, the first batch wrote nothing, and the second wrote once.
    EXPECT_EQ(Member("_v"), "1");
    { const SaveBatch batch(&store); }
    EXPECT_EQ(Member("_v"), "1");  // an empty batch writes nothing
}

TEST_F(SaveBatchTest, AFailedBatchedWriteIsLoggedAndTheNextWriteSavesEverything) {
    SKIP_IN_BROWSER_BUILD("file size limit to fail a write with");
    SaveSystemJson store = GameStore();
    store.SetValue("Money", 1, SaveMode::Force);
    const std::string before = Read();
    std::vector<bool> calls;
    engine::LogCapture log;
    {
        // Declared before the batch, so it is destroyed after it and the limit still holds while
        // the batch writes. Swapping the two lines would let the write succeed.
        const FileSizeLimit full(1);  // the staged file cannot be written
        const SaveBatch batch(&store);
        store.SetValue("Money", 2, SaveMode::Force, [&](bool ok) { calls.push_back(ok); });
    }
    // The write runs as the batch ends, and its failure shows up as a log line, not as an
    // exception in this test.
    const auto texts = log.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& line) { return line.rfind("Saving failed: ", 0) == 0; }));
    EXPECT_EQ(Read(), before);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(store.GetValue("Money", 0), 2);

    store.SetValue("Other", 3, SaveMode::Force);
    EXPECT_EQ(Member("Money"), "2");
}

}  // namespace
