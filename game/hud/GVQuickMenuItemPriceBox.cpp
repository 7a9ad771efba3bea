/*
 * Draws a price as a label on a tag image. The number and the look are set separately: setPrice()
 * does not touch the colours, so the caller has to compare price and gold and choose the look.
 */
#include "game/hud/GVQuickMenuItemPriceBox.h"

#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "game/uikit/GVUtils.h"

GVQuickMenuItemPriceBox* GVQuickMenuItemPriceBox::create() {
    return engine::initAndAutorelease(new GVQuickMenuItemPriceBox());
}

bool GVQuickMenuItemPriceBox::init() {
    if (!engine::Sprite::init()) return false;
    tagFrame_ = "price_tag.png";
    setSpriteFrame(tagFrame_);
    label_ = engine::Label::createWithTTF("70", "fonts/Comic_Book.ttf", 14.0f);
    // Without the game's font the system font shows the price.
    if (label_ == nullptr) label_ = engine::Label::create();
    if (label_ == nullptr) return false;
    // Only a starting text; price_ is still 0 until setPrice() is called.
    label_->setString("70");
    label_->setColor(engine::Color3B(255, 224, 0));
    label_->setPosition(19.0f, 13.0f);
    addChild(label_);
    return true;
}

void GVQuickMenuItemPriceBox::setPrice(int price) {
    price_ = price;
    label_->setString(GVUtils::intToString(price));
}

// Changes the tag image and text colour together, and remembers the frame name for getTagFrame().
void GVQuickMenuItemPriceBox::showTag(const std::string& frame, const engine::Color3B& textColour) {
    tagFrame_ = frame;
    setSpriteFrame(frame);
    label_->setColor(textColour);
}

void GVQuickMenuItemPriceBox::setAffordable() {
    showTag("price_tag.png", engine::Color3B(255, 224, 0));
}

void GVQuickMenuItemPriceBox::setUnaffordable() {
    showTag("price_tag_disabled.png", engine::Color3B(155, 145, 130));
}
