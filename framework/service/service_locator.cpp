/*
 * Holds the single registry and its list of owning pointers, compared by address.
 */
#include "framework/service/service_locator.hpp"

#include <algorithm>

namespace Quorvanta::Lite::AntiPattern {

ServiceLocator& ServiceLocator::Instance() {
    static ServiceLocator instance;
    return instance;
}

void ServiceLocator::AddToIndestructible(std::shared_ptr<void> obj) {
    if (!obj) return;
    if (std::find(_indestructibleInstances.begin(), _indestructibleInstances.end(), obj) !=
        _indestructibleInstances.end())
        return;
    _indestructibleInstances.push_back(std::move(obj));
}

void ServiceLocator::RemoveFromNonDestroyable(const std::shared_ptr<void>& obj) {
    // Drops the list's reference only; the object lives on while others hold it. An absent pointer
    // changes nothing.
    std::erase(_indestructibleInstances, obj);
}

}  // namespace Quorvanta::Lite::AntiPattern
