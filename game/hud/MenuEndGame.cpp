#include "game/hud/MenuEndGame.h"

#include "engine/2d/LayerColor.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/meta/GameCampaign.h"

namespace {

// Above the HUD's buttons: while the menu is up it takes every touch.
constexpr int kTouchPriority = -10;
constexpr float kRetryWidth = 220.0f;
constexpr float kRetryHeight = 64.0f;

engine::Color4B colour(const unsigned char* rgba) {
    return engine::Color4B(rgba[0], rgba[1], rgba[2], rgba[3]);
}

engine::Label* makeLabel(const std::string& text, float size, const engine::Vec2& at) {
    auto* label = engine::Label::create();
    label->setSystemFontSize(size);
    label->setString(text);
    label->setPosition(at);
    return label;
}

}  // namespace

MenuEndGame* MenuEndGame::create(const Result& result) {
    return engine::initAndAutorelease(
        new MenuEndGame(), [&](MenuEndGame* menu) { return menu->initWithResult(result); });
}

bool MenuEndGame::initWithResult(const Result& result) {
    if (!engine::Layer::init()) return false;
    setName("MenuEndGame");
    result_ = result;
    recordProgress();
    buildContent();
    return true;
}

MenuEndGame::~MenuEndGame() {
    if (touchListener_ != nullptr) {
        if (engine::EventDispatcher* dispatcher = getEventDispatcher()) {
            dispatcher->removeEventListener(touchListener_);
        }
        touchListener_->release();
    }
}

void MenuEndGame::buildContent() {
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    auto* cover = engine::LayerColor::create(colour(result_.won ? kCoverWon : kCoverLost),
                                             size.width, size.height);
    addChild(cover, 0);
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    cover->addChild(makeLabel(result_.won ? "Victory" : "Defeat", 48.0f,
                              centre + engine::Vec2(0, 80)));

    retry_ = engine::LayerColor::create(colour(kRetryColour), kRetryWidth, kRetryHeight);
    retry_->setPosition(centre - engine::Vec2(kRetryWidth / 2, kRetryHeight / 2 + 40));
    retry_->addChild(makeLabel("Retry", 30.0f, engine::Vec2(kRetryWidth / 2, kRetryHeight / 2)));
    addChild(retry_, 1);

    // The cover swallows every touch so nothing under it reacts; a touch that
    // begins and ends on the button retries.
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->retain();
    touchListener_->setSwallowTouches(true);
    auto onRetry = [this](engine::Touch* touch) {
        const engine::Vec2 at = retry_->convertToNodeSpace(touch->getLocation());
        return at.x >= 0 && at.y >= 0 && at.x <= kRetryWidth && at.y <= kRetryHeight;
    };
    touchListener_->onTouchBegan = [this](engine::Touch*, engine::Event*) { return isVisible(); };
    touchListener_->onTouchEnded = [this, onRetry](engine::Touch* touch, engine::Event*) {
        if (onRetry(touch)) retry();
    };
    getEventDispatcher()->addEventListenerWithFixedPriority(touchListener_, kTouchPriority);
}

void MenuEndGame::retry() {
    GVGameplayScene* next = GVGameplayScene::createForStage(result_.world, result_.stage, {});
    if (next == nullptr) return;
    engine::Director::getInstance()->replaceScene(next);
}

void MenuEndGame::recordProgress() const {
    if (!result_.won) return;
    GameCampaign* campaign = GameCampaign::getInstance();
    engine::ValueMap& section = campaign->getSection();
    if (section["levels"].getType() != engine::Value::Type::VECTOR) {
        section["levels"] = engine::ValueVector();
    }
    engine::ValueVector& levels = section["levels"].asValueVector();
    for (engine::Value& entry : levels) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        engine::ValueMap& record = entry.asValueMap();
        if (record["level_world"].asString() != result_.world ||
            record["level_index"].asInt() != result_.stage) {
            continue;
        }
        // A replay never takes stars away.
        if (record["stars"].asInt() < result_.stars) record["stars"] = result_.stars;
        return;
    }
    engine::ValueMap record;
    record["level_world"] = result_.world;
    record["level_index"] = result_.stage;
    record["stars"] = result_.stars;
    levels.emplace_back(record);
}
