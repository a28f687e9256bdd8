/*
 * Runs the stored action if there is one; calling an empty std::function would throw
 * std::bad_function_call.
 */
#include "analytics/manager/queued_event_wrapper.hpp"

namespace Quorvanta::Analytics {

void QueuedEventWrapper::Send() const {
    if (_action) _action();
}

}  // namespace Quorvanta::Analytics
