#pragma once

namespace engine {

enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };

// How the view moves from one live camera to the next.
struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;  // seconds

    bool isCut() const { return style == CameraBlendStyle::Cut || !(time > 0.0f); }

    // Blend weight of the incoming camera after a fraction t in [0, 1] of the blend.
    float Evaluate(float t) const {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        switch (style) {
            case CameraBlendStyle::Cut:
                return 1.0f;
            case CameraBlendStyle::EaseInOut:
                return t * t * (3.0f - 2.0f * t);
            case CameraBlendStyle::EaseIn:
                return t * t;
            case CameraBlendStyle::EaseOut:
                return 1.0f - (1.0f - t) * (1.0f - t);
            case CameraBlendStyle::Linear:
                break;
        }
        return t;
    }
};

}  // namespace engine
