/*
 * Tracks whether the player is inside a zone and checks that a zone's stored type agrees with its
 * C++ class. The check compares the class name the type requires with the name found by casting
 * the object; null on both sides means a passive type on a class without an action of its own,
 * which is valid.
 */
#include "game/zones/zone_base.hpp"

#include <string>

#include "engine/content/data_fault.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/zones/clean_zone.hpp"
#include "game/zones/complete_zone.hpp"
#include "game/zones/dig_zone.hpp"
#include "game/zones/pickup_zone.hpp"

namespace {

// The component kind each action zone type needs; null for the kinds any zone may have.
const char* RequiredKind(ZoneType type) {
    switch (type) {
        case ZoneType::Dig:
            return "DigZone";
        case ZoneType::Clean:
            return "CleanZone";
        case ZoneType::Pickup:
            return "PickupZone";
        case ZoneType::Donate:
            return "DonateZone";
        case ZoneType::Complete:
            return "CompleteZone";
        default:
            return nullptr;
    }
}

// Null for any class outside these five, a plain ZoneBase included.
const char* KindOf(const ZoneBase& zone) {
    if (dynamic_cast<const DigZone*>(&zone)) return "DigZone";
    if (dynamic_cast<const CleanZone*>(&zone)) return "CleanZone";
    if (dynamic_cast<const PickupZone*>(&zone)) return "PickupZone";
    if (dynamic_cast<const DonateZone*>(&zone)) return "DonateZone";
    if (dynamic_cast<const CompleteZone*>(&zone)) return "CompleteZone";
    return nullptr;
}

}  // namespace

void ZoneBase::OnEnter(engine::Collider&) {
    playerInZone = true;
}
void ZoneBase::OnExit(engine::Collider&) {
    playerInZone = false;
}

void ZoneBase::CheckData(std::vector<engine::DataFault>& faults) const {
    const char* required = RequiredKind(zoneType);
    const char* kind = KindOf(*this);
    // The first test covers null on both sides. The second compares text, since equal literals
    // need not share an address. A PickupZone set to Dig gives "DigZone" against "PickupZone" and
    // is reported.
    if (required == kind || (required && kind && std::string(required) == kind)) return;
    std::string message = "a zone of type ";
    // The null pointer only selects the enum by its type.
    for (const auto& [name, value] : TrowelEnumValues(static_cast<ZoneType*>(nullptr)).values)
        if (value == static_cast<long long>(zoneType)) message += name;
    message += " must be a ";
    message += required ? required : "zone of a passive type (Drop, Upgrade, Collect)";
    if (kind) {
        message += ", not a ";
        message += kind;
    }
    faults.push_back({"zoneType", message});
}

TROWEL_COMPONENT(ZoneBase, "ZoneBase", TROWEL_FIELD(zoneType))
