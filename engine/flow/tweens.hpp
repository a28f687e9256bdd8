#pragma once

#include <functional>

#include "engine/flow/tween.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class Transform;

// Tweens on the current engine's TweenManager.
namespace Tweens {

// A float read through `getter` when the tween first advances and written through `setter`
// at every step. Bind it to the object owning the value with SetTarget.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
// The local y scale of `transform`, which is the tween's target.
Tween ScaleY(Transform& transform, float endValue, float duration);
// The world position of `transform`, which is the tween's target.
Tween Move(Transform& transform, Vector3 endWorldPosition, float duration);

}  // namespace Tweens

}  // namespace engine
