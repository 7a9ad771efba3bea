/*
 * Runs one button of the ring from the item record it is given. configure() stores the record and
 * places the button, refresh() asks the ring's owner for cost and levels and redraws the price tag
 * and pips, and update() tests gold and conditions again. A tap passes through the began, moved
 * and ended handlers. With a confirmation image the first tap arms the button and requests a
 * tooltip, and the second performs the action through the ring. The record must be set by
 * configure() before the other steps have anything to read.
 */
#include "game/hud/GVQuickMenuItem.h"

#include <iterator>
#include <utility>

#include <new>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/ui/WidgetShading.h"
#include "game/core/GVStage.h"
#include "game/hud/GVQuickMenu.h"
#include "game/hud/GVQuickMenuItemPriceBox.h"
#include "game/meta/TowerCatalogue.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::isPresent;
using engine::mapOf;
using engine::valueAt;

namespace {

constexpr const char* kTopImage = "main_icons_over.png";
constexpr const char* kBlockedIcon = "main_icons_0003.png";
constexpr const char* kPipEmpty = "power_rank_0002.png";
constexpr const char* kPipFull = "power_rank_0001.png";

// The result refers into the shared settings, so callers that change a template first copy it into
// a ValueMap of their own.
const ValueMap& tooltipTemplate(const char* name) {
    return mapOf(valueAt(GameSettings::getInstance()->tooltipSettings, name));
}

// The record with its title and text keys made from `key`.
ValueMap withKeyTexts(ValueMap record, const std::string& key) {
    // Each part is copied, changed and stored back, so its other fields survive and only "text" is
    // replaced. A key "ARCHER" gives "ARCHER_TITLE" and "ARCHER_DESCRIPTION".
    for (const auto& [part, suffix] : {std::pair{"title_text", "_TITLE"},
                                       std::pair{"main_text", "_DESCRIPTION"}}) {
        ValueMap text = mapOf(valueAt(record, part));
        text["text"] = key + suffix;
        record[part] = Value(std::move(text));
    }
    return record;
}

}  // namespace

GVQuickMenuItem* GVQuickMenuItem::create(GVQuickMenu* ring) {
    auto* item = new (std::nothrow) GVQuickMenuItem();
    if (item == nullptr) return nullptr;
    if (!item->init(ring)) {
        // Not yet autoreleased, so a plain delete is right here. init() creates the listener last,
        // so after a failed step listener_ is still null and the destructor has nothing to remove.
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

// The listener's callbacks capture this item, so it must leave the dispatcher before the item is
// gone. The release() balances the retain() in init().
GVQuickMenuItem::~GVQuickMenuItem() {
    if (listener_ == nullptr) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    listener_->release();
}

// Indexes 0 to 12 pick from the table, for example 6 gives (162, 140). Anything else, such as -1
// or 13, falls back to (88, 171), the same point as index 4.
Vec2 GVQuickMenuItem::ringPosition(int position) {
    static const Vec2 kPlaces[] = {{39, 166}, {136, 166}, {10, 76},  {165, 76}, {88, 171},
                                   {14, 140}, {162, 140}, {160, 50}, {88, 7},   {39, 156},
                                   {136, 156}, {88, 14},  {16, 50}};
    if (position < 0 || position >= static_cast<int>(std::size(kPlaces))) return Vec2(88, 171);
    return kPlaces[position];
}

bool GVQuickMenuItem::init(GVQuickMenu* ring) {
    if (!engine::Sprite::init()) return false;
    ring_ = ring;
    // A frame name that yields no sprite is replaced by a blank sprite, here and for the next
    // three. init() therefore fails only when even the blank one cannot be made.
    topImage_ = engine::Sprite::createWithSpriteFrameName(kTopImage);
    if (topImage_ == nullptr) topImage_ = engine::Sprite::create();
    glow_ = engine::Sprite::createWithSpriteFrameName("tutorial_mainicons_glow.png");
    if (glow_ == nullptr) glow_ = engine::Sprite::create();
    icon_ = engine::Sprite::createWithSpriteFrameName("main_icons_0001.png");
    if (icon_ == nullptr) icon_ = engine::Sprite::create();
    offOverlay_ = engine::Sprite::createWithSpriteFrameName("main_icons_turnOff.png");
    if (offOverlay_ == nullptr) offOverlay_ = engine::Sprite::create();
    if (!topImage_ || !glow_ || !icon_ || !offOverlay_) return false;
    iconFrame_ = "main_icons_0001.png";
    // Layers from back to front: the icon at 0, top image and glow at 1, off overlay and price tag
    // at 2, pips at 3. configure() may swap the icon and the top image.
    addChild(topImage_, 1);
    addChild(glow_, 1);
    addChild(icon_, 0);
    addChild(offOverlay_, 2);
    setPosition(88.0f, 14.0f);
    const Vec2 pipPlaces[] = {{0, 28}, {20, 20}, {28, 0}};
    for (size_t i = 0; i < pips_.size(); ++i) {
        pips_[i] = engine::Sprite::create();
        if (pips_[i] == nullptr) return false;
        pips_[i]->setPosition(pipPlaces[i]);
        addChild(pips_[i], 3);
    }
    priceBox_ = GVQuickMenuItemPriceBox::create();
    if (priceBox_ == nullptr) return false;
    priceBox_->setPosition(0.0f, -30.0f);
    addChild(priceBox_, 2);
    // Hidden until configure() runs; update() and onTouchBegan() both ignore an invisible item.
    setVisible(false);

    listener_ = engine::EventListenerTouchOneByOne::create();
    // Kept alive for the destructor, which still needs the pointer to remove the listener.
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    listener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = listener_->onTouchEnded;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_, this);
    return true;
}

void GVQuickMenuItem::showIcon(const std::string& frame) {
    iconFrame_ = frame;
    icon_->setSpriteFrame(frame);
}

// Prepares the button for a new record, whatever it showed before. Clearing armed_ matters most: a
// button left armed by the last record would otherwise act on its first tap.
void GVQuickMenuItem::configure(const ValueMap& record) {
    record_ = record;
    showIcon(valueAt(record, "image").asString());
    const std::string top =
        isPresent(record, "image_top") ? valueAt(record, "image_top").asString() : kTopImage;
    topImage_->setSpriteFrame(top);
    // Only an empty frame name hides the top image; the default name is never empty.
    topImage_->setVisible(!top.empty());
    positionIndex_ = valueAt(record, "position").asInt();
    setPosition(ringPosition(positionIndex_));
    setVisible(true);
    glow_->setVisible(false);
    off_ = false;
    const bool topBelow = valueAt(record, "top_as_background").asBool();
    topImage_->setLocalZOrder(topBelow ? 0 : 1);
    icon_->setLocalZOrder(topBelow ? 1 : 0);
    // The presence of a confirmation image is what turns on the two-tap behaviour.
    confirmMode_ = isPresent(record, "image_confirm");
    armed_ = false;
    closeOnAction_ =
        !isPresent(record, "close_on_action") || valueAt(record, "close_on_action").asBool();
    // Comes last because it reads record_ and ends in updateEnabled(), which looks at off_.
    refresh();
}

// Levels are counted from initLevel_. With init 1 and max 3, current 4 is full, since 4 - 1 = 3. A
// max of 0 means the item has no levels, so it is never full.
bool GVQuickMenuItem::isFullyLevelled() const {
    return maxLevel_ != 0 && maxLevel_ == currentLevel_ - initLevel_;
}

// Pips, price tag and grey shading may remain from an earlier record, so each is cleared before
// the lock icon is shown.
void GVQuickMenuItem::showBlocked() {
    for (engine::Sprite* pip : pips_) pip->setVisible(false);
    priceBox_->setVisible(false);
    offOverlay_->setVisible(false);
    engine::ui::useNormalShading(icon_);
    greyed_ = false;
    showIcon(kBlockedIcon);
}

void GVQuickMenuItem::refresh() {
    blocked_ = valueAt(record_, "is_blocked").asBool();
    // A blocked item stops before the owner is asked; its price, levels and enabled state stay as
    // they were.
    if (blocked_) {
        showBlocked();
        return;
    }
    const std::string type = valueAt(record_, "action_type").asString();
    GVGameObject* owner = ring_ ? ring_->getOwner() : nullptr;
    ValueMap extra =
        owner ? owner->getMenuData(type, valueAt(record_, "action_key").asString()) : ValueMap{};
    // Written before the cost is read below, so it beats the owner's cost and also gives a price
    // where the owner has none.
    if (isPresent(record_, "override_cost")) extra["cost"] = valueAt(record_, "override_cost");
    currentLevel_ = valueAt(extra, "current_level").asInt();
    maxLevel_ = valueAt(extra, "max_level").asInt();
    initLevel_ = valueAt(extra, "init_level").asInt();
    sound_ = valueAt(extra, "sound").asString();
    if (type == "sell_tower") sound_ = "tower_sell_sound";
    if (isPresent(extra, "cost") && !isFullyLevelled()) {
        priceBox_->setPrice(valueAt(extra, "cost").asInt());
        priceBox_->setVisible(true);
    } else {
        // The price is reset as well as hidden, because updateEnabled() compares the gold with it
        // even while the tag is invisible.
        priceBox_->setPrice(0);
        priceBox_->setVisible(false);
    }
    // This moves extra away, so every read of it has to stand above this line.
    record_["extra_configuration"] = Value(std::move(extra));
    if (valueAt(record_, "image_off_top").asBool())
        offOverlay_->setSpriteFrame(valueAt(record_, "image_off").asString());
    // With init 0, current 1 and max 3, one level is bought: the first pip is full and the other
    // two empty. A max of 2 would hide the third pip.
    const int bought = currentLevel_ - initLevel_;
    for (size_t i = 0; i < pips_.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const bool shown = maxLevel_ != 0 && level <= maxLevel_;
        pips_[i]->setVisible(shown);
        pipFrames_[i] = !shown ? "" : level > bought ? kPipEmpty : kPipFull;
        if (shown) pips_[i]->setSpriteFrame(pipFrames_[i]);
    }
    // Forced, since the new record may need a redraw although enabled_ has not changed.
    updateEnabled(true);
}

bool GVQuickMenuItem::conditionsHold() const {
    // A tower upgrade may be held back by the tower catalogue, unless the
    // item says it is always offered.
    if (valueAt(record_, "action_type").asString() == "upgrade_tower" &&
        !valueAt(record_, "always_enabled").asBool() &&
        !TowerCatalogue::getInstance()->isActionUnlocked(
            valueAt(record_, "action_key").asString()))
        return false;
    if (isPresent(record_, "extra_condition") && !valueAt(record_, "extra_condition").asBool())
        return false;
    // Without this entry no skill is asked. When it is true, the owner must have a skill under the
    // action key and that skill must be available; no owner or no skill disables the item.
    if (!isPresent(record_, "skill_condition")) return true;
    if (!valueAt(record_, "skill_condition").asBool()) return false;
    GVGameObject* owner = ring_ ? ring_->getOwner() : nullptr;
    GVSkill* skill =
        owner ? owner->getSkill(valueAt(record_, "action_key").asString()) : nullptr;
    return skill != nullptr && skill->isActionAvailable();
}

void GVQuickMenuItem::updateEnabled(bool force) {
    GVStage* scene = GVStage::current();
    // Without a stage the gold counts as 0, so an item with a positive price is disabled.
    const int gold = scene ? scene->getGold() : 0;
    // Gold equal to the price is enough. Reaching the top level does not disable the item here;
    // only going past it does, as with max 3 and 4 levels bought.
    const bool enabled = !off_ && conditionsHold() && gold >= priceBox_->getPrice() &&
                         (maxLevel_ == 0 || maxLevel_ >= currentLevel_ - initLevel_);
    if (enabled) {
        setEnabled(force);
    } else {
        setDisabled(force);
    }
}

// Unless forced, it returns when the state is unchanged, so the repeated calls from update() do
// not redo the tag and shading.
void GVQuickMenuItem::setEnabled(bool force) {
    if (!force && enabled_) return;
    enabled_ = true;
    offOverlay_->setVisible(false);
    priceBox_->setAffordable();
    engine::ui::useNormalShading(icon_);
    greyed_ = false;
    if (isFullyLevelled()) priceBox_->setVisible(false);
}

// The off overlay is left alone here; showOffOverlay() is what turns it on.
void GVQuickMenuItem::setDisabled(bool force) {
    if (!force && !enabled_) return;
    enabled_ = false;
    priceBox_->setUnaffordable();
    engine::ui::useGreyShading(icon_);
    greyed_ = true;
}

void GVQuickMenuItem::update(float /*dt*/) {
    if (!blocked_ && isVisible()) updateEnabled(false);
}

void GVQuickMenuItem::arm() {
    // Runs before armed_ is set, so it cannot undo this item's own arming.
    ring_->disarmAll();
    ring_->dimOthers(this);
    armed_ = true;
    showIcon(valueAt(record_, "image_confirm").asString());
}

void GVQuickMenuItem::disarm() {
    armed_ = false;
    showIcon(valueAt(record_, "image").asString());
    if (valueAt(record_, "image_off_top").asBool()) offOverlay_->setVisible(false);
}

void GVQuickMenuItem::showOffOverlay() {
    if (valueAt(record_, "image_off_top").asBool()) offOverlay_->setVisible(true);
}

// The touch is tested in the icon's own space, so the item's position and current scale are
// already taken into account.
bool GVQuickMenuItem::hits(engine::Touch* touch) const {
    const Vec2 local = icon_->convertToNodeSpace(touch->getLocation());
    const engine::Size size = icon_->getContentSize();
    return engine::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

// Returning true claims the touch for this item. A disabled item is not turned away: it can still
// be armed to show its tooltip, and onTouchEnded() stops it before the action.
bool GVQuickMenuItem::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (off_ || blocked_ || !isVisible() || ring_ == nullptr || !ring_->isOpened()) return false;
    if (isFullyLevelled()) return false;
    if (!hits(touch)) return false;
    GVUtils::playPressScale(this, true, 1.0f);
    return true;
}

// Sliding off the icon lets the button up and sliding back presses it again; a release outside the
// icon does nothing.
void GVQuickMenuItem::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (hits(touch)) {
        GVUtils::playPressScale(this, true, 1.0f);
    } else {
        GVUtils::playReleaseScale(this, true, 1.0f);
    }
}

void GVQuickMenuItem::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!hits(touch) || ring_ == nullptr || !ring_->isOpened()) return;
    const std::string type = valueAt(record_, "action_type").asString();
    const std::string key = valueAt(record_, "action_key").asString();
    if (confirmMode_ && !armed_) {
        arm();
        // A named map, because requestTooltip() takes it by non-const reference and the owner
        // completes it there.
        ValueMap tooltip = buildTooltipRecord();
        ring_->requestTooltip(type, key, tooltip);
        if (type == "upgrade_tower" && isPresent(record_, "ghost_image")) ring_->showGhost(record_);
        GVUtils::playBounceAnimation(this, "quickmenu_selection", 1.0f);
        return;
    }
    // A disabled item gives the default feedback even if it has a sound of its own.
    const bool withOwnSound = !sound_.empty() && enabled_;
    GVUtils::playBounceAnimation(this, withOwnSound ? sound_ : "quickmenu_selection", 1.0f);
    if (!enabled_) return;
    // The action may close the ring, which then lets go of this item.
    retain();
    ring_->disarmAll();
    ring_->performAction(type, key, closeOnAction_, priceBox_->getPrice());
    // The ring stays open, so cost and levels may have changed through the action and are fetched
    // again.
    if (!closeOnAction_) refresh();
    // Balances the retain() above, but only when the pool drains, so the item outlives this
    // handler.
    autorelease();
}

// Chooses a template by action type and fills in the item's own texts. An empty map means there is
// no tooltip record for this item.
ValueMap GVQuickMenuItem::buildTooltipRecord() const {
    const std::string type = valueAt(record_, "action_type").asString();
    const std::string key = valueAt(record_, "action_key").asString();
    if (type == "sell_tower") return tooltipTemplate("tooltip_tower_sell");
    if (type == "upgrade_tower") {
        if (isPresent(record_, "override_tooltip")) {
            return GVUtils::mergeValueMapsDeep(mapOf(valueAt(record_, "override_tooltip")),
                                               tooltipTemplate("tooltip_tower"));
        }
        const ValueMap& definition =
            mapOf(valueAt(GameSettings::getInstance()->towersSettings, key));
        if (!isPresent(definition, "tooltip")) return {};
        // The texts are made after the merge, so those built from the key replace any that came
        // from the definition or the template.
        return withKeyTexts(GVUtils::mergeValueMapsDeep(mapOf(valueAt(definition, "tooltip")),
                                                        tooltipTemplate("tooltip_tower")),
                            valueAt(definition, "key").asString());
    }
    // The remaining types take their texts from this key; selling and tower upgrades, handled
    // above, do not need it.
    if (!isPresent(record_, "tooltip_key")) return {};
    const std::string tooltipKey = valueAt(record_, "tooltip_key").asString();
    if (type == "upgrade_skill") {
        ValueMap record = tooltipTemplate("tooltip_tower_skill");
        record["tooltip_key"] = tooltipKey;
        record["without_bottom_text"] = valueAt(record_, "without_bottom_text").asBool();
        // Copied only when present, so that otherwise the template's own setting stands.
        for (const char* flag : {"show_range", "show_affected"}) {
            if (isPresent(record_, flag)) record[flag] = valueAt(record_, flag);
        }
        return record;
    }
    const char* templ = type == "change_power"  ? "tooltip_tower_change_power"
                        : type == "unblock_pay" ? "tooltip_tower_unblock_pay"
                                                : nullptr;
    if (templ == nullptr) return {};
    ValueMap record = withKeyTexts(tooltipTemplate(templ), tooltipKey);
    record["tooltip_key"] = tooltipKey;
    return record;
}
