#pragma once

#include "app/frontend/feedback.hpp"
#include "app/frontend/feedback_probe.hpp"
#include "app/run/play_record.hpp"
#include "engine/camera/camera_pose.hpp"
#include "engine/math/vector2.hpp"

struct ImDrawList;
struct ImFont;

namespace app::frontend {

class AtlasTexture;
class AudioDevice;

// The answers to the player's actions: "+N" where money moves, the "Full" mark, the countdown
// ring, a burst on a new exhibit piece, the level's banner with the exit lit, and the closing
// screen after the last level. Reads the models once a frame; plays each event's sound.
class FeedbackOverlay {
public:
    void Update(float dt, AudioDevice* audio);
    // A press on a button that could not be bought.
    void Refused(AudioDevice* audio);
    // What stands in the world: under the panels.
    void DrawWorld(ImDrawList& draw, ImFont* font, const AtlasTexture& atlas,
                   const engine::CameraPose& camera, engine::Vector2 screen) const;
    // The banner and the closing card: over everything, but not over an open panel, whose
    // rows they would hide (they come back when it closes).
    void DrawScreen(ImDrawList& draw, ImFont* font, engine::Vector2 screen, bool panelShown = false) const;

    const FeedbackEffects& effects() const { return _effects; }

private:
    FeedbackProbe _probe;
    FeedbackTracker _tracker;
    FeedbackEffects _effects;
    PlayRecord _record;
    FeedbackSnapshot _now;
    float _clock = 0;
};

}  // namespace app::frontend
