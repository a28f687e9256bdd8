/*
 * Keeps saved values as text in a map and logs the changes made to it. Sets arrive through
 * SetValueText and reads through GetValueText, and sets and removals alike pass through Record,
 * which also files them under the current batch if one is open. Save modes are ignored and the
 * callbacks are not called.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/save/isave_system.hpp"

// An in-memory save store for game tests: keeps value texts and counts the writes, so
// tests can check what was stored and when.
class MemorySaveSystem : public Quorvanta::Lite::Utils::ISaveSystem {
public:
    std::map<std::string, std::string> values;
    std::vector<std::string> writes;  // key of every set, "-key" of every removal
    // The writes of each outermost batch, one entry per batch.
    std::vector<std::vector<std::string>> batches;

    // Just the outermost call opens an entry: begin, begin, end, set "a", end leaves one batch
    // holding "a". Calls must be paired with EndBatch.
    void BeginBatch() override {
        if (_batchDepth++ == 0) batches.emplace_back();
    }
    void EndBatch() override { --_batchDepth; }

    void RemoveKey(const std::string& key,
                   Quorvanta::Lite::Utils::SaveMode = Quorvanta::Lite::Utils::SaveMode::Normal,
                   Quorvanta::Lite::Utils::SavedToFileCallback = {}) override {
        // Logged even if the key was not stored, so the log shows requests, not effects.
        values.erase(key);
        Record("-" + key);
    }
    void RemoveKeys(const std::vector<std::string>& keys,
                    Quorvanta::Lite::Utils::SaveMode = Quorvanta::Lite::Utils::SaveMode::Normal,
                    Quorvanta::Lite::Utils::SavedToFileCallback = {}) override {
        for (const auto& key : keys) {
            values.erase(key);
            Record("-" + key);
        }
    }
    void RemoveAllData(Quorvanta::Lite::Utils::SavedToFileCallback = {}) override {
        values.clear();
        Record("-*");
    }
    bool HasKey(const std::string& key) const override { return values.count(key) > 0; }
    void SaveData(Quorvanta::Lite::Utils::SaveMode = Quorvanta::Lite::Utils::SaveMode::Normal,
                  Quorvanta::Lite::Utils::SavedToFileCallback = {}) override {}

    // Compares the whole entry, so sets of "a" do not include "-a"; pass "-a" to count removals.
    int WritesOf(const std::string& key) const {
        int n = 0;
        for (const auto& w : writes) n += w == key;
        return n;
    }

protected:
    // Null means the key is missing, unlike a stored empty text. The pointer leads into the map
    // and dies with its entry.
    const std::string* GetValueText(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
    void SetValueText(const std::string& key, std::string valueText, Quorvanta::Lite::Utils::SaveMode,
                      Quorvanta::Lite::Utils::SavedToFileCallback) override {
        values[key] = std::move(valueText);
        Record(key);
    }

private:
    void Record(const std::string& write) {
        writes.push_back(write);
        if (_batchDepth > 0) batches.back().push_back(write);
    }

    int _batchDepth = 0;
};
