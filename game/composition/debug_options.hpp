#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analytics/manager/analytics_manager.hpp"
#include "engine/core/ref.hpp"
#include "engine/debug/atomic_event.hpp"
#include "engine/debug/option_container.hpp"
#include "framework/save/isave_system.hpp"

// The game's entries in the debug panel: version and build number, removing all saved data,
// and five analytics test events. One set exists per run, made by the start-up hook.
class DebugOptions : public engine::OptionContainer {
public:
    // The set's own change notification: (sender, property name).
    using DebugOptionsPropertyChanged = engine::AtomicEvent<engine::Object&, const std::string&>;

    // Display metadata of an entry, each handed to the panel's metadata of that kind.
    struct DisplayName {
        std::string value;
        void ApplyTo(engine::OptionEntry& entry) const { entry.displayName = value; }
    };
    struct Increment {
        double value = 1;
        void ApplyTo(engine::OptionEntry& entry) const { entry.increment = value; }
    };
    struct NumberRange {
        double min = 0;
        double max = 0;
        void ApplyTo(engine::OptionEntry& entry) const { entry.numberRange = engine::NumberRange{min, max}; }
    };
    struct Sort {
        int value = 0;
        void ApplyTo(engine::OptionEntry& entry) const { entry.sortPriority = value; }
    };

    DebugOptions() : engine::OptionContainer("DebugOptions") {}

    // The composition root of each level hands over its services with these. The facade is
    // an engine object, so the handle kept to it reads as unset once it is gone; the save
    // store is not, so it comes with the object that owns it, and is held for as long as
    // that owner lives (a level change frees both).
    static void AddAnalyticsDependencies(Quorvanta::Analytics::AnalyticsManager& analyticsManager);
    static void AddFrameworkLiteDependencies(Quorvanta::Lite::Utils::ISaveSystem& saveSystem,
                                             const engine::Object& owner);
    // Withdraws a store handed over above (when it is the one held) before its owner frees it.
    static void RemoveFrameworkLiteDependencies(Quorvanta::Lite::Utils::ISaveSystem& saveSystem);

    // Run once after the first scene has loaded: makes the set and adds it to the panel.
    static void OnStartup();
    static DebugOptions* Current() { return _current.get(); }

    std::string VersionNumber() const;
    int BuildNumber() const;
    void RemoveAllSavedData();
    void SendGameStartEvent();
    void SendGameCompletedEvent();
    void SendGameFailedEvent();
    void SendCustomEvent();
    void SendCustomEventWithValue();

    void OnPropertyChanged(const std::string& propertyName);

    DebugOptionsPropertyChanged PropertyChanged;

    int AddPropertyChangedHandler(engine::PropertyChangedEventHandler handler) override;
    void RemovePropertyChangedHandler(int handle) override;
    std::vector<engine::OptionEntry> Options() override;

private:
    static bool FindSaveSystem();
    static bool HasAnalyticsManager();

    static inline engine::Ref<Quorvanta::Analytics::AnalyticsManager> _analyticsManager;
    static inline engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> _saveSystem;
    static inline std::unique_ptr<DebugOptions> _current;

    engine::AtomicEvent<engine::Object&, const engine::PropertyChangedEventArgs&>
        InterfacePropertyChangedEventHandler;
};
