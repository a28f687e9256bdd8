#pragma once

namespace engine {

// The standard (Penner) easing curves, named as the tweening library we imitate names them.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction for a fraction `t` of a tween's duration, t clamped to [0, 1]. Every
// curve maps 0 to 0 and 1 to 1; the Back curves overshoot in between.
float ApplyEase(Ease ease, float t);

}  // namespace engine
