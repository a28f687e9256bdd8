#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace engine {

enum class OptionKind { Property, Operation };

struct NumberRange {
    double min = 0;
    double max = 0;
};

// One entry of an option set as the debug panel shows it: a public property as a read-only
// field, or a public operation as a button, with the panel's display metadata.
struct OptionEntry {
    std::string name;
    OptionKind kind = OptionKind::Property;
    std::string category;
    int sortPriority = 0;                    // lower first
    std::string displayName;                 // empty: shown by name
    std::optional<double> increment;         // step of a number field
    std::optional<NumberRange> numberRange;  // limits of a number field
    std::function<std::string()> read;       // properties: the value as shown
    std::function<void()> invoke;            // operations

    static OptionEntry Property(std::string name, std::string category, std::function<std::string()> read) {
        OptionEntry entry;
        entry.name = std::move(name);
        entry.kind = OptionKind::Property;
        entry.category = std::move(category);
        entry.read = std::move(read);
        return entry;
    }

    static OptionEntry Operation(std::string name, std::string category, std::function<void()> invoke) {
        OptionEntry entry;
        entry.name = std::move(name);
        entry.kind = OptionKind::Operation;
        entry.category = std::move(category);
        entry.invoke = std::move(invoke);
        return entry;
    }
};

}  // namespace engine
