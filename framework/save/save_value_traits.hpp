#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/crypto/crypto.hpp"
#include "framework/save/array_2d.hpp"
#include "framework/save/ordered_dictionary.hpp"
#include "framework/save/save_value_error.hpp"

namespace Quorvanta::Lite::Utils {

// How a value kind turns into the JSON of its value text and back. Specialise it for a new
// kind with:
//   static nlohmann::ordered_json ToJson(const T&);
//   static T FromJson(const nlohmann::ordered_json&);  // throws SaveValueError on a mismatch
//   static std::string TypeName();                     // shown in error texts
//   static constexpr bool nullable;                    // false for ints, bools, enumerations
// Reading is strict: a JSON value of another kind is a mismatch (the string "150" is not an
// int), so a hand-edited or foreign value falls back to the caller's default instead of
// being coerced into something the game never wrote.
template <class T, class = void>
struct SaveValueTraits {};

template <class T>
concept SaveValueType = requires(const T& value, const nlohmann::ordered_json& json) {
    { SaveValueTraits<T>::ToJson(value) } -> std::same_as<nlohmann::ordered_json>;
    { SaveValueTraits<T>::FromJson(json) } -> std::same_as<T>;
    { SaveValueTraits<T>::TypeName() } -> std::same_as<std::string>;
    { SaveValueTraits<T>::nullable } -> std::convertible_to<bool>;
};

namespace detail {

[[noreturn]] inline void Mismatch(std::string_view expected, const nlohmann::ordered_json& json) {
    throw SaveValueError("Cannot read " + std::string(json.type_name()) + " as " + std::string(expected));
}

// Readable name of a type the compiler knows (enumerations and other game types), spelt the
// same by GCC and clang: clang's "(anonymous namespace)" is written as GCC's "{anonymous}".
template <class T>
std::string CompilerTypeName() {
    const std::string_view f = __PRETTY_FUNCTION__;
    const auto start = f.find("T = ");
    if (start == std::string_view::npos) return "unknown";
    const auto end = f.find_first_of(";]", start + 4);
    std::string name(f.substr(start + 4, end - start - 4));
    constexpr std::string_view kClangAnonymous = "(anonymous namespace)";
    for (auto at = name.find(kClangAnonymous); at != std::string::npos; at = name.find(kClangAnonymous, at))
        name.replace(at, kClangAnonymous.size(), "{anonymous}");
    return name;
}

template <std::integral I>
I ReadInteger(const nlohmann::ordered_json& json, std::string_view name) {
    if (json.is_number_unsigned()) {
        const auto v = json.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(v);
    } else if (json.is_number_integer()) {
        const auto v = json.get<std::int64_t>();
        if (std::in_range<I>(v)) return static_cast<I>(v);
    }
    Mismatch(name, json);
}

// The int a text holds when it is nothing but a JSON integer in range (optional minus, no
// leading zeros, no spaces); anything else is left to the JSON reader.
inline std::optional<std::int32_t> PlainDecimal(std::string_view text) {
    const std::size_t digits = !text.empty() && text.front() == '-' ? 1 : 0;
    if (text.size() == digits || (text[digits] == '0' && text.size() > digits + 1)) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace detail

template <>
struct SaveValueTraits<std::int32_t> {
    static constexpr bool nullable = false;
    static nlohmann::ordered_json ToJson(std::int32_t v) { return v; }
    static std::int32_t FromJson(const nlohmann::ordered_json& j) {
        return detail::ReadInteger<std::int32_t>(j, TypeName());
    }
    static std::string TypeName() { return "int"; }
};

template <>
struct SaveValueTraits<bool> {
    static constexpr bool nullable = false;
    static nlohmann::ordered_json ToJson(bool v) { return v; }
    static bool FromJson(const nlohmann::ordered_json& j) {
        if (!j.is_boolean()) detail::Mismatch(TypeName(), j);
        return j.get<bool>();
    }
    static std::string TypeName() { return "bool"; }
};

// Enumerations are saved as their integer value.
template <class E>
struct SaveValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Underlying = std::underlying_type_t<E>;
    static constexpr bool nullable = false;
    static nlohmann::ordered_json ToJson(E v) { return static_cast<Underlying>(v); }
    static E FromJson(const nlohmann::ordered_json& j) {
        return static_cast<E>(detail::ReadInteger<Underlying>(j, TypeName()));
    }
    static std::string TypeName() { return detail::CompilerTypeName<E>(); }
};

template <>
struct SaveValueTraits<std::string> {
    static constexpr bool nullable = true;
    static nlohmann::ordered_json ToJson(const std::string& v) { return v; }
    static std::string FromJson(const nlohmann::ordered_json& j) {
        if (!j.is_string()) detail::Mismatch(TypeName(), j);
        return j.get_ref<const std::string&>();
    }
    static std::string TypeName() { return "std::string"; }
};

// Byte arrays are one base64 string, not an array of numbers.
template <>
struct SaveValueTraits<std::vector<std::uint8_t>> {
    static constexpr bool nullable = true;
    static nlohmann::ordered_json ToJson(const std::vector<std::uint8_t>& v) {
        return engine::Crypto::Base64Encode(v);
    }
    static std::vector<std::uint8_t> FromJson(const nlohmann::ordered_json& j) {
        if (!j.is_string()) detail::Mismatch(TypeName(), j);
        auto bytes = engine::Crypto::Base64Decode(j.get_ref<const std::string&>());
        if (!bytes) throw SaveValueError("Cannot read a string that is not base64 as " + TypeName());
        return std::move(*bytes);
    }
    static std::string TypeName() { return "std::vector<std::uint8_t>"; }
};

template <SaveValueType T>
struct SaveValueTraits<std::vector<T>, std::enable_if_t<!std::is_same_v<T, std::uint8_t>>> {
    static constexpr bool nullable = true;
    static nlohmann::ordered_json ToJson(const std::vector<T>& v) {
        auto out = nlohmann::ordered_json::array();
        for (const T& item : v) out.push_back(SaveValueTraits<T>::ToJson(item));
        return out;
    }
    static std::vector<T> FromJson(const nlohmann::ordered_json& j) {
        if (!j.is_array()) detail::Mismatch(TypeName(), j);
        std::vector<T> out;
        out.reserve(j.size());
        for (const auto& item : j) out.push_back(SaveValueTraits<T>::FromJson(item));
        return out;
    }
    static std::string TypeName() { return "std::vector<" + SaveValueTraits<T>::TypeName() + ">"; }
};

// A pair is an object with the members "Item1" and "Item2"; other members are ignored.
template <SaveValueType A, SaveValueType B>
struct SaveValueTraits<std::pair<A, B>> {
    static constexpr bool nullable = true;
    static nlohmann::ordered_json ToJson(const std::pair<A, B>& v) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        out["Item1"] = SaveValueTraits<A>::ToJson(v.first);
        out["Item2"] = SaveValueTraits<B>::ToJson(v.second);
        return out;
    }
    static std::pair<A, B> FromJson(const nlohmann::ordered_json& j) {
        if (!j.is_object()) detail::Mismatch(TypeName(), j);
        const auto first = j.find("Item1");
        const auto second = j.find("Item2");
        if (first == j.end() || second == j.end())
            throw SaveValueError("Missing Item1 or Item2 in " + TypeName());
        return {SaveValueTraits<A>::FromJson(*first), SaveValueTraits<B>::FromJson(*second)};
    }
    static std::string TypeName() {
        return "std::pair<" + SaveValueTraits<A>::TypeName() + ", " + SaveValueTraits<B>::TypeName() + ">";
    }
};

// A dictionary with text keys is an object whose members keep the dictionary's order.
template <SaveValueType V>
struct SaveValueTraits<OrderedDictionary<std::string, V>> {
    static constexpr bool nullable = true;
    static nlohmann::ordered_json ToJson(const OrderedDictionary<std::string, V>& v) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const auto& [key, value] : v) out[key] = SaveValueTraits<V>::ToJson(value);
        return out;
    }
    static OrderedDictionary<std::string, V> FromJson(const nlohmann::ordered_json& j) {
        if (!j.is_object()) detail::Mismatch(TypeName(), j);
        OrderedDictionary<std::string, V> out;
        for (const auto& [key, value] : j.items()) out.Set(key, SaveValueTraits<V>::FromJson(value));
        return out;
    }
    static std::string TypeName() {
        return "Quorvanta::Lite::Utils::OrderedDictionary<std::string, " + SaveValueTraits<V>::TypeName() +
               ">";
    }
};

// A two-dimensional array is an array of equally long rows.
template <SaveValueType T>
struct SaveValueTraits<Array2D<T>> {
    static constexpr bool nullable = true;
    static nlohmann::ordered_json ToJson(const Array2D<T>& v) {
        auto out = nlohmann::ordered_json::array();
        for (std::size_t r = 0; r < v.Rows(); ++r) {
            auto row = nlohmann::ordered_json::array();
            for (std::size_t c = 0; c < v.Columns(); ++c) row.push_back(SaveValueTraits<T>::ToJson(v(r, c)));
            out.push_back(std::move(row));
        }
        return out;
    }
    static Array2D<T> FromJson(const nlohmann::ordered_json& j) {
        if (!j.is_array()) detail::Mismatch(TypeName(), j);
        const std::size_t columns = j.empty() || !j[0].is_array() ? 0 : j[0].size();
        Array2D<T> out(j.size(), columns);
        for (std::size_t r = 0; r < j.size(); ++r) {
            const auto& row = j[r];
            if (!row.is_array()) detail::Mismatch(TypeName(), row);
            if (row.size() != columns) throw SaveValueError("Rows of unequal length in " + TypeName());
            for (std::size_t c = 0; c < columns; ++c) out(r, c) = SaveValueTraits<T>::FromJson(row[c]);
        }
        return out;
    }
    static std::string TypeName() {
        return "Quorvanta::Lite::Utils::Array2D<" + SaveValueTraits<T>::TypeName() + ">";
    }
};

}  // namespace Quorvanta::Lite::Utils
