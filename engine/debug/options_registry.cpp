/*
 * Caches the debug options of each added container and presents them in panel order. Adding a
 * container reads its entries and subscribes to its property changes; a change re-reads the
 * matching values and then raises optionChanged. Listing and Categories build on Ordered, while
 * Value and Invoke search by name in the order containers were added. Containers are held by Ref,
 * and those whose Ref has become empty are skipped.
 */
#include "engine/debug/options_registry.hpp"

#include <algorithm>
#include <map>

namespace engine {

OptionsRegistry::OptionsRegistry(Engine&) {}

OptionsRegistry::~OptionsRegistry() {
    // The handlers capture this registry, so they must not outlive it.
    for (Added& added : _added)
        if (added.container) added.container->RemovePropertyChangedHandler(added.handle);
}

OptionsRegistry& OptionsRegistry::Current() {
    return Engine::current().GetSubsystem<OptionsRegistry>();
}

void OptionsRegistry::AddOptionContainer(OptionContainer& container) {
    // Adding a container twice would list its options twice and subscribe a second handler.
    for (const Added& added : _added)
        if (added.container.get() == &container) return;
    Added added;
    added.container = Ref<OptionContainer>(container);
    for (OptionEntry& entry : container.Options()) {
        Option option{std::move(entry), {}};
        // Reads the first value now, as Value and Listing answer from the cache without calling
        // the container.
        Refresh(option);
        added.options.push_back(std::move(option));
    }
    added.handle = container.AddPropertyChangedHandler(
        [this](Object& sender, const PropertyChangedEventArgs& e) { OnPropertyChanged(sender, e); });
    _added.push_back(std::move(added));
}

bool OptionsRegistry::RemoveOptionContainer(OptionContainer& container) {
    for (auto it = _added.begin(); it != _added.end(); ++it) {
        if (it->container.get() != &container) continue;
        // Unsubscribes first, because the handle is lost with the erased entry.
        container.RemovePropertyChangedHandler(it->handle);
        _added.erase(it);
        return true;
    }
    return false;
}

int OptionsRegistry::containerCount() const {
    return static_cast<int>(std::count_if(
        _added.begin(), _added.end(), [](const Added& added) { return static_cast<bool>(added.container); }));
}

void OptionsRegistry::Refresh(Option& option) {
    // Operations, and properties without a reader, keep an empty value.
    if (option.entry.kind == OptionKind::Property && option.entry.read) option.value = option.entry.read();
}

void OptionsRegistry::OnPropertyChanged(Object& sender, const PropertyChangedEventArgs& e) {
    for (Added& added : _added) {
        if (static_cast<Object*>(added.container.get()) != &sender) continue;
        // An empty property name refreshes all the container's properties.
        for (Option& option : added.options)
            if (e.propertyName.empty() || option.entry.name == e.propertyName) Refresh(option);
    }
    // Raised after the refresh, so listeners that query the registry get the new value.
    optionChanged.Raise(e.propertyName);
}

std::vector<const OptionsRegistry::Option*> OptionsRegistry::Ordered() const {
    // The pointers lead into the registry's own storage, so they must not be kept across adding or
    // removing a container.
    std::vector<const Option*> all;
    for (const Added& added : _added) {
        if (!added.container) continue;
        for (const Option& option : added.options) all.push_back(&option);
    }
    // Rank each category by its lowest sort number, then by where it was first seen.
    std::map<std::string, std::pair<int, size_t>> rank;
    for (size_t i = 0; i < all.size(); ++i) {
        const OptionEntry& entry = all[i]->entry;
        // Entries A with 5, B with 2 and A with 1 rank A as (1, 0) and B as (2, 1), so A comes
        // first. The first-seen index differs for each category, so two categories never tie and
        // their entries never mix.
        auto [it, inserted] = rank.try_emplace(entry.category, entry.sortPriority, i);
        if (!inserted) it->second.first = std::min(it->second.first, entry.sortPriority);
    }
    // Stable, so entries of equal priority within a category keep the order in which they were
    // added and declared.
    std::stable_sort(all.begin(), all.end(), [&](const Option* a, const Option* b) {
        const auto& ra = rank.at(a->entry.category);
        const auto& rb = rank.at(b->entry.category);
        if (ra != rb) return ra < rb;
        return a->entry.sortPriority < b->entry.sortPriority;
    });
    return all;
}

std::vector<OptionsRegistry::ListedOption> OptionsRegistry::Listing() const {
    std::vector<ListedOption> listing;
    for (const Option* option : Ordered()) {
        const OptionEntry& entry = option->entry;
        listing.push_back({entry.name, entry.displayName.empty() ? entry.name : entry.displayName, entry.kind,
                           entry.category, entry.sortPriority, option->value});
    }
    return listing;
}

std::vector<std::string> OptionsRegistry::Categories() const {
    std::vector<std::string> categories;
    // Ordered keeps a category's entries together, so comparing with the last name is enough to
    // avoid duplicates.
    for (const Option* option : Ordered())
        if (categories.empty() || categories.back() != option->entry.category)
            categories.push_back(option->entry.category);
    return categories;
}

std::optional<std::string> OptionsRegistry::Value(std::string_view name) const {
    // The first property with this name wins; an operation of the same name is passed over.
    for (const Added& added : _added) {
        if (!added.container) continue;
        for (const Option& option : added.options)
            if (option.entry.kind == OptionKind::Property && option.entry.name == name) return option.value;
    }
    return std::nullopt;
}

OptionsRegistry::Option* OptionsRegistry::FindOption(std::string_view name, OptionKind kind) {
    for (Added& added : _added) {
        if (!added.container) continue;
        for (Option& option : added.options)
            if (option.entry.kind == kind && option.entry.name == name) return &option;
    }
    return nullptr;
}

bool OptionsRegistry::Invoke(std::string_view name) {
    Option* option = FindOption(name, OptionKind::Operation);
    // False means that nothing ran: the name is unknown, belongs only to a property, or has no
    // callback.
    if (!option || !option->entry.invoke) return false;
    // Copied: the operation may add or remove option sets while it runs.
    const std::function<void()> invoke = option->entry.invoke;
    invoke();
    return true;
}

}  // namespace engine
