#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace av {

// One decoded picture: RGBA, rows top first.
struct VideoFrame {
    int width = 0;
    int height = 0;
    double time = 0;  // seconds from the start of the film
    std::vector<uint8_t> rgba;
};

// A film file opened for decoding (its first video stream). FFmpeg does the
// demuxing, decoding and conversion to RGBA.
class PlayerItem {
public:
    // Null, with one log line, when the file is missing or holds no video
    // that can be decoded.
    static std::shared_ptr<PlayerItem> create(const std::string& path);
    ~PlayerItem();
    PlayerItem(const PlayerItem&) = delete;
    PlayerItem& operator=(const PlayerItem&) = delete;

    // The next picture in decoding order; false at the end of the film (or
    // when the rest of it does not decode).
    bool decodeNext(VideoFrame& out);
    int width() const;
    int height() const;

private:
    struct State;
    explicit PlayerItem(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

enum class ActionAtItemEnd { PAUSE = 0, NONE = 1 };

// Plays an item on a clock that its owner advances (no thread): every
// advance decodes the pictures that are due. At the end of the film it
// pauses (or stops advancing) on the last picture and sends its end notice
// once.
class Player {
public:
    explicit Player(std::shared_ptr<PlayerItem> item);

    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    void setMuted(bool muted) { muted_ = muted; }
    bool isMuted() const { return muted_; }
    void setActionAtItemEnd(ActionAtItemEnd action) { actionAtEnd_ = action; }
    // The end notice (AVPlayerItemDidPlayToEndTimeNotification's part).
    void setEndHandler(std::function<void()> handler) { endHandler_ = std::move(handler); }

    void advance(double seconds);
    double currentTime() const { return clock_; }
    bool reachedEnd() const { return ended_; }
    // The picture on screen now; null before the first one.
    const VideoFrame* currentFrame() const { return shown_ ? &current_ : nullptr; }
    // Counts the pictures shown so far: a change means a new picture.
    uint64_t frameSerial() const { return serial_; }

private:
    std::shared_ptr<PlayerItem> item_;
    VideoFrame current_;
    VideoFrame next_;
    bool hasNext_ = false;
    bool shown_ = false;
    bool playing_ = false;
    bool muted_ = false;
    bool ended_ = false;
    ActionAtItemEnd actionAtEnd_ = ActionAtItemEnd::PAUSE;
    double clock_ = 0;
    double lastDuration_ = 1.0 / 25.0;
    uint64_t serial_ = 0;
    std::function<void()> endHandler_;
};

}  // namespace av
