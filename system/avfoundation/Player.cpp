#include "system/avfoundation/Player.h"

#include <dlfcn.h>

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/macros.h>
#include <libswscale/swscale.h>
}

namespace av {

namespace {

// FFmpeg and the hundred-odd libraries it depends on are loaded the first
// time a film is opened, not when the program starts: linking them at start
// costs a good part of the start-up, and most runs never play a film.
#define VELMORA_FFMPEG_CALLS(X)               \
    X(avformat, avformat_open_input)          \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, av_find_best_stream)          \
    X(avformat, av_read_frame)                \
    X(avformat, avformat_close_input)         \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_receive_frame)         \
    X(avcodec, avcodec_send_packet)           \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_unref)               \
    X(avcodec, av_packet_free)                \
    X(avutil, av_log_set_level)               \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_unref)                 \
    X(avutil, av_frame_free)                  \
    X(swscale, sws_getCachedContext)          \
    X(swscale, sws_scale)                     \
    X(swscale, sws_freeContext)

struct Ffmpeg {
#define VELMORA_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    VELMORA_FFMPEG_CALLS(VELMORA_FFMPEG_POINTER)
#undef VELMORA_FFMPEG_POINTER
};

// The libraries of the major versions these headers describe, so that the
// calls' types and the structures' layouts are the ones compiled against.
// Null, with one log line, when a library or a call is missing.
const Ffmpeg* ffmpeg() {
    static const Ffmpeg* loaded = []() -> const Ffmpeg* {
        struct Library {
            const char* file;
            void* handle;
        };
        Library avutil{"libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), nullptr};
        Library swscale{"libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR), nullptr};
        Library avcodec{"libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), nullptr};
        Library avformat{"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), nullptr};
        for (Library* library : {&avutil, &swscale, &avcodec, &avformat}) {
            // Kept open for the rest of the process: films may be opened again.
            library->handle = dlopen(library->file, RTLD_NOW | RTLD_LOCAL);
            if (library->handle == nullptr) {
                const char* reason = dlerror();
                std::fprintf(stderr, "avfoundation: cannot load %s (%s)\n", library->file,
                             reason != nullptr ? reason : "unknown error");
                return nullptr;
            }
        }
        static Ffmpeg calls;
#define VELMORA_FFMPEG_RESOLVE(library, name)                                          \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(library.handle, #name)); \
    if (calls.name == nullptr) {                                                       \
        std::fprintf(stderr, "avfoundation: %s has no %s\n", library.file, #name);     \
        return nullptr;                                                                \
    }
        VELMORA_FFMPEG_CALLS(VELMORA_FFMPEG_RESOLVE)
#undef VELMORA_FFMPEG_RESOLVE
        return &calls;
    }();
    return loaded;
}

}  // namespace

struct PlayerItem::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;
    bool flushed = false;
    bool finished = false;
    const Ffmpeg& ff;

    explicit State(const Ffmpeg& calls) : ff(calls) {}
    ~State() {
        ff.sws_freeContext(scaler);
        ff.av_frame_free(&frame);
        ff.av_packet_free(&packet);
        ff.avcodec_free_context(&codec);
        ff.avformat_close_input(&format);
    }
};

std::shared_ptr<PlayerItem> PlayerItem::create(const std::string& path) {
    const Ffmpeg* ff = ffmpeg();
    if (ff == nullptr) {
        std::fprintf(stderr, "avfoundation: cannot open film \"%s\" without FFmpeg\n",
                     path.c_str());
        return nullptr;
    }
    // Our own line says what went wrong; FFmpeg's detail stays quiet.
    ff->av_log_set_level(AV_LOG_FATAL);
    auto state = std::make_unique<State>(*ff);
    if (ff->avformat_open_input(&state->format, path.c_str(), nullptr, nullptr) != 0) {
        std::fprintf(stderr, "avfoundation: cannot open film \"%s\"\n", path.c_str());
        return nullptr;
    }
    const AVCodec* decoder = nullptr;
    if (ff->avformat_find_stream_info(state->format, nullptr) < 0 ||
        (state->stream =
             ff->av_find_best_stream(state->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0)) < 0 ||
        decoder == nullptr) {
        std::fprintf(stderr, "avfoundation: no video in \"%s\"\n", path.c_str());
        return nullptr;
    }
    AVStream* stream = state->format->streams[state->stream];
    state->codec = ff->avcodec_alloc_context3(decoder);
    if (state->codec == nullptr ||
        ff->avcodec_parameters_to_context(state->codec, stream->codecpar) < 0 ||
        ff->avcodec_open2(state->codec, decoder, nullptr) < 0 || state->codec->width <= 0 ||
        state->codec->height <= 0) {
        std::fprintf(stderr, "avfoundation: cannot decode \"%s\"\n", path.c_str());
        return nullptr;
    }
    state->timeBase = av_q2d(stream->time_base);
    state->packet = ff->av_packet_alloc();
    state->frame = ff->av_frame_alloc();
    if (state->packet == nullptr || state->frame == nullptr) return nullptr;
    return std::shared_ptr<PlayerItem>(new PlayerItem(std::move(state)));
}

PlayerItem::PlayerItem(std::unique_ptr<State> state) : state_(std::move(state)) {}
PlayerItem::~PlayerItem() = default;

int PlayerItem::width() const {
    return state_->codec->width;
}
int PlayerItem::height() const {
    return state_->codec->height;
}

bool PlayerItem::decodeNext(VideoFrame& out) {
    State& s = *state_;
    while (!s.finished) {
        const int received = s.ff.avcodec_receive_frame(s.codec, s.frame);
        if (received == 0) {
            const int w = s.frame->width;
            const int h = s.frame->height;
            // Accurate rounding also keeps swscale off its fast YUV to RGB
            // path, which leaves the last (width mod 8) columns of every row
            // unwritten.
            s.scaler = s.ff.sws_getCachedContext(
                s.scaler, w, h, AVPixelFormat(s.frame->format), w, h, AV_PIX_FMT_RGBA,
                SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
            if (s.scaler == nullptr) break;
            out.width = w;
            out.height = h;
            out.rgba.assign(size_t(w) * size_t(h) * 4, 0);
            uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
            int strides[4] = {w * 4, 0, 0, 0};
            s.ff.sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, h, planes, strides);
            const int64_t pts = s.frame->best_effort_timestamp;
            out.time = pts == AV_NOPTS_VALUE ? 0 : double(pts) * s.timeBase;
            s.ff.av_frame_unref(s.frame);
            return true;
        }
        if (received != AVERROR(EAGAIN)) break;  // the end, or a decoding error
        if (s.flushed) break;
        if (s.ff.av_read_frame(s.format, s.packet) < 0) {
            s.ff.avcodec_send_packet(s.codec, nullptr);  // drain what the decoder holds
            s.flushed = true;
            continue;
        }
        if (s.packet->stream_index == s.stream) s.ff.avcodec_send_packet(s.codec, s.packet);
        s.ff.av_packet_unref(s.packet);
    }
    s.finished = true;
    return false;
}

Player::Player(std::shared_ptr<PlayerItem> item) : item_(std::move(item)) {
    if (item_ != nullptr) hasNext_ = item_->decodeNext(next_);
}

void Player::advance(double seconds) {
    if (!playing_ || ended_) return;
    if (shown_ || hasNext_) clock_ += seconds;
    // Show every picture that is due; the last due one stays on screen.
    while (hasNext_ && (next_.time <= clock_ || !shown_)) {
        // The last picture lasts as long as the one before it did.
        if (shown_ && next_.time > current_.time) lastDuration_ = next_.time - current_.time;
        std::swap(current_, next_);
        shown_ = true;
        ++serial_;
        hasNext_ = item_->decodeNext(next_);
    }
    if (!hasNext_ && (!shown_ || clock_ >= current_.time + lastDuration_)) {
        ended_ = true;
        if (actionAtEnd_ == ActionAtItemEnd::PAUSE) playing_ = false;
        if (endHandler_) endHandler_();
    }
}

}  // namespace av
