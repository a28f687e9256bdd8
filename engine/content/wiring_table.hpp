#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Component;

// One callback wired in content: `source`'s event field `field` calls `method` on `target`,
// with a fixed `argument` when one was written.
struct Wiring {
    Ref<Component> source;
    std::string field;
    Ref<Component> target;
    std::shared_ptr<const MethodInfo> method;
    std::shared_ptr<const void> argument;
};

// Remembers content wirings so that cloning a template wires the clones again: an event
// holds plain callbacks, which cannot be pointed at the clones.
class WiringTable {
public:
    void Record(Wiring wiring);
    // The live wirings of `source`'s field, oldest first.
    std::vector<Wiring> Of(const Component& source, std::string_view field);

private:
    std::unordered_map<const Component*, std::vector<Wiring>> _bySource;
};

}  // namespace engine
