#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app::frontend {

// Decodes one video file frame by frame into RGBA pixels (rows top to bottom), with FFmpeg's
// libraries. Knows nothing of GL: the splash view uploads what it gives.
class VideoDecoder {
public:
    enum class Step {
        Frame,  // a newer frame is ready in rgba()
        Same,   // the current frame still shows at that time
        End,    // the stream has no frame at or after that time
        Error,  // decoding failed; error() says why
    };

    // Null with `error` naming the file when it cannot be opened or has no video stream.
    static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Seconds, as the file states them (the container's duration, else the stream's).
    double length() const { return _length; }
    double frameRate() const { return _frameRate; }
    int width() const { return _width; }
    int height() const { return _height; }

    // Decodes forward to the frame that shows at `seconds` from the start. Times never go
    // back: a smaller time than the current frame's gives Same.
    Step AdvanceTo(double seconds);
    const std::vector<uint8_t>& rgba() const { return _rgba; }
    double frameTime() const { return _frameTime; }
    int framesDecoded() const { return _framesDecoded; }
    const std::string& error() const { return _error; }

private:
    struct Codec;
    explicit VideoDecoder(std::unique_ptr<Codec> codec);
    // Decodes the next frame into the pending slot; false at the end or on an error.
    bool DecodeNext();
    void Convert();

    std::unique_ptr<Codec> _codec;
    std::string _path;
    double _length = 0;
    double _frameRate = 0;
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _rgba;
    double _frameTime = -1;    // of the frame in _rgba
    double _pendingTime = -1;  // of a decoded frame not shown yet; -1 when none
    bool _ended = false;
    int _framesDecoded = 0;
    std::string _error;
};

}  // namespace app::frontend
