#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/debug/atomic_shared_ptr.hpp"

namespace engine {

// A callback list that may be subscribed to and unsubscribed from on any thread. Each Add or
// Remove builds the combined or reduced list and swaps it in with a compare-and-swap loop,
// so a raise always calls one whole list: the one that stood when it started. A callback
// added during a raise is first called by the next one. Raising is the owner's business.
template <class... Args>
class AtomicEvent {
public:
    using Handle = int;
    using Callback = std::function<void(Args...)>;

    // An empty callback is refused with handle 0.
    Handle Add(Callback callback) {
        if (!callback) return 0;
        const Handle handle = _nextHandle.fetch_add(1) + 1;
        std::shared_ptr<const List> current = _list.load();
        for (;;) {
            auto next = std::make_shared<List>(current ? *current : List{});
            next->push_back({handle, callback});
            if (_list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
                return handle;
        }
    }

    void Remove(Handle handle) {
        std::shared_ptr<const List> current = _list.load();
        for (;;) {
            if (!current) return;
            auto next = std::make_shared<List>();
            for (const Entry& entry : *current)
                if (entry.handle != handle) next->push_back(entry);
            if (next->size() == current->size()) return;
            if (_list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = _list.load();
        if (!list) return;
        for (const Entry& entry : *list) entry.callback(args...);
    }

    bool empty() const { return count() == 0; }
    int count() const {
        const std::shared_ptr<const List> list = _list.load();
        return list ? static_cast<int>(list->size()) : 0;
    }

private:
    struct Entry {
        Handle handle;
        Callback callback;
    };
    using List = std::vector<Entry>;

    AtomicSharedPtr<const List> _list;
    std::atomic<Handle> _nextHandle{0};
};

}  // namespace engine
