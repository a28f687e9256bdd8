#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/save/save_mode.hpp"
#include "framework/save/save_value_error.hpp"
#include "framework/save/save_value_traits.hpp"

namespace Quorvanta::Lite::Utils {

// Told true when the file was written by the request, false when the request was refused.
// An empty function means no callback.
using SavedToFileCallback = std::function<void(bool)>;

// The game's key/value store. Each key holds the compact JSON text of its value; the typed
// GetValue/SetValue templates convert through SaveValueTraits and reach the store through
// the two text primitives that implementations provide.
class ISaveSystem {
public:
    virtual ~ISaveSystem() = default;

    // The stored value read as T, or `defaultValue` when the key is absent, holds null, or
    // holds a text that does not read as T.
    template <SaveValueType T>
    T GetValue(const std::string& key, const T& defaultValue) const {
        const std::string* text = GetValueText(key);
        if (text == nullptr) return defaultValue;
        std::optional<T> value = TryRead<T>(*text);
        return value ? std::move(*value) : defaultValue;
    }
    std::string GetValue(const std::string& key, const char* defaultValue) const {
        return GetValue<std::string>(key, std::string(defaultValue));
    }

    // The read without a default to fall back on. For ints, bools and enumerations it is
    // the read with T{} as default. For the other kinds an absent key gives the empty T{};
    // a text that does not read as T throws SaveValueError, and so does a stored null.
    template <SaveValueType T>
    T GetValue(const std::string& key) const {
        if constexpr (!SaveValueTraits<T>::nullable) {
            return GetValue<T>(key, T{});
        } else {
            const std::string* text = GetValueText(key);
            if (text == nullptr) return T{};
            const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
            if (json.is_discarded()) throw SaveValueError("Saved value of \"" + key + "\" is not valid JSON");
            if (json.is_null())
                throw SaveValueError("Trying to get value of type " + SaveValueTraits<T>::TypeName() +
                                     " from save system. The saved value and default value was null");
            return SaveValueTraits<T>::FromJson(json);
        }
    }

    template <SaveValueType T>
    void SetValue(const std::string& key, const T& value, SaveMode saveMode = SaveMode::Normal,
                  SavedToFileCallback savedToFileCallback = {}) {
        SetValueText(key, ToValueText(value), saveMode, std::move(savedToFileCallback));
    }
    void SetValue(const std::string& key, const char* value, SaveMode saveMode = SaveMode::Normal,
                  SavedToFileCallback savedToFileCallback = {}) {
        SetValue<std::string>(key, std::string(value), saveMode, std::move(savedToFileCallback));
    }

    virtual void RemoveKey(const std::string& key, SaveMode saveMode = SaveMode::Normal,
                           SavedToFileCallback savedToFileCallback = {}) = 0;
    virtual void RemoveKeys(const std::vector<std::string>& keys, SaveMode saveMode = SaveMode::Normal,
                            SavedToFileCallback savedToFileCallback = {}) = 0;
    virtual void RemoveAllData(SavedToFileCallback savedToFileCallback = {}) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void SaveData(SaveMode saveMode = SaveMode::Normal,
                          SavedToFileCallback savedToFileCallback = {}) = 0;

    // Between these, write requests wait and then land as one write with the strongest mode
    // asked for, so a crash keeps all or none of the changes. Nested pairs count; SaveBatch
    // pairs them. A store that writes nothing to disk may ignore them.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

    // Compact JSON text of a value, as stored under its key. Invalid UTF-8 in text is
    // written as U+FFFD rather than failing the write.
    template <SaveValueType T>
    static std::string ToValueText(const T& value) {
        return SaveValueTraits<T>::ToJson(value).dump(-1, ' ', false,
                                                      nlohmann::ordered_json::error_handler_t::replace);
    }

    // The value text read as T; nullopt when it is not JSON, is null or is another kind.
    template <SaveValueType T>
    static std::optional<T> TryRead(const std::string& text) {
        // Game code reads counters every frame; a plain decimal needs no JSON parser.
        if constexpr (std::is_same_v<T, std::int32_t>)
            if (const std::optional<std::int32_t> plain = detail::PlainDecimal(text)) return plain;
        const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
        if (json.is_discarded() || json.is_null()) return std::nullopt;
        try {
            return SaveValueTraits<T>::FromJson(json);
        } catch (const SaveValueError&) {
            return std::nullopt;
        } catch (const nlohmann::ordered_json::exception&) {
            return std::nullopt;
        }
    }

protected:
    // The stored text of `key`, or null when absent; an empty key is an invalid argument.
    virtual const std::string* GetValueText(const std::string& key) const = 0;
    // Checks the key, stores the text and requests a write.
    virtual void SetValueText(const std::string& key, std::string valueText, SaveMode saveMode,
                              SavedToFileCallback savedToFileCallback) = 0;
};

}  // namespace Quorvanta::Lite::Utils
