/*
 * Turns a clip name into a VideoClipInfo by reading the JSON sidecar and then checking the video
 * file against it. The result starts as NotFound; a failed check returns early as Damaged with a
 * text saying why, and Found is set only after the last check has passed.
 */
#include "engine/media/video_clip.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;

VideoClipInfo Damaged(VideoClipInfo info, std::string problem) {
    info.status = VideoClipInfo::Status::Damaged;
    info.problem = std::move(problem);
    return info;
}

}  // namespace

VideoClipInfo ReadVideoClip(const std::string& contentDirectory, const std::string& clip) {
    VideoClipInfo info;
    if (clip.empty()) return info;
    fs::path sidecar = fs::path(contentDirectory) / clip;
    // "Video/Splash" and "Video/Splash.mp4" both lead to "Video/Splash.json".
    sidecar.replace_extension(".json");
    std::error_code ec;
    // The error_code overloads report a file system error as false instead of throwing, since this
    // part is outside the try block.
    if (!fs::exists(sidecar, ec)) {
        // A video without its sidecar has no length we can trust without decoding.
        const fs::path video = fs::path(contentDirectory) / clip;
        if (fs::is_regular_file(video, ec)) {
            info.file = video.string();
            return Damaged(info, "its sidecar " + sidecar.string() + " is missing");
        }
        return info;
    }
    // Until the sidecar has named its video, a damage report points at the sidecar itself.
    info.file = sidecar.string();
    std::optional<std::uintmax_t> bytes;
    try {
        nlohmann::json json;
        std::ifstream in(sidecar);
        json = nlohmann::json::parse(in);
        // The video path is relative to the sidecar's folder, not to contentDirectory. "clip" and
        // "length" are required, as at() throws without them; the fields read with value() fall
        // back to 0.
        info.file = (sidecar.parent_path() / json.at("clip").get<std::string>()).string();
        info.length = json.at("length").get<float>();
        info.frames = json.value("frames", 0);
        info.frameRate = json.value("frameRate", 0.0f);
        info.width = json.value("width", 0);
        info.height = json.value("height", 0);
        if (json.contains("bytes")) bytes = json["bytes"].get<std::uintmax_t>();
    } catch (const std::exception& e) {
        return Damaged(info, "its sidecar " + sidecar.string() + " cannot be read: " + e.what());
    }
    if (!std::isfinite(info.length) || info.length <= 0.0f)
        return Damaged(info, "its sidecar " + sidecar.string() + " gives no length");
    if (!fs::is_regular_file(info.file, ec)) return Damaged(info, "the file is missing");
    // The recorded size is optional; without it, being a regular file is enough.
    if (bytes) {
        const std::uintmax_t size = fs::file_size(info.file, ec);
        if (ec || size != *bytes)
            return Damaged(info,
                           "the file is " + std::to_string(size) + " bytes, not " + std::to_string(*bytes));
    }
    info.status = VideoClipInfo::Status::Found;
    return info;
}

}  // namespace engine
