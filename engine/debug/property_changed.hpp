#pragma once

#include <functional>
#include <string>

namespace engine {

class Object;

// The standard "a property changed" notification. An empty property name means that any
// property may have changed.
struct PropertyChangedEventArgs {
    std::string propertyName;
};

using PropertyChangedEventHandler = std::function<void(Object& sender, const PropertyChangedEventArgs& e)>;

// Something that announces changes of its properties. Adding and removing handlers is safe
// on any thread; the notification comes on the thread that made the change.
class INotifyPropertyChanged {
public:
    virtual ~INotifyPropertyChanged() = default;

    // Returns the handle to remove the handler with (0 for an empty handler).
    virtual int AddPropertyChangedHandler(PropertyChangedEventHandler handler) = 0;
    virtual void RemovePropertyChangedHandler(int handle) = 0;
};

}  // namespace engine
