#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/component.hpp"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

// One parameter write, as the front end or a test reads it back.
struct AnimatorParameterChange {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    double value = 0.0;  // bools and triggers as 0 or 1; doubles hold every int exactly
    int frame = 0;
};

// The parameters of an animation controller. The states and clips they drive are content the
// front end plays; here a parameter exists from its first write and reads as zero/false before.
class Animator : public Component {
public:
    // Most recent writes kept for inspection; older ones are dropped so a flag set every frame
    // cannot grow memory without bound.
    static constexpr size_t kHistoryLimit = 64;

    std::string controller;  // content name of the controller the front end plays
    float speed = 1.0f;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // A trigger stays set until the front end consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    bool ConsumeTrigger(std::string_view name);

    bool HasParameter(std::string_view name) const;

    // Every write counts; a change counts only when the stored value differs afterwards.
    int64_t setCount() const { return _setCount; }
    int64_t changeCount() const { return _changeCount; }
    // Writes that changed a value, oldest first, at most kHistoryLimit of them.
    const std::deque<AnimatorParameterChange>& changes() const { return _changes; }

private:
    struct Parameter {
        AnimatorParameterType type = AnimatorParameterType::Bool;
        double value = 0.0;
    };

    const Parameter* Find(std::string_view name) const;
    void Write(std::string_view name, AnimatorParameterType type, double value);

    std::unordered_map<std::string, Parameter> _parameters;
    std::deque<AnimatorParameterChange> _changes;
    int64_t _setCount = 0;
    int64_t _changeCount = 0;
};

}  // namespace engine
