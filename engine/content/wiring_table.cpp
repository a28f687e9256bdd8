/*
 * Files each wiring under its source's address, and checks the first entry's Ref before using a
 * list, because a new component can be given a destroyed one's address.
 */
#include "engine/content/wiring_table.hpp"

#include "engine/core/component.hpp"

namespace engine {

void WiringTable::Record(Wiring wiring) {
    Component* source = wiring.source.get();
    if (!source) return;
    auto& list = _bySource[source];
    // A dead entry at this address belongs to a destroyed component.
    if (!list.empty() && !list.front().source) list.clear();
    list.push_back(std::move(wiring));
}

std::vector<Wiring> WiringTable::Of(const Component& source, std::string_view field) {
    std::vector<Wiring> found;
    auto it = _bySource.find(&source);
    if (it == _bySource.end()) return found;
    // All entries in a list share one source, so the first speaks for the rest.
    if (!it->second.empty() && !it->second.front().source) {
        _bySource.erase(it);
        return found;
    }
    for (const auto& w : it->second)
        if (w.field == field) found.push_back(w);
    return found;
}

}  // namespace engine
