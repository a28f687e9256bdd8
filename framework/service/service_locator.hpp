#pragma once

#include <any>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "framework/service/qualified_name.hpp"

namespace Quorvanta::Lite::AntiPattern {

// A process-wide registry of single services keyed by the type named at the call. It does
// not own its services: a registered scene object that is later destroyed reads as absent.
class ServiceLocator {
public:
    static ServiceLocator& Instance();

    template <class T>
    void RegisterService(T& service) {
        if (IsRegistered<T>()) {
            engine::Log::Warning("Service of type " + QualifiedName<T>::Get() + " already registered!");
            return;
        }
        _registeredServices.insert_or_assign(std::type_index(typeid(T)), engine::Ref<T>(&service));
    }

    template <class T>
    bool TryGetService(engine::Ref<T>& service) const {
        service = Registered<T>();
        if (service) return true;
        engine::Log::Warning("Service of type " + QualifiedName<T>::Get() + " not found!");
        return false;
    }

    // Keeps `obj` alive for the rest of the run; adding it twice keeps one reference.
    void AddToIndestructible(std::shared_ptr<void> obj);
    void RemoveFromNonDestroyable(const std::shared_ptr<void>& obj);
    int indestructibleCount() const { return static_cast<int>(_indestructibleInstances.size()); }

private:
    ServiceLocator() = default;

    template <class T>
    engine::Ref<T> Registered() const {
        auto it = _registeredServices.find(std::type_index(typeid(T)));
        if (it == _registeredServices.end()) return {};
        return std::any_cast<engine::Ref<T>>(it->second);
    }

    template <class T>
    bool IsRegistered() const {
        return static_cast<bool>(Registered<T>());
    }

    std::unordered_map<std::type_index, std::any> _registeredServices;
    std::vector<std::shared_ptr<void>> _indestructibleInstances;
};

}  // namespace Quorvanta::Lite::AntiPattern
