/*
 * Derives an item's run-time id by lowering the ASCII capitals of its Id.
 */
#include "game/data/item.hpp"

namespace DataObjects {

std::string ToLowerId(const std::string& id) {
    std::string lower = id;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string Item::ItemId() const {
    return ToLowerId(Id);
}

}  // namespace DataObjects
