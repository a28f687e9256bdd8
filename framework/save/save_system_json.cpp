#include "framework/save/save_system_json.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/regular_file.hpp"
#include "engine/core/time.hpp"
#include "framework/save/save_warning.hpp"

namespace Quorvanta::Lite::Utils {

namespace {

constexpr const char* kKeyMustHaveValue = "Key must have a value";

std::string Serialize(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// MM/dd/yyyy HH:mm:ss in local time.
std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return std::string(text, length);
}

// The counter after `current`; a counter that is missing or not a decimal integer restarts.
std::string NextVersion(const nlohmann::ordered_json& data) {
    const auto it = data.find(std::string(SaveSystemJson::versionSaveKey));
    if (it == data.end() || !it->is_string()) return "0";
    const auto& text = it->get_ref<const std::string&>();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return "0";
    if (value == std::numeric_limits<std::int64_t>::max()) return "0";
    return std::to_string(value + 1);
}

// A read error (a directory, a failing disk) reads as no bytes; a FIFO or device in the
// file's place throws engine::NotARegularFile rather than waiting on it.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    return engine::ReadRegularFile(path);
}

// yyyymmddThhmmssZ, so that the kept files sort by age.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text, length);
}

// Every member a string, as the store keeps them.
nlohmann::ordered_json StringMembers(const std::optional<std::string>& bytes) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::object();
    if (!bytes) return entries;
    auto json = nlohmann::ordered_json::parse(*bytes, nullptr, false);
    if (!json.is_object()) return entries;
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it->is_string()) entries[it.key()] = std::move(*it);
    return entries;
}

[[noreturn]] void Refuse(const SavedToFileCallback& savedToFileCallback, const std::string& message) {
    if (savedToFileCallback) savedToFileCallback(false);
    throw std::invalid_argument(message);
}

// A store that cannot create its file still starts; its first write reports the problem.
void CreateEmptyFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
}

}  // namespace

SaveSystemJson::SaveSystemJson(std::string fileName, bool saveCooldown, float saveCooldownFrequency,
                               bool useHash, SaveDataValidCallback saveDataValid)
    : _fileName(std::move(fileName)),
      _saveCooldown(saveCooldown),
      _saveCooldownFrequency(saveCooldownFrequency),
      _useHash(useHash) {
    LoadData(saveDataValid);
}

SaveSystemJson::SaveSystemJson(std::string fileName, bool saveCooldown, float saveCooldownFrequency)
    : _fileName(std::move(fileName)),
      _saveCooldown(saveCooldown),
      _saveCooldownFrequency(saveCooldownFrequency) {
    LoadData(nullptr);
}

SaveSystemJson::SaveSystemJson(std::string fileName, bool useHash, SaveDataValidCallback saveDataValid)
    : _fileName(std::move(fileName)), _useHash(useHash) {
    LoadData(saveDataValid);
}

SaveSystemJson::~SaveSystemJson() {
    _aliveToken.reset();
    LandHeldWrites();
    try {
        CommitPendingHash();
    } catch (...) {
        // Leaves the old hash; the next start reports the data invalid but still loads it.
    }
}

std::string SaveSystemJson::Path() const {
    return engine::Application::persistentDataPath() + "/" + _fileName;
}

void SaveSystemJson::LoadData(const SaveDataValidCallback& saveDataValid) {
    if (_useHash) _settings = SaveSettings::Load();
    const std::string path = Path();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        CreateEmptyFile(path);
        _isEmptySave = true;
        return;
    }
    // Read once: the hash is checked over exactly the bytes that are loaded.
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (_useHash) {
        const bool valid = IsSaveDataValid(bytes);
        engine::Log::Info(std::string("QUORVANTA LITE: Save data valid: ") + (valid ? "True" : "False"));
        if (saveDataValid) saveDataValid(valid);
    }
    if (!bytes) return;
    const auto json = nlohmann::ordered_json::parse(*bytes, nullptr, false);
    // The store starts empty on such a file and its first write replaces it; what it held
    // stays for whoever wants to recover it.
    if (!bytes->empty() && !json.is_object() && !json.is_null()) KeepDamagedFile(path);
    // Members that are not strings cannot be value texts; they are dropped so that their
    // keys read as absent, and the others survive.
    _savedData = StringMembers(bytes);
}

void SaveSystemJson::KeepDamagedFile(const std::string& path) const {
    namespace fs = std::filesystem;
    struct stat info {};
    // A second link means this very file was kept at an earlier start that never wrote.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink > 1) return;
    const fs::path directory = fs::path(path).parent_path();
    const std::string prefix = _fileName + ".damaged-";
    std::error_code ec;
    std::vector<fs::path> damaged;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) damaged.push_back(it->path());
    std::sort(damaged.begin(), damaged.end());
    // The counter keeps several in one second apart and, zero-padded and always after the
    // newest, keeps the names sorting by age.
    const std::string stamped = prefix + UtcStamp() + "-";
    int counter = 1;
    if (!damaged.empty() && damaged.back().filename().string().rfind(stamped, 0) == 0)
        counter = std::atoi(damaged.back().filename().string().c_str() + stamped.size()) + 1;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", counter);
    const fs::path kept = directory / (stamped + digits);
    // A hard link keeps the bytes at no cost: the next write renames a new file over the name.
    if (::link(path.c_str(), kept.c_str()) != 0) fs::copy_file(path, kept, ec);
    damaged.push_back(kept);
    for (std::size_t i = 0; i + kDamagedFilesKept < damaged.size(); ++i) fs::remove(damaged[i], ec);
}

bool SaveSystemJson::IsSaveDataValid(const std::optional<std::string>& bytes) {
    if (!bytes) return false;
    if (bytes->empty()) return true;
    try {
        const std::vector<std::uint8_t> saved = GetSavedHash();
        const engine::Crypto::Md5Digest computed = CreateAndGetHash(*bytes);
        return std::equal(saved.begin(), saved.end(), computed.begin(), computed.end());
    } catch (const engine::NotARegularFile&) {
        throw;
    } catch (const std::exception&) {
        // A damaged hash file proves nothing about the data.
        return false;
    }
}

bool SaveSystemJson::IsReservedKey(const std::string& key) {
    return std::find(_reservedKeys.begin(), _reservedKeys.end(), key) != _reservedKeys.end();
}

nlohmann::ordered_json& SaveSystemJson::HashFileEntries() {
    if (!_hashFile) {
        const std::string path = engine::Application::persistentDataPath() + "/" + HashFileName();
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) CreateEmptyFile(path);
        _hashFile = StringMembers(ReadWholeFile(path));
    }
    return *_hashFile;
}

std::vector<std::uint8_t> SaveSystemJson::GetSavedHash() {
    const nlohmann::ordered_json& entries = HashFileEntries();
    const auto it = entries.find("hash");
    if (it == entries.end()) return {};
    std::optional<std::vector<std::uint8_t>> hash =
        TryRead<std::vector<std::uint8_t>>(it->get_ref<const std::string&>());
    return hash ? std::move(*hash) : std::vector<std::uint8_t>{};
}

engine::Crypto::Md5Digest SaveSystemJson::CreateAndGetHash(std::string_view dataBytes) const {
    return engine::Crypto::HmacMd5(std::to_string(_settings.HashKey()), dataBytes);
}

// Staged only; the entries in memory follow once the file is in place.
StagedFile SaveSystemJson::SetHash(std::string_view dataBytes) {
    const engine::Crypto::Md5Digest digest = CreateAndGetHash(dataBytes);
    nlohmann::ordered_json entries = HashFileEntries();
    entries["hash"] = ToValueText(std::vector<std::uint8_t>(digest.begin(), digest.end()));
    _stagedHashEntries = Stamped(entries);
    return StagedFile(engine::Application::persistentDataPath() + "/" + HashFileName(),
                      Serialize(_stagedHashEntries));
}

const std::string* SaveSystemJson::GetValueText(const std::string& key) const {
    if (key.empty()) throw std::invalid_argument(kKeyMustHaveValue);
    const auto it = _savedData.find(key);
    return it == _savedData.end() ? nullptr : &it->get_ref<const std::string&>();
}

void SaveSystemJson::CheckCallerKey(const std::string& key, const char* action,
                                    const SavedToFileCallback& savedToFileCallback) {
    if (key.empty()) Refuse(savedToFileCallback, kKeyMustHaveValue);
    if (IsReservedKey(key))
        Refuse(savedToFileCallback, key + " is reserved for SaveSystem and cannot be " + action + " by user");
}

void SaveSystemJson::SetValueText(const std::string& key, std::string valueText, SaveMode saveMode,
                                  SavedToFileCallback savedToFileCallback) {
    CheckCallerKey(key, "set", savedToFileCallback);
    _savedData[key] = std::move(valueText);
    SaveData(saveMode, std::move(savedToFileCallback));
}

void SaveSystemJson::RemoveKey(const std::string& key, SaveMode saveMode,
                               SavedToFileCallback savedToFileCallback) {
    CheckCallerKey(key, "removed", savedToFileCallback);
    if (_savedData.erase(key) == 0) {
        if (savedToFileCallback) savedToFileCallback(false);
        return;
    }
    SaveData(saveMode, std::move(savedToFileCallback));
}

void SaveSystemJson::RemoveKeys(const std::vector<std::string>& keys, SaveMode saveMode,
                                SavedToFileCallback savedToFileCallback) {
    bool removed = false;
    for (const std::string& key : keys) {
        CheckCallerKey(key, "removed", savedToFileCallback);
        if (_savedData.erase(key) > 0) removed = true;
    }
    if (removed) SaveData(saveMode, std::move(savedToFileCallback));
}

void SaveSystemJson::RemoveAllData(SavedToFileCallback savedToFileCallback) {
    _savedData = nlohmann::ordered_json::object();
    SaveData(SaveMode::Force, std::move(savedToFileCallback));
}

bool SaveSystemJson::HasKey(const std::string& key) const {
    if (key.empty()) throw std::invalid_argument(kKeyMustHaveValue);
    return _savedData.contains(key);
}

bool SaveSystemJson::IsWriteAllowed(SaveMode saveMode) const {
    const bool windowRunning = _saveCooldown && _lastSaveTime > 0 &&
                               _lastSaveTime + _saveCooldownFrequency > engine::Time::realtimeSinceStartup();
    if (windowRunning) return saveMode == SaveMode::Force;
    return saveMode != SaveMode::Skip;
}

nlohmann::ordered_json SaveSystemJson::Stamped(const nlohmann::ordered_json& entries) {
    nlohmann::ordered_json next = entries;
    next[std::string(timeStampSaveKey)] = LocalTimestamp();
    next[std::string(versionSaveKey)] = NextVersion(entries);
    return next;
}

namespace {
int Strength(SaveMode mode) {
    switch (mode) {
        case SaveMode::Force:
            return 2;
        case SaveMode::Normal:
            return 1;
        case SaveMode::Skip:
            break;
    }
    return 0;
}
}  // namespace

void SaveSystemJson::BeginBatch() {
    ++_batchDepth;
}

void SaveSystemJson::EndBatch() {
    if (_batchDepth == 0 || --_batchDepth > 0 || !_batchedMode) return;
    const SaveMode mode = *_batchedMode;
    std::vector<SavedToFileCallback> callbacks = std::move(_batchedCallbacks);
    _batchedMode.reset();
    _batchedCallbacks.clear();
    if (callbacks.empty()) return SaveData(mode);
    SaveData(mode, [callbacks = std::move(callbacks)](bool written) {
        for (const auto& callback : callbacks) callback(written);
    });
}

void SaveSystemJson::SaveData(SaveMode saveMode, SavedToFileCallback savedToFileCallback) {
    if (_batchDepth > 0) {
        if (!_batchedMode || Strength(saveMode) > Strength(*_batchedMode)) _batchedMode = saveMode;
        if (savedToFileCallback) _batchedCallbacks.push_back(std::move(savedToFileCallback));
        return;
    }
    if (!IsWriteAllowed(saveMode)) return;
    if (ShouldHold()) return Hold(std::move(savedToFileCallback));
    WriteNow(savedToFileCallback);
}

bool SaveSystemJson::ShouldHold() const {
    // Without a frame loop there is no end of frame to wait for.
    return _holdUntilFrameEnd && engine::Engine::HasCurrent() && !engine::Engine::current().isQuitting();
}

void SaveSystemJson::Hold(SavedToFileCallback savedToFileCallback) {
    if (savedToFileCallback) _heldCallbacks.push_back(std::move(savedToFileCallback));
    if (_holding) return;
    _holding = true;
    engine::Engine::current().AtEndOfFrame([this, alive = std::weak_ptr<bool>(_aliveToken)] {
        if (!alive.expired()) LandHeldWrites();
    });
}

void SaveSystemJson::LandHeldWrites() {
    if (!_holding) return;
    _holding = false;
    std::vector<SavedToFileCallback> callbacks = std::move(_heldCallbacks);
    _heldCallbacks.clear();
    try {
        WriteNow({});
    } catch (const std::exception& e) {
        // No caller is left to hear of it; like a failed batch, the values stay in memory for
        // the next write.
        engine::Log::Error(std::string("Saving failed: ") + e.what());
        return;
    }
    for (const auto& callback : callbacks) {
        try {
            callback(true);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("A save callback failed: ") + e.what());
        }
    }
}

void SaveSystemJson::WriteNow(const SavedToFileCallback& savedToFileCallback) {
    // A write requested from inside the previous write's callback puts that hash in place first.
    CommitPendingHash();

    // The stamped entries replace the live ones only once the file holds them, so a failed
    // write leaves the counter and IsEmptySave as they were.
    nlohmann::ordered_json next = Stamped(_savedData);
    const std::string bytes = Serialize(next);
    try {
        StagedFile data(Path(), bytes);
        std::optional<StagedFile> hash;
        if (_useHash) hash.emplace(SetHash(bytes));
        // Both files are on their way to disk before either flush is waited for, so the two
        // flushes overlap instead of costing two full disk round trips.
        data.StartSync();
        if (hash) hash->StartSync();
        data.Sync();
        if (hash) hash->Sync();
        data.Commit();
        _savedData = std::move(next);
        _isEmptySave = false;
        if (hash) {
            _pendingHash.emplace(std::move(*hash));
        } else {
            StagedFile::SyncDirectory(engine::Application::persistentDataPath());
        }
    } catch (const std::exception& e) {
        if (SaveWarning* warning = SaveWarning::Current()) warning->WriteFailed(e.what());
        throw;
    }
    if (SaveWarning* warning = SaveWarning::Current()) warning->WriteSucceeded();

    if (savedToFileCallback) {
        try {
            savedToFileCallback(true);
        } catch (...) {
            try {
                CommitPendingHash();
            } catch (...) {
            }
            throw;
        }
    }
    if (_saveCooldown) _lastSaveTime = engine::Time::realtimeSinceStartup();
    CommitPendingHash();
}

void SaveSystemJson::CommitPendingHash() {
    if (!_pendingHash) return;
    StagedFile hash(std::move(*_pendingHash));
    _pendingHash.reset();
    try {
        hash.Commit();
    } catch (const std::exception& e) {
        if (SaveWarning* warning = SaveWarning::Current()) warning->WriteFailed(e.what());
        throw;
    }
    // The hash file now holds what was staged; its counter moves on with it.
    _hashFile = std::move(_stagedHashEntries);
    StagedFile::SyncDirectory(engine::Application::persistentDataPath());
}

}  // namespace Quorvanta::Lite::Utils
