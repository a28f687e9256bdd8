#include "framework/save/save_system_json.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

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

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // A read error (a directory, a failing disk) throws from the stream buffer itself,
    // whatever the stream's exception mask says.
    try {
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) return std::nullopt;
        return bytes;
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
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
    auto json = nlohmann::ordered_json::parse(*bytes, nullptr, false);
    if (!json.is_object()) return;
    // Members that are not strings cannot be value texts; they are dropped so that their
    // keys read as absent, and the others survive.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it->is_string()) _savedData[it.key()] = std::move(*it);
}

bool SaveSystemJson::IsSaveDataValid(const std::optional<std::string>& bytes) const {
    if (!bytes) return false;
    if (bytes->empty()) return true;
    try {
        const std::vector<std::uint8_t> saved = GetSavedHash();
        const Md5Digest computed = CreateAndGetHash(*bytes);
        return std::equal(saved.begin(), saved.end(), computed.begin(), computed.end());
    } catch (const std::exception&) {
        // A damaged hash file proves nothing about the data.
        return false;
    }
}

bool SaveSystemJson::IsReservedKey(const std::string& key) {
    return std::find(_reservedKeys.begin(), _reservedKeys.end(), key) != _reservedKeys.end();
}

std::vector<std::uint8_t> SaveSystemJson::GetSavedHash() const {
    SaveSystemJson hashStore(HashFileName(), false, nullptr);
    return hashStore.GetValue<std::vector<std::uint8_t>>("hash");
}

Md5Digest SaveSystemJson::CreateAndGetHash(std::string_view dataBytes) const {
    return HmacMd5(std::to_string(_settings.HashKey()), dataBytes);
}

StagedFile SaveSystemJson::SetHash(std::string_view dataBytes) const {
    const Md5Digest digest = CreateAndGetHash(dataBytes);
    SaveSystemJson hashStore(HashFileName(), false, nullptr);
    hashStore._savedData["hash"] = ToValueText(std::vector<std::uint8_t>(digest.begin(), digest.end()));
    return StagedFile(hashStore.Path(), Serialize(hashStore.Stamped()));
}

const std::string* SaveSystemJson::GetValueText(const std::string& key) const {
    if (key.empty()) throw std::invalid_argument(kKeyMustHaveValue);
    const auto it = _savedData.find(key);
    return it == _savedData.end() ? nullptr : &it->get_ref<const std::string&>();
}

void SaveSystemJson::SetValueText(const std::string& key, std::string valueText, SaveMode saveMode,
                                  SavedToFileCallback savedToFileCallback) {
    if (key.empty()) {
        if (savedToFileCallback) savedToFileCallback(false);
        throw std::invalid_argument(kKeyMustHaveValue);
    }
    if (IsReservedKey(key)) {
        if (savedToFileCallback) savedToFileCallback(false);
        throw std::invalid_argument(key + " is reserved for SaveSystem and cannot be set by user");
    }
    _savedData[key] = std::move(valueText);
    SaveData(saveMode, std::move(savedToFileCallback));
}

void SaveSystemJson::RemoveKey(const std::string& key, SaveMode saveMode,
                               SavedToFileCallback savedToFileCallback) {
    if (IsReservedKey(key)) {
        if (savedToFileCallback) savedToFileCallback(false);
        throw std::invalid_argument(key + " is reserved for SaveSystem and cannot be removed by user");
    }
    if (key.empty()) {
        if (savedToFileCallback) savedToFileCallback(false);
        throw std::invalid_argument(kKeyMustHaveValue);
    }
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
        if (key.empty()) throw std::invalid_argument(kKeyMustHaveValue);
        if (IsReservedKey(key)) {
            if (savedToFileCallback) savedToFileCallback(false);
            throw std::invalid_argument(key + " is reserved for SaveSystem and cannot be removed by user");
        }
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

nlohmann::ordered_json SaveSystemJson::Stamped() const {
    nlohmann::ordered_json next = _savedData;
    next[std::string(timeStampSaveKey)] = LocalTimestamp();
    next[std::string(versionSaveKey)] = NextVersion(_savedData);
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
    // A write requested from inside the previous write's callback puts that hash in place first.
    CommitPendingHash();

    // The stamped entries replace the live ones only once the file holds them, so a failed
    // write leaves the counter and IsEmptySave as they were.
    nlohmann::ordered_json next = Stamped();
    const std::string bytes = Serialize(next);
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
    hash.Commit();
    StagedFile::SyncDirectory(engine::Application::persistentDataPath());
}

}  // namespace Quorvanta::Lite::Utils
