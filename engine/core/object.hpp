#pragma once

#include <memory>
#include <string>

namespace engine {

// Shared by an object and every handle to it; outlives the object so that handles can tell
// it is gone.
struct Lifeline {
    bool alive = true;
};

// Base of everything that lives in a scene. Identity only: objects are never copied.
class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    int GetInstanceID() const { return _instanceId; }

    bool IsAlive() const { return _lifeline->alive; }
    const std::shared_ptr<Lifeline>& lifeline() const { return _lifeline; }

protected:
    void MarkDestroyed() { _lifeline->alive = false; }

private:
    std::string _name;
    int _instanceId;
    std::shared_ptr<Lifeline> _lifeline;
};

}  // namespace engine
