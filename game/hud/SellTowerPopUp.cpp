/*
 * Shows one of two messages in a shared box: the refund for a sale, or a hint with a padlock for a
 * move. The box and padlock are made once and kept, while the text is thrown away and rebuilt each
 * time the popup appears. Fades run on the popup itself and reach the parts inside through
 * cascading opacity, and that same opacity tells `animateOut` whether there is anything to hide.
 */
#include "game/hud/SellTowerPopUp.h"

#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/uikit/GVUtils.h"

namespace {

const engine::Color3B kYellow(255, 255, 0);
constexpr int kFontSize = 18;
constexpr float kFadeSeconds = 0.15f;

engine::Label* makeText(const std::string& text) {
    return GVUtils::createLabel(text, GVUtils::getFontPath("Freeroad Regular.ttf"), kFontSize,
                                kYellow, engine::Size::ZERO, 0.0f, 0.0f, 0.5f, 0.5f);
}

}  // namespace

SellTowerPopUp* SellTowerPopUp::create(const engine::ValueMap& record) {
    auto* popUp = new (std::nothrow) SellTowerPopUp();
    if (popUp == nullptr) return nullptr;
    if (!popUp->init(record)) {
        delete popUp;
        return nullptr;
    }
    popUp->autorelease();
    return popUp;
}

bool SellTowerPopUp::init(const engine::ValueMap& record) {
    if (!GVGameObject::init()) return false;
    setCascadeOpacityEnabled(true);
    // Read from the record once. A later `setPrice` reaches the screen at the next `animateIn` in
    // sell mode, when the amount label is built.
    price_ = engine::valueAt(record, "sell_price").asInt();
    background_ = engine::ui::Scale9Sprite::createWithSpriteFrameName("tooltip_container.png");
    // An empty sprite stands in for a missing frame, so the code after `init` can use the box
    // without a null test; only a second failure gives up. The padlock below follows the same
    // rule.
    if (background_ == nullptr) background_ = engine::ui::Scale9Sprite::create();
    if (background_ == nullptr) return false;
    // The padlock is a grandchild of the popup, so the box has to pass the opacity on as well.
    background_->setCascadeOpacityEnabled(true);
    addChild(background_);
    padlock_ = engine::Sprite::createWithSpriteFrameName("locked_padlock.png");
    if (padlock_ == nullptr) padlock_ = engine::Sprite::create();
    if (padlock_ == nullptr) return false;
    padlock_->setPosition(24.0f, 30.0f);
    padlock_->setVisible(false);
    background_->addChild(padlock_);
    setOpacity(0);
    return true;
}

void SellTowerPopUp::animateIn(bool sellMode) {
    // The pointer is cleared with the label, because the early returns below can leave the popup
    // without a text.
    if (text_ != nullptr) {
        text_->removeFromParentAndCleanup(true);
        text_ = nullptr;
    }
    engine::Size boxSize;
    if (sellMode) {
        text_ = makeText(GVUtils::localize("SELL_TOWER_POPUP_INFO"));
        if (text_ == nullptr) return;
        addChild(text_);
        // The coin and amount are children of the text, so it must cascade too for them to fade
        // with the box. The move text has no children and goes without.
        text_->setCascadeOpacityEnabled(true);
        text_->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        text_->setPosition(-25.0f, -1.0f);
        // The coin and the amount follow the text, however long its
        // translation is.
        const engine::Size textSize = text_->getContentSize();
        if (engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("cards_icons_0001.png")) {
            // Measured from the text's lower left corner: a text 80 wide and 20 high puts the coin
            // at (94, 12) and the amount at (117, 10).
            coin->setPosition(textSize.width + 14.0f, textSize.height / 2.0f + 2.0f);
            text_->addChild(coin);
        }
        if (engine::Label* amount =
                makeText(GVUtils::getLocalizedString(GVUtils::intToString(price_)))) {
            amount->setName("amount");
            amount->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
            amount->setPosition(textSize.width + 37.0f, textSize.height / 2.0f);
            text_->addChild(amount);
        }
        boxSize = engine::Size(160.0f, 30.0f);
    } else {
        padlock_->setVisible(true);
        text_ = makeText(GVUtils::localize("MOVE_TOWER_POPUP_INFO"));
        if (text_ == nullptr) return;
        addChild(text_);
        text_->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
        text_->setPosition(20.0f, 0.0f);
        boxSize = engine::Size(200.0f, 60.0f);
    }
    // Set on each call, since the two modes share the box and need different sizes.
    background_->setContentSize(boxSize);
    runAction(engine::FadeIn::create(kFadeSeconds));
}

void SellTowerPopUp::animateOut() {
    if (getOpacity() == 0) return;
    engine::Sprite* padlock = padlock_;
    // The padlock is hidden in a step after the fade, so it does not vanish from a box that can
    // still be seen.
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                       engine::CallFunc::create([padlock] {
                                           padlock->setVisible(false);
                                       }),
                                       nullptr));
}
