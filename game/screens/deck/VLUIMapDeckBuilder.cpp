/*
 * Runs the deck screen: a scrolling list with the deck on top and the collection below it in two
 * sections, and an equip mode in which a slot is picked for a chosen card. buildCardLists makes
 * the rows anew from CardManager when card amounts change and when equip mode ends, so pointers to
 * items last just until the next rebuild. startEquipMode dims the map around one half of the deck;
 * equipped or cancelEquipMode undoes it. The node is scaled as a whole, so window positions are
 * divided by that scale, while nodes put on the HUD are scaled by hand.
 */
#include "game/screens/deck/VLUIMapDeckBuilder.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/GLView.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/save/GameSave.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/deck/VLUIMapDeckBuilderItem.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/popups/UIMapCurrencies.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Size;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// The lessons that run through this screen: the deck, card-upgrade and skill
// lessons. Another map lesson (the boosters', the hero room's) neither points
// into the screen nor holds it open: the player could not leave it.
bool lessonRunsHere() {
    const DeckTutorial* tutorial = DeckTutorial::getInstance();
    return tutorial->isActive() &&
           (tutorial->isDeckTutorial() || tutorial->isKindTwo() || tutorial->isSkillUpgradeTutorial());
}

const engine::Color3B kTitleColour(252, 229, 67);
const engine::Color3B kTitleShadow(254, 239, 133);
const engine::Rect kContainerInsets(50, 48, 4, 4);
constexpr int kDimOpacity = 240;
constexpr int kCoverOpacity = 200;
constexpr float kDeckRowHeight = 140;
constexpr float kSectionHeaderHeight = 55;
constexpr float kSpacerHeight = 50;
constexpr float kTitlesRowHeight = 100;
constexpr float kHeaderBandHeight = 56;
constexpr const char* kHeaderBandName = "deck header band";
const engine::Color4B kHeaderBandColour(16, 13, 10, 255);
// The height of a small card face at its deck-row scale.
constexpr float kSlotFaceHeight = 120;

// Gives back an empty sprite when the frame is missing, so callers can place it without a null
// check; its width and height are then zero, which anything dividing by them has to allow for.
engine::Sprite* frameSprite(const std::string& frame) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) return sprite;
    engine::log("VLUIMapDeckBuilder: no image \"%s\"", frame.c_str());
    return engine::Sprite::create();
}

engine::ui::Scale9Sprite* container(const Size& size) {
    engine::ui::Scale9Sprite* frame = nullptr;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("deck_container.png") !=
        nullptr) {
        frame = engine::ui::Scale9Sprite::createWithSpriteFrameName("deck_container.png",
                                                                    kContainerInsets);
    }
    if (frame == nullptr) frame = engine::ui::Scale9Sprite::create();
    frame->setContentSize(size);
    return frame;
}

engine::ui::Layout* rowLayout(float width, float height) {
    engine::ui::Layout* row = engine::ui::Layout::create();
    row->setContentSize(Size(width, height));
    row->setAnchorPoint(Vec2(0.5f, 1));
    row->setCascadeOpacityEnabled(true);
    return row;
}

engine::Label* sectionTitle(const char* key, float x, float y) {
    engine::Label* label = GVUtils::createLabel(GVUtils::getLocalizedString(key),
                                                GVUtils::getFontPath("Summer Blaster Italic.otf"),
                                                21, kTitleColour, Size(0, 0), x, y, 0, 0);
    if (label == nullptr) return nullptr;
    label->enableOutline(engine::Color4B::BLACK, 3);
    if (engine::Label* shadow = GVUtils::addLabelShadow(label, kTitleShadow, 3, 0.5f))
        label->addChild(shadow);
    return label;
}

// A card's place in the collection. Cards the order's rules cannot rank
// against each other (a stage of a world against a number of stars) would
// make a cycle, so every card is put in one class first: unlocked, then
// locked; within each, stars cards by their stars, then cards waiting for a
// world in campaign order, then cards with a met or world-only requirement,
// then cards available from the start; the name settles the rest.
using OrderKey = std::tuple<int, int, int, int, std::string>;

// Lower keys come first, field by field. A locked card for world 3, stage 5 gets {1, INT_MAX - 1,
// 3, 5, name}; a locked card that needs 20 stars gets {1, 20, 0, 0, name} and so stands before it.
// An unlocked card with neither stars nor any condition gets {0, INT_MAX, 0, 0, name}, the end of
// the unlocked group. With the name as the last field, two different cards cannot tie.
OrderKey orderKey(const std::string& card) {
    CardManager* cards = CardManager::getInstance();
    const int locked = cards->isCardUnlocked(card) ? 0 : 1;
    const ValueMap info = cards->getUnlockInfo(card);
    if (locked != 0 && engine::isPresent(info, "world_number")) {
        return {locked, INT_MAX - 1, std::atoi(valueAt(info, "world_number").asString().c_str()),
                valueAt(info, "stage_needed").asInt(), card};
    }
    const int stars = cards->getStarsNeeded(card);
    int rank = stars;
    if (stars == 0) rank = cards->hasNoUnlockCondition(card) ? INT_MAX : INT_MAX - 1;
    // World cards that still wait come before the met world requirements.
    return {locked, rank, rank == INT_MAX - 1 ? INT_MAX : 0, 0, card};
}

bool isTowerCard(const ValueMap& record) {
    return CardManager::isTowerType(valueAt(record, "type").asInt());
}

// The record an item is built from; placeholders without a record of their
// own get a plain one of their kind.
bool cardRecord(const std::string& name, ValueMap& record) {
    // A record in the settings wins even for a placeholder; the made-up one fills in when there is
    // none. Its type matters beyond the picture, because isTowerCard reads it to choose the half
    // of the deck the slot goes to. On failure the caller gets false and an empty record.
    record = CardManager::getInstance()->getCardData(name);
    if (record.empty() && CardManager::isPlaceholder(name)) {
        const bool tower = name == VLUIMapDeckBuilder::kTowerSlot;
        record = {
            {"type", Value(tower ? 5 : 0)},
            {"small_icon_new", Value(tower ? "deck_slot_tower.png" : "deck_slot_tactic.png")}};
    }
    if (record.empty()) {
        engine::log("VLUIMapDeckBuilder: no card \"%s\" in the card settings; left out",
                    name.c_str());
        return false;
    }
    record["key"] = name;
    return true;
}

}  // namespace

VLUIMapDeckBuilder* VLUIMapDeckBuilder::create() {
    return engine::initAndAutorelease(new VLUIMapDeckBuilder(),
                                      [](VLUIMapDeckBuilder* menu) { return menu->init(); });
}

VLUIMapDeckBuilder::~VLUIMapDeckBuilder() {
    // The listener's callback holds this object, so it must be gone before the object is.
    if (amountListener != nullptr)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(amountListener);
    releaseItems();
    // equipClip hangs on the HUD rather than on this node, so it would stay there after the screen
    // has gone; the release pairs with the retain in init.
    if (equipClip != nullptr) {
        equipClip->removeFromParentAndCleanup(true);
        equipClip->release();
    }
}

bool VLUIMapDeckBuilder::init() {
    registersAsCurrentMenu = true;
    if (!GVUIMapMenu::init()) return false;
    const float s = GVUtils::getWideScreenScale();
    const Size window = engine::Director::getInstance()->getWinSize();
    setCascadeOpacityEnabled(true);

    equipDimLayer = QMCoverLayer::create(nullptr);
    equipClip = engine::ClippingNode::create();
    if (equipDimLayer != nullptr && equipClip != nullptr) {
        equipDimLayer->setAnchorPoint(Vec2::ZERO);
        equipDimLayer->setPosition(Vec2::ZERO);
        equipDimLayer->setOpacity(0);
        equipDimLayer->setTouchThrough(true);
        // Inverted, the clip draws the dim layer outside its stencil, so the shape that
        // startEquipMode sets becomes a clear window in the dimming.
        equipClip->setInverted(true);
        equipClip->addChild(equipDimLayer);
        equipClip->setVisible(false);
        equipClip->retain();
        if (MapLayerUI* hud = map_menu::runningHud()) hud->addChild(equipClip, 10);
    }

    const Size frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
    const float frameWidth = frame.width > 0 ? frame.width : window.width;
    // Half the width left beside the content, turned into this node's own units. At s = 1, a frame
    // 100 wider than kContentWidth gives a margin of 50. Rows are placed from it, so it has to be
    // set before buildCardLists.
    margin = (frameWidth - kContentWidth * s) * 0.5f / s;
    // Divided by s because setScale(s) below enlarges the whole node: with s = 2, a place 600
    // units along is stored as 300.
    const Vec2 top = GVUtils::getAnchoredPosition(GVUtils::kAnchorTop, window.width * 0.5f, 0) / s;
    cardList =
        GVUtils::createListView(Size(frameWidth / s, top.y), "", 1, top.x, top.y, 0.5f, 1, 0);
    if (cardList == nullptr) return false;
    cardList->setCascadeOpacityEnabled(true);
    cardList->setScrollCallback(
        [this](engine::Ref* sender, engine::ui::ScrollView::EventType type) { onListScroll(sender, type); });
    cardList->setClippingEnabled(true);
    cardList->setSwallowTouches(true);
    addChild(cardList);

    createBackButton();
    // The focus view goes up before the lists are built, because buildCardLists gives the focus to
    // the first deck item.
    GVFocusController::getInstance()->pushView(this, backButton, true);
    buildCardLists();

    topGradient = frameSprite("deck_border_gradient_top.png");
    topGradient->setAnchorPoint(Vec2(0.5f, 1));
    // The empty fallback of frameSprite has no width to divide by; the sprite then keeps scale 1,
    // which the bottom gradient copies.
    if (topGradient->getContentSize().width > 0)
        topGradient->setScaleX(window.width / s / topGradient->getContentSize().width);
    topGradient->setPosition(cardList->getPositionX(), window.height / s + 1);
    addChild(topGradient);
    // The row of the back button and the currencies bar: the list scrolls
    // under it, and a solid band there keeps the cards from passing through
    // that row. It ends above the titles of the list at rest.
    if (engine::LayerColor* band = engine::LayerColor::create(
            kHeaderBandColour, window.width / s, kHeaderBandHeight)) {
        // The band has no member of its own; the fade-in below and hide both find it by this name.
        band->setName(kHeaderBandName);
        band->setPosition(cardList->getPositionX() - window.width / s / 2,
                          window.height / s - kHeaderBandHeight);
        addChild(band);
    }
    engine::Sprite* bottom = frameSprite("deck_border_gradients.png");
    bottom->setFlippedY(true);
    bottom->setAnchorPoint(Vec2(0.5f, 0));
    bottom->setScaleX(topGradient->getScaleX());
    bottom->setPosition(cardList->getPositionX(), 0);
    addChild(bottom);

    menuCover = QMCoverLayer::create(this);
    if (menuCover != nullptr) {
        menuCover->setPosition(getContentSize().width / 2 - getPositionX(),
                               getContentSize().height / 2 - getPositionY());
        menuCover->setAnchorPoint(Vec2::ZERO);
        menuCover->setOpacity(kCoverOpacity);
        menuCover->setScale(1.0f / s);
        addChild(menuCover, -1);
    }
    setScale(s);
    // Runs while the list still stands at its resting place: getItemScreenPosition reads the
    // list's position, and the slide below first drops the list by 100.
    startTutorial();

    if (backButton != nullptr) slideInFromTop(backButton);
    if (menuCover != nullptr) fadeInCover(menuCover, kDefaultCoverOpacity);
    fadeInCoverDefault(topGradient);
    if (engine::Node* band = getChildByName(kHeaderBandName)) fadeInCover(band, 255);
    const Vec2 place = cardList->getPosition();
    cardList->setPosition(place + Vec2(0, -100));
    cardList->setVisible(false);
    cardList->runAction(engine::Sequence::create(
        engine::DelayTime::create(inDelay), engine::Show::create(),
        engine::EaseOut::create(engine::MoveTo::create(0.2f, place), 2), nullptr));

    amountListener = GVUtils::addNodeEventListener(
        this, "on_amount_card_change", [this](engine::EventCustom*) { buildCardLists(); });
    CardManager::getInstance()->removeDeckCardsFromNewCards();
    return true;
}

void VLUIMapDeckBuilder::startTutorial() {
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (!lessonRunsHere()) return;
    cardList->setTouchEnabled(false);
    VLUIMapDeckBuilderItem* target =
        tutorial->isSkillUpgradeTutorial() ? tutorialSkillCard : tutorialCollectionCard;
    // The deck lesson also needs an empty tower slot to put the card in:
    // without one it could never go past its equip step, and the pop-up
    // refuses to close at that step.
    const bool noSlot = tutorial->isDeckTutorial() && tutorialDeckSlot == nullptr;
    if (target == nullptr || noSlot) {
        engine::log("VLUIMapDeckBuilder: nothing for the lesson to point at; lesson ended");
        tutorial->abortDeckTutorial();
        return;
    }
    tutorial->waitingDeck(getItemScreenPosition(target));
    // These two have served their purpose; tutorialDeckSlot is kept, because startEquipMode looks
    // for it when the card is to be placed.
    tutorialSkillCard = nullptr;
    tutorialCollectionCard = nullptr;
    target->focus();
    GVFocusController::getInstance()->setContext("tutorial");
}

// Called for each deck item while the row is built, after buildCardLists has cleared the four
// targets. The tower slot takes the last match, the other two keep the first. The deck row comes
// before the sections, so a skill card in the deck is preferred to one in the collection.
void VLUIMapDeckBuilder::offerDeckSlotToTutorial(VLUIMapDeckBuilderItem* item,
                                                 const ValueMap& record) {
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (!tutorial->isActive()) return;
    if (isTowerCard(record)) {
        if (tutorial->isTutorialTowerCard(record)) tutorialTowerSlot = item;
        if (tutorialDeckSlot == nullptr && tutorial->isTutorialDeckCard(record, true))
            tutorialDeckSlot = item;
    }
    if (tutorialSkillCard == nullptr && tutorial->isSkillTutorialCard(record))
        tutorialSkillCard = item;
}

void VLUIMapDeckBuilder::offerCardToTutorial(VLUIMapDeckBuilderItem* item, const ValueMap& record) {
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (!tutorial->isActive()) return;
    if (tutorialCollectionCard == nullptr && tutorial->isTutorialDeckCard(record, false))
        tutorialCollectionCard = item;
    if (tutorialSkillCard == nullptr && tutorial->isSkillTutorialCard(record))
        tutorialSkillCard = item;
}

void VLUIMapDeckBuilder::createBackButton() {
    backButton =
        map_menu::createBackButton(this, engine::Director::getInstance()->getWinSize().height - 38);
    if (backButton == nullptr) return;
    backButton->setPosition(backButton->getPosition() / GVUtils::getWideScreenScale());
    backButton->addTouchEventListener([this](engine::Ref*, TouchType type) {
        map_menu::buttonTouchFeedback(backButton, int(type), 1.0f);
        if (type == TouchType::ENDED) hide();
    });
    backButton->setOnClick([this](GVFocus*) { hide(); });
    GVFocusController::getInstance()->addExtraRoot(backButton);
    addChild(backButton, 10);
}

void VLUIMapDeckBuilder::releaseItems() {
    deckItems.clear();
    collectionItems.clear();
}

bool VLUIMapDeckBuilder::compareCollectionCards(const std::string& a, const std::string& b) {
    return orderKey(a) < orderKey(b);
}

// Computes each key once and sorts on the keys, where compareCollectionCards would work out both
// keys again at every comparison. The resulting order is the same.
std::vector<std::string> VLUIMapDeckBuilder::sortCollection(std::vector<std::string> cards) {
    std::vector<std::pair<OrderKey, std::string>> keyed;
    keyed.reserve(cards.size());
    for (const std::string& card : cards) keyed.emplace_back(orderKey(card), card);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) cards[i] = keyed[i].second;
    return cards;
}

// Remembers the selection by card key, since the old items go with their rows, and drops the
// pointers to those items before the rows are removed. The new items are matched by key at the
// end; when several share it, as two empty slots of one kind do, the last one is selected.
void VLUIMapDeckBuilder::buildCardLists() {
    const std::string selectedKey =
        selectedItem != nullptr ? selectedItem->getCardKey() : std::string();
    selectedItem = nullptr;
    tutorialCollectionCard = tutorialDeckSlot = tutorialSkillCard = tutorialTowerSlot = nullptr;
    releaseItems();
    sectionBackgrounds[0] = sectionBackgrounds[1] = nullptr;
    if (cardList == nullptr) return;
    cardList->removeAllChildren();

    CardManager* cards = CardManager::getInstance();
    const ValueVector deck = cards->getDeck();
    std::vector<std::string> collection;
    for (const std::string& card : cards->getCollectionNonHeroCards()) {
        if (std::find(collection.begin(), collection.end(), card) != collection.end()) continue;
        if (cards->getCardData(card).empty()) {
            engine::log("VLUIMapDeckBuilder: no card \"%s\" in the card settings; left out",
                        card.c_str());
            continue;
        }
        collection.push_back(card);
    }
    collection = sortCollection(std::move(collection));

    addTitlesRow();
    addDeckRow(deck);
    // A card in the deck is shown there alone, so its name leaves the collection before addSection
    // counts the rows that decide the background's height.
    for (const Value& name : deck) {
        collection.erase(std::remove(collection.begin(), collection.end(), name.asString()),
                         collection.end());
    }
    addSection(true, collection);
    addSection(false, collection);
    cardList->doLayout();
    for (VLUIMapDeckBuilderItem* item : deckItems) {
        if (item->getCardKey() == selectedKey) selectedItem = item;
    }
    for (VLUIMapDeckBuilderItem* item : collectionItems) {
        if (item->getCardKey() == selectedKey) selectedItem = item;
    }
    // An open pop-up keeps the focus: a card levelled up in it rebuilds the
    // lists behind it.
    if (!deckItems.empty() && openPopups.empty()) deckItems.front()->focus();
}

void VLUIMapDeckBuilder::addTitlesRow() {
    engine::ui::Layout* row = rowLayout(margin + 870, kTitlesRowHeight);
    // The same two offsets place the frames in addDeckRow, so that the titles stand over their
    // halves; both pairs have to move together.
    const float xs[2] = {margin + 5, margin + 470};
    const char* keys[2] = {"UI_INFO_TOWERS", "UI_INFO_TACTICS"};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* bar = frameSprite("shop_big_container_top_bar.png");
        bar->setAnchorPoint(Vec2::ZERO);
        bar->setScaleX(0.5f);
        bar->setPosition(xs[i], -1);
        row->addChild(bar);
        if (engine::Label* title = sectionTitle(keys[i], xs[i] + 4, -11)) row->addChild(title);
    }
    cardList->pushBackCustomItem(row);
}

// With more than kSlotsPerKind cards the slots shrink so that the row keeps the width of a full
// one. span is that width, and the divisor is what count slots would take at full size. The result
// fits because addDeckRow multiplies the spacing by the same scale as the items. A smaller count,
// zero included, gives 1.
float VLUIMapDeckBuilder::deckSlotScale(int count) {
    if (count <= kSlotsPerKind) return 1;
    const float span = float(kSlotsPerKind - 1) * kSlotSpacing + kSlotWidth;
    return span / (float(count - 1) * kSlotSpacing + kSlotWidth);
}

void VLUIMapDeckBuilder::addDeckRow(const ValueVector& deck) {
    engine::ui::Layout* row = rowLayout(890, kDeckRowHeight);
    for (float x : {margin + 5, margin + 470}) {
        engine::ui::Scale9Sprite* frame = container(Size(455, 131));
        frame->setAnchorPoint(Vec2(0, 0.5f));
        frame->setPosition(x, 75);
        row->addChild(frame);
    }
    // Two passes are needed: the scale of a half depends on how many cards it holds, so the
    // records are gathered and counted before a slot is placed. Names without a record are dropped
    // here and take up no place.
    std::vector<ValueMap> records;
    int towerCount = 0;
    for (const Value& entry : deck) {
        ValueMap record;
        if (!cardRecord(entry.asString(), record)) continue;
        if (isTowerCard(record)) ++towerCount;
        records.push_back(std::move(record));
    }
    const float towerScale = deckSlotScale(towerCount);
    const float tacticScale = deckSlotScale(int(records.size()) - towerCount);
    int towers = 0;
    int tactics = 0;
    for (const ValueMap& record : records) {
        VLUIMapDeckBuilderItem* item = VLUIMapDeckBuilderItem::create(this, record);
        if (item == nullptr) continue;
        const bool tower = isTowerCard(record);
        // The height below depends on the scale too: at 0.5 the slot sits at 125 - 0.5 * 120 / 2 =
        // 95, and its 60-high face has its middle at 95 - 30 = 65, the same as 125 - 60 for a full
        // face.
        const float scale = tower ? towerScale : tacticScale;
        // Each kind counts its own slots, so the deck may mix them: tower, tactic, tower gives
        // tower slots 0 and 1 and tactic slot 0.
        const int slot = tower ? towers++ : tactics++;
        // A smaller slot keeps its face's middle at the height of a full one.
        item->setPosition((tower ? margin + 20 : margin + 487) + float(slot) * kSlotSpacing * scale,
                          125 - (1 - scale) * kSlotFaceHeight / 2);
        item->setScale(scale);
        if (tower) item->setName(std::to_string(slot));
        offerDeckSlotToTutorial(item, record);
        item->setInDeck(true);
        item->setCascadeOpacityEnabled(true);
        row->addChild(item);
        deckItems.push_back(item);
    }
    cardList->pushBackCustomItem(row);
}

engine::ui::Layout* VLUIMapDeckBuilder::addSectionHeader(const char* titleKey) {
    engine::ui::Layout* header = rowLayout(margin + 840, kSectionHeaderHeight);
    engine::Sprite* bar = frameSprite("shop_big_container_top_bar.png");
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setScaleX(0.5f);
    bar->setPosition(margin + 5, 2);
    header->addChild(bar);
    // Beside the bar rather than on it, so that its half width does not
    // squeeze the text.
    if (engine::Label* title = sectionTitle(titleKey, margin + 5 + 4, 2 - 11))
        header->addChild(title);
    cardList->pushBackCustomItem(header);
    return header;
}

// Lays the cards of one kind out in rows of kCardsPerRow. One background serves the whole section:
// it is a child of the first row, hangs from that row's top edge and gets its height at the end,
// when the rows have been counted. It is added before the items so that they draw over it.
void VLUIMapDeckBuilder::addSection(bool towers, const std::vector<std::string>& cards) {
    addSectionHeader(towers ? "UI_INFO_TOWERS" : "UI_INFO_TACTICS");
    engine::ui::Scale9Sprite* background = container(Size(920, 0));
    background->setAnchorPoint(Vec2(0, 1));
    background->setPosition(margin + 5, kRowHeight);
    sectionBackgrounds[towers ? 0 : 1] = background;

    engine::ui::Layout* row = nullptr;
    int rows = 0;
    int column = 0;
    auto pushRow = [&] {
        // When the last card fills its row, the loop has already pushed that row, and the call
        // after the loop must add nothing.
        if (row == nullptr) return;
        cardList->pushBackCustomItem(row);
        row = nullptr;
    };
    for (const std::string& name : cards) {
        ValueMap record;
        if (!cardRecord(name, record) || isTowerCard(record) != towers) continue;
        if (row == nullptr) {
            row = rowLayout(770, kRowHeight);
            if (rows == 0) row->addChild(background);
            ++rows;
            column = 0;
        }
        // The row itself is not in the list yet, so this is one less than the index it will get.
        // The first tower row follows the titles, the deck and the header, three entries, and its
        // cards get 2; the cards of the next row get 3.
        record["rowIdx"] = int(cardList->getItems().size()) - 1;
        VLUIMapDeckBuilderItem* item = VLUIMapDeckBuilderItem::create(this, record);
        if (item != nullptr) {
            item->setPosition(margin + 20 + float(column) * 150, 188);
            row->addChild(item);
            collectionItems.push_back(item);
            offerCardToTutorial(item, record);
        }
        // The column moves on even when no item could be made, which leaves that place empty.
        if (++column == kCardsPerRow) pushRow();
    }
    pushRow();
    if (rows == 0) {
        // A section without cards still shows its background, in one row.
        row = rowLayout(770, kRowHeight);
        row->addChild(background);
        rows = 1;
        pushRow();
    }
    // With one row the background reaches 15 below that row's bottom edge; the spacer pushed next
    // keeps this strip clear of what follows.
    background->setContentSize(Size(920, 15 + float(rows) * kRowHeight));
    cardList->pushBackCustomItem(rowLayout(margin + 840, kSpacerHeight));
}

// The newest pop-up stands last, and that is the one hide closes. Hover stays off while at least
// one is open, so closing the upper of two changes nothing for the items.
void VLUIMapDeckBuilder::addPopup(VLUIMapDeckBuilderPopup* popup) {
    openPopups.push_back(popup);
    setItemsHoverEnabled(false);
}

void VLUIMapDeckBuilder::removePopup(VLUIMapDeckBuilderPopup* popup) {
    openPopups.erase(std::remove(openPopups.begin(), openPopups.end(), popup), openPopups.end());
    if (openPopups.empty()) setItemsHoverEnabled(true);
}

void VLUIMapDeckBuilder::onListScroll(engine::Ref*, engine::ui::ScrollView::EventType) {}

void VLUIMapDeckBuilder::setItemsHoverEnabled(bool enabled) {
    for (VLUIMapDeckBuilderItem* item : collectionItems) item->setHoverEnabled(enabled);
    for (VLUIMapDeckBuilderItem* item : deckItems) item->setHoverEnabled(enabled);
}

// Works out an item's place from the row heights, for a list at its top: the scroll offset is not
// read. below ends as half the item's row plus the rows after it, so below minus total is the
// distance from the list's top to the row's middle, negated. Rows of 100, 140 and 55 with the item
// in the second give 125 - 295 = -170; at s = 1 and a list top of 700, y is 700 - 170 - 20 = 510.
// A null item or list gives zero.
Vec2 VLUIMapDeckBuilder::getItemScreenPosition(VLUIMapDeckBuilderItem* item) const {
    if (item == nullptr || cardList == nullptr) return Vec2::ZERO;
    const engine::Node* row = item->getParent();
    float total = 0;
    float below = 0;
    bool past = false;
    for (engine::ui::Widget* entry : cardList->getItems()) {
        const float height = entry->getContentSize().height;
        total += height;
        if (past) {
            below += height;
        } else if (entry == row) {
            below += height / 2;
            past = true;
        }
    }
    const float s = GVUtils::getWideScreenScale();
    const float x = (item->getPositionX() + cardList->getPositionX() -
                     cardList->getContentSize().width / 2) * s + 33 * s;
    const float y = float(int(below) - int(total)) * s + cardList->getPositionY() * s - 20 * s;
    return Vec2(x, y);
}

void VLUIMapDeckBuilder::enableListTouch() {
    if (cardList != nullptr) cardList->setTouchEnabled(true);
}

// A key without a text gives a fixed marker instead of an empty string, so that a gap in the table
// can be seen.
std::string VLUIMapDeckBuilder::statKeyText(const std::string& key) {
    const ValueMap& table =
        engine::mapOf(valueAt(GameSettings::getInstance()->statsLocSettings, "stat_loc_key"));
    const Value& text = valueAt(table, key);
    return engine::isPresent(text) ? text.asString() : "UNKNOWN_STAT_KEY";
}

// ---- Equip mode ----

void VLUIMapDeckBuilder::startEquipMode(const ValueMap& card) {
    const float s = GVUtils::getWideScreenScale();
    const bool tower = isTowerCard(card);
    if (equipClip != nullptr && cardList != nullptr) {
        equipClip->setVisible(true);
        equipDimLayer->setOpacity(kDimOpacity);
        engine::DrawNode* window = engine::DrawNode::create();
        window->setLineWidth(2);
        // Taken to world space because the clip is on the HUD, not under this node; the size is
        // then multiplied by s by hand. The window runs from 230 to 80 below the list's top,
        // around the deck row that follows the 100-high titles row, and covers the 475 units left
        // of the list's middle for a tower or right of it for a tactic. It follows the list's
        // place and not its scroll.
        const Vec2 corner = convertToWorldSpace(
            Vec2(cardList->getPositionX() - (tower ? 475 : 0), cardList->getPositionY() - 230));
        window->drawSolidRect(corner, corner + Vec2(475 * s, 150 * s), engine::Color4F::WHITE);
        equipClip->setStencil(window);
    }
    setEquipping(true);
    if (MapLayerUI* hud = map_menu::runningHud()) {
        if (UIMapCurrencies* bar = hud->getCurrenciesBar()) bar->setOptionsButtonEnabled(false);
    }
    // Stored before the preview is made, since showEquipPreview reads the card from here; equipped
    // reads it too, for the sound.
    pendingCard = card;
    showEquipPreview();

    const char* emptySlot = tower ? kTowerSlot : kTacticSlot;
    // When the deck has an empty slot for this kind, just the placeholders are animated; when it
    // has none, each deck item is. A lesson's slot overrules both and is animated alone.
    emptySlotOnly =
        std::any_of(deckItems.begin(), deckItems.end(),
                    [&](VLUIMapDeckBuilderItem* item) { return item->getCardKey() == emptySlot; });
    if (tutorialDeckSlot != nullptr) {
        tutorialDeckSlot->startEquipAnimation();
    } else {
        for (VLUIMapDeckBuilderItem* item : deckItems) {
            if (!emptySlotOnly || item->isPlaceholder()) item->startEquipAnimation();
        }
    }
    if (cardList != nullptr) cardList->setTouchEnabled(false);

    // Keys and controllers move only among the slots of the card's kind,
    // found by kind rather than by place: a deck from older data may hold
    // more or fewer cards of a kind than its half has slots.
    GVFocusController* focus = GVFocusController::getInstance();
    // Entries from an earlier equip belong to items that a rebuild has since replaced, so the set
    // is emptied before it is filled.
    focus->clearAllowedItems();
    VLUIMapDeckBuilderItem* firstSlot = nullptr;
    for (VLUIMapDeckBuilderItem* item : deckItems) {
        if (item->isTowerCard() != tower) continue;
        focus->addAllowedItem(item);
        if (firstSlot == nullptr) firstSlot = item;
    }
    // equipped, cancelEquipMode and hide each lift this restriction again; left on, it would keep
    // the focus bound to these slots.
    focus->setRestrictToAllowedItems(true);
    if (firstSlot != nullptr) firstSlot->focus();

    if (tutorialDeckSlot != nullptr && DeckTutorial::getInstance()->isActive()) {
        const std::string slotPicture = "small_portraits_towers0001.png";
        if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(slotPicture) != nullptr)
            tutorialDeckSlot->getIcon()->setSpriteFrame(slotPicture);
        // The slot's own position counts from its row, so the row converts it to world space
        // before the lesson gets it.
        const Vec2 slot =
            tutorialDeckSlot->getParent()->convertToWorldSpace(tutorialDeckSlot->getPosition());
        DeckTutorial::getInstance()->onButtonEquip(
            slot + Vec2(GVUtils::isNotchedScreen() ? 25.0f : 33.0f, -43));
        tutorialDeckSlot = nullptr;
    }
}

// Starts by removing a preview that is still up. The new one goes on the HUD at the same order as
// equipClip and after it, so it draws over the dimming; there it does not inherit this node's
// scale and gets s directly. With no HUD running it is added to this node instead.
void VLUIMapDeckBuilder::showEquipPreview() {
    previewNodes.clear();
    if (equipPreview != nullptr) equipPreview->removeFromParentAndCleanup(true);
    const float s = GVUtils::getWideScreenScale();
    const Size window = engine::Director::getInstance()->getWinSize();
    const bool tower = isTowerCard(pendingCard);
    equipPreview = frameSprite(valueAt(pendingCard, "icon_new").asString());
    equipPreview->setCascadeOpacityEnabled(true);
    const Size size = equipPreview->getContentSize();
    engine::Sprite* frame = frameSprite("big_portraits_towers0017.png");
    frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    frame->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    equipPreview->addChild(frame);
    engine::Node* price = engine::Node::create();
    price->setPosition(size.width / 2, 22);
    // Towers show their cost, tactics the fh_cooldown value cut to a whole number: 12.7 is shown
    // as 12.
    const int amount = tower ? valueAt(pendingCard, "cost").asInt()
                             : int(valueAt(pendingCard, "fh_cooldown").asFloat());
    if (engine::Label* label = GVUtils::createLabel(
            std::to_string(amount), GVUtils::getFontPath("Freeroad Regular.ttf"), 25,
            engine::Color3B::WHITE, Size(0, 0), 0, 0, 0, 0.5f)) {
        label->enableOutline(engine::Color4B::BLACK, 2);
        price->addChild(label);
        previewNodes.push_back(label);
    }
    engine::Sprite* icon = frameSprite(tower ? "cards_icons_0001.png" : "cards_icons_0002.png");
    icon->setAnchorPoint(Vec2(1, 0.5f));
    icon->setPosition(-5, 3);
    icon->setScale(1.5f);
    price->addChild(icon);
    equipPreview->addChild(price);
    equipPreview->setScale(s);
    equipPreview->setPosition(s * (cardList != nullptr ? cardList->getPositionX() : 0),
                              window.height * 0.5f / s - 110);
    for (engine::Node* node :
         {static_cast<engine::Node*>(equipPreview), static_cast<engine::Node*>(frame), price,
          static_cast<engine::Node*>(icon)}) {
        previewNodes.push_back(node);
    }
    if (MapLayerUI* hud = map_menu::runningHud()) {
        hud->addChild(equipPreview, 10);
    } else {
        addChild(equipPreview, 10);
    }
}

void VLUIMapDeckBuilder::clearEquipLayer(float delay, float fade, bool listTouchAlways) {
    // Put off until the fade has ended: equipped passes 0.3 and 0.3, so this runs after 0.6
    // seconds, while cancelEquipMode waits 0.01. It runs as an action of this node, so it is tied
    // to the life of the screen it calls into.
    auto cleanUp = engine::CallFunc::create([this, listTouchAlways] {
        if (equipPreview != nullptr) equipPreview->removeFromParentAndCleanup(true);
        equipPreview = nullptr;
        // After an equip, a lesson keeps the list still until it ends.
        if (listTouchAlways || !DeckTutorial::getInstance()->isActive()) enableListTouch();
        previewNodes.clear();
        if (equipClip != nullptr) equipClip->setVisible(false);
    });
    if (equipDimLayer != nullptr) {
        equipDimLayer->stopAllActions();
        equipDimLayer->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                          engine::FadeOut::create(fade), nullptr));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(delay + fade), cleanUp, nullptr));
}

void VLUIMapDeckBuilder::equipped(const Vec2& /*position*/) {
    GVSoundHooks::play("vl_sfx_equipcard");
    // The taunt is found through part_key, then the tower's settings, then build_taunt; an empty
    // text at either end means that just the equip sound is played. This has to come before
    // pendingCard is cleared further down.
    const std::string part = valueAt(pendingCard, "part_key").asString();
    if (!part.empty()) {
        const ValueMap& tower =
            engine::mapOf(valueAt(GameSettings::getInstance()->towersSettings, part));
        const std::string taunt = valueAt(tower, "build_taunt").asString();
        if (!taunt.empty()) GVSoundHooks::play(taunt);
    }
    for (VLUIMapDeckBuilderItem* item : deckItems) item->stopEquipAnimation();
    // Hidden at once, though the node stays until the delayed clean-up removes it.
    if (equipPreview != nullptr) equipPreview->setVisible(false);
    setEquipping(false);
    if (MapLayerUI* hud = map_menu::runningHud()) {
        if (UIMapCurrencies* bar = hud->getCurrenciesBar()) bar->setOptionsButtonEnabled(true);
    }
    clearEquipLayer(0.3f, 0.3f, false);
    pendingCard.clear();
    buildCardLists();
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    // Comes after the rebuild, which may give the focus to the first deck item; during a lesson
    // the back button has to receive it last.
    if (tutorial->isActive() && backButton != nullptr) {
        tutorial->onCardEquipped(backButton->getParent()->convertToWorldSpace(backButton->getPosition()));
        backButton->focus();
    }
    GVFocusController::getInstance()->setRestrictToAllowedItems(false);
}

// Leaves equip mode with no card placed. It undoes the same things as equipped, but the list takes
// touches again whether or not a lesson is active, and the dimming goes almost at once.
void VLUIMapDeckBuilder::cancelEquipMode() {
    for (VLUIMapDeckBuilderItem* item : deckItems) item->stopEquipAnimation();
    setEquipping(false);
    if (MapLayerUI* hud = map_menu::runningHud()) {
        if (UIMapCurrencies* bar = hud->getCurrenciesBar()) bar->setOptionsButtonEnabled(true);
    }
    pendingCard.clear();
    clearEquipLayer(0, 0.01f, true);
    buildCardLists();
    GVFocusController::getInstance()->setRestrictToAllowedItems(false);
}

// While a lesson is active a touch does not end equip mode, so its equip step holds until the card
// is placed.
void VLUIMapDeckBuilder::onCoverTouch(engine::Touch* /*touch*/) {
    // The clipping node's own rectangle stays empty: every touch is outside.
    if (!isEquipping() || DeckTutorial::getInstance()->isActive()) return;
    // Every touch the cover hears gives up, a slot's included: a slot that
    // takes the card has ended equip mode before its touch reaches here.
    cancelEquipMode();
}

// ---- Closing ----

void VLUIMapDeckBuilder::hide() {
    // Each call takes one step back: an open pop-up is closed first, then equip mode is left, and
    // with neither the screen itself closes. A lesson that runs here blocks all of these until it
    // waits for the closing. The flag is set once the closing starts, so further presses during
    // the fade do nothing.
    if (hiding) return;
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (lessonRunsHere()) {
        if (!tutorial->isWaitingDeckClose()) return;
        tutorial->onDeckBuilderClosed();
    }
    if (!openPopups.empty()) {
        // Through its own close: taken off outright, it would leave its
        // focus view on the stack over a removed node and the items' hover off.
        VLUIMapDeckBuilderPopup* newest = openPopups.back();
        newest->hide();
        return;
    }
    if (isEquipping()) {
        cancelEquipMode();
        return;
    }
    hiding = true;
    map_menu::beginClosing(this, backButton);
    if (menuCover != nullptr) fadeOutCover(menuCover);
    if (topGradient != nullptr) fadeOutCover(topGradient);
    if (engine::Node* band = getChildByName(kHeaderBandName)) fadeOutCover(band);
    if (cardList != nullptr) {
        // Ends an entrance that is still under way, whose MoveTo would work against the move
        // below.
        cardList->stopAllActions();
        for (VLUIMapDeckBuilderItem* item : deckItems) item->fadeOutExtras();
        for (VLUIMapDeckBuilderItem* item : collectionItems) item->fadeOutExtras();
        cardList->runAction(engine::Sequence::create(
            engine::DelayTime::create(fadeOutDelay),
            engine::Spawn::create(engine::FadeOut::create(fadeOutDuration),
                                  engine::MoveBy::create(fadeOutDuration, Vec2(0, -100)), nullptr),
            nullptr));
    }
    // The save is written when the screen really closes; the early returns above do not reach it.
    GameSave::getInstance()->save();
    GVFocusController* focus = GVFocusController::getInstance();
    // The focus controller is shared and outlives this screen, so the restriction, the extra root
    // and the context are put back by hand. With a lesson active the context is left alone, since
    // the lesson goes on after the screen has closed.
    focus->setRestrictToAllowedItems(false);
    if (backButton != nullptr) focus->removeExtraRoot(backButton);
    if (!tutorial->isActive() && focus->getCurrentContext() != "default")
        focus->setContext("default");
    // Runs once the closing is over, so the lesson's state is asked for again there instead of
    // being carried over from the start of hide. The closing is announced before the lesson moves
    // on.
    map_menu::removeAfterClosing(this, [this] {
        map_menu::dispatchMenuClosed(this);
        // The deck lesson goes on at the map: the next stage's flag.
        DeckTutorial* lesson = DeckTutorial::getInstance();
        if (lesson->isActive() && lesson->isWaitingStageThree()) lesson->waitingStage(3);
    });
}
