#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Quorvanta::Lite::Utils {

// A dictionary that keeps its entries in insertion order, so a saved dictionary is written
// and read back in the order the game built it. Stored as a vector of pairs with linear
// lookup: the game's dictionaries hold a handful of entries, where that beats hashing.
// Replacing a value keeps the entry's place; removing an entry keeps the others' order.
template <class K, class V>
class OrderedDictionary {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedDictionary() = default;
    // A repeated key keeps its first place and its last value.
    OrderedDictionary(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) Set(key, value);
    }

    // Adds the key with a default value if absent.
    V& operator[](const K& key) {
        if (V* found = Find(key)) return *found;
        _entries.emplace_back(key, V{});
        return _entries.back().second;
    }

    void Set(const K& key, V value) { (*this)[key] = std::move(value); }

    V* Find(const K& key) {
        auto it = Locate(key);
        return it == _entries.end() ? nullptr : &it->second;
    }
    const V* Find(const K& key) const { return const_cast<OrderedDictionary*>(this)->Find(key); }

    bool Contains(const K& key) const { return Find(key) != nullptr; }

    bool Remove(const K& key) {
        auto it = Locate(key);
        if (it == _entries.end()) return false;
        _entries.erase(it);
        return true;
    }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    // Equal when they hold the same entries in the same order.
    friend bool operator==(const OrderedDictionary&, const OrderedDictionary&) = default;

private:
    iterator Locate(const K& key) {
        return std::find_if(_entries.begin(), _entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }

    std::vector<value_type> _entries;
};

}  // namespace Quorvanta::Lite::Utils
