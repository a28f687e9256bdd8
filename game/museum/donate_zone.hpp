#pragma once

#include <string>

#include "engine/content/reflect.hpp"
#include "game/zones/zone_base.hpp"

// The museum's donation point for one exhibit.
class DonateZone : public ZoneBase {
    TROWEL_REFLECTED;

public:
    std::string acceptedItemId;

    void Init(bool isActive);
    std::string Donate();
    // Whether its exhibit shows every piece.
    virtual bool IsCompleted() const { return _completed; }

protected:
    bool _completed = false;
};
