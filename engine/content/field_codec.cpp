/*
 * Holds the parts of value loading that do not depend on the field's C++ type, so the templates in
 * field_codec.hpp stay thin. LoadValue calls in here with a table, a range or a component count
 * and casts the result to the real type. Bad input ends in LoadContext::Fail, which throws, so
 * these loaders return only accepted values.
 */
#include "engine/content/field_codec.hpp"

#include <cctype>

namespace engine {

// Pairs names with values by position. For "Box, Sphere" the first comma is at 3, giving "Box";
// the search resumes at 4 and " Sphere" is trimmed to "Sphere". The loop ends when either the text
// or the values run out.
EnumTable MakeEnumTable(std::string typeName, std::string_view names, std::vector<long long> values) {
    EnumTable table;
    table.typeName = std::move(typeName);
    size_t index = 0;
    size_t start = 0;
    while (start <= names.size() && index < values.size()) {
        size_t comma = names.find(',', start);
        if (comma == std::string_view::npos) comma = names.size();
        std::string_view name = names.substr(start, comma - start);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
        table.values.emplace_back(std::string(name), values[index++]);
        start = comma + 1;
    }
    return table;
}

namespace detail {

// Takes a declared name, matched exactly, or an integer equal to one of the declared values. If
// two names share a value, either name loads it.
long long LoadEnumValue(const EnumTable& table, const Json& value, LoadContext& context) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        for (const auto& [n, v] : table.values)
            if (n == name) return v;
        std::string known;
        for (const auto& [n, v] : table.values) known += (known.empty() ? "" : ", ") + n;
        context.Fail("\"" + name + "\" is not a " + table.typeName + " (one of: " + known + ")");
    }
    if (value.is_number_integer()) {
        const long long number = value.get<long long>();
        for (const auto& [n, v] : table.values)
            if (v == number) return v;
        context.Fail(std::to_string(number) + " is not a value of " + table.typeName);
    }
    context.FailExpected("a " + table.typeName + " name or value", value);
}

double LoadNumber(const Json& value, LoadContext& context, double max) {
    if (!value.is_number()) context.FailExpected("a number", value);
    const double number = value.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is rejected too.
    if (!(std::fabs(number) <= max)) context.Fail(value.dump() + " is out of range");
    return number;
}

long long LoadInteger(const Json& value, LoadContext& context, long long min, long long max) {
    long long number = 0;
    if (value.is_number_integer()) {
        // Checked before the conversion below, because an unsigned value too large for long long
        // would come out as a different number and could pass the range test.
        if (value.is_number_unsigned() &&
            value.get<unsigned long long>() > static_cast<unsigned long long>(max))
            context.Fail(value.dump() + " is out of range");
        // Whole-valued floats count as integers: 3.0 loads as 3, while 3.5 fails. The 9.0e15 bound
        // stays below 2^53, up to which a double holds each integer exactly.
        number = value.get<long long>();
    } else if (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>() &&
               std::abs(value.get<double>()) < 9.0e15) {
        number = static_cast<long long>(value.get<double>());
    } else {
        context.FailExpected("an integer", value);
    }
    if (number < min || number > max) context.Fail(value.dump() + " is out of range");
    return number;
}

std::array<double, 3> LoadComponents(const Json& value, LoadContext& context, int count, bool integers) {
    static const char* const kNames[] = {"x", "y", "z"};
    const std::string what =
        std::string("a vector of ") + std::to_string(count) + (integers ? " integers" : " numbers");
    std::array<double, 3> out{0, 0, 0};
    // Integer components pass through double without loss, since a double represents each 32-bit
    // int exactly.
    auto read = [&](const Json& item) {
        if (integers) {
            return static_cast<double>(
                LoadInteger(item, context, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        }
        return LoadNumber(item, context, std::numeric_limits<float>::max());
    };
    if (value.is_array()) {
        if (static_cast<int>(value.size()) != count) context.FailExpected(what, value);
        for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = read(value[static_cast<size_t>(i)]);
        return out;
    }
    if (value.is_object()) {
        // Components left out of the object form stay 0, so {"y": 5} read with a count of 2 gives
        // (0, 5). With that count "z" is an unknown component. The array form has to have exactly
        // count items.
        for (auto it = value.begin(); it != value.end(); ++it) {
            int slot = -1;
            for (int i = 0; i < count; ++i)
                if (it.key() == kNames[i]) slot = i;
            if (slot < 0) context.Fail("unknown vector component \"" + it.key() + "\"");
            out[static_cast<size_t>(slot)] = read(it.value());
        }
        return out;
    }
    context.FailExpected(what, value);
}

void LoadRecordFields(const std::vector<FieldInfo>& fields, void* record, const Json& value,
                      LoadContext& context) {
    if (!value.is_object()) context.FailExpected("a record (an object of fields)", value);
    // Walks the keys in the file, not the declared fields, so a field the file omits keeps the
    // value the record already had. The scope opens before the lookup, which lets the "unknown
    // field" message name the key.
    for (auto it = value.begin(); it != value.end(); ++it) {
        LoadContext::FieldScope scope(context, it.key());
        const FieldInfo* field = nullptr;
        for (const auto& f : fields)
            if (f.name == it.key()) field = &f;
        if (!field) context.Fail("unknown field");
        field->load(record, it.value(), context);
    }
}

}  // namespace detail
}  // namespace engine
