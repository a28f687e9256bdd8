#pragma once

#include <string>
#include <unordered_map>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Quorvanta::Lite::AntiPattern {

// Lets only the first scene object of a given name live. Names are remembered for the whole
// run, so a later object of a seen name is destroyed even after the first one is gone.
class OnlyOneInstanceOfThisObject : public engine::Component {
    TROWEL_REFLECTED;

public:
    static std::unordered_map<std::string, engine::Ref<engine::GameObject>>& SavedInstances();

    void Awake() override;
};

}  // namespace Quorvanta::Lite::AntiPattern
