#pragma once

#include <string>

namespace engine {

// What a clip's sidecar tells about it: the video file and the numbers a player needs without
// decoding it. A clip "Video/Splash" has its sidecar at "Video/Splash.json" in the content
// folder, written by the tool that renders the clip.
struct VideoClipInfo {
    enum class Status {
        NotFound,  // neither sidecar nor video: a clip known only by its authored length
        Found,
        Damaged,  // a sidecar without its video, a video of the wrong size, or an unreadable sidecar
    };

    Status status = Status::NotFound;
    std::string file;     // the video file's full path (Found and Damaged)
    std::string problem;  // what is wrong (Damaged)
    float length = 0.0f;  // seconds
    int frames = 0;
    float frameRate = 0.0f;
    int width = 0;
    int height = 0;
};

// Reads the sidecar of clip under contentDirectory and checks that the video beside it is
// there, whole (its size as the sidecar records).
VideoClipInfo ReadVideoClip(const std::string& contentDirectory, const std::string& clip);

}  // namespace engine
