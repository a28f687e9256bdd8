#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

// An ordered list of callbacks. A raise calls a snapshot taken when it starts: a callback
// added during a raise is first called by the next one, and callbacks may remove
// themselves or others while being called. Member callbacks on engine objects are skipped
// once their object is destroyed.
template <class... Args>
class Event {
public:
    using Handle = int;

    Handle Add(std::function<void(Args...)> callback) {
        return Push(nullptr, {}, nullptr, std::move(callback));
    }

    template <class T, class Method>
    Handle Add(T* owner, Method method) {
        std::shared_ptr<Lifeline> life;
        if constexpr (std::is_base_of_v<Object, T>) life = owner->lifeline();
        return Push(owner, KeyOf(method), std::move(life),
                    [owner, method](Args... args) { (owner->*method)(args...); });
    }

    void Remove(Handle handle) {
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                      [&](const std::shared_ptr<Entry>& e) { return e->id == handle; }),
                       _entries.end());
    }

    // Removes the first subscription of this owner's method, as `-=` would.
    template <class T, class Method>
    void Remove(T* owner, Method method) {
        const auto key = KeyOf(method);
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->owner == owner && (*it)->method == key) {
                _entries.erase(it);
                return;
            }
        }
    }

    void Clear() { _entries.clear(); }

    void Raise(Args... args) {
        if (_entries.empty()) return;
        const std::vector<std::shared_ptr<Entry>> snapshot = _entries;
        for (const auto& e : snapshot) {
            if (e->life && !e->life->alive) continue;
            e->callback(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

    bool empty() const { return _entries.empty(); }
    int count() const { return static_cast<int>(_entries.size()); }

private:
    using MethodKey = std::array<unsigned char, 16>;

    struct Entry {
        int id;
        const void* owner;
        MethodKey method;
        std::shared_ptr<Lifeline> life;
        std::function<void(Args...)> callback;
    };

    template <class Method>
    static MethodKey KeyOf(Method method) {
        static_assert(sizeof(Method) <= sizeof(MethodKey));
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(Method));
        return key;
    }

    Handle Push(const void* owner, MethodKey method, std::shared_ptr<Lifeline> life,
                std::function<void(Args...)> callback) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++_nextId;
        entry->owner = owner;
        entry->method = method;
        entry->life = std::move(life);
        entry->callback = std::move(callback);
        _entries.push_back(entry);
        return entry->id;
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    int _nextId = 0;
};

}  // namespace engine
