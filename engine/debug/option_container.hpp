#pragma once

#include <vector>

#include "engine/core/object.hpp"
#include "engine/debug/option_entry.hpp"
#include "engine/debug/property_changed.hpp"

namespace engine {

// An option set for the debug panel. It lists its public properties and operations in
// declaration order; its entries may call back into it for as long as it lives.
class OptionContainer : public Object, public INotifyPropertyChanged {
public:
    using Object::Object;

    virtual std::vector<OptionEntry> Options() = 0;
};

}  // namespace engine
