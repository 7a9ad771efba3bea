// Writes the sample bundle's five splash films into bundle/: short MPEG-4
// films in MP4 files, one per aspect ratio the splash chooses from. Each is
// 1.5 s at 10 pictures per second: the game's logo (the title screen's
// crimson plate with the game's name in gold, tools/gen-frontend.cpp) on
// black, fading in over the first 5 pictures, held for 5 and fading out to
// black over the last 5. The test of the film player checks the decoded
// pictures against the same colours.
//
//   g++ -std=c++20 tools/gen-splash-videos.cpp $(pkg-config --cflags --libs libavformat libavcodec libavutil libpng) -o /tmp/gen-splash-videos && /tmp/gen-splash-videos bundle

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-splash-videos";
constexpr int kRate = 10;
constexpr int kPictures = 15;
constexpr int kFadePictures = 5;

using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::rgb;

// The title screen's logo colours.
const Rgba kLogoFill = rgb(190, 25, 45);
const Rgba kLogoRim = rgb(250, 196, 40);
const Rgba kLogoShadow = rgb(90, 10, 20);

struct Rgb {
    int r, g, b;
};

struct Film {
    const char* file;
    int width;
    int height;
};
// Even sizes (4:2:0 chroma) close to each film's aspect ratio, large enough
// for the name's letters to stand two pixels a cell or more.
constexpr Film kFilms[] = {
    {"4.3x3_Landscape.mp4", 258, 180},     {"4x3_Landscape.mp4", 240, 180},
    {"16x9_Landscape_1920.mp4", 320, 180}, {"16x9_Landscape_2560.mp4", 384, 216},
    {"19.5x9_Landscape.mp4", 390, 180},
};

// The logo, centred on black: a plate 50 cells wide and 20 high with the
// name 41 cells wide across it, the cell a whole number of pixels.
Image logoPicture(const Film& film) {
    Image picture(film.width, film.height);
    picture.rect(0, 0, film.width, film.height, rgb(0, 0, 0));
    const int cell = std::max(1, film.width * 3 / 5 / 50);
    Image plate(50 * cell, 20 * cell);
    plate.panel(kLogoFill, kLogoRim, cell);
    pixel_art::blockWord(plate, "VELMORA", plate.width / 2.0 + cell / 3.0, plate.height / 2.0 + cell / 3.0,
                         cell, kLogoShadow);
    pixel_art::blockWord(plate, "VELMORA", plate.width / 2.0, plate.height / 2.0, cell, kLogoRim);
    const int left = (film.width - plate.width) / 2, top = (film.height - plate.height) / 2;
    for (int y = 0; y < plate.height; ++y) {
        for (int x = 0; x < plate.width; ++x) {
            const Rgba& p = plate.at(x, y);
            if (p.a > 0) picture.at(left + x, top + y) = p;
        }
    }
    return picture;
}

// How bright picture i is: up in the first pictures, down in the last.
double brightness(int i) {
    if (i < kFadePictures) return double(i + 1) / kFadePictures;
    if (i >= kPictures - kFadePictures) return double(kPictures - 1 - i) / kFadePictures;
    return 1.0;
}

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
        codec->gop_size = kPictures;
        codec->max_b_frames = 0;
        // Fixed fine quantiser: flat colours come back within a few steps.
        codec->flags |= AV_CODEC_FLAG_QSCALE;
        codec->global_quality = FF_QP2LAMBDA * 4;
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
    const Image logo = logoPicture(film);
    for (int i = 0; ok && i < kPictures; ++i) {
        ok = av_frame_make_writable(frame) >= 0;
        const double k = brightness(i);
        auto colourAt = [&](int x, int y) {
            const Rgba& p = logo.pixels[size_t(y) * logo.width + x];
            return Rgb{pixel_art::channelByte(p.r * k), pixel_art::channelByte(p.g * k),
                       pixel_art::channelByte(p.b * k)};
        };
        for (int row = 0; ok && row < film.height; ++row) {
            for (int x = 0; x < film.width; ++x) {
                uint8_t y, u, v;
                toYuv(colourAt(x, row), y, u, v);
                frame->data[0][row * frame->linesize[0] + x] = y;
            }
        }
        // Each chroma sample is the mean of its four pictures' pixels.
        for (int row = 0; ok && row < film.height / 2; ++row) {
            for (int x = 0; x < film.width / 2; ++x) {
                int su = 0, sv = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        uint8_t y, u, v;
                        toYuv(colourAt(2 * x + dx, 2 * row + dy), y, u, v);
                        su += u;
                        sv += v;
                    }
                }
                frame->data[1][row * frame->linesize[1] + x] = uint8_t((su + 2) / 4);
                frame->data[2][row * frame->linesize[2] + x] = uint8_t((sv + 2) / 4);
            }
        }
        frame->pts = i;
        ok = ok && avcodec_send_frame(codec, frame) >= 0 && drain(codec, format, stream, packet);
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
