#pragma once

#include <exception>
#include <utility>
#include <vector>

#include "engine/flow/coroutine.hpp"

namespace engine {

class RoutineRunner;
namespace detail {
struct RoutineChildAwaiter;
}

// Awaited in a routine: resumes in the routines phase of the first frame whose game clock
// (scaled by Time::timeScale) is `seconds` past the moment of the wait.
struct WaitForSeconds {
    float seconds = 0;
};

// Awaited in a routine: resumes in the routines phase of the next frame.
struct NextFrame {};

// The coroutine type of routines:
//
//     Routine Blink() { co_await WaitForSeconds{0.5f}; ...; co_await NextFrame{}; }
//     component.StartRoutine(Blink());
//
// A routine does nothing until started; it then runs at once up to its first wait. It may
// await another routine (`co_await Other();`), which runs in its place until it ends and
// passes on any exception it throws. Other awaitables are rejected at compile time, since
// nothing would resume them.
//
// No awaiter hands control to another frame (none returns a handle from await_suspend): each
// suspends back to the runner, which resumes the frame that runs next. So nested routines
// need no tail calls, which not every WebAssembly engine has.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(_handle); }

private:
    friend class RoutineRunner;
    friend struct detail::RoutineChildAwaiter;
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle Release() { return std::exchange(_handle, {}); }

    Handle _handle;
};

namespace detail {

enum class RoutineWait { None, Frame, Seconds };
// Why the frame last resumed gave control back.
enum class RoutineStep { Waiting, Entered, Finished };

// One started routine: its stack of frames, outermost first, which it owns, and what the
// innermost one waits for.
struct RoutineTask {
    RoutineTask() = default;
    RoutineTask(const RoutineTask&) = delete;
    RoutineTask& operator=(const RoutineTask&) = delete;
    ~RoutineTask() { DestroyFrames(); }

    // Innermost first, so that no frame outlives the one that awaits it.
    void DestroyFrames() {
        while (!stack.empty()) {
            stack.back().destroy();
            stack.pop_back();
        }
    }

    // Resumes the innermost frame, then whichever frame is to run next (an awaited routine
    // that was just entered, or the frame awaiting one that just finished), until a frame
    // waits or the outermost one finishes.
    void Run() {
        Routine::Handle next = stack.back();
        for (;;) {
            step = RoutineStep::Waiting;
            next.resume();
            if (step == RoutineStep::Entered) {
                next = stack.back();
            } else if (step == RoutineStep::Finished && stack.size() > 1) {
                // The awaiting frame takes the finished one off the stack as it resumes.
                next = stack[stack.size() - 2];
            } else {
                done = step == RoutineStep::Finished;
                return;
            }
        }
    }

    std::vector<Routine::Handle> stack;
    RoutineStep step = RoutineStep::Waiting;
    RoutineWait wait = RoutineWait::None;
    float seconds = 0;
    bool done = false;
};

struct RoutineWaitAwaiter {
    RoutineTask* task;
    RoutineWait kind;
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {
        task->wait = kind;
        task->seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct RoutineChildAwaiter {
    RoutineTask* task;
    Routine child;
    bool pushed = false;

    bool await_ready() const noexcept { return !child; }
    void await_suspend(std::coroutine_handle<>);
    void await_resume();
};

struct RoutineFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace detail

struct Routine::promise_type {
    detail::RoutineTask* task = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    detail::RoutineFinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { error = std::current_exception(); }

    detail::RoutineWaitAwaiter await_transform(WaitForSeconds wait) const {
        return {task, detail::RoutineWait::Seconds, wait.seconds};
    }
    detail::RoutineWaitAwaiter await_transform(NextFrame) const {
        return {task, detail::RoutineWait::Frame, 0};
    }
    detail::RoutineChildAwaiter await_transform(Routine&& child) const { return {task, std::move(child)}; }
};

namespace detail {

inline void RoutineChildAwaiter::await_suspend(std::coroutine_handle<>) {
    Routine::Handle handle = child._handle;
    handle.promise().task = task;
    task->stack.push_back(handle);
    child.Release();
    pushed = true;
    task->step = RoutineStep::Entered;
}

inline void RoutineChildAwaiter::await_resume() {
    if (!pushed) return;
    Routine::Handle finished = task->stack.back();
    task->stack.pop_back();
    std::exception_ptr error = finished.promise().error;
    finished.destroy();
    if (error) std::rethrow_exception(error);
}

inline void RoutineFinalAwaiter::await_suspend(Routine::Handle self) const noexcept {
    if (RoutineTask* task = self.promise().task) task->step = RoutineStep::Finished;
}

}  // namespace detail

}  // namespace engine
