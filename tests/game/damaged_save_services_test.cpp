#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "framework/save/save_system_json.hpp"
#include "game/support/level_fixture.hpp"
#include "game/support/scratch_data_dir.hpp"
#include "tests/framework/damaged_save_cases.hpp"

// The level's services started on the real store over a damaged save file: they start, run
// frames without errors, read defaults for what is lost, and their next write repairs the file.
namespace {

using Quorvanta::Lite::Utils::SaveSystemJson;

class DamagedSaveServices : public LevelFixture {
protected:
    std::string Read(const std::string& name) const {
        std::ifstream in(_dir.path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(_dir.path / name, std::ios::binary | std::ios::trunc) << bytes;
    }

    // The level's services on a store read from disk, then a few frames.
    void StartLevel(int buildIndex) {
        _store.reset();
        _store = std::make_unique<SaveSystemJson>("SaveData", true, 1.0f, true, nullptr);
        Open(buildIndex, true, *_store);
        for (int frame = 0; frame < 4; ++frame) engine.Step(1.0f / 60);
    }

    static int Errors(const engine::LogCapture& log) {
        int n = 0;
        for (const auto& line : log.lines()) n += line.level == engine::LogLevel::Error;
        return n;
    }

    // Starts level 1 on `bytes`, plays a little, and checks the file that play left.
    void Play(const std::string& name, const std::string& bytes, int expectedMoney) {
        SCOPED_TRACE(name);
        Write("SaveData", bytes);
        engine::LogCapture log;
        ASSERT_NO_THROW(StartLevel(1));
        EXPECT_EQ(Errors(log), 0) << ::testing::PrintToString(log.texts());
        EXPECT_EQ(game->Money(), expectedMoney);
        EXPECT_GE(level->maxCapacity, 5);

        game->AddMoney(20);
        level->AddItemToInventory("Soil", 1, 0);  // a kept full backpack may refuse it
        for (int frame = 0; frame < 2; ++frame) engine.Step(1.0f / 60);
        EXPECT_EQ(Errors(log), 0) << ::testing::PrintToString(log.texts());

        const auto written = nlohmann::ordered_json::parse(Read("SaveData"), nullptr, false);
        ASSERT_TRUE(written.is_object());
        for (const auto& [key, value] : written.items()) EXPECT_TRUE(value.is_string()) << key;

        log.Clear();
        ASSERT_NO_THROW(StartLevel(1));
        EXPECT_TRUE(log.Contains("QUORVANTA LITE: Save data valid: True"));
        EXPECT_EQ(Errors(log), 0) << ::testing::PrintToString(log.texts());
        EXPECT_EQ(game->Money(), expectedMoney + 20);
        EXPECT_GE(level->InventoryCount(), 1);
    }

    ScratchDataDir _dir{"trowel-damaged-"};
    std::unique_ptr<SaveSystemJson> _store;
};

std::string RealisticFile() {
    SaveSystemJson store("SaveData", true, 1.0f, true, nullptr);
    damaged_save::FillRealisticSave(store);
    store.SaveData(Quorvanta::Lite::Utils::SaveMode::Force);
    std::ifstream in(engine::Application::persistentDataPath() + "/SaveData", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(DamagedSaveServices, TheLevelStartsAndPlaysOnEveryDamagedFile) {
    const std::string good = RealisticFile();
    const int goodMoney = nlohmann::json::parse(nlohmann::json::parse(good).at("Money").get<std::string>());
    for (const auto& damage : damaged_save::DamagedFiles(good)) {
        int money = damage.keepsAll ? goodMoney : 0;
        if (const auto it = damage.kept.find("Money"); it != damage.kept.end()) money = std::stoi(it->second);
        Play(damage.name, damage.bytes, money);
    }
}

// Every key the game reads holds a value of another kind, all at once.
TEST_F(DamagedSaveServices, TheLevelStartsAndPlaysWhenEveryGameKeyHoldsAnotherKind) {
    const auto good = nlohmann::ordered_json::parse(RealisticFile());
    for (std::size_t variant = 0; variant < 12; ++variant) {
        auto damaged = good;
        for (const auto& k : damaged_save::GameKeys()) {
            const auto texts = damaged_save::WrongTexts(k.kind);
            damaged[k.key] = texts[(variant + k.key.size()) % texts.size()];
        }
        Play("variant " + std::to_string(variant), damaged.dump(), 0);
    }
}

}  // namespace
