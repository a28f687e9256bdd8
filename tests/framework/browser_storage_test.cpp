// In the browser build every completed save asks the page to copy the data directory to
// IndexedDB; these run in the suite the web build runs under node, where a stand-in hook counts
// the requests. Natively the request does nothing and there is nothing to count.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/save/browser_storage.hpp"
#include "framework/save/save_batch.hpp"
#include "framework/save/save_system_json.hpp"
#include "tests/framework/save_test_fixture.hpp"

using namespace Quorvanta::Lite::Utils;

namespace {

class BrowserStorageTest : public SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        EM_ASM({
            Module.storageCopiesAsked = 0;
            Module.trowelSyncStorage = function() {
                Module.storageCopiesAsked++;
            };
        });
    }

    void TearDown() override {
        EM_ASM({ delete Module.trowelSyncStorage; });
        SaveStoreTest::TearDown();
    }

    static int CopiesAsked() {
        return EM_ASM_INT({ return Module.storageCopiesAsked; });
    }
};

TEST_F(BrowserStorageTest, EveryCompletedWriteAsksForOneCopyAfterItsFilesAreInPlace) {
    SaveSystemJson store("SaveData", false, 1.0f, true, nullptr);
    store.SetValue("Money", 10, SaveMode::Force);
    EXPECT_EQ(CopiesAsked(), 1);
    EXPECT_EQ(Member("Money"), "10");

    store.SetValue("Money", 12, SaveMode::Force, [](bool written) {
        // The copy is asked for once both files are renamed into place, after this.
        EXPECT_TRUE(written);
        EXPECT_EQ(CopiesAsked(), 1);
    });
    EXPECT_EQ(CopiesAsked(), 2);
}

TEST_F(BrowserStorageTest, ABatchIsOneCopy) {
    SaveSystemJson store("SaveData", false, 1.0f, true, nullptr);
    {
        const SaveBatch batch(&store);
        store.SetValue("Money", 5, SaveMode::Force);
        store.SetValue("MaxCarry", 8, SaveMode::Force);
        store.SetValue("firstItem", true, SaveMode::Force);
        EXPECT_EQ(CopiesAsked(), 0);
    }
    EXPECT_EQ(CopiesAsked(), 1);
}

TEST_F(BrowserStorageTest, SkippedAndUnchangedWritesAskForNothing) {
    SaveSystemJson store("SaveData", false, 1.0f, true, nullptr);
    store.SetValue("Money", 5, SaveMode::Skip);
    store.RemoveKey("absent", SaveMode::Force);
    EXPECT_EQ(CopiesAsked(), 0);
}

TEST_F(BrowserStorageTest, AskingWithoutAPageHookDoesNothing) {
    EM_ASM({ delete Module.trowelSyncStorage; });
    RequestBrowserStorageSync();
    SaveSystemJson store("SaveData", false, 1.0f, true, nullptr);
    store.SetValue("Money", 5, SaveMode::Force);
    EXPECT_EQ(Member("Money"), "5");
    EXPECT_EQ(CopiesAsked(), 0);
}

}  // namespace

#endif
