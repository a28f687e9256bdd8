#include "engine/content/engine_types.hpp"

#include "engine/content/reflect.hpp"
#include "engine/inject/installer.hpp"
#include "engine/media/video_player.hpp"

namespace engine {

void RegisterEngineComponents() {
    // Transform needs no entry: every object has one, set by the object's "transform".
    // Each engine component joins here as one line, e.g.
    //   TROWEL_REGISTER_COMPONENT(BoxCollider, "BoxCollider", TROWEL_FIELD(center), TROWEL_FIELD(size));
    TROWEL_REGISTER_COMPONENT(Installer, "Installer");
    TROWEL_REGISTER_COMPONENT(VideoPlayer, "VideoPlayer", TROWEL_FIELD(clip), TROWEL_FIELD(clipLength),
                              TROWEL_FIELD(playOnAwake), TROWEL_FIELD(isLooping),
                              TROWEL_FIELD(playbackSpeed));
}

}  // namespace engine
