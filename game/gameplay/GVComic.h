#pragma once

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/base/Value.h"

namespace engine {
class Event;
class EventListener;
class Label;
class Sprite;
class Touch;
}  // namespace engine

class GVButton;
class GVGameObject;
class GVGameplayScene;

// A comic played full screen over a stage: each page is one animated object
// whose frames ("frame" + a number counted over the whole comic) play one
// after another with pauses between them, its speech texts pinned to attach
// points. A finished page shows a continue marker; a tap (or the confirm
// key) turns the page, and a tap while a page plays jumps to its finished
// state ("page" + the page number). The intro and the outro differ only in
// how they start and end.
class GVComic : public engine::Node {
public:
    ~GVComic() override;

    bool init() override;
    // The stage the comic is shown in knows it as its current comic.
    void onEnter() override;
    void onExit() override;
    // Builds the comic from its record ("pages", "animations_key", "music",
    // "fix_scale"); false only when the node cannot be made.
    virtual bool init(const engine::ValueMap& comic);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // Detaches the comic from the stage and gives the focus back; the kinds
    // of comic then end their own way.
    virtual void endComic();

    // A tap or the confirm key.
    void advanceComic();
    // Builds and starts the page at the page index.
    void createComicPage();

    bool isPageAnimating() const { return pageAnimating_; }
    GVGameObject* getPage() const { return page_; }
    int32_t getPageIndex() const { return pageIndex_; }
    int32_t getPageCount() const { return pageCount_; }
    int32_t getFrameCounter() const { return frameCounter_; }
    bool isClosing() const { return closing_; }
    engine::Sprite* getOverlay() const { return overlay_; }
    engine::Sprite* getBackground() const { return background_; }
    engine::Sprite* getContinueMarker() const { return continueMarker_; }
    engine::Label* getTapLabel() const { return tapLabel_; }
    GVButton* getFocusButton() const { return focusButton_; }
    const engine::ValueMap& getComicRecord() const { return comic_; }

    // The tag of the music hand-over action (fade, stop, play).
    static constexpr int kMusicActionTag = 7101;
    static constexpr float kPageTurnTime = 0.5f;

protected:
    GVComic() = default;

    static GVGameplayScene* runningStage();
    // Starts the first page after `delay` seconds (a comic without pages
    // ends then instead).
    void scheduleFirstPage(float delay);
    // Fades the overlay from clear to black over the page-turn time.
    void fadeOverlayIn();
    void removePage();

    bool pageAnimating_ = false;
    GVGameObject* page_ = nullptr;
    int32_t pageIndex_ = 0;
    int32_t pageCount_ = 0;
    int32_t frameCounter_ = 0;
    bool closing_ = false;
    engine::ValueMap comic_;
    engine::Sprite* overlay_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* continueMarker_ = nullptr;
    engine::Label* tapLabel_ = nullptr;
    GVButton* focusButton_ = nullptr;

private:
    void startMusic();
    void showContinueMarker(bool animated);
    void newTapLabel();
    void leaveStage();
    bool focusPushed_ = false;
    bool ended_ = false;
    // The stage that knows this comic as its current one; it is an ancestor
    // while it does.
    GVGameplayScene* stage_ = nullptr;
};
