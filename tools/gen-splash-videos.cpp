// Writes the sample bundle's five splash films into bundle/: short MPEG-4
// films in MP4 files, one per aspect ratio the splash chooses from. Each is
// 1.5 s at 10 pictures per second, three flat colours of 5 pictures each
// (the colours below, in order), small enough to keep in the repository.
// The test of the film player checks the decoded pictures against the same
// colours.
//
//   g++ -std=c++20 tools/gen-splash-videos.cpp $(pkg-config --cflags --libs libavformat libavcodec libavutil) -o /tmp/gen-splash-videos && /tmp/gen-splash-videos bundle

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kTool = "gen-splash-videos";
constexpr int kRate = 10;
constexpr int kPicturesPerColour = 5;

struct Rgb {
    int r, g, b;
};
// Red, green, blue, toned down a little so that the trip through YUV does
// not clip.
constexpr Rgb kColours[] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}};

struct Film {
    const char* file;
    int width;
    int height;
};
// Even sizes (4:2:0 chroma) close to each film's aspect ratio.
constexpr Film kFilms[] = {
    {"4.3x3_Landscape.mp4", 86, 60},       {"4x3_Landscape.mp4", 64, 48},
    {"16x9_Landscape_1920.mp4", 96, 54},   {"16x9_Landscape_2560.mp4", 128, 72},
    {"19.5x9_Landscape.mp4", 104, 48},
};

// BT.601 with the video range (16 to 235), as MPEG-4 films are read back.
void toYuv(const Rgb& c, uint8_t& y, uint8_t& u, uint8_t& v) {
    const double yy = 0.257 * c.r + 0.504 * c.g + 0.098 * c.b + 16;
    const double uu = -0.148 * c.r - 0.291 * c.g + 0.439 * c.b + 128;
    const double vv = 0.439 * c.r - 0.368 * c.g - 0.071 * c.b + 128;
    y = uint8_t(yy + 0.5);
    u = uint8_t(uu + 0.5);
    v = uint8_t(vv + 0.5);
}

bool drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet) {
    for (;;) {
        const int result = avcodec_receive_packet(codec, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result < 0) return false;
        // Each picture lasts one tick; without a duration the MP4 writer
        // cuts the last picture off the film.
        if (packet->duration == 0) packet->duration = 1;
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
}

bool writeFilm(const std::string& path, const Film& film) {
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()) < 0) return false;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = encoder != nullptr ? avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* codec = encoder != nullptr ? avcodec_alloc_context3(encoder) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = stream != nullptr && codec != nullptr && frame != nullptr && packet != nullptr;
    if (ok) {
        codec->width = film.width;
        codec->height = film.height;
        codec->time_base = AVRational{1, kRate};
        codec->framerate = AVRational{kRate, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->gop_size = kPicturesPerColour;
        codec->max_b_frames = 0;
        // Fixed fine quantiser: flat colours come back within a step or two.
        codec->flags |= AV_CODEC_FLAG_QSCALE;
        codec->global_quality = FF_QP2LAMBDA * 2;
        if (format->oformat->flags & AVFMT_GLOBALHEADER) {
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        ok = avcodec_open2(codec, encoder, nullptr) >= 0 &&
             avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
    }
    if (ok) {
        stream->time_base = codec->time_base;
        // No creation time or encoder tag that changes from run to run.
        av_dict_set(&format->metadata, "encoder", "", 0);
        format->flags |= AVFMT_FLAG_BITEXACT;
        codec->flags |= AV_CODEC_FLAG_BITEXACT;
        ok = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
             avformat_write_header(format, nullptr) >= 0;
    }
    if (ok) {
        frame->format = codec->pix_fmt;
        frame->width = film.width;
        frame->height = film.height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    int64_t pts = 0;
    for (const Rgb& colour : kColours) {
        for (int i = 0; ok && i < kPicturesPerColour; ++i) {
            ok = av_frame_make_writable(frame) >= 0;
            uint8_t y, u, v;
            toYuv(colour, y, u, v);
            for (int row = 0; ok && row < film.height; ++row) {
                for (int x = 0; x < film.width; ++x) frame->data[0][row * frame->linesize[0] + x] = y;
            }
            for (int row = 0; ok && row < film.height / 2; ++row) {
                for (int x = 0; x < film.width / 2; ++x) {
                    frame->data[1][row * frame->linesize[1] + x] = u;
                    frame->data[2][row * frame->linesize[2] + x] = v;
                }
            }
            frame->pts = pts++;
            ok = ok && avcodec_send_frame(codec, frame) >= 0 && drain(codec, format, stream, packet);
        }
    }
    ok = ok && avcodec_send_frame(codec, nullptr) >= 0 && drain(codec, format, stream, packet) &&
         av_write_trailer(format) >= 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format != nullptr && format->pb != nullptr) avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <bundle directory>\n", kTool);
        return 2;
    }
    for (const Film& film : kFilms) {
        const std::string path = std::string(argv[1]) + "/" + film.file;
        if (!writeFilm(path, film)) {
            std::fprintf(stderr, "%s: cannot write %s\n", kTool, path.c_str());
            return 1;
        }
        std::printf("%s: wrote %s (%d x %d)\n", kTool, path.c_str(), film.width, film.height);
    }
    return 0;
}
