/*
 * Shows a stage's counters, pays its timed income and slides the strip in and out. Building leaves
 * the strip lifted out of place with placeholder texts, and showing it brings it down. Adding to a
 * counter stores the value first and then rewrites its label, while income ticks go to the current
 * stage instead of the counters here. The on_build and on_fight events swing the wave counter. The
 * moving and hidden flags are read together to tell which slide is running, so that a repeated
 * call does not restart it.
 */
#include "game/hud/GVGameHud.h"

#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/Label.h"
#include "game/core/GVStage.h"
#include "game/meta/CardManager.h"
#include "game/uikit/GVUtils.h"

namespace {

// Oil shows when a tower card of the deck has bought skills: their in-stage
// power-ups are what the oil pays for. The hand also turns the counter on as
// it deals a card paid in oil.
bool deckSpendsOil() {
    // The deck is walked until the first match, so one tower card with unlocked skills is enough.
    // Placeholder entries are skipped before their card data is asked for, and a card without a
    // type counts as no tower.
    CardManager* cards = CardManager::getInstance();
    for (const engine::Value& entry : cards->getDeck()) {
        const std::string id = entry.asString();
        if (CardManager::isPlaceholder(id)) continue;
        const auto& definition = cards->getCardData(id);
        const auto type = definition.find("type");
        if (type == definition.end() || !CardManager::isTowerType(type->second.asInt())) continue;
        if (!cards->getUnlockedSkillsData(id).empty()) return true;
    }
    return false;
}


// An income tick pays only into a stage in play past its first call.
GVStage* stagePayingIncome() {
    // The stage is looked up at each tick, so no pointer to it is held between ticks. A tick that
    // finds play held or the options menu open pays nothing, and it is not made up for later.
    GVStage* stage = GVStage::current();
    if (stage == nullptr || stage->getCurrentWaveNumber() <= 0) return nullptr;
    if (!stage->isPlaying() || stage->isOptionsMenuOpen()) return nullptr;
    return stage;
}

// The HUD waits this far above its shown place until it first slides in.
constexpr float kOffScreenLift = 280.0f;
// Smaller than the starting lift; showing moves to a fixed place, so it works from either height.
constexpr float kHideLift = 200.0f;
constexpr const char* kFont = "Comic_Book.ttf";
constexpr const char* kFontFile = "fonts/Comic_Book.ttf";
constexpr int kFontSize = 12;

// How far a one-line label's baseline stands above the bottom of its box:
// the depth its font's line keeps below the letters.
float baselineLift(const engine::Label* label) {
    const engine::FontAtlas* atlas = label != nullptr ? label->getFontAtlas() : nullptr;
    const auto* font =
        atlas != nullptr ? dynamic_cast<const engine::FontFreeType*>(atlas->getFont()) : nullptr;
    // Without a FreeType font there is nothing to measure, and a lift of 0 leaves the label where
    // it was put.
    if (font == nullptr) return 0.0f;
    // The face is sized in pixels.
    const float depth = static_cast<float>(font->getLineHeight() - font->getAscender());
    // Pixels become points here: a line height of 16 and an ascender of 12 leave 4 pixels, which
    // is 2 points at a scale factor of 2.
    return depth / engine::Director::getInstance()->getContentScaleFactor();
}

engine::Sprite* frameSprite(const std::string& frame, float x, float y) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite == nullptr) return nullptr;
    sprite->setSpriteFrame(frame);
    sprite->setPosition(x, y);
    return sprite;
}

engine::Label* counterLabel(const std::string& text, engine::Node* parent, float x, float y) {
    const std::string font = GVUtils::getFontPath(kFont);
    engine::Label* label = GVUtils::createLabel(text, font, kFontSize, engine::Color3B::WHITE,
                                                engine::Size::ZERO, x, y, 0.0f, 0.0f);
    if (label == nullptr) return nullptr;
    // A language's own font may keep a far deeper line below its letters
    // than the HUD's (the Arabic one's line is twice its size), which would
    // lift the text out of its container: its baseline stays where the
    // HUD's font puts it.
    if (font != kFontFile) {
        // This label is created only to be measured and is not added to any node.
        const engine::Label* own = engine::Label::createWithTTF("", kFontFile, kFontSize);
        // Only the difference between the two depths matters. With y = 3, a lift of 6 against the
        // HUD font's 3 puts the box at 0, and both baselines stand at 6.
        label->setPositionY(y - (baselineLift(label) - baselineLift(own)));
    }
    if (parent) parent->addChild(label);
    return label;
}

void setText(engine::Label* label, int value) {
    if (label) label->setString(GVUtils::intToString(value));
}

}  // namespace

GVGameHud* GVGameHud::create() {
    auto* hud = new (std::nothrow) GVGameHud();
    if (hud == nullptr) return nullptr;
    if (!hud->init()) {
        delete hud;
        return nullptr;
    }
    hud->autorelease();
    return hud;
}

GVGameHud::GVGameHud() = default;

// The listeners were retained when they were created, so the pointers still hold here; each
// release balances that retain. They are null if initialising stopped before making them.
GVGameHud::~GVGameHud() {
    for (engine::EventListenerCustom* listener : {buildListener_, fightListener_}) {
        if (listener == nullptr) continue;
        if (engine::EventDispatcher* dispatcher = getEventDispatcher()) {
            dispatcher->removeEventListener(listener);
        }
        listener->release();
    }
}

// The two incomes have their own schedule keys, so they run side by side at different intervals.
void GVGameHud::startIncome(float goldInterval, float oilInterval) {
    if (goldInterval > 0.0f) {
        schedule(
            [](float) {
                if (GVStage* stage = stagePayingIncome()) stage->addGoldIncome();
            },
            goldInterval, "gold_income");
    }
    if (oilInterval > 0.0f) {
        schedule(
            [](float) {
                if (GVStage* stage = stagePayingIncome()) stage->addOilIncome();
            },
            oilInterval, "oil_income");
    }
}

bool GVGameHud::init() {
    if (!GVGameObject::init()) return false;
    moving_ = false;
    hidden_ = false;
    scale_ = 1.0f;
    engine::Vec2 shown =
        GVUtils::getAnchoredPosition(GVUtils::kAnchorLeft | GVUtils::kAnchorTop, 10.0f, 14.0f);
    if (GVUtils::isNotchedScreen()) shown.x -= 25.0f;
    shownPosition_ = shown;
    // Only the position is lifted; the shown place is stored unchanged as the target for sliding
    // in.
    setPosition(shown.x, shown.y + kOffScreenLift);

    livesContainer_ = frameSprite("asst_hud_ingame_container_lives.png", 50.0f, -17.0f);
    // Decided before the labels exist, but applied only by the look update further down, which
    // needs both the container and the oil label.
    oilUsed_ = deckSpendsOil();
    resourcesContainer_ = frameSprite("asst_hud_ingame_container_junk_points03.png", 150.0f, -17.0f);
    if (livesContainer_) addChild(livesContainer_);
    if (resourcesContainer_) {
        resourcesContainer_->setCascadeOpacityEnabled(true);
        addChild(resourcesContainer_);
    }
    waveContainer_ = frameSprite("asst_hud_ingame_container_wave_counter.png", 64.0f, -38.0f);
    if (waveContainer_) {
        addChild(waveContainer_);
        const engine::Size size = waveContainer_->getContentSize();
        fightMarker_ = frameSprite("asst_hud_ingame_yellow_bit.png", 0.0f, 0.0f);
        buildMarker_ = frameSprite("asst_hud_ingame_yellow_bit.png", 0.0f, 0.0f);
        // The markers are placed and added as a pair; if either sprite is missing, neither is
        // shown.
        if (fightMarker_ && buildMarker_) {
            fightMarker_->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            // The container is already a child of the HUD, so going through world space turns a
            // point of the container into the HUD's own coordinates. The markers hang on the HUD,
            // not on the container, so they stay put while the container swings.
            fightMarker_->setPosition(
                convertToNodeSpace(waveContainer_->convertToWorldSpace(engine::Vec2(0.0f, -1.0f))));
            fightMarker_->setVisible(false);
            addChild(fightMarker_);
            buildMarker_->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
            // The right edge plus 12 points, with the anchor on the marker's right side. This
            // marker stays visible, so the HUD starts out showing the build phase.
            buildMarker_->setPosition(convertToNodeSpace(
                waveContainer_->convertToWorldSpace(engine::Vec2(size.width + 12.0f, -1.0f))));
            addChild(buildMarker_);
        }
    }

    // Placeholders until the scene hands over the stage's values.
    goldLabel_ = counterLabel("2400", resourcesContainer_, 34.0f, 3.0f);
    livesLabel_ = counterLabel("1", livesContainer_, 33.0f, 3.0f);
    waveLabel_ = counterLabel("WAVE 1/3", waveContainer_, 37.0f, 2.0f);
    if (waveLabel_) {
        waveLabel_->setAlignment(engine::TextHAlignment::CENTER, waveLabel_->getVerticalAlignment());
    }
    oilLabel_ = counterLabel("100", resourcesContainer_, 95.0f, 3.0f);
    showOilLook();

    // The counters start at 0 whatever the placeholder labels say: a first change of +100 gold
    // shows 100, not 2500.
    gold_ = 0;
    oil_ = 0;
    lives_ = 0;
    setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    setScale(scale_);

    buildListener_ = engine::EventListenerCustom::create(
        "on_build", [this](engine::EventCustom*) { swingToPhase(true); });
    fightListener_ = engine::EventListenerCustom::create(
        "on_fight", [this](engine::EventCustom*) { swingToPhase(false); });
    for (engine::EventListenerCustom* listener : {buildListener_, fightListener_}) {
        listener->retain();
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
    return true;
}

void GVGameHud::setOilUsed(bool used) { oilUsed_ = used; }

void GVGameHud::showOilCounter() {
    oilUsed_ = true;
    showOilLook();
}

void GVGameHud::showOilLook() {
    if (resourcesContainer_) {
        resourcesContainer_->setSpriteFrame(oilUsed_ ? "asst_hud_ingame_container_junk_points.png"
                                                     : "asst_hud_ingame_container_junk_points03.png");
    }
    if (oilLabel_) {
        oilLabel_->setVisible(oilUsed_);
        oilLabel_->setColor(oilUsed_ ? engine::Color3B::WHITE : engine::Color3B(166, 166, 166));
    }
}

// Both reading and writing go through the virtual accessors, so the label shows what the getter
// answers after the change. The setter alone leaves the label as it was.
void GVGameHud::addGold(int delta) {
    setGold(getGold() + delta);
    setText(goldLabel_, getGold());
}

void GVGameHud::addOil(int delta) {
    setOil(getOil() + delta);
    setText(oilLabel_, getOil());
}

void GVGameHud::addLives(int delta) {
    setLives(getLives() + delta);
    setText(livesLabel_, getLives());
}

void GVGameHud::setWaveText(const std::string& text) {
    if (waveLabel_) waveLabel_->setString(GVUtils::localize("GUI_WAVE") + " " + text);
}

void GVGameHud::show() {
    // Returns only while a slide in is already running; a call during a slide out turns the strip
    // round.
    if (moving_ && !hidden_) return;
    moving_ = true;
    hidden_ = false;
    // Stopping the opposite slide also drops its final callback, which would otherwise clear the
    // moving flag in the middle of this one.
    stopAllActions();
    runAction(engine::Sequence::create(
        GVUtils::createEaseOutMove(0.25f, shownPosition_.x, shownPosition_.y),
        engine::CallFunc::create([this] { moving_ = false; })));
}

// Mirrors showing, with the target above the shown place. The hidden flag is set as the slide
// starts, so it tells the direction and not that the strip has arrived.
void GVGameHud::hide() {
    if (moving_ && hidden_) return;
    moving_ = true;
    hidden_ = true;
    stopAllActions();
    runAction(engine::Sequence::create(
        GVUtils::createEaseInMove(0.2f, shownPosition_.x, shownPosition_.y + kHideLift),
        engine::CallFunc::create([this] { moving_ = false; })));
}

void GVGameHud::setLivesContainerVisible(bool visible) {
    if (livesContainer_) livesContainer_->setVisible(visible);
}

void GVGameHud::setResourcesContainerVisible(bool visible) {
    if (resourcesContainer_) resourcesContainer_->setVisible(visible);
}

void GVGameHud::swingToPhase(bool build) {
    engine::Sprite* ending = build ? fightMarker_ : buildMarker_;
    engine::Sprite* starting = build ? buildMarker_ : fightMarker_;
    // The ending marker goes dark, flashes once for 0.2 s and is gone after 0.4 s, just before the
    // other one appears.
    if (ending) {
        ending->runAction(engine::Sequence::create(
            engine::Hide::create(), engine::DelayTime::create(0.2f), engine::Show::create(),
            engine::DelayTime::create(0.2f), engine::Hide::create()));
    }
    if (waveContainer_ == nullptr) return;
    const float direction = build ? 1.0f : -1.0f;
    // From x = 64 a build swing goes to 72 and rests at 50; the fight swing after it goes to 42
    // and back to 64. The moves are relative, so the counter returns to its place only when the
    // two events alternate.
    waveContainer_->runAction(engine::Sequence::create(
        engine::EaseQuadraticActionOut::create(
            engine::MoveBy::create(0.4f, engine::Vec2(8.0f * direction, 0.0f))),
        engine::MoveBy::create(0.12f, engine::Vec2(-22.0f * direction, 0.0f)),
        engine::CallFunc::create([starting] {
            // Runs after both moves, 0.52 s in, so the new phase is marked once the counter has
            // come to rest.
            if (starting) starting->setVisible(true);
        })));
}
