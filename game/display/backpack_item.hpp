#pragma once

#include <string>
#include <vector>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

// The visual of one carried or displayed item; shows the variant its index selects.
class BackpackItem : public engine::Component {
    TROWEL_REFLECTED;

public:
    std::string currentItemId;
    int currentIndex = 0;
    std::vector<engine::Ref<engine::Transform>> objs;
    engine::Ref<engine::Transform> itemBase;

    void Activate(int index, const std::string& itemId);
};
