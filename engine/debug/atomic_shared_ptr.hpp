#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {

// A shared pointer that threads load and swap whole, with what AtomicEvent uses of
// std::atomic<std::shared_ptr>, guarded by a mutex. Standing in where the library has no
// std::atomic<std::shared_ptr> (libc++ 13 and 14).
template <class T>
class LockedSharedPtr {
public:
    LockedSharedPtr() = default;
    LockedSharedPtr(const LockedSharedPtr&) = delete;
    LockedSharedPtr& operator=(const LockedSharedPtr&) = delete;

    std::shared_ptr<T> load() const {
        std::lock_guard lock(_mutex);
        return _value;
    }

    // As compare_exchange_strong: on a mismatch `expected` gets the current value.
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::lock_guard lock(_mutex);
        if (_value == expected) {
            _value = std::move(desired);
            return true;
        }
        expected = _value;
        return false;
    }

private:
    mutable std::mutex _mutex;
    std::shared_ptr<T> _value;
};

#if defined(__cpp_lib_atomic_shared_ptr) && __cpp_lib_atomic_shared_ptr >= 201711L
template <class T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;
#else
template <class T>
using AtomicSharedPtr = LockedSharedPtr<T>;
#endif

}  // namespace engine
