#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/ref.hpp"

namespace engine {

class LoadContext;

using Json = nlohmann::json;

// One editor field of a component, asset or record. `owner` points at the declaring type
// itself (never at a base sub-object), so the accessors need no casts of their own.
struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const Json& value, LoadContext& context)> load;
    std::function<void(void* target, const void* source, const CloneMap& map)> copy;
};

// What every registered type has: the name content knows it by, its C++ type and its
// declared editor fields.
struct RegisteredType {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view field) const {
        for (const auto& f : fields)
            if (f.name == field) return &f;
        return nullptr;
    }
};

// The types of one kind (components, assets) by name and by C++ type.
template <class Entry>
class TypeRegistry {
public:
    // Registering a name again replaces the earlier entry.
    void Register(Entry entry) {
        if (auto old = _byName.find(entry.name); old != _byName.end() && old->second.type != entry.type)
            _nameByType.erase(old->second.type);
        _nameByType[entry.type] = entry.name;
        _byName[entry.name] = std::move(entry);
    }
    const Entry* Find(std::string_view name) const {
        auto it = _byName.find(name);
        return it == _byName.end() ? nullptr : &it->second;
    }
    const Entry* Find(std::type_index type) const {
        auto it = _nameByType.find(type);
        return it == _nameByType.end() ? nullptr : Find(it->second);
    }
    const std::map<std::string, Entry, std::less<>>& types() const { return _byName; }

private:
    std::map<std::string, Entry, std::less<>> _byName;
    std::map<std::type_index, std::string> _nameByType;
};

}  // namespace engine
