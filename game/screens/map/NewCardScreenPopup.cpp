/*
 * Announces unlocked cards and worlds one at a time over the map or a stage, each with timed
 * effects and closed by a tap. An entry point fills pendingNames_, and openFirst puts the pop-up,
 * cover and focus view in place once; beginAnnouncement then loads the data, builds the pictures
 * and schedules startEffects. ready_ turns true when the front animation's opening ends, and only
 * then do the cover and the focus button pass a tap to hide. hide either chains to the last
 * pending name, reusing cover and focus view, or fades out and calls finish, which runs the
 * callbacks. host_, set in putOnScreen, is null on the map and decides stage or map behaviour
 * throughout.
 */
#include "game/screens/map/NewCardScreenPopup.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "game/core/GVGameObject.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/popups/RewardsArt.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr int kPopupZ = 2;
constexpr int kMapCoverOpacity = 240;
constexpr int kStageCoverOpacity = 200;
// Pictures of another width are scaled to this one: a frame 382 wide gets scale 191 / 382 = 0.5.
constexpr float kPictureWidth = 191;
constexpr float kCloseFade = 0.3f;
// Slightly longer than kCloseFade, so the old pictures have faded and removed themselves before
// the next announcement builds its own.
constexpr float kChainDelay = 0.31f;
// The timed effects of one announcement run under this tag, so a tap that
// comes before they are all done can stop the rest.
constexpr int kEffectsTag = 0x4e43;
const engine::Color3B kGold(255, 217, 39);

// One finder shared by all pop-ups, created on first use. It stays empty until setHostFinder runs,
// so putOnScreen tests it before calling.
NewCardScreenPopup::HostFinder& hostFinder() {
    static NewCardScreenPopup::HostFinder finder;
    return finder;
}

// Returns a reference, so a missing key or a value that is not a map yields a static empty map
// rather than a temporary. Callers can look up keys in the result without checking; the reference
// is good only while `map` lives.
const ValueMap& mapAt(const ValueMap& map, const std::string& key) {
    static const ValueMap empty;
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::MAP ? found->second.asValueMap() : empty;
}

// A missing key gives an empty string, which buildPictures takes to mean that there is no picture.
std::string stringAt(const ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second.asString() : std::string();
}

// A bare game object whose body comes from an animation file of the bundle.
GVGameObject* animationObject(const std::string& file) {
    GVGameObject* object = GVGameObject::create();
    if (object != nullptr) object->loadAnimationsFromData(file);
    return object;
}

// Repeats the object's "loop" for ever; an object without it stays still.
void loopAnimation(GVGameObject* object) {
    // RepeatForever needs an interval action, so both a null result and an action of another kind
    // end here without a loop.
    if (auto* loop = dynamic_cast<engine::ActionInterval*>(object->createAnimateAction("loop"))) {
        object->runAction(engine::RepeatForever::create(loop));
    }
}

// Plays the object's "run" once, then `then`; at once without a "run".
void runThenLoop(GVGameObject* object, std::function<void()> then) {
    auto* run = dynamic_cast<engine::FiniteTimeAction*>(object->createAnimateAction("run"));
    // `then` must run even without a "run": for the front animation it sets ready_, and a pop-up
    // that never becomes ready ignores taps.
    if (run == nullptr) {
        then();
        return;
    }
    object->runAction(engine::Sequence::create(run, engine::CallFunc::create(std::move(then)), nullptr));
}

void playSound(const std::string& name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) sound->playSound(name);
}

void saveGame() { GameSave::getInstance()->save(); }

// Builds the action without running it; the caller passes it to runAction or puts it in a Spawn,
// so the call is dropped if that action is stopped first.
engine::FiniteTimeAction* after(float delay, std::function<void()> call) {
    return engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(std::move(call)),
                                    nullptr);
}

engine::Label* announcementLabel(const std::string& text) {
    engine::Label* label = GVUtils::createLabel(text, GVUtils::getFontPath("Summer Blaster.otf"), 26, kGold,
                                                engine::Size(0, 0), 0, 0, 0.5f, 0.5f);
    if (label == nullptr) return nullptr;
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    // Starts transparent; startEffects fades the label in at 2.36667 s.
    label->setOpacity(0);
    return label;
}

}  // namespace

// The new pop-up has no parent and no pictures yet. RewardsArt::load runs here, before
// buildPictures asks for sprite frames by name.
NewCardScreenPopup* NewCardScreenPopup::create() {
    return engine::initAndAutorelease(new NewCardScreenPopup(), [](NewCardScreenPopup* popup) {
        if (!popup->GVUIMapMenu::init()) return false;
        RewardsArt::load();
        popup->setName(kName);
        popup->setCascadeOpacityEnabled(true);
        return true;
    });
}

NewCardScreenPopup::~NewCardScreenPopup() = default;

void NewCardScreenPopup::setHostFinder(HostFinder finder) { hostFinder() = std::move(finder); }

// The order of the tests matters: a "map" entry settles it as a world before any card field is
// read, and a hero is recognised before its type is looked at. Data with none of these marks, even
// empty data, counts as a tactic.
std::string NewCardScreenPopup::kindKey(const ValueMap& data) {
    if (data.count("map") != 0) return "UI_NEW_WORLD";
    const ValueMap& info = mapAt(data, "info");
    const auto hero = info.find("is_hero");
    if (hero != info.end() && hero->second.asBool()) return "UI_NEW_HERO";
    const auto type = data.find("type");
    if (type != data.end() && CardManager::isTowerType(type->second.asInt())) return "UI_NEW_TOWER";
    return "UI_NEW_TACTIC";
}

// ---- Entry points ----

void NewCardScreenPopup::popupNewWorld(const std::string& world, Callback callback) {
    worldCallback_ = std::move(callback);
    popupNewWorldWithoutCallback(world);
}

void NewCardScreenPopup::popupNewCards(const std::vector<std::string>& names, Callback callback) {
    cardsCallback_ = std::move(callback);
    if (names.empty()) {
        // Nothing to announce: the caller goes on as after the last one.
        Callback done = std::move(cardsCallback_);
        // The callback is called from a local, so it stays alive while running even if it stores a
        // new callback in this pop-up.
        if (done) done();
        return;
    }
    // The whole list is stored, including the name about to be shown; popupNewCardWithoutCallback
    // takes that one off. With {a, b, c}, c opens first and {a, b} stay pending.
    pendingNames_ = names;
    popupNewCardWithoutCallback(names.back());
}

void NewCardScreenPopup::popupNewCardsWithNameCallback(const std::vector<std::string>& names,
                                                       NameCallback callback) {
    nameCallback_ = std::move(callback);
    if (names.empty()) {
        NameCallback done = std::move(nameCallback_);
        // No card was announced, so the callback gets an empty name.
        if (done) done("");
        return;
    }
    pendingNames_ = names;
    popupNewCardWithoutCallback(names.back());
}

void NewCardScreenPopup::popupNewWorldWithoutCallback(const std::string& world) { openFirst(world, true); }

// Runs once per chain. putOnScreen comes first because it sets host_, which onStage reads below
// for the focus context and startEffects reads later for the map portrait.
void NewCardScreenPopup::openFirst(const std::string& name, bool world) {
    ready_ = false;
    closing_ = false;
    putOnScreen();
    beginAnnouncement(name, world);
    setScale(GVUtils::getWideScreenScale());
    focusButton_ = GVUtils::createInvisibleButton(6000, 0);
    if (focusButton_ != nullptr) {
        // The button holds a weak handle instead of `this`, so a click after the pop-up is gone
        // does nothing. The conditions are those of onCoverTouch: the opening has played and no
        // closing is under way.
        focusButton_->setOnClick([self = getWeakHandle()](GVFocus*) {
            auto* popup = static_cast<NewCardScreenPopup*>(self.expired() ? nullptr : *self.lock());
            if (popup != nullptr && popup->ready_ && !popup->closing_) popup->hide();
        });
        addChild(focusButton_);
    }
    GVFocusController::getInstance()->pushViewWithContext(onStage() ? "intro" : "map_newcard", this, focusButton_,
                                                           true);
}

void NewCardScreenPopup::popupNewCardWithoutCallback(const std::string& card) {
    // Takes off the name being announced, so pendingNames_ holds only what is still to come. When
    // called directly with nothing pending, there is nothing to take off.
    if (!pendingNames_.empty()) pendingNames_.pop_back();
    CardManager::getInstance()->equipCardInFreeSlot(card);
    openFirst(card, false);
}

// The follow-up of openFirst for a card: parent, cover, scale and focus view remain from the first
// announcement, so only the flags are reset and the content is built anew. Resetting closing_ is
// what lets the next tap close this one.
void NewCardScreenPopup::popupNewCardChain(const std::string& card) {
    if (!pendingNames_.empty()) pendingNames_.pop_back();
    CardManager::getInstance()->equipCardInFreeSlot(card);
    ready_ = false;
    closing_ = false;
    beginAnnouncement(card, false);
}

// Like popupNewCardChain, but a world is not equipped in a card slot.
void NewCardScreenPopup::popupNewWorldChain(const std::string& world) {
    if (!pendingNames_.empty()) pendingNames_.pop_back();
    ready_ = false;
    closing_ = false;
    beginAnnouncement(world, true);
}

bool NewCardScreenPopup::onStage() const { return host_ != nullptr; }

void NewCardScreenPopup::putOnScreen() {
    if (cover_ != nullptr) {
        cover_->removeFromParent();
        cover_ = nullptr;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size window = director->getWinSize();
    const Vec2 centre(window.width / 2, window.height / 2);
    engine::Scene* running = director->getRunningScene();
    host_ = hostFinder() ? hostFinder()(running) : nullptr;
    // The host is told to begin only when the pop-up is first attached, so one beginAnnouncements
    // covers the whole chain and pairs with the endAnnouncements in hide.
    if (getParent() == nullptr) {
        if (host_ != nullptr) {
            host_->beginAnnouncements();
            host_->addAnnouncementNode(this, kPopupZ);
        } else if (running != nullptr) {
            running->addChild(this, kPopupZ);
        }
    }
    setPosition(centre);

    if (QMCoverLayer* cover = QMCoverLayer::create(this)) {
        // The pop-up sits at the window's centre, so its child cover is moved back by half the
        // window. The inverse scale cancels the one openFirst gives the pop-up, keeping the cover
        // at its own size.
        cover->setPosition(-centre);
        cover->setScale(1.0f / GVUtils::getWideScreenScale());
        cover->setOpacity(kMapCoverOpacity);
        addChild(cover);
        // Over a stage the cover is faded in with 200 as its opacity; on the map it stands at 240
        // from the start.
        if (host_ != nullptr) fadeInCover(cover, kStageCoverOpacity);
        cover_ = cover;
    }
}

void NewCardScreenPopup::beginAnnouncement(const std::string& name, bool world) {
    // Only scheduled here: startEffects reads name_, world_ and the picture members, which the
    // lines below fill in before the delay is over.
    runAction(after(inDelay, [this] { startEffects(); }));
    name_ = name;
    world_ = world;
    data_ = world ? GameWorlds::getInstance()->getWorldData(name) : CardManager::getInstance()->getCardData(name);
    buildPictures(world);
}

// Layers the parts by z order: shine at 0, back animation at 1, picture at 2, front animation at
// 3. They are added hidden or transparent, and startEffects reveals them. Any of them may be null,
// and later code tests for that. A world has no back animation.
void NewCardScreenPopup::buildPictures(bool world) {
    if (!world) {
        backAnimation_ = animationObject("newcard2_animations.plist");
        if (backAnimation_ != nullptr) {
            backAnimation_->setVisible(false);
            addChild(backAnimation_, 1);
        }
    }
    const std::string frame = stringAt(data_, world ? "portrait" : "icon_new");
    picture_ = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
    if (picture_ != nullptr) {
        picture_->setPosition(-1, -8);
        picture_->setOpacity(0);
        const float width = picture_->getContentSize().width;
        // The width test above avoids a division by zero for an empty frame.
        if (width > 0 && width != kPictureWidth) picture_->setScale(kPictureWidth / width);
        addChild(picture_, 2);
    } else {
        engine::log("NewCardScreenPopup: no picture \"%s\" for \"%s\"; the announcement goes on without it",
                    frame.c_str(), name_.c_str());
    }
    frontAnimation_ = animationObject("newcard_animations.plist");
    if (frontAnimation_ != nullptr) {
        frontAnimation_->setVisible(false);
        addChild(frontAnimation_, 3);
    }
    shine_ = engine::Sprite::createWithSpriteFrameName("asst_newcardeffects_bigshine.png");
    if (shine_ != nullptr) {
        shine_->setOpacity(0);
        addChild(shine_);
    }
    addLabels();
}

// The labels are children of the front animation, so they are hidden, shown and removed with it;
// without it there are no labels. A world's name is under "name", a card's under "info" and
// "display_name".
void NewCardScreenPopup::addLabels() {
    if (frontAnimation_ == nullptr) return;
    const float x = frontAnimation_->getContentSize().width / 2;
    const std::string nameKey =
        data_.count("map") != 0 ? stringAt(data_, "name") : stringAt(mapAt(data_, "info"), "display_name");
    if (engine::Label* kind = announcementLabel(GVUtils::localize(kindKey(data_)))) {
        kind->setName("kind_label");
        // Placed 30 above its resting place: startEffects moves it down to 200 while it fades in.
        // The name label moves the other way, from -250 to -220.
        kind->setPosition(x, 230);
        frontAnimation_->addChild(kind, 4);
    }
    if (engine::Label* name = announcementLabel(GVUtils::getLocalizedString(nameKey))) {
        name->setName("name_label");
        name->setPosition(x, -250);
        frontAnimation_->addChild(name, 4);
    }
}

// ---- The effect sequence ----

void NewCardScreenPopup::startEffects() {
    playSound("vl_sfx_newcard_text_sequence");
    if (engine::Label* caption =
            GVUtils::createLabel(GVUtils::localize("UI_NEW_UNLOCK"), GVUtils::getFontPath("Freeroad Bold.ttf"), 22,
                                 kGold, engine::Size(0, 0), 0, 0, 0.5f, 0.5f)) {
        caption->setName("caption");
        caption->setOpacity(0);
        addChild(caption);
        // The caption is in by 0.2 s, stays until about 1.27 s and then removes itself, so no
        // member has to track it.
        caption->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.06667f), engine::FadeIn::create(0.1334f), engine::DelayTime::create(1.06667f),
            engine::RemoveSelf::create(true), nullptr));
    }
    if (backAnimation_ != nullptr) {
        backAnimation_->setVisible(true);
        GVGameObject* back = backAnimation_;
        runThenLoop(back, [back] { loopAnimation(back); });
    }
    // Opens the pop-up to taps. It runs when the front "run" ends, or at once if there is no front
    // animation.
    auto becomeReady = [this] {
        ready_ = true;
        if (frontAnimation_ != nullptr) loopAnimation(frontAnimation_);
    };
    if (frontAnimation_ != nullptr) {
        frontAnimation_->setVisible(true);
        runThenLoop(frontAnimation_, becomeReady);
    } else {
        becomeReady();
    }

    engine::Node* picture = picture_;
    const std::string name = name_;
    // The map's large portrait of a new world appears with the picture; it
    // then flies to the maps button.
    const bool mapPortrait = world_ && !onStage();
    // The times count from the start of the effects: picture at 2.26667 s, sound at 2.3 s, labels
    // at 2.36667 s. The Spawn lasts as long as its longest branch, so its tag can be found until
    // the labels have started. The first branch holds a plain picture pointer, which is why hide
    // stops this action before the pictures are removed.
    auto* timed = engine::Spawn::create(
        after(2.26667f,
              [picture, name, mapPortrait] {
                  if (picture != nullptr) picture->runAction(engine::FadeIn::create(0.06667f));
                  CardManager::getInstance()->addShownCard(name);
                  if (!mapPortrait) return;
                  if (MapScene* map = GVUtils::getMapScene()) map->createNewMapPortrait();
              }),
        after(2.3f, [] { playSound("vl_sfx_newcard"); }),
        after(2.36667f,
              [this] {
                  if (frontAnimation_ == nullptr) return;
                  for (const char* label : {"kind_label", "name_label"}) {
                      engine::Node* node = frontAnimation_->getChildByName(label);
                      if (node == nullptr) continue;
                      const float dy = std::string(label) == "kind_label" ? -30.0f : 30.0f;
                      node->runAction(engine::Spawn::create(engine::FadeIn::create(0.3f),
                                                            engine::MoveBy::create(0.3f, Vec2(0, dy)), nullptr));
                  }
              }),
        nullptr);
    timed->setTag(kEffectsTag);
    runAction(timed);
    if (shine_ != nullptr) {
        // A quarter turn every 2.6 s, so a full turn takes 10.4 s. The shine turns unseen until
        // its fade starts at 3 s, and is fully in at 4.25 s.
        shine_->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.6f, 90)));
        shine_->runAction(engine::Sequence::create(engine::DelayTime::create(3.0f), engine::FadeIn::create(1.25f),
                                                   nullptr));
    }
}

// ---- Closing ----

void NewCardScreenPopup::onCoverTouch(engine::Touch* /*touch*/) {
    if (ready_ && !closing_) hide();
}

// Fades the four parts out and lets each remove itself. The members are cleared at once, not after
// the fade, so the next announcement can fill them and no later code touches a node on its way
// out. The flag picks the engine's fade for the picture; the other parts use GVFadeOut.
void NewCardScreenPopup::removePictures(bool fadePictureWithEngine) {
    for (engine::Node* node : {static_cast<engine::Node*>(backAnimation_), static_cast<engine::Node*>(picture_),
                               static_cast<engine::Node*>(frontAnimation_), static_cast<engine::Node*>(shine_)}) {
        if (node == nullptr) continue;
        engine::FiniteTimeAction* fade = node == picture_ && fadePictureWithEngine
                                             ? static_cast<engine::FiniteTimeAction*>(engine::FadeOut::create(kCloseFade))
                                             : GVFadeOut::create(kCloseFade);
        node->runAction(engine::Sequence::create(fade, engine::RemoveSelf::create(true), nullptr));
    }
    backAnimation_ = nullptr;
    picture_ = nullptr;
    frontAnimation_ = nullptr;
    shine_ = nullptr;
}

// Guards only against a second call; whether the opening has played is tested by the callers,
// onCoverTouch and the focus button.
void NewCardScreenPopup::hide() {
    if (closing_) return;
    closing_ = true;
    if (getActionByTag(kEffectsTag) != nullptr) {
        // Closed before its picture came in: the unlock was still seen.
        stopActionByTag(kEffectsTag);
        CardManager::getInstance()->addShownCard(name_);
    }
    if (!pendingNames_.empty()) {
        removePictures(false);
        // Saved between announcements too, so progress does not wait for the end of a long chain.
        saveGame();
        runAction(after(kChainDelay, [this] {
            if (pendingNames_.empty()) return;
            // A copy, not a reference: the chain methods take this entry off pendingNames_ before
            // they use the name. Over a stage the map key test is skipped and the name is handled
            // as a card.
            const std::string next = pendingNames_.back();
            if (!onStage() && MapScene::isMapKey(next)) {
                popupNewWorldChain(next);
            } else {
                popupNewCardChain(next);
            }
        }));
        return;
    }
    // The cover itself stays until finish removes it; only its running actions end here.
    if (cover_ != nullptr) cover_->stopAllActions();
    removePictures(true);
    // Hidden 0.3 s after the tap, when the callbacks run and the stage plays
    // again; saved and removed 0.3 s later.
    runAction(engine::Sequence::create(engine::DelayTime::create(kCloseFade), engine::CallFunc::create([this] {
                                           finish();
                                           // Comes after finish, so the callbacks run before the
                                           // host is told to resume. Only the last announcement of
                                           // a chain gets here.
                                           if (host_ != nullptr) host_->endAnnouncements();
                                           setVisible(false);
                                       }),
                                       engine::FadeOut::create(kCloseFade), engine::CallFunc::create(saveGame),
                                       engine::RemoveSelf::create(true), nullptr));
}

void NewCardScreenPopup::finish() {
    // Mended: the pop-up takes out its own view, not the top one, so a screen that came over it keeps the focus.
    GVFocusController::getInstance()->removeView(this, focusButton_, true);
    if (cover_ != nullptr) {
        cover_->removeFromParent();
        cover_ = nullptr;
    }
    // The callbacks may open another pop-up or leave the scene; this one
    // stays alive until they return.
    retain();
    // name_ is the last one announced, which is the first of the list: after {a, b} the name
    // callback gets a. On the map, a chain that ends on a world runs only the world callback;
    // otherwise the card callbacks run and the world callback is left alone.
    if (!onStage() && MapScene::isMapKey(name_)) {
        Callback world = std::move(worldCallback_);
        if (world) world();
    } else {
        Callback cards = std::move(cardsCallback_);
        NameCallback named = std::move(nameCallback_);
        if (cards) cards();
        if (named) named(name_);
    }
    release();
}
