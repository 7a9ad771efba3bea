/*
 * Runs the ring of actions around a selected object: show fills a fixed set of items from the data
 * and opens the ring, performAction passes a choice to the owner, and hide shrinks the ring away.
 * The owner is held through a handle that can turn null while the ring is open, so it is fetched
 * afresh at each use. While a ghost previews a tower the owner is invisible, and hide puts it
 * back. The tooltip is built on first need and reused after that.
 */
#include "game/hud/GVQuickMenu.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/hud/GVQuickMenuItem.h"
#include "game/hud/GVToolTipQuickMenu.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::mapOf;
using engine::valueAt;

GVQuickMenu* GVQuickMenu::create() {
    auto* ring = new (std::nothrow) GVQuickMenu();
    if (ring == nullptr) return nullptr;
    ring->joinsLateUpdate = true;
    if (!ring->init()) {
        delete ring;
        return nullptr;
    }
    ring->autorelease();
    return ring;
}

GVQuickMenu::~GVQuickMenu() {
    if (ghost_ != nullptr) ghost_->release();
    // The tooltip is a sibling in the in-stage GUI layer: it goes with the
    // ring (here, not in the clean-up, which may run while that layer walks
    // its children).
    if (tooltip_ != nullptr && tooltip_->getParent() != nullptr)
        tooltip_->removeFromParentAndCleanup(true);
    // These releases, like the ghost's, pair with the retains in showGhost and showTooltip. The
    // ring's own hold keeps the tooltip valid through the removal above.
    if (tooltip_ != nullptr) tooltip_->release();
    if (bottomLine_ != nullptr) bottomLine_->release();
}

float GVQuickMenu::baseScaleForDiagonal(float inches) { return inches > 7.0f ? 0.9f : 1.0f; }

bool GVQuickMenu::init() {
    if (!GVGameObject::init()) return false;
    if (GVStage* scene = GVStage::current()) scene->registerGameObject(this);
    baseScale_ = baseScaleForDiagonal(GVUtils::getScreenDiagonalInches());
    setSpriteFrame("gui_ring.png");
    // The items are made once and refilled by each show. A failure here makes create delete the
    // half-built ring.
    for (size_t i = 0; i < kItems; ++i) {
        GVQuickMenuItem* item = GVQuickMenuItem::create(this);
        if (item == nullptr) return false;
        items_.push_back(item);
        addChild(item);
    }
    setVisible(false);
    return true;
}

void GVQuickMenu::show(GVGameObject* owner, const ValueMap& data, float x, float y) {
    owner_ = owner;
    setPosition(x, y);
    hideRangesOnClose_ = true;
    const engine::ValueVector& records = engine::vectorOf(valueAt(data, "items"));
    // Three records configure items 0 to 2 and hide the rest; records beyond the last item are
    // ignored.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i < records.size()) {
            items_[i]->configure(mapOf(records[i]));
        } else {
            items_[i]->setVisible(false);
        }
    }
    GVSoundHooks::play("selection_sound");
    setVisible(true);
    keepOnScreen();
    // A hide still shrinking must be stopped, or its last step would make the reopened ring
    // invisible and drop the new owner.
    stopAllActions();
    setScale(baseScale_ * 0.6f);
    runAction(engine::EaseOut::create(engine::ScaleTo::create(0.12f, baseScale_), 2.0f));
    opened_ = true;
}

// Gives the shift that brings a point back inside the margin, per axis. With a margin of 150 and a
// width of 1024, x = 100 gives 50, x = 950 gives -76 and x = 500 gives 0. If the extent is too
// small for both margins, the near edge is tested first.
Vec2 GVQuickMenu::screenCorrection(const Vec2& p, const engine::Size& size, float margin) {
    const auto along = [margin](float at, float extent) {
        if (at - margin <= 0.0f) return margin - at;
        if (extent < margin + at) return extent - at - margin;
        return 0.0f;
    };
    return Vec2(along(p.x, size.width), along(p.y, size.height));
}

void GVQuickMenu::keepOnScreen() {
    GVStage* scene = GVStage::current();
    engine::Node* world = scene ? scene->getWorldContainer() : nullptr;
    if (world == nullptr) return;
    const Vec2 p = world->convertToWorldSpace(getPosition());
    const float margin = GVUtils::isNotchedScreen() ? 185.0f : 150.0f;
    const Vec2 correction = screenCorrection(p, world->getContentSize(), margin);
    if (correction.x != 0.0f || correction.y != 0.0f)
        scene->panTo(correction.x, correction.y, 0.75f);
}

void GVQuickMenu::hide() {
    if (tooltip_ != nullptr) tooltip_->hide(true, [] {});
    if (ghost_ != nullptr) {
        // The owner is shown again only if a ghost had replaced it and its handle still holds.
        if (GVGameObject* owner = owner_.get()) owner->setVisible(true);
        ghost_->removeFromParentAndCleanup(true);
        ghost_->release();
        ghost_ = nullptr;
    }
    opened_ = false;
    stopAllActions();
    // The owner is kept until the shrink ends, so lateUpdate goes on updating the items for these
    // 0.05 s, though opened_ is already false.
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.05f, baseScale_ * 0.6f),
                                       engine::CallFunc::create([this] {
                                           setVisible(false);
                                           owner_.reset();
                                       }),
                                       nullptr));
    if (hideRangesOnClose_) {
        if (GVStage* scene = GVStage::current()) scene->hideRangeCircles();
    }
}

void GVQuickMenu::performAction(const std::string& actionType, const std::string& actionKey,
                                bool closeOnAction, int price) {
    // The owner acts first, while its handle is still set; the code below may drop it.
    if (GVGameObject* owner = owner_.get()) owner->performMenuAction(actionType, actionKey, price);
    // Moving the rally point leaves the range circles up after the ring closes. The next show sets
    // the flag back.
    if (actionType == "move_rally") hideRangesOnClose_ = false;
    if (closeOnAction) {
        // A sold or upgraded owner is being replaced: it is not shown again.
        if (actionType == "sell_tower" || actionType == "upgrade_tower") owner_.reset();
        hide();
    } else if (actionType == "upgrade_skill" && tooltip_ != nullptr) {
        tooltip_->hide(true, [] {});
    }
}

void GVQuickMenu::requestTooltip(const std::string& actionType, const std::string& actionKey,
                                 ValueMap& record) {
    GVGameObject* owner = owner_.get();
    engine::ValueVector stats;
    if (owner != nullptr && owner->fillTooltip(actionType, actionKey, record, stats)) {
        showTooltip(record, stats);
    }
}

void GVQuickMenu::showGhost(const ValueMap& itemRecord) {
    GVGameObject* owner = owner_.get();
    GVStage* scene = GVStage::current();
    if (owner == nullptr) return;
    if (ghost_ != nullptr) {
        ghost_->removeFromParentAndCleanup(true);
        ghost_->release();
        ghost_ = nullptr;
    }
    // Hidden so that the preview stands in the owner's place instead of over it.
    owner->setVisible(false);
    const ValueMap& definition = mapOf(valueAt(GameSettings::getInstance()->towersSettings,
                                               valueAt(itemRecord, "action_key").asString()));
    const ValueMap& anchor = mapOf(valueAt(definition, "anchor"));
    const ValueMap& offset = mapOf(valueAt(definition, "position_offset"));
    ghost_ = GVGameObject::create();
    if (ghost_ == nullptr) return;
    ghost_->retain();
    ghost_->setSpriteFrame(valueAt(itemRecord, "ghost_image").asString());
    ghost_->setOpacity(255);
    // A tower without its own anchor is centred, and one without an offset stands on the owner's
    // spot. An owner at (300, 200) with an offset of (0, 10) puts the ghost at (300, 210).
    ghost_->setAnchorPoint(anchor.empty() ? Vec2(0.5f, 0.5f) : GVUtils::vec2FromValueMap(anchor));
    ghost_->setPosition(owner->getPosition() +
                        (offset.empty() ? Vec2::ZERO : GVUtils::vec2FromValueMap(offset)));
    if (scene) scene->addToEntitiesLayer(ghost_, 0);
}

// Places the tooltip on the side facing the screen's middle, beyond the outermost visible item
// there. In the right half, with a ring 200 wide, an offset of 155 and the leftmost item at 60,
// the shift is 60 - 100 - 155 = -195; a minimum of 208 widens it to -208. The left half mirrors
// this.
Vec2 GVQuickMenu::getTooltipPosition(float offset, float minimum) const {
    const Vec2 s = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    const bool rightHalf = s.x > engine::Director::getInstance()->getVisibleSize().width / 2.0f;
    float edge = rightHalf ? 1e9f : -1e9f;
    for (GVQuickMenuItem* item : items_) {
        if (!item->isVisible()) continue;
        const float x = item->getPositionX();
        edge = rightHalf ? std::min(edge, x) : std::max(edge, x);
    }
    // With no visible item the edge still holds its starting value, so the ring's centre stands in
    // for it.
    if (std::fabs(edge) >= 1e9f) edge = getContentSize().width / 2.0f;
    const float half = getContentSize().width / 2.0f;
    float e = rightHalf ? (edge - half) - offset : (edge - half) + offset;
    if (std::fabs(e) < minimum) e = rightHalf ? -minimum : minimum;
    return Vec2(getPositionX() + e, getPositionY());
}

void GVQuickMenu::showTooltip(const ValueMap& record, const engine::ValueVector& values) {
    const Vec2 point = getTooltipPosition(155.0f, 208.0f);
    if (tooltip_ != nullptr) {
        if (bottomLine_ != nullptr) bottomLine_->setData(record, values);
        tooltip_->setTexts(engine::Size(215.0f, 0.0f), record, 2.0f, 4.0f);
        tooltip_->setPosition(point);
        tooltip_->show(true);
        return;
    }
    // The bottom line has its own hold, so if the tooltip cannot be made, the next call tries
    // again with the same line.
    if (bottomLine_ == nullptr) {
        bottomLine_ = GVToolTipQuickMenu::create();
        if (bottomLine_ != nullptr) bottomLine_->retain();
    }
    if (bottomLine_ != nullptr) bottomLine_->setData(record, values);
    tooltip_ = GVUITooltip::create("quickmenu_tooltip", engine::Size(215.0f, 0.0f), record, 1,
                                   bottomLine_, true, point, 11.0f, 11.0f, Vec2(0.5f, 0.5f), 2.0f,
                                   Vec2::ZERO, 4.0f);
    if (tooltip_ == nullptr) return;
    tooltip_->retain();
    tooltip_->setScale(baseScale_);
    GVStage* scene = GVStage::current();
    if (GVLayerIngameGUI* gui = scene ? scene->getLayerIngameGUI() : nullptr)
        gui->addChild(tooltip_, 1);
}

void GVQuickMenu::disarmAll() {
    for (GVQuickMenuItem* item : items_) {
        if (item->isVisible() && !item->isBlocked()) item->disarm();
    }
}

// The armed item is skipped and keeps its look; hidden and blocked items are left alone too.
void GVQuickMenu::dimOthers(GVQuickMenuItem* armed) {
    for (GVQuickMenuItem* item : items_) {
        if (item != armed && item->isVisible() && !item->isBlocked()) item->showOffOverlay();
    }
}

void GVQuickMenu::lateUpdate(float dt) {
    GVGameObject::lateUpdate(dt);
    // Without an owner the items stand still, which covers a closed ring.
    if (owner_.get() == nullptr) return;
    for (GVQuickMenuItem* item : items_) item->update(dt);
}

void GVQuickMenu::cleanup() {
    GVGameObject::cleanup();
    // Undoes the registration made in init, so the stage does not keep a ring that has left the
    // scene.
    if (GVStage* scene = GVStage::current()) scene->removeGameObject(this);
}

// The base call comes first because the test below relies on its result. Checking opened_ keeps a
// ring that is already closing from restarting its shrink.
void GVQuickMenu::forgetObject(GVGameObject* object) {
    GVGameObject::forgetObject(object);
    // The handle reads null once the owner has left play.
    if (opened_ && owner_.get() == nullptr) hide();
}
