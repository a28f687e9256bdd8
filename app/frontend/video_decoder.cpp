/*
 * Turns one video file into RGBA pictures on demand. Open builds the FFmpeg chain of demuxer,
 * decoder and scaler and refuses a file for which it can't learn a picture size or a length. After
 * that the caller drives everything through AdvanceTo, which pulls frames with DecodeNext into a
 * single pending slot and lets Convert move them into the pixel buffer once they are due. The two
 * frame times carry the state between calls: one for the picture shown, one for the decoded frame
 * still waiting.
 */
#include "app/frontend/video_decoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace app::frontend {
namespace {

// The buffer has the size FFmpeg prescribes for its messages and starts zeroed, so the text is
// terminated in any case.
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// FFmpeg's objects, each freed with its own function.
struct VideoDecoder::Codec {
    AVFormatContext* format = nullptr;
    AVCodecContext* context = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;
    bool drained = false;  // the demuxer has no more packets; the decoder is being flushed

    // Open can give up halfway, so this may run with some pointers still null, which these
    // functions accept. The demuxer goes last, after the decoder that was set up from its stream.
    ~Codec() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&context);
        avformat_close_input(&format);
    }
};

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error) {
    auto codec = std::make_unique<Codec>();
    // Returning nullptr from Open also destroys the local codec, or self once that owns it, so no
    // early return needs its own cleanup.
    auto fail = [&](const std::string& why) {
        error = "\"" + path + "\": " + why;
        return nullptr;
    };
    int code = avformat_open_input(&codec->format, path.c_str(), nullptr, nullptr);
    if (code < 0) return fail(AvError(code));
    code = avformat_find_stream_info(codec->format, nullptr);
    if (code < 0) return fail(AvError(code));
    const AVCodec* decoder = nullptr;
    codec->stream = av_find_best_stream(codec->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (codec->stream < 0 || !decoder) return fail("no video stream");
    const AVStream* stream = codec->format->streams[codec->stream];
    codec->context = avcodec_alloc_context3(decoder);
    if (!codec->context) return fail("out of memory");
    code = avcodec_parameters_to_context(codec->context, stream->codecpar);
    if (code >= 0) code = avcodec_open2(codec->context, decoder, nullptr);
    if (code < 0) return fail(AvError(code));
    // The scaler and the pixel buffer are both sized from these numbers, so a file that gives none
    // stops here.
    if (codec->context->width <= 0 || codec->context->height <= 0) return fail("no picture size");
    // Source and target sizes are equal: only the pixel format changes, to four bytes per pixel.
    codec->scaler = sws_getContext(codec->context->width, codec->context->height, codec->context->pix_fmt,
                                   codec->context->width, codec->context->height, AV_PIX_FMT_RGBA,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
    codec->packet = av_packet_alloc();
    codec->frame = av_frame_alloc();
    if (!codec->scaler || !codec->packet || !codec->frame) return fail("cannot convert its pictures");
    codec->timeBase = av_q2d(stream->time_base);

    // The codec moves into the decoder here, so the local pointer is empty from now on. The stream
    // pointer stays valid, because the format context it points into only changed owner.
    std::unique_ptr<VideoDecoder> self(new VideoDecoder(std::move(codec)));
    Codec& c = *self->_codec;
    self->_path = path;
    self->_width = c.context->width;
    self->_height = c.context->height;
    const AVRational rate = av_guess_frame_rate(c.format, c.format->streams[c.stream], nullptr);
    // The check on the denominator avoids a division by zero. A rate of 30000/1001 gives about
    // 29.97, and 0 stands for an unknown rate.
    self->_frameRate = rate.den > 0 ? av_q2d(rate) : 0;
    // The container counts in AV_TIME_BASE units, a million to the second, so 2500000 means 2.5 s.
    // The stream's own duration counts in its time base instead.
    if (c.format->duration > 0)
        self->_length = static_cast<double>(c.format->duration) / AV_TIME_BASE;
    else if (stream->duration > 0)
        self->_length = static_cast<double>(stream->duration) * c.timeBase;
    if (!(self->_length > 0)) return fail("no length");
    // Widened to size_t before multiplying, so a large picture can't overflow int. A 1280 x 720
    // picture takes 3686400 bytes.
    self->_rgba.assign(static_cast<size_t>(self->_width) * self->_height * 4, 0);
    return self;
}

VideoDecoder::VideoDecoder(std::unique_ptr<Codec> codec) : _codec(std::move(codec)) {}
// Defined here because the header only declares Codec, and destroying the unique_ptr needs the
// full type.
VideoDecoder::~VideoDecoder() = default;

// Asks the decoder for a frame first and feeds it a packet only when it wants more input, since
// one packet may yield no frame or several.
bool VideoDecoder::DecodeNext() {
    Codec& c = *_codec;
    while (true) {
        const int received = avcodec_receive_frame(c.context, c.frame);
        if (received == 0) {
            const int64_t pts = c.frame->best_effort_timestamp;
            // A frame without a timestamp is put one frame length after the shown one: at 25
            // frames per second, 0.04 s is followed by 0.08 s.
            _pendingTime = pts == AV_NOPTS_VALUE ? _frameTime + (_frameRate > 0 ? 1.0 / _frameRate : 0.0)
                                                 : static_cast<double>(pts) * c.timeBase;
            ++_framesDecoded;
            return true;
        }
        if (received == AVERROR_EOF) return false;
        if (received != AVERROR(EAGAIN)) {
            _error = "\"" + _path + "\": " + AvError(received);
            return false;
        }
        if (c.drained) return false;
        const int read = av_read_frame(c.format, c.packet);
        if (read < 0) {
            // Out of packets (or a cut-off file): flush what the decoder still holds.
            c.drained = true;
            // A null packet tells the decoder that no input follows, so it hands out the frames it
            // held back for reordering and then reports the end.
            avcodec_send_packet(c.context, nullptr);
            continue;
        }
        if (c.packet->stream_index == c.stream) {
            const int sent = avcodec_send_packet(c.context, c.packet);
            // A damaged packet is skipped and decoding goes on with the next one; other failures
            // end it.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                av_packet_unref(c.packet);
                _error = "\"" + _path + "\": " + AvError(sent);
                return false;
            }
        }
        // The same packet object is used for each read, so its data is released here, also for
        // packets of other streams.
        av_packet_unref(c.packet);
    }
}

void VideoDecoder::Convert() {
    Codec& c = *_codec;
    // RGBA is packed in one plane, so only the first pointer and stride are set.
    uint8_t* planes[4] = {_rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {_width * 4, 0, 0, 0};
    sws_scale(c.scaler, c.frame->data, c.frame->linesize, 0, _height, planes, strides);
    _frameTime = _pendingTime;
    _pendingTime = -1;
}

// Converts each due frame in turn and stops at the first that is not. With frames at 0, 0.04 and
// 0.08 s, a first call for 0.05 converts two and gives Frame; a call for 0.07 then gives Same, as
// 0.08 still waits.
VideoDecoder::Step VideoDecoder::AdvanceTo(double seconds) {
    if (!_error.empty()) return Step::Error;
    bool changed = false;
    while (true) {
        if (_pendingTime < 0) {
            if (_ended || !DecodeNext()) {
                _ended = true;
                if (!_error.empty()) return Step::Error;
                // The last frame stays up until its own duration is over.
                const double last = _frameTime + (_frameRate > 0 ? 1.0 / _frameRate : 0.0);
                // Frames converted in this call are reported first; the end shows on a later call.
                // With the last frame at 0.08 s and 25 frames per second, 0.1 gives Same and 0.12
                // gives End.
                if (changed) return Step::Frame;
                return seconds < last ? Step::Same : Step::End;
            }
        }
        // A frame that is not due yet waits; the first frame shows at once.
        if (_pendingTime > seconds && _frameTime >= 0) return changed ? Step::Frame : Step::Same;
        Convert();
        changed = true;
    }
}

}  // namespace app::frontend
