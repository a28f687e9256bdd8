#pragma once

#include <functional>

namespace Quorvanta::Analytics {

// One report waiting for the providers: the action that publishes it.
class QueuedEventWrapper {
public:
    explicit QueuedEventWrapper(std::function<void()> action) : _action(std::move(action)) {}

    void Send() const;

private:
    std::function<void()> _action;
};

}  // namespace Quorvanta::Analytics
