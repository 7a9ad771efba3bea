/*
 * Plays a comic described by a value map: init builds the sheets, touch listener, music hand-over
 * and focus entry, and createComicPage turns one page record at a time into a timed action
 * sequence on a fresh page object. Taps and the invisible focus button both lead to advanceComic,
 * which finishes the playing page, turns to the next one or ends the comic. The flags
 * pageAnimating_ and closing_ decide which of these happens. Animation names depend on a counter
 * that runs on from page to page, so pages must be built in order and once each.
 */
#include "game/gameplay/GVComic.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "game/core/GVExoSkeletonAttachPointLabel.h"
#include "game/core/GVGameObject.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/screens/QMCoverLayer.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/sound/MusicFade.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

const Vec2 kMarkerAt(345, -215);

// A missing key or a value of another type gives the shared empty vector, so callers can loop
// without checks. Otherwise the reference points into the map and lasts only as long as the map
// does.
const ValueVector& vectorAt(const ValueMap& map, const char* key) {
    static const ValueVector empty;
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::VECTOR
               ? found->second.asValueVector()
               : empty;
}

const ValueMap& mapIn(const Value& value) {
    static const ValueMap empty;
    return value.getType() == Value::Type::MAP ? value.asValueMap() : empty;
}

// For a missing key the temporary Value is not a map, so mapIn returns its own static empty map
// and no reference to the temporary gets out.
const ValueMap& mapAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() ? mapIn(found->second) : mapIn(Value());
}

std::string stringAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second.asString() : std::string();
}

int intAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second.asInt() : 0;
}

bool boolAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.asBool();
}

// The sprite has no image; its texture rect alone gives it the size of the window.
engine::Sprite* blackSheet(const engine::Size& window) {
    engine::Sprite* sheet = engine::Sprite::create();
    sheet->setTextureRect(engine::Rect(0, 0, window.width, window.height));
    sheet->setPosition(Vec2(window.width / 2, window.height / 2));
    sheet->setColor(engine::Color3B::BLACK);
    return sheet;
}

}  // namespace

GVComic::~GVComic() = default;

void GVComic::onEnter() {
    engine::Node::onEnter();
    // An ended comic must not register again if it re-enters a scene. In a scene that is not a
    // gameplay stage the cast gives null and the comic runs without one.
    if (ended_ || stage_ != nullptr) return;
    stage_ = dynamic_cast<GVGameplayScene*>(getScene());
    if (stage_ != nullptr) stage_->setComic(this);
}

void GVComic::onExit() {
    leaveStage();
    engine::Node::onExit();
}

void GVComic::leaveStage() {
    // The stage is cleared only while it still names this comic, so a comic registered later keeps
    // its place. Calling this again does nothing, which lets both endComic and onExit use it.
    if (stage_ != nullptr && stage_->getComic() == this) stage_->setComic(nullptr);
    stage_ = nullptr;
}

GVGameplayScene* GVComic::runningStage() {
    return dynamic_cast<GVGameplayScene*>(engine::Director::getInstance()->getRunningScene());
}

bool GVComic::init() { return engine::Node::init(); }

bool GVComic::init(const ValueMap& comic) {
    if (!init()) return false;
    // The record is copied because pages are read from it long after init returns.
    comic_ = comic;

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    if (QMCoverLayer* cover = QMCoverLayer::create(nullptr)) {
        const engine::Size size = cover->getContentSize();
        cover->setPosition((window.width - size.width) / 2, (window.height - size.height) / 2);
        // Below the background at 0; pages also go in at 0 but are added later, so they draw over
        // the background, and the overlay at 1 covers them all.
        addChild(cover, -1);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    background_ = blackSheet(window);
    addChild(background_);
    overlay_ = blackSheet(window);
    overlay_->setOpacity(0);
    addChild(overlay_, 1);
    setCascadeOpacityEnabled(true);

    pageIndex_ = 0;
    pageCount_ = static_cast<int32_t>(vectorAt(comic_, "pages").size());
    frameCounter_ = 0;
    closing_ = false;

    startMusic();

    focusButton_ = GVUtils::createInvisibleButton(6000, 0);
    if (focusButton_ != nullptr) {
        // Scaled to nothing, the button serves the focus system only; touches reach the comic
        // through the listener above.
        focusButton_->setScale(0);
        focusButton_->setCascadeOpacityEnabled(true);
        focusButton_->setOpacity(0);
        focusButton_->setOnClick([this](GVFocus*) { advanceComic(); });
        addChild(focusButton_);
    }
    GVFocusController::getInstance()->pushViewWithContext("intro", this, focusButton_, true);
    // Remembers that one view was pushed, so that endComic pops exactly one.
    focusPushed_ = true;
    return true;
}

void GVComic::startMusic() {
    const std::string music = stringAt(comic_, "music");
    GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated();
    if (music.empty() || sound == nullptr || sound->isMusicMuted()) return;
    // Read before the fade starts changing it, so that the callback can put the same volume back
    // before the new music plays.
    const float volume = sound->getMusicVolume();
    engine::Action* handOver = engine::Sequence::create(
        MusicFade::create(1.0f, 0.05f), engine::CallFunc::create([volume, music] {
            // Stage and sound engine are looked up again here, since either may be gone by the
            // time the fade is over.
            if (GVGameplayScene* stage = runningStage()) stage->stopMusic();
            if (GVGameSoundEngine* engine = GVGameSoundEngine::getInstanceIfCreated()) {
                engine->setMusicVolume(volume);
                engine->playSound(music);
            }
        }));
    handOver->setTag(kMusicActionTag);
    runAction(handOver);
}

void GVComic::scheduleFirstPage(float delay) {
    runAction(GVUtils::createDelayedCall(
        [this] {
            // Comic data always has pages; one without them simply ends.
            if (pageCount_ <= 0) {
                endComic();
            } else {
                createComicPage();
            }
        },
        delay));
}

// Returning true claims the touch; without that onTouchEnded would not be called.
bool GVComic::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

void GVComic::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) { advanceComic(); }

void GVComic::createComicPage() {
    const ValueVector& pages = vectorAt(comic_, "pages");
    // Does not remove a page that is still shown: removePage has to come first, or page_ would
    // lose track of it.
    if (pageIndex_ < 0 || pageIndex_ >= static_cast<int32_t>(pages.size())) return;
    const ValueMap& record = mapIn(pages[static_cast<size_t>(pageIndex_)]);

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    page_ = GVGameObject::create();
    page_->initExoSkeleton(stringAt(comic_, "animations_key"));
    page_->setPosition(Vec2(window.width / 2, window.height / 2));
    page_->setCascadeOpacityEnabled(true);
    addChild(page_);

    const int frames = intAt(record, "cant_frames");
    const ValueVector& delays = vectorAt(record, "frame_delay");
    std::vector<engine::FiniteTimeAction*> steps;
    // The shorter of the frame count and the delay list decides how many frames play. Each delay
    // comes before its own frame.
    for (int i = 0; i < frames && i < static_cast<int>(delays.size()); ++i) {
        steps.push_back(engine::DelayTime::create(delays[static_cast<size_t>(i)].asFloat()));
        // With three frames on the first page and two on the second, the first plays frame1 to
        // frame3 and the second frame4 and frame5.
        const std::string name = "frame" + std::to_string(frameCounter_ + i + 1);
        if (auto* animate = dynamic_cast<engine::FiniteTimeAction*>(page_->createAnimateAction(name))) {
            steps.push_back(animate);
        } else {
            // A missing animation is only logged; its delay stays in the sequence and the page
            // goes on.
            engine::log("GVComic: the page has no animation \"%s\"", name.c_str());
        }
    }
    steps.push_back(engine::DelayTime::create(1.0f));
    steps.push_back(engine::CallFunc::create([this] { showContinueMarker(true); }));
    // Advances by the full count from the record, even when fewer delays cut the loop short, so
    // the next page's names do not shift.
    frameCounter_ += frames;
    // Stays set through the frames, the one second pause and the marker's fade-in, unless a tap
    // clears it earlier.
    pageAnimating_ = true;
    page_->runAction(engine::Sequence::create(steps));

    for (const Value& text : vectorAt(record, "text")) {
        const ValueMap& entry = mapIn(text);
        const ValueMap& size = mapAt(entry, "content_size");
        auto* label = GVExoSkeletonAttachPointLabel::create(
            GVUtils::getLocalizedString(stringAt(entry, "id")),
            GVUtils::colorFromValueMap(mapAt(entry, "color")), GVUtils::getFontPath("Comic_Book.ttf"),
            intAt(entry, "size"), page_->getExoSkeleton(), stringAt(entry, "attachPointName"),
            engine::Size(static_cast<float>(intAt(size, "width")),
                         static_cast<float>(intAt(size, "height"))),
            0, Vec2(0.5f, 0.5f));
        // As children of the page, the labels are scaled and removed with it; the marker goes
        // above them at 2.
        if (label != nullptr) page_->addChild(label, 1);
    }

    if (boolAt(comic_, "fix_scale") && GVUtils::getWideScreenScale() == 1.0f) page_->setScale(1.14f);
}

void GVComic::newTapLabel() {
    // Needs a live continueMarker_, which becomes the new label's parent.
    if (tapLabel_ != nullptr) tapLabel_->removeFromParent();
    tapLabel_ = engine::Label::createWithTTF(GVUtils::localize("COMIC_TAP"),
                                             GVUtils::getFontPath("Comic_Book.ttf"), 18,
                                             engine::Size(180, 35), engine::TextHAlignment::CENTER,
                                             engine::TextVAlignment::CENTER);
    if (tapLabel_ == nullptr) return;
    // Longer translations are shrunk to fit the 180 by 35 box instead of running out of it.
    tapLabel_->setOverflow(engine::Label::Overflow::SHRINK);
    tapLabel_->setPosition(Vec2(115, 26));
    tapLabel_->setRotation(-2.5f);
    tapLabel_->setTextColor(engine::Color4B::BLACK);
    tapLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
    continueMarker_->addChild(tapLabel_, 1);
}

void GVComic::showContinueMarker(bool animated) {
    if (page_ == nullptr) return;
    // Removing the old marker also ends its fade-in, so its callback cannot clear pageAnimating_
    // later.
    if (continueMarker_ != nullptr) continueMarker_->removeFromParent();
    continueMarker_ = engine::Sprite::createWithSpriteFrameName("comicContinue.png");
    if (continueMarker_ == nullptr) {
        engine::log("GVComic: no \"comicContinue.png\"");
        // An empty sprite keeps continueMarker_ non-null, so the tap label still has a parent.
        continueMarker_ = engine::Sprite::create();
    }
    continueMarker_->setCascadeOpacityEnabled(true);
    continueMarker_->setPosition(kMarkerAt);
    page_->addChild(continueMarker_, 2);
    // The old label was a child of the marker just removed, so its pointer must be dropped before
    // newTapLabel would try to remove it again.
    tapLabel_ = nullptr;
    newTapLabel();
    if (!animated) return;
    // Starts 20 units low and rises during the fade: -235 + 20 gives -215, the height of
    // kMarkerAt.
    continueMarker_->setPosition(Vec2(360, -235));
    continueMarker_->setOpacity(0);
    continueMarker_->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(0.35f),
                              engine::EaseOut::create(engine::MoveBy::create(0.35f, Vec2(0, 20)), 2.0f)),
        engine::CallFunc::create([this] { pageAnimating_ = false; })));
}

void GVComic::fadeOverlayIn() {
    // Stops an earlier fade, which would otherwise go on changing the opacity alongside the new
    // one.
    overlay_->stopAllActions();
    overlay_->setVisible(true);
    overlay_->setOpacity(0);
    overlay_->runAction(engine::FadeIn::create(kPageTurnTime));
}

void GVComic::removePage() {
    if (page_ == nullptr) return;
    page_->removeFromParent();
    page_ = nullptr;
    // The marker and its label hang below the page and go with it, so all three pointers are
    // cleared together.
    continueMarker_ = nullptr;
    tapLabel_ = nullptr;
}

void GVComic::advanceComic() {
    // Taps are ignored before the first page exists and while a page turn is under way.
    if (page_ == nullptr || closing_) return;
    if (pageAnimating_) {
        pageAnimating_ = false;
        // Cancels the remaining frames and the pending call that would show the animated marker,
        // which is why the still marker is put up here directly.
        page_->stopAllActions();
        // The index counts from 0 and the names from 1, so page index 0 ends in "page1".
        if (auto* finished = page_->createAnimateAction("page" + std::to_string(pageIndex_ + 1))) {
            page_->runAction(finished);
        }
        showContinueMarker(false);
        return;
    }
    // With three pages the last index is 2, and 2 >= 3 - 1 ends the comic instead of turning.
    if (pageIndex_ >= pageCount_ - 1) {
        endComic();
        return;
    }
    // The turn runs on the comic, not on the page it removes, so that its
    // last step still comes.
    closing_ = true;
    fadeOverlayIn();
    runAction(engine::Sequence::create(engine::DelayTime::create(kPageTurnTime),
                                       engine::CallFunc::create([this] {
                                           // The delay equals the fade time, so the swap happens
                                           // once the overlay has reached full black. The index
                                           // must move on before createComicPage, which reads it
                                           // to pick the record.
                                           removePage();
                                           overlay_->setOpacity(0);
                                           overlay_->setVisible(false);
                                           closing_ = false;
                                           ++pageIndex_;
                                           createComicPage();
                                       })));
}

void GVComic::endComic() {
    // Set before anything else so that onEnter will not register the comic again. A repeated call
    // changes nothing more here: leaveStage finds no stage and focusPushed_ is already false.
    ended_ = true;
    leaveStage();
    if (focusPushed_) {
        focusPushed_ = false;
        GVFocusController::getInstance()->popView(true);
    }
}
