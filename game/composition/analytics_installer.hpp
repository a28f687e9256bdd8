#pragma once

#include <memory>

#include "analytics/manager/analytics_manager.hpp"
#include "engine/content/reflect.hpp"
#include "engine/inject/installer.hpp"

namespace Quorvanta::GameName {

// Creates the analytics facade, initialises it with the stored user id, binds it and hands it
// to the debug options; starts the social SDK when its object is created.
class AnalyticsInstaller : public engine::MonoInstaller {
    TROWEL_REFLECTED;

public:
    void Awake() override;
    void InstallBindings(engine::DiContainer& container) override;
    std::vector<std::type_index> BoundServices() const override;
    Quorvanta::Analytics::AnalyticsManager* analyticsManager() const { return _analyticsManager.get(); }

private:
    void InitializeFacebook();
    void FacebookInitCallback();

    std::unique_ptr<Quorvanta::Analytics::AnalyticsManager> _analyticsManager;
};

}  // namespace Quorvanta::GameName
