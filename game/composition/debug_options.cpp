/*
 * Lets the debug panel act on the analytics facade and the save store through two static handles
 * shared by every instance. Installers fill the handles, and each action checks its handle first,
 * so a missing service ends in a warning. The save store has a second source: when no live handle
 * is held, the service locator is asked. Options turns the methods into panel entries whose
 * callbacks capture this, so the set must stay alive while the panel uses them.
 */
#include "game/composition/debug_options.hpp"

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/debug/options_registry.hpp"
#include "framework/boot/build_number_container.hpp"
#include "framework/service/service_locator.hpp"

namespace {

const char* const kFrameworkCategory = "Framework Lite Utils";
const char* const kAnalyticsCategory = "Analytics Utils";

// Takes the entry by value, lets the metadata write its own field into it and returns it, so calls
// can be nested to apply several kinds. It accepts any type with a const ApplyTo.
template <class Metadata>
engine::OptionEntry With(engine::OptionEntry entry, const Metadata& metadata) {
    metadata.ApplyTo(entry);
    return entry;
}

}  // namespace

// Replaces whichever facade was held before, so the latest caller wins.
void DebugOptions::AddAnalyticsDependencies(Quorvanta::Analytics::AnalyticsManager& analyticsManager) {
    _analyticsManager = engine::Ref<Quorvanta::Analytics::AnalyticsManager>(analyticsManager);
}

void DebugOptions::AddFrameworkLiteDependencies(Quorvanta::Lite::Utils::ISaveSystem& saveSystem,
                                                const engine::Object& owner) {
    _saveSystem = engine::Ref<Quorvanta::Lite::Utils::ISaveSystem>::PartOf(saveSystem, owner);
}

void DebugOptions::RemoveFrameworkLiteDependencies(Quorvanta::Lite::Utils::ISaveSystem& saveSystem) {
    // The address is compared so that a late withdrawal of an old store leaves a newer one, handed
    // over in the meantime, in place.
    if (_saveSystem.raw() == &saveSystem) _saveSystem = nullptr;
}

void DebugOptions::OnStartup() {
    // _current owns the set before the panel receives a reference to it.
    _current = std::make_unique<DebugOptions>();
    engine::OptionsRegistry::Current().AddOptionContainer(*_current);
}

std::string DebugOptions::VersionNumber() const {
    return engine::Application::version();
}

int DebugOptions::BuildNumber() const {
    return Quorvanta::Lite::Utils::BuildNumberContainer::Instance().BuildNumber();
}

// Keeps the located store in _saveSystem, so later calls need no lookup while it lives. Returns
// false both when no service is registered and when the handle found is unset.
bool DebugOptions::FindSaveSystem() {
    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> found;
    if (!Quorvanta::Lite::AntiPattern::ServiceLocator::Instance().TryGetService(found)) return false;
    _saveSystem = found;
    return static_cast<bool>(_saveSystem);
}

void DebugOptions::RemoveAllSavedData() {
    // The lookup runs only when the held handle is unset; after this test _saveSystem can be
    // dereferenced.
    if (!_saveSystem && !FindSaveSystem()) {
        engine::Log::Warning("Save system not found");
        return;
    }
    _saveSystem->RemoveAllData();
}

// Guards every Send method and writes the warning itself, so callers just return on false.
bool DebugOptions::HasAnalyticsManager() {
    if (_analyticsManager) return true;
    engine::Log::Warning("Analytics manager not found");
    return false;
}

void DebugOptions::SendGameStartEvent() {
    if (!HasAnalyticsManager()) return;
    _analyticsManager->OnGameStarted("0");
}

void DebugOptions::SendGameCompletedEvent() {
    if (!HasAnalyticsManager()) return;
    _analyticsManager->OnGameCompleted(100.0f, "0");
}

void DebugOptions::SendGameFailedEvent() {
    if (!HasAnalyticsManager()) return;
    _analyticsManager->OnGameFailed("0");
}

void DebugOptions::SendCustomEvent() {
    if (!HasAnalyticsManager()) return;
    _analyticsManager->OnCustomEvent("Analytics:TestEvent");
}

void DebugOptions::SendCustomEventWithValue() {
    if (!HasAnalyticsManager()) return;
    _analyticsManager->OnCustomEvent("Analytics:TestEvent:Value", 300.0f);
}

// Tells both audiences of the same change: subscribers of the set's own event first, then those
// added through AddPropertyChangedHandler. An event without subscribers is skipped.
void DebugOptions::OnPropertyChanged(const std::string& propertyName) {
    if (!PropertyChanged.empty()) PropertyChanged.Raise(*this, propertyName);
    if (!InterfacePropertyChangedEventHandler.empty())
        InterfacePropertyChangedEventHandler.Raise(*this, engine::PropertyChangedEventArgs{propertyName});
}

// The returned handle is what RemovePropertyChangedHandler needs to take this handler off again.
int DebugOptions::AddPropertyChangedHandler(engine::PropertyChangedEventHandler handler) {
    return InterfacePropertyChangedEventHandler.Add(std::move(handler));
}

void DebugOptions::RemovePropertyChangedHandler(int handle) {
    InterfacePropertyChangedEventHandler.Remove(handle);
}

std::vector<engine::OptionEntry> DebugOptions::Options() {
    using Entry = engine::OptionEntry;
    // Sort groups the entries: 0 for the two read-only values, 1 for removing data, 2 for the
    // analytics events. Property entries carry getters that yield text, hence to_string on the
    // build number.
    return {
        With(Entry::Property("VersionNumber", kFrameworkCategory, [this] { return VersionNumber(); }),
             Sort{0}),
        With(Entry::Property("BuildNumber", kFrameworkCategory,
                             [this] { return std::to_string(BuildNumber()); }),
             Sort{0}),
        With(Entry::Operation("RemoveAllSavedData", kFrameworkCategory, [this] { RemoveAllSavedData(); }),
             Sort{1}),
        With(Entry::Operation("SendGameStartEvent", kAnalyticsCategory, [this] { SendGameStartEvent(); }),
             Sort{2}),
        With(Entry::Operation("SendGameCompletedEvent", kAnalyticsCategory,
                              [this] { SendGameCompletedEvent(); }),
             Sort{2}),
        With(Entry::Operation("SendGameFailedEvent", kAnalyticsCategory, [this] { SendGameFailedEvent(); }),
             Sort{2}),
        With(Entry::Operation("SendCustomEvent", kAnalyticsCategory, [this] { SendCustomEvent(); }), Sort{2}),
        With(Entry::Operation("SendCustomEventWithValue", kAnalyticsCategory,
                              [this] { SendCustomEventWithValue(); }),
             Sort{2}),
    };
}
