#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "engine/debug/option_container.hpp"
#include "engine/flow/event.hpp"

namespace engine {

// The debug panel's model, one per engine. It lists the entries of the option sets added to
// it, grouped by category and ordered by sort number, and keeps the values it shows; it
// listens to each set's property-changed notification to refresh them. The front end draws
// the listing and presses buttons through Invoke. A set destroyed while added drops out.
class OptionsRegistry : public Subsystem {
public:
    // One row of the panel.
    struct ListedOption {
        std::string name;
        std::string displayName;
        OptionKind kind = OptionKind::Property;
        std::string category;
        int sortPriority = 0;
        std::string value;  // properties: the value shown; empty for operations
    };

    explicit OptionsRegistry(Engine& engine);
    ~OptionsRegistry() override;
    OptionsRegistry(const OptionsRegistry&) = delete;
    OptionsRegistry& operator=(const OptionsRegistry&) = delete;

    // The registry of the current engine.
    static OptionsRegistry& Current();

    // Adding a set twice keeps one.
    void AddOptionContainer(OptionContainer& container);
    bool RemoveOptionContainer(OptionContainer& container);
    int containerCount() const;

    // Categories ordered by the lowest sort number among their entries (ties: the category
    // seen first); entries within a category by sort number, ties in declaration order.
    std::vector<ListedOption> Listing() const;
    std::vector<std::string> Categories() const;

    // The shown value of a property, or nullopt when no property has that name.
    std::optional<std::string> Value(std::string_view name) const;
    // Presses an operation's button; false when no operation has that name.
    bool Invoke(std::string_view name);

    // Raised with the property name (empty for all) once the shown values are refreshed.
    Event<const std::string&> optionChanged;

private:
    struct Option {
        OptionEntry entry;
        std::string value;
    };
    struct Added {
        Ref<OptionContainer> container;
        int handle = 0;
        std::vector<Option> options;
    };

    void OnPropertyChanged(Object& sender, const PropertyChangedEventArgs& e);
    static void Refresh(Option& option);
    std::vector<const Option*> Ordered() const;
    Option* FindOption(std::string_view name, OptionKind kind);

    std::vector<Added> _added;
};

}  // namespace engine
