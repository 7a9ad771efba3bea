/*
 * Draws one save slot as a card and turns a tap on it into one callback with the slot's number.
 * init() sets up what lasts as long as the card: the frame, the focus marker and the touch
 * listener. setSlotData() builds what depends on the save under content_ and may be called again,
 * which throws the former content away. Later changes find their nodes there by name, so they have
 * an effect only after it has run. A tap goes from the listener to select(), which lets one choice
 * through until new data comes.
 */
#include "game/screens/saves/SaveSlotItem.h"

#include <algorithm>
#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/screens/saves/SaveSlotWidgets.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUtils.h"

using engine::Size;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr const char* kCardFrame = "SLOT_selector_maps_BACK.png";
constexpr const char* kLineFrame = "SLOT_selector_maps_LINE.png";
constexpr const char* kFocusFrame = "SLOT_selector_maps_LINE0002.png";
constexpr float kPressDuration = 0.133f;
const engine::Color3B kCream(255, 242, 190);
// How far left of the card's right edge the missions' medal stands.
constexpr float kMissionsRight = 118;

// The picture and the name key that stand for the furthest world a save has reached.
struct WorldArt {
    const char* portrait;
    const char* nameKey;
};

WorldArt worldArt(int world) {
    switch (world) {
        case 2:
            return {"save_slot_ALL_PORTRAIT0002.png", "UI_INFO_SWAMP"};
        case 3:
            return {"save_slot_ALL_PORTRAIT0003.png", "UI_INFO_OVERGROWN"};
        case 4:
            return {"save_slot_ALL_PORTRAIT0004.png", "UI_INFO_ORDER"};
        case 5:
            return {"save_slot_ALL_PORTRAIT0005.png", "UI_INFO_UNDERGROUND"};
        // World 1 lands here, and so does any number outside 2 to 5, so a card always has a
        // picture and a name to ask for.
        default:
            return {"save_slot_ALL_PORTRAIT0001.png", "UI_INFO_WASTELAND"};
    }
}

// Gives null when the frame cannot be made, and callers then leave that picture out.
engine::Sprite* spriteAt(const char* frame, const Vec2& position) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) return nullptr;
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(position);
    return sprite;
}

// Takes a null child and does nothing, so callers can pass on a label without checking it first.
void addAt(engine::Node* parent, engine::Node* child, const Vec2& position, int z) {
    if (child == nullptr) return;
    child->setPosition(position);
    parent->addChild(child, z);
}

}  // namespace

SaveSlotItem* SaveSlotItem::create(int slot, SlotCallback onSelect, SlotCallback onDelete) {
    auto* card = new (std::nothrow) SaveSlotItem();
    if (card == nullptr) return nullptr;
    // The delete runs the destructor, which copes with an init() that stopped before the listener
    // was made.
    if (!card->init(slot, std::move(onSelect), std::move(onDelete))) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

SaveSlotItem::~SaveSlotItem() {
    // The listener's callbacks hold a bare pointer to the card, so it has to be unregistered
    // before the card is gone.
    removeTouchListener();
}

bool SaveSlotItem::init(int slot, SlotCallback onSelect, SlotCallback onDelete) {
    if (!engine::Sprite::initWithSpriteFrameName(kCardFrame)) return false;
    slot_ = slot;
    onSelect_ = std::move(onSelect);
    onDelete_ = std::move(onDelete);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    const Size size = getContentSize();
    const Vec2 middle(size.width / 2, size.height / 2);
    if (engine::Sprite* line = spriteAt(kLineFrame, middle)) addChild(line, 0);
    focusMarker_ = spriteAt(kFocusFrame, middle);
    // The marker is required, unlike the line above: hits() measures against it and setSlotData()
    // moves it about without a null check.
    if (focusMarker_ == nullptr) return false;
    addChild(focusMarker_, 2);
    setFocusSprite(focusMarker_);
    registerMouseListener(focusMarker_);

    touchListener_ = engine::EventListenerTouchOneByOne::create();
    // The card's own reference, given back in removeTouchListener().
    touchListener_->retain();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // Returning false leaves the touch to other listeners. Returning true claims it, so the
        // moves and the end come here too.
        if (!isTouchEnabled() || !hits(touch->getLocation())) return false;
        scaleTo(0.95f);
        pressed_ = true;
        return true;
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        // Sliding off the card ends the press for good: pressed_ is now false, so sliding back on
        // does not bring it back and lifting the finger selects nothing.
        if (!pressed_ || hits(touch->getLocation())) return;
        pressed_ = false;
        scaleTo(1.0f);
    };
    touchListener_->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (!pressed_) return;
        pressed_ = false;
        // The card stays pressed: the owner replaces or hides it.
        select();
    };
    touchListener_->onTouchCancelled = [this](engine::Touch*, engine::Event*) {
        pressed_ = false;
        scaleTo(1.0f);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_, this);
    return true;
}

// Tests the point against the corners of the marker's quad, edges included, and not against the
// card's full size. The point is converted into the marker's own space, so the area shrinks along
// with a card pressed to 0.95.
bool SaveSlotItem::hits(const Vec2& worldPoint) const {
    const engine::TexturedQuad& quad = focusMarker_->getQuad();
    const Vec2 point = focusMarker_->convertToNodeSpace(worldPoint);
    const float left = quad.bl.vertices.x, bottom = quad.bl.vertices.y;
    const float right = quad.tr.vertices.x, top = quad.tr.vertices.y;
    return point.x >= left && point.x <= right && point.y >= bottom && point.y <= top;
}

void SaveSlotItem::scaleTo(float scale) {
    // Ends a scaling that is still running, so that a quick press and release do not pull the card
    // two ways.
    stopAllActions();
    runAction(engine::EaseCubicActionOut::create(engine::ScaleTo::create(kPressDuration, scale)));
}

void SaveSlotItem::select() {
    // One choice per filling of the card. setSlotData() clears the flag.
    if (selected_) return;
    selected_ = true;
    GVSoundHooks::play("vl_sfx_confirmaction");
    if (onSelect_) onSelect_(slot_);
}

// Can be called more than once: an owner may call it while closing and the destructor calls it
// again, which then finds null and returns.
void SaveSlotItem::removeTouchListener() {
    if (touchListener_ == nullptr) return;
    if (auto* director = engine::Director::getInstance()) {
        director->getEventDispatcher()->removeEventListener(touchListener_);
    }
    touchListener_->release();
    touchListener_ = nullptr;
}

// Rebuilds the card for a save. `damaged` overrules whatever the map says and gives the damaged
// card. The card's kind decides which parts it gets and where the focus marker hangs.
void SaveSlotItem::setSlotData(const ValueMap& slotMap, bool damaged) {
    selected_ = false;
    // The marker outlives the content it may sit in: the focus keeps it.
    focusMarker_->retain();
    // No cleanup here, as the marker is used again below, while the old content is removed with
    // cleanup because it is finished with.
    focusMarker_->removeFromParentAndCleanup(false);
    if (content_ != nullptr) content_->removeFromParentAndCleanup(true);
    content_ = engine::Node::create();
    content_->setCascadeOpacityEnabled(true);
    addChild(content_, 1);

    const Size size = getContentSize();
    switch (damaged ? GameSave::Invalid : GameSave::readSlotMeta(slotMap)) {
        case GameSave::Valid:
            addProgress(slotMap, size);
            addSaveTime(slotMap, size);
            addDeleteButton(size);
            // Made hidden, so that setIssueBadgeVisible() has a badge to show later.
            addIssueBadge(size, false);
            // Level 4 puts the marker above the texts at 3 and below the delete button, badge and
            // note at 5.
            content_->addChild(focusMarker_, 4);
            break;
        case GameSave::NewerVersion:
            addTitle("INCOMPATIBLE_SLOT_TITLE", size);
            addSaveTime(slotMap, size);
            addDeleteButton(size);
            addIssueBadge(size, true);
            content_->addChild(focusMarker_, 4);
            break;
        case GameSave::Invalid:
            // Progress was there: the card says so, and the player is asked
            // before a new game replaces it.
            addTitle("SLOT_DAMAGED_TITLE", size);
            addIssueBadge(size, true);
            content_->addChild(focusMarker_, 4);
            break;
        default:
            addTitle("SLOT_NEW_GAME", size);
            // Without progress the marker is a child of the card itself, at 2, above the content
            // at 1. Such a card has no badge either, so setIssueBadgeVisible() does nothing on it.
            addChild(focusMarker_, 2);
            break;
    }
    // Balances the retain() above, now that the marker has a parent again.
    focusMarker_->release();

    // The answer to the rate prompt follows the slot to another device.
    auto rated = slotMap.find("user_rated_app");
    GameSave* save = GameSave::getInstance();
    // Works one way only: a slot without the answer does not clear one already given on this
    // device.
    if (rated != slotMap.end() && rated->second.asBool() && !save->hasUserRatedApp()) {
        save->setUserRatedApp();
        save->setOption("user_rated_app", engine::Value(true));
    }
}

void SaveSlotItem::addTitle(const std::string& key, const Size& size) {
    addAt(content_, save_slot_ui::outlinedLabel(GVUtils::getLocalizedString(key)),
          Vec2(size.width / 2, size.height / 2 - 15), 3);
}

void SaveSlotItem::addSaveTime(const ValueMap& slotMap, const Size& size) {
    std::string text = GameSave::formatSaveTime(slotMap);
    // The formatted time can hold underscores, which are shown as spaces.
    std::replace(text.begin(), text.end(), '_', ' ');
    engine::Label* label = save_slot_ui::shadowLabel(text, 16, kCream, 0, Size(0, 0));
    addAt(content_, label, Vec2(size.width / 2, size.height - 142), 3);
}

void SaveSlotItem::addDeleteButton(const Size& size) {
    // Cards made without a delete callback, like those of the copy choice, get no button.
    if (!onDelete_) return;
    GVButton* button = GVButton::create("SLOT_BIG_backButton.png", "SLOT_BIG_backButton.png",
                                        "SLOT_BIG_backButton.png", "SLOT_BIG_backButton_hover.png",
                                        -1, engine::ui::Button::TextureSource::SPRITE_FRAME);
    if (button == nullptr) return;
    button->setName("delete_button");
    button->setMarkerOffset(-90, 50);
    button->addTouchEventListener(
        [this, button](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            using Type = engine::ui::Widget::TouchEventType;
            if (type == Type::BEGAN) {
                GVUtils::playPressDown(button);
            } else if (type == Type::MOVED) {
                GVUtils::scaleOnTouch(button, 1.0f);
            } else if (type == Type::ENDED) {
                GVUtils::scaleOnTouch(button, 1.0f);
                GVSoundHooks::play("vl_sfx_confirmaction");
                // Comes last, after the button has its normal size back and the sound has started.
                onDelete_(slot_);
            }
        });
    addAt(content_, button, Vec2(size.width - 80, size.height - 103), 5);
}

void SaveSlotItem::addIssueBadge(const Size& size, bool visible) {
    engine::Sprite* badge =
        spriteAt("slot_asst_alert_red.png", Vec2(size.width - 250, size.height - 100));
    if (badge == nullptr) return;
    badge->setName("issue_badge");
    badge->setScale(0.75f);
    badge->setVisible(visible);
    content_->addChild(badge, 5);
}

// Shows one line of notice at the bottom of the card. A new note replaces the old one, an empty
// key only removes it, and setSlotData() drops it with the rest of the content.
void SaveSlotItem::setNote(const std::string& textKey) {
    if (content_ == nullptr) return;
    if (engine::Node* old = content_->getChildByName("note")) old->removeFromParentAndCleanup(true);
    if (textKey.empty()) return;
    const Size size = getContentSize();
    engine::Label* label = save_slot_ui::shadowLabel(GVUtils::getLocalizedString(textKey), 16,
                                                     engine::Color3B(255, 120, 90), 0, Size(size.width - 100, 40));
    if (label == nullptr) return;
    label->setName("note");
    addAt(content_, label, Vec2(size.width / 2, 42), 5);
}

// Brings back a card that stayed pressed after its selection.
void SaveSlotItem::unpress() {
    pressed_ = false;
    scaleTo(1.0f);
}

void SaveSlotItem::setIssueBadgeVisible(bool visible) {
    if (content_ == nullptr) return;
    if (engine::Node* badge = content_->getChildByName("issue_badge")) badge->setVisible(visible);
}

// Fills the card of a readable save: portrait, slot name, world name, stars and missions. Each
// picture or label that cannot be made is left out and the others keep their places.
void SaveSlotItem::addProgress(const ValueMap& slotMap, const Size& size) {
    const int stars = GameSave::countStars(slotMap);
    const int missions = GameSave::countCompletedMissions(slotMap);
    const WorldArt art = worldArt(GameSave::getHighestWorld(slotMap));
    // Small shifts for the counts below: k moves the stars' count sideways, f moves both counts
    // up.
    const float k = save_slot_ui::byScript(2, 0);
    const float f = save_slot_ui::byScript(1.5f, 0);
    const int starsSize = static_cast<int>(save_slot_ui::byScript(16, 18));
    const int missionsSize = static_cast<int>(save_slot_ui::byScript(14, 18));

    if (engine::Sprite* portrait =
            spriteAt(art.portrait, Vec2(size.width / 2 + 1, size.height / 2 - 10))) {
        portrait->setCascadeOpacityEnabled(true);
        content_->addChild(portrait, 1);
    }
    if (engine::Sprite* box = spriteAt("SLOT_selector_info_container.png",
                                       Vec2(size.width / 2 + 1, size.height / 2 + 25))) {
        content_->addChild(box, 2);
    }
    if (engine::Sprite* line = spriteAt("SLOT_selector_info_container_line.png",
                                        Vec2(size.width / 2 + 1, size.height / 2 + 27))) {
        content_->addChild(line, 2);
    }

    std::string name;
    // The two copies of a conflict are named by where they come from. Any other slot is named by
    // its number, such as the localized word followed by 2.
    if (slot_ == kLocalCopy) {
        name = GVUtils::getLocalizedString("TITLE_SLOT_LOCAL");
    } else if (slot_ == kCloudCopy) {
        name = GVUtils::getLocalizedString("TITLE_SLOT_ICLOUD");
    } else {
        name = GVUtils::getLocalizedString("SLOT_NAME") + " " + std::to_string(slot_);
    }
    // The name's box is taller for this language, 60 instead of 45.
    const float nameHeight = GameSave::getInstance()->getLanguage() == 14 ? 60 : 45;
    engine::Label* nameLabel =
        save_slot_ui::shadowLabel(name, 26, engine::Color3B(51, 28, 5), 2, Size(145, nameHeight));
    if (nameLabel != nullptr) nameLabel->setName("slot_name");
    addAt(content_, nameLabel, Vec2(size.width / 2, size.height - 120), 3);

    addAt(content_, save_slot_ui::outlinedLabel(GVUtils::getLocalizedString(art.nameKey)),
          Vec2(size.width / 2, 130), 3);

    if (engine::Sprite* icon = spriteAt("SLOT_stars_icon.png", Vec2(96, 92))) {
        icon->setScale(0.58f);
        content_->addChild(icon, 3);
    }
    // Out of the stars this campaign's stages can give, not another campaign's.
    engine::Label* starsLabel = save_slot_ui::shadowLabel(
        std::to_string(stars) + "/" + std::to_string(GameWorlds::getInstance()->getCampaignMaxStars()), starsSize, engine::Color3B(247, 230, 0), 0, Size(0, 0));
    if (starsLabel != nullptr) starsLabel->setName("stars_text");
    // A one-digit count is moved 2 to the left. With k at 2, 7 stars stand at x 135 and 12 stars
    // at 137.
    addAt(content_, starsLabel, Vec2(135 + k - (stars < 10 ? 2 : 0), 90 + f), 3);

    // The card's face is narrower than its frame: the missions' medal and
    // count stand at the face's right, clear of the stars' count.
    if (engine::Sprite* icon = spriteAt("SLOT_missions_icon.png", Vec2(size.width - kMissionsRight, 91))) {
        content_->addChild(icon, 3);
    }
    const int total = GameChallenges::getInstance()->getMissionsTotal();
    engine::Label* missionsLabel =
        save_slot_ui::shadowLabel(std::to_string(missions) + "/" + std::to_string(total),
                                  missionsSize, kCream, 0, Size(0, 0));
    if (missionsLabel != nullptr) missionsLabel->setName("missions_text");
    // The count stands 31 right of its medal: on a card 400 wide the medal is at x 282 and the
    // count at 313.
    addAt(content_, missionsLabel, Vec2(size.width - kMissionsRight + 31, 90 + f), 3);
}

// Fades the card in while it rises 20 to the place it has when this is called, so it must be
// positioned first. A card at y 250 starts at 230.
void SaveSlotItem::animateIn(float delay) {
    const Vec2 place = getPosition();
    setPosition(place + Vec2(0, -20));
    setOpacity(0);
    // locked_ is cleared only after the wait and the 0.3 seconds of movement.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Spawn::create(engine::MoveTo::create(0.3f, place), engine::FadeIn::create(0.3f)),
        engine::CallFunc::create([this] { locked_ = false; })));
    // Before setSlotData() there is no content, and some cards have no delete button. Then only
    // the card itself moves.
    engine::Node* button = content_ ? content_->getChildByName("delete_button") : nullptr;
    if (button == nullptr) return;
    const Vec2 buttonPlace = button->getPosition();
    button->setPosition(buttonPlace + Vec2(0, 20));
    button->setOpacity(0);
    // The button drops 20 into place, 0.18 seconds behind the card. With a delay of 0.4 the card
    // moves from 0.4 to 0.7 and the button from 0.58 to 0.88.
    button->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay + 0.18f),
                                 engine::Spawn::create(engine::MoveTo::create(0.3f, buttonPlace),
                                                       engine::FadeIn::create(0.3f))));
}
