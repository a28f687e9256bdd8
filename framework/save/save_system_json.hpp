#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/crypto/crypto.hpp"
#include "framework/save/isave_system.hpp"
#include "framework/save/save_settings.hpp"
#include "framework/save/staged_file.hpp"

namespace Quorvanta::Lite::Utils {

// The save store: a dictionary from keys to value texts, written whole to one compact JSON
// file in the persistent data directory (every member a string, plus "_timestamp" and "_v"),
// optionally with an HMAC-MD5 of that file kept in the sibling file "<name>_hash" and
// checked at construction. Files are replaced atomically (see StagedFile). A data file that
// cannot be read or parsed is kept beside the new one as "<name>.damaged-<time>" (the last
// few of them) before the store starts empty. Every write is reported to the running
// engine's SaveWarning.
class SaveSystemJson final : public ISaveSystem {
public:
    static constexpr std::string_view timeStampSaveKey = "_timestamp";
    static constexpr std::string_view versionSaveKey = "_v";

    using SaveDataValidCallback = std::function<void(bool)>;

    SaveSystemJson(std::string fileName, bool saveCooldown, float saveCooldownFrequency, bool useHash,
                   SaveDataValidCallback saveDataValid);
    SaveSystemJson(std::string fileName, bool saveCooldown, float saveCooldownFrequency);
    SaveSystemJson(std::string fileName, bool useHash, SaveDataValidCallback saveDataValid);
    ~SaveSystemJson() override;
    SaveSystemJson(const SaveSystemJson&) = delete;
    SaveSystemJson& operator=(const SaveSystemJson&) = delete;

    void RemoveKey(const std::string& key, SaveMode saveMode = SaveMode::Normal,
                   SavedToFileCallback savedToFileCallback = {}) override;
    void RemoveKeys(const std::vector<std::string>& keys, SaveMode saveMode = SaveMode::Normal,
                    SavedToFileCallback savedToFileCallback = {}) override;
    void RemoveAllData(SavedToFileCallback savedToFileCallback = {}) override;
    bool HasKey(const std::string& key) const override;
    void SaveData(SaveMode saveMode = SaveMode::Normal,
                  SavedToFileCallback savedToFileCallback = {}) override;

    void BeginBatch() override;
    void EndBatch() override;

    // Off by default: every write happens inside the request, as the interface describes.
    // On, while an engine runs, the write requests of a frame are held and land as one write
    // at the end of the frame (strongest mode asked for); their callbacks are told after that
    // write, and a failure is logged and reported like a batch's instead of reaching the
    // caller. Values read back at once either way. Held writes also land when the store goes.
    void SetHoldWritesUntilFrameEnd(bool hold) { _holdUntilFrameEnd = hold; }
    bool holdsWritesUntilFrameEnd() const { return _holdUntilFrameEnd; }
    // Lands the held writes now (the end of the frame does this by itself).
    void LandHeldWrites();

    // How many damaged data files are kept beside the store's file.
    static constexpr int kDamagedFilesKept = 3;

    // True from a construction that found no data file until the first completed write.
    bool IsEmptySave() const { return _isEmptySave; }

protected:
    const std::string* GetValueText(const std::string& key) const override;
    void SetValueText(const std::string& key, std::string valueText, SaveMode saveMode,
                      SavedToFileCallback savedToFileCallback) override;

private:
    std::string Path() const;
    std::string HashFileName() const { return _fileName + "_hash"; }

    void LoadData(const SaveDataValidCallback& saveDataValid);
    bool IsSaveDataValid(const std::optional<std::string>& bytes);
    static bool IsReservedKey(const std::string& key);
    std::vector<std::uint8_t> GetSavedHash();
    StagedFile SetHash(std::string_view dataBytes);
    engine::Crypto::Md5Digest CreateAndGetHash(std::string_view dataBytes) const;
    nlohmann::ordered_json& HashFileEntries();
    void KeepDamagedFile(const std::string& path) const;

    // Refuses a caller's mistake the same way everywhere: the callback hears false, then the
    // invalid-argument error. `action` is "set" or "removed" for the reserved-key text.
    static void CheckCallerKey(const std::string& key, const char* action,
                               const SavedToFileCallback& savedToFileCallback);

    bool IsWriteAllowed(SaveMode saveMode) const;
    bool ShouldHold() const;
    void Hold(SavedToFileCallback savedToFileCallback);
    void WriteNow(const SavedToFileCallback& savedToFileCallback);
    static nlohmann::ordered_json Stamped(const nlohmann::ordered_json& entries);
    void CommitPendingHash();

    std::string _fileName = "SaveData";
    bool _saveCooldown = false;
    float _saveCooldownFrequency = 1.0f;
    bool _useHash = true;
    static constexpr std::array<std::string_view, 2> _reservedKeys{timeStampSaveKey, versionSaveKey};
    SaveSettings _settings;
    float _lastSaveTime = 0;
    bool _isEmptySave = false;
    // Key to value text, in insertion order; every value is a JSON string.
    nlohmann::ordered_json _savedData = nlohmann::ordered_json::object();
    // The hash of the last data write, staged and flushed but renamed into place only after
    // the write's callback has run.
    std::optional<StagedFile> _pendingHash;
    // Requests held back by an open batch: the strongest mode and every callback.
    int _batchDepth = 0;
    std::optional<SaveMode> _batchedMode;
    std::vector<SavedToFileCallback> _batchedCallbacks;
    // The hash file's entries as last written or read, so that stamping it needs no second
    // store; read on first use.
    std::optional<nlohmann::ordered_json> _hashFile;
    nlohmann::ordered_json _stagedHashEntries;
    // Requests held until the end of the frame; the token tells the queued landing whether
    // the store still exists.
    bool _holdUntilFrameEnd = false;
    bool _holding = false;
    std::vector<SavedToFileCallback> _heldCallbacks;
    std::shared_ptr<bool> _aliveToken = std::make_shared<bool>(true);
};

}  // namespace Quorvanta::Lite::Utils
