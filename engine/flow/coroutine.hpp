/*
 * Provides the std coroutine names, from the standard header or from a small replacement that
 * defining TROWEL_OWN_COROUTINE selects even where the header exists. In the replacement,
 * coroutine_traits leads from a coroutine's return type to its promise type, and a handle is a
 * bare frame pointer that owns nothing.
 */
#pragma once

// <coroutine>, or where the standard library lacks it (libc++ 13 has only
// <experimental/coroutine>, whose names clang no longer looks for) the part of it routines use,
// declared over the compiler's coroutine builtins. The compiler looks these names up in std,
// so that is where they go.
#if __has_include(<coroutine>) && !defined(TROWEL_OWN_COROUTINE)
#include <coroutine>
#else
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine::detail {
// Left empty so that a return type without a promise_type yields traits without one, instead of an
// error inside this template.
template <class R, class = void>
struct CoroutinePromiseOf {};
template <class R>
struct CoroutinePromiseOf<R, std::void_t<typename R::promise_type> > {
    using promise_type = typename R::promise_type;
};
}  // namespace engine::detail

namespace std {

template <class R, class... Args>
struct coroutine_traits : engine::detail::CoroutinePromiseOf<R> {};

template <class Promise = void>
struct coroutine_handle;

template <>
struct coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(nullptr_t) noexcept {}
    static constexpr coroutine_handle from_address(void* address) noexcept {
        coroutine_handle handle;
        handle._frame = address;
        return handle;
    }
    constexpr void* address() const noexcept { return _frame; }
    // Tests for null only: a handle whose frame was destroyed still reads true.
    constexpr explicit operator bool() const noexcept { return _frame != nullptr; }
    // Valid only while the frame is suspended; true once it is suspended at its final suspend
    // point.
    bool done() const { return __builtin_coro_done(_frame); }
    void operator()() const { resume(); }
    void resume() const { __builtin_coro_resume(_frame); }
    void destroy() const { __builtin_coro_destroy(_frame); }

protected:
    void* _frame = nullptr;
};

template <class Promise>
struct coroutine_handle : coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(nullptr_t) noexcept {}
    static constexpr coroutine_handle from_address(void* address) noexcept {
        coroutine_handle handle;
        handle._frame = address;
        return handle;
    }
    static coroutine_handle from_promise(Promise& promise) noexcept {
        // The last argument picks the direction: true goes from promise to frame, false from frame
        // to promise. Both calls must pass the same alignment, as the distance between the two
        // depends on it.
        return from_address(__builtin_coro_promise(std::addressof(promise), alignof(Promise), true));
    }
    Promise& promise() const {
        return *static_cast<Promise*>(__builtin_coro_promise(_frame, alignof(Promise), false));
    }
};

// Typed handles compare here too, through their conversion to the untyped base.
constexpr bool operator==(coroutine_handle<> a, coroutine_handle<> b) noexcept {
    return a.address() == b.address();
}

struct suspend_always {
    constexpr bool await_ready() const noexcept { return false; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

struct suspend_never {
    constexpr bool await_ready() const noexcept { return true; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

}  // namespace std
#endif
