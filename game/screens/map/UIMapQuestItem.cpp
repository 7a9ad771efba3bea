/*
 * Builds one quest card and keeps its look in step with the quest record it points at. init()
 * makes the lasting parts, hidden or transparent; refresh() rebuilds the texts and icon, then
 * hands over to one of three state setters that show or hide the shared parts. The first refresh()
 * also starts the fade-in, and from then on fadedIn_ makes rebuilt parts appear at full opacity. A
 * tap or focus click ends in doSubmit(), which claims the quest and calls refresh() again, with
 * claiming_ selecting the claim animation. setQuest() must come before refresh(), which does
 * nothing without a quest.
 */
#include "game/screens/map/UIMapQuestItem.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "game/meta/Bridges.h"
#include "game/meta/QuestSystem.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/MapSounds.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/UIMapQuests.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/VLListViewOneTouch.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;

namespace {

const Color4B kTitleOutline(255, 243, 191, 255);
const Color4B kInProgressOutline(111, 111, 112, 255);
const Color3B kTitleColour(8, 5, 4);
const Color3B kRewardColour(190, 255, 89);
const Color3B kProgressColour(240, 240, 240);
const Color4B kBlackOutline(0, 0, 0, 255);
constexpr const char* kRewardIconFrame = "quests_rewards_icons_0002.png";
// Languages numbered 10 to 13, both ends included, get the smaller title font without an outline.
constexpr int kLanguageKorean = 10;
constexpr int kLanguageSimplifiedChinese = 13;
// The two factors undo each other: 18 / 13 = 1.3846 and 13 / 18 = 0.7222. A title set at size 13
// in a box of 255 * 0.7222 = 184 units, then scaled by 1.3846, covers the same 255 units as a size
// 18 title.
constexpr float kCjkScale = 1.3846154f;
constexpr float kCjkBox = 0.7222222f;

// A missing frame gives an empty sprite and a log line instead of null, so callers can place and
// fade the result without a check. Its content size is then zero, which matters wherever a width
// is read back.
engine::Sprite* frameOrEmpty(const std::string& frame) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
        return engine::Sprite::createWithSpriteFrameName(frame);
    }
    engine::log("UIMapQuestItem: no image \"%s\"", frame.c_str());
    return engine::Sprite::create();
}

// An invisible holder of a fixed size; it only groups and places its parts.
engine::Node* area(const engine::Size& size, const Vec2& position) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    node->setPosition(position);
    // Cascading lets a fade of the holder reach the parts inside it.
    node->setCascadeOpacityEnabled(true);
    return node;
}

void setProgram(engine::Node* node, engine::backend::ProgramType type) {
    if (node == nullptr) return;
    // The new state starts with one reference held here. It is released only after the node has
    // been given the state, otherwise the state would be gone before the node could use it.
    auto* state = new engine::backend::ProgramState(engine::backend::ProgramCache::getBuiltinProgram(type));
    node->setProgramState(state);
    state->release();
}

// Takes the pointer by reference so that the member itself becomes null. A second call is then
// harmless, and a rebuild that yields no label leaves null rather than a pointer to a removed one.
void removeLabel(engine::Label*& label) {
    if (label == nullptr) return;
    label->removeFromParentAndCleanup(true);
    label = nullptr;
}

engine::Label* amountLabel(int amount, int size, float x, float y) {
    engine::Label* label = GVUtils::createLabelWithDimensions(
        std::to_string(amount), GVUtils::getFontPath("Freeroad Bold.ttf"), size, kRewardColour,
        engine::Size(0, 0), 1, 1, x, y, 0.5f, 0.5f);
    if (label != nullptr) label->enableOutline(kBlackOutline, 2);
    return label;
}

engine::FiniteTimeAction* delayedFadeIn(float delay, float seconds) {
    return engine::Sequence::create(engine::DelayTime::create(delay), GVFadeIn::create(seconds), nullptr);
}

void showIf(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

}  // namespace

// Copies character by character and looks one ahead. With a goal of 5 and the unit "Zombie", "Beat
// %d %s, 100%%" becomes "Beat 5 Zombie, 100%". Each placeholder is filled once, so a second "%d"
// is left in the text as written.
std::string UIMapQuestItem::formatDescription(const std::string& format, int goal, const std::string& unitName) {
    std::string text;
    bool goalDone = false;
    bool unitDone = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        // A "%" at the very end has no following character, so it lands here and is copied like
        // ordinary text.
        if (format[i] != '%' || next == '\0') {
            text += format[i];
        } else if (next == '%') {
            text += '%';
            // Steps over the second character of the pair, so the loop does not copy it as text.
            ++i;
        } else if (next == 'd' && !goalDone) {
            text += std::to_string(goal);
            goalDone = true;
            ++i;
        } else if (next == 's' && !unitDone) {
            text += unitName;
            unitDone = true;
            ++i;
        } else {
            // Only the "%" is added and i is not moved, so the character after it is handled by
            // the next round as ordinary text.
            text += '%';
        }
    }
    return text;
}

UIMapQuestItem* UIMapQuestItem::create(UIMapQuests* owner) {
    return engine::initAndAutorelease(new UIMapQuestItem(), [&](UIMapQuestItem* item) { return item->init(owner); });
}

UIMapQuestItem::~UIMapQuestItem() = default;

// Needs no quest: what depends on one is left to refresh(). The card itself and contentArea_ start
// hidden and are shown later by delayed actions, while the bar, claim and reward parts start at
// opacity 0 and are raised by fadeIn().
bool UIMapQuestItem::init(UIMapQuests* owner) {
    if (!GVGameObject::init()) return false;
    initExoSkeleton("questbox");
    // The box is the card's own picture: below the bar, which lies at -1.
    if (GVExoSkeletonNode* box = getExoSkeleton()) box->getParent()->setLocalZOrder(-2);
    setVisible(false);
    owner_ = owner;
    setAnchorPoint(Vec2(0, 0.5f));
    setCascadeOpacityEnabled(true);

    // With a card of 388 by 136.5 this puts the holder at about (-62, -11), so the title, icon and
    // description are placed from a corner left of and below the card's origin.
    contentArea_ = area(cardSize_, Vec2(cardSize_.width * -0.16f, cardSize_.height * -0.081f));
    contentArea_->setVisible(false);
    addChild(contentArea_);

    titleHolder_ = GVGameObject::create();
    titleHolder_->setPosition(cardSize_.width * 0.5f + 30, cardSize_.height - 14);
    titleHolder_->setCascadeOpacityEnabled(true);
    contentArea_->addChild(titleHolder_);

    barBackground_ = frameOrEmpty("asst_q_quests_quests_bar_grayBG.png");
    barFill_ = frameOrEmpty("asst_q_quests_quests_bar_gray.png");
    for (engine::Sprite* bar : {barBackground_, barFill_}) {
        // Anchored at its left edge, the fill grows to the right when setInProgressState() changes
        // its horizontal scale.
        bar->setAnchorPoint(Vec2(0, 0.5f));
        bar->setPosition(-2, 0);
        bar->setOpacity(0);
        addChild(bar, -1);
    }
    barFill_->setScale(0.9f, 1);

    createClaimArea();
    createRewardArea();

    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so a drag that begins on a claimable card can still reach other
    // listeners, such as the list that scrolls.
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    // This sprite serves as a hit rectangle of 338 by 136.5, which insideTouchArea() measures
    // against. Opacity 0 keeps its red fill from being seen.
    touchArea_ = engine::Sprite::create();
    touchArea_->setAnchorPoint(Vec2::ZERO);
    touchArea_->setTextureRect(engine::Rect(0, 0, cardSize_.width - 50, cardSize_.height));
    touchArea_->setPosition(cardSize_.width * -0.28f, cardSize_.height * -0.13f);
    touchArea_->setColor(Color3B(255, 0, 0));
    touchArea_->setOpacity(0);
    addChild(touchArea_);

    glow_ = GVMenuObject::createWithSkeleton("questboxglow");
    // The state setters and doSubmit() use glow_ without a null check, so a card without it must
    // not come into being.
    if (glow_ == nullptr) return false;
    glow_->setVisible(false);
    addChild(glow_);
    setOnFocusChanged([this](GVFocus*, bool gained) {
        if (gained) onFocusGained();
    });
    return true;
}

// Builds the parts of the claim look that do not depend on the quest. The reward amount is added
// by setToClaimState(), which knows the quest.
void UIMapQuestItem::createClaimArea() {
    claimArea_ = area(engine::Size(220, 106.5f), Vec2(-5, -12));
    claimArea_->setOpacity(0);
    addChild(claimArea_);
    const engine::Size size = claimArea_->getContentSize();
    claimText_ = GVUtils::createLabelWithDimensions(GVUtils::getLocalizedString("BUTTON_CLAIM"),
                                                    GVUtils::getFontPath("Freeroad Bold.ttf"), 30, kRewardColour,
                                                    engine::Size(0, 0), 1, 1, size.width * 0.5f,
                                                    size.height * 0.5f + 10, 0.5f, 0.5f);
    if (claimText_ != nullptr) {
        claimText_->enableOutline(kBlackOutline, 2);
        claimArea_->addChild(claimText_);
    }
    claimIcon_ = frameOrEmpty(kRewardIconFrame);
    // In an area of 220 by 106.5 the icon stands at (90, 28.25). The amount label goes to x = 130
    // on the same height, so the pair is centred on x = 110 under the claim text.
    claimIcon_->setPosition(size.width * 0.5f - 20, size.height * 0.5f - 25);
    // One pulse takes a second, half down to opacity 117 and half back to 255. An ease rate of 1
    // leaves the timing linear.
    claimIcon_->runAction(engine::RepeatForever::create(engine::EaseIn::create(
        engine::Sequence::create(engine::FadeTo::create(0.5f, 117), engine::FadeTo::create(0.5f, 255), nullptr),
        1.0f)));
    claimArea_->addChild(claimIcon_);
}

// Holds only the small icon for now; setInProgressState() puts the amount beside it, at x = 31
// against the icon's 4.
void UIMapQuestItem::createRewardArea() {
    rewardArea_ = area(engine::Size(45, 20), Vec2(-65, -16));
    rewardArea_->setOpacity(0);
    addChild(rewardArea_);
    rewardIcon_ = frameOrEmpty(kRewardIconFrame);
    rewardIcon_->setScale(0.6f);
    rewardIcon_->setPosition(4, 6);
    rewardArea_->addChild(rewardIcon_);
}

// Either the completed flag or the count is enough: progress 10 of 10 counts even while the flag
// is unset. This also guards touches, focus selection and doSubmit(), so a change here affects
// them all.
bool UIMapQuestItem::isClaimable() const {
    return quest_ != nullptr && quest_->active && !quest_->claimed &&
           (quest_->completed || quest_->progress >= quest_->target);
}

// Expects quest_ to be set. The box is 30 units high, or 50 for Arabic, and text that does not fit
// is shrunk rather than cut off.
void UIMapQuestItem::createTitleLabel(bool cjk, bool arabic) {
    const float factor = cjk ? kCjkBox : 1.0f;
    const engine::Size holder = titleHolder_->getContentSize();
    titleLabel_ = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString(quest_->title), GVUtils::getFontPath("Freeroad Bold.ttf"), cjk ? 13 : 18,
        kTitleColour, engine::Size(255 * factor, (arabic ? 50 : 30) * factor), 1, 1, holder.width * 0.5f,
        holder.height * 0.5f + (arabic ? 2 : 0), 0.5f, 0.5f);
    if (titleLabel_ == nullptr) return;
    if (cjk) {
        titleLabel_->setScale(kCjkScale);
    } else {
        titleLabel_->enableOutline(kTitleOutline, 2);
    }
    titleLabel_->setOverflow(engine::Label::Overflow::SHRINK);
    titleLabel_->setCascadeOpacityEnabled(true);
    // Before the first fade-in the label starts transparent for fadeIn() to raise. After it no
    // further fade is started, so a rebuilt label has to keep its full opacity.
    if (!fadedIn_) titleLabel_->setOpacity(0);
    titleHolder_->addChild(titleLabel_);
}

// Uses descriptionText_, which refresh() must have filled already. A height of 0 lets the text
// take as many lines as it needs at 230 wide; Arabic gets a fixed height of 72 and shrinks to fit
// it.
void UIMapQuestItem::createDescriptionLabel(bool arabic) {
    descriptionLabel_ = GVUtils::createLabelWithDimensions(
        descriptionText_, GVUtils::getFontPath("Freeroad Bold.ttf"), 18, Color3B::WHITE,
        engine::Size(230, arabic ? 72 : 0), 1, 1, cardSize_.width * 0.5f + 22, cardSize_.height * 0.5f - 8, 0.5f,
        0.5f);
    if (descriptionLabel_ == nullptr) return;
    descriptionLabel_->setLineSpacing(arabic ? GVUtils::getArabicLabelOffset(descriptionLabel_) : 0);
    descriptionLabel_->setOverflow(arabic ? engine::Label::Overflow::SHRINK : engine::Label::Overflow::NONE);
    if (!fadedIn_) descriptionLabel_->setOpacity(0);
    contentArea_->addChild(descriptionLabel_);
}

void UIMapQuestItem::createIcon() {
    // The old icon is removed instead of reused, so a gray program put on it by
    // setInProgressState() does not carry over to the claimable or claimed look.
    if (icon_ != nullptr) icon_->removeFromParentAndCleanup(true);
    icon_ = frameOrEmpty(quest_->icon + ".png");
    icon_->setAnchorPoint(Vec2::ZERO);
    icon_->setPosition(6, 39);
    icon_->setScale(1.01f);
    if (!fadedIn_) icon_->setOpacity(0);
    contentArea_->addChild(icon_);
    // The marker is made for this particular icon, so it has to be created and registered again
    // whenever the icon is replaced.
    if (engine::Sprite* marker = GVFocus::createFocusMarker("quest_icon_0010.png", icon_, engine::Size::ZERO, 0, 1.14f)) {
        marker->setAnchorPoint(Vec2(0.5f, 0.5f));
        setFocusSprite(marker);
        registerMouseListener(marker);
    }
}

// The order matters: the state setters at the end work on the title, description and icon, so
// these must exist first. It may be called again at any later time, since the old labels and icon
// are removed before new ones are added.
void UIMapQuestItem::refresh() {
    if (quest_ == nullptr) return;
    setProgram(this, engine::backend::ProgramType::POSITION_TEXTURE_COLOR);
    setProgram(titleHolder_, engine::backend::ProgramType::POSITION_TEXTURE_COLOR);
    removeLabel(titleLabel_);
    removeLabel(descriptionLabel_);

    const int language = GameSave::getInstance()->getLanguage();
    const bool cjk = language >= kLanguageKorean && language <= kLanguageSimplifiedChinese;
    const bool arabic = language == GVUtils::kLanguageArabic;
    createTitleLabel(cjk, arabic);

    std::string unit = GVUtils::upperCaseAccentedLetters(GVUtils::toUpperCase(GVUtils::getLocalizedString(quest_->displayName)));
    GVUtils::capitalizeWords(unit);
    descriptionText_ = formatDescription(GVUtils::getLocalizedString(quest_->description), quest_->target, unit);
    createDescriptionLabel(arabic);
    createIcon();

    // Claimed is tested first because a claimed quest normally still has its goal reached and
    // would otherwise show the claim look again.
    if (quest_->claimed) {
        setClaimedState();
    } else if (quest_->completed || quest_->progress >= quest_->target) {
        setToClaimState();
    } else {
        setInProgressState();
    }
    // The flag is still false while the state setter above runs, which lets the setter schedule
    // the card's first appearance. It is set here so that later refreshes start no second fade.
    if (!fadedIn_) {
        fadedIn_ = true;
        fadeIn();
    }
}

// Runs on the card itself, so a stopAllActions() on the card cancels it; the state setters stop
// first and call this afterwards. The card shows after 0.3 seconds and fades in over 0.2.
void UIMapQuestItem::showCardAfterDelay() {
    runAction(engine::Sequence::create(engine::DelayTime::create(appearDelay_), engine::Show::create(),
                                       GVFadeIn::create(fadeInTime_), nullptr));
}

void UIMapQuestItem::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base call comes first because it works out the displayed opacity read on the next line.
    // A displayed 51 gives a factor of 51 / 255 = 0.2.
    GVGameObject::updateDisplayedOpacity(parentOpacity);
    if (GVExoSkeletonNode* box = getExoSkeleton()) box->setOpacityFactor(float(getDisplayedOpacity()) / 255.0f);
}

// An animation for which no action is made is passed over and the body stays as it was.
void UIMapQuestItem::playBody(const std::string& animation) {
    if (engine::Action* once = createAnimateAction(animation)) runAction(once);
}

void UIMapQuestItem::setInProgressState() {
    look_ = Look::InProgress;
    claimArea_->setVisible(false);
    rewardArea_->setVisible(true);
    barFill_->setVisible(true);
    barBackground_->setVisible(true);

    // Clears the label of an earlier refresh; without this two amounts would lie on top of each
    // other.
    removeLabel(rewardLabel_);
    rewardLabel_ = amountLabel(quest_->rewardAmount, 20, 31, 5);
    if (rewardLabel_ != nullptr) rewardArea_->addChild(rewardLabel_);
    if (!fadedIn_) showCardAfterDelay();

    setProgram(icon_, engine::backend::ProgramType::GRAY_SCALE);
    const int language = GameSave::getInstance()->getLanguage();
    const bool cjk = language >= kLanguageKorean && language <= kLanguageSimplifiedChinese;
    // The title was made with the light outline and is switched to gray here. The 10 to 13
    // languages have no outline to change.
    if (!cjk && titleLabel_ != nullptr) titleLabel_->enableOutline(kInProgressOutline, 2);

    removeLabel(progressLabel_);
    // The content size ignores scaling, so the numbers stay in the middle of the full bar however
    // short the fill is.
    const engine::Size fill = barFill_->getContentSize();
    progressLabel_ = GVUtils::createLabelWithDimensions(
        std::to_string(quest_->progress) + "/" + std::to_string(quest_->target),
        GVUtils::getFontPath("Freeroad-Black.ttf"), 18, kProgressColour, engine::Size(0, 0), 1, 1,
        barFill_->getPositionX() + fill.width * 0.5f - 2, barFill_->getPositionY() - 1, 0.5f, 0.5f);
    if (progressLabel_ != nullptr) {
        progressLabel_->enableOutline(kBlackOutline, 2);
        if (!fadedIn_) progressLabel_->setOpacity(0);
        addChild(progressLabel_);
    }
    // A goal of 0 gives no number: the bar stays empty.
    const float share = static_cast<float>(quest_->progress) / static_cast<float>(quest_->target);
    // 3 of 10 gives a scale of 0.3 and 12 of 10 is held at 1. 0 / 0 is not a number, and
    // std::clamp would pass it through, hence the separate test.
    barFill_->setScaleX(std::isnan(share) ? 0.0f : std::clamp(share, 0.0f, 1.0f));
}

// Swaps the bar and description for the claim area and the looping glow. Expects refresh() to have
// built the labels.
void UIMapQuestItem::setToClaimState() {
    look_ = Look::ToClaim;
    claimArea_->setVisible(true);
    rewardArea_->setVisible(false);
    glow_->setVisible(true);
    glow_->playAnimation("idleclaimanim", true);

    removeLabel(claimAmountLabel_);
    const engine::Size size = claimArea_->getContentSize();
    claimAmountLabel_ = amountLabel(quest_->rewardAmount, 30, size.width * 0.5f + 20, size.height * 0.5f - 25);
    if (claimAmountLabel_ != nullptr) claimArea_->addChild(claimAmountLabel_);

    // Earlier actions on the card are dropped before the new ones start; in the other order this
    // would cancel the body animation and the delayed appearance.
    stopAllActions();
    playBody("claim");
    if (!fadedIn_) showCardAfterDelay();
    showIf(descriptionLabel_, false);
    showIf(progressLabel_, false);
    barFill_->setVisible(false);
    barBackground_->setVisible(false);
}

// Reached in two ways: right after a claim on this card, or when the menu opens on a quest claimed
// earlier. claiming_ tells them apart.
void UIMapQuestItem::setClaimedState() {
    look_ = Look::Claimed;
    claimArea_->setVisible(false);
    rewardArea_->setVisible(false);
    touchArea_->setVisible(false);
    stopAllActions();
    // During a claim the card is already on screen, so only the body animation plays. Otherwise
    // the card goes straight to its finished pose and appears after the usual delay.
    if (claiming_) {
        playBody("claimanim");
    } else {
        playBody("complete");
        showCardAfterDelay();
    }
    showIf(descriptionLabel_, true);
    showIf(progressLabel_, false);
    barFill_->setVisible(false);
    barBackground_->setVisible(false);
}

void UIMapQuestItem::fadeIn() {
    contentArea_->runAction(engine::Sequence::create(engine::DelayTime::create(appearDelay_), engine::Show::create(),
                                                     GVFadeIn::create(fadeInTime_), nullptr));
    // Parts keep their own opacity, so each gets its own action with the same delay and length as
    // the card's. Null entries are normal: a claimed or claimable quest has no progress label on
    // the first refresh.
    for (engine::Node* part : std::initializer_list<engine::Node*>{
             icon_, descriptionLabel_, titleLabel_, barFill_, barBackground_, progressLabel_, claimArea_,
             rewardArea_, glow_}) {
        if (part != nullptr) part->runAction(delayedFadeIn(appearDelay_, fadeInTime_));
    }
}

// The listed parts fade together with the card over 0.33 seconds. The bar and progress label get
// no action of their own and follow the card through its cascading opacity.
void UIMapQuestItem::fadeOut() {
    runAction(GVFadeOut::create(fadeOutTime_));
    glow_->runAction(GVFadeOut::create(fadeOutTime_));
    for (engine::Node* part :
         std::initializer_list<engine::Node*>{icon_, descriptionLabel_, titleLabel_, claimArea_, rewardArea_}) {
        if (part != nullptr) part->runAction(engine::FadeOut::create(fadeOutTime_));
    }
}

// The claim goes in first, then claiming_ is set, and only then does refresh() run, because it
// picks the look from the quest and the animation from claiming_.
void UIMapQuestItem::doSubmit() {
    if (!isClaimable()) return;
    QuestSystem::getInstance()->claimQuest(quest_);
    claiming_ = true;
    BridgeAnalytics::getInstance()->logQuestEvent(descriptionText_, "completed");

    glow_->setVisible(true);
    glow_->stopAllActions();
    // The start point is taken now, in world coordinates and 50 units left of the icon, and copied
    // into the callback, so it does not depend on where the icon is later.
    const Vec2 from = claimIcon_->getParent()->convertToWorldSpace(claimIcon_->getPosition()) - Vec2(50, 0);
    // This sequence runs on the glow and not on the card, so the stopAllActions() in
    // setClaimedState() leaves it alone. claiming_ is cleared only after the glow's claim
    // animation has ended.
    glow_->runAction(engine::Sequence::create(engine::CallFunc::create([from] {
                                                  if (MapLayerUI* hud = map_menu::runningHud()) {
                                                      hud->flyRewardIcons(false, from);
                                                  }
                                              }),
                                              glow_->animationStep("claimanim"),
                                              engine::CallFunc::create([this] { claiming_ = false; }), nullptr));
    getEventDispatcher()->dispatchCustomEvent(kUpdateCurrenciesEvent);
    map_sounds::play(kClaimSound);
    refresh();
    // Started after refresh(), which stops the card's actions on its way to the claimed look and
    // would cut the bounce short.
    GVUtils::playBounceAnimation(this, "", 1.0f);
    map_sounds::play(kConfirmSound);
}

bool UIMapQuestItem::insideTouchArea(engine::Touch* touch) const {
    // Converting to the area's own space takes the card's scale and the list's scroll position
    // into account, so the rectangle can start at (0, 0).
    const Vec2 point = touchArea_->convertToNodeSpace(touch->getLocation());
    const engine::Size size = touchArea_->getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(point);
}

// Returning false means no moved or ended calls come for this touch, so those handlers can count
// on touchStart_ being set.
bool UIMapQuestItem::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (touch == nullptr || !insideTouchArea(touch) || !isClaimable()) return false;
    touchStart_ = touch->getLocation();
    return true;
}

void UIMapQuestItem::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (insideTouchArea(touch)) {
        GVUtils::playPressScale(this, true, 1.0f);
    } else {
        GVUtils::playReleaseScale(this, true, 1.0f);
    }
}

void UIMapQuestItem::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // The distance is measured between start and end only. From (0, 0) to (30, 40) is exactly 50
    // and still a tap; (60, 0) is a drag and claims nothing.
    if (touch->getLocation().distance(touchStart_) > kDragDistance) {
        GVUtils::playBounceAnimation(this, "", 1.0f);
    } else if (insideTouchArea(touch)) {
        doSubmit();
    }
}

// Scrolls the list so that a card focused by other means than the mouse comes to the middle. In
// mouse mode the list stays still under the pointer.
void UIMapQuestItem::onFocusGained() {
    if (owner_ == nullptr || GVFocusController::getInstance()->getInputMode() == GVFocusController::kInputMouse) {
        return;
    }
    engine::ui::ListView* list = owner_->getListView();
    // The card's parent is the list column that holds it, and the list is searched for that
    // column, not for the card.
    auto* column = dynamic_cast<engine::ui::Widget*>(getParent());
    if (list == nullptr || column == nullptr) return;
    const int64_t index = list->getIndex(column);
    const int64_t columns = static_cast<int64_t>(list->getItems().size());
    Vec2 anchor(0.5f, 0.5f);
    // The menu ends its list with an empty spacer, so the last column of cards is at columns - 2:
    // with 4 items that is index 2. Its left edge goes to the middle of the view, for the first
    // column the right edge. With one card column both tests match and this one wins.
    if (index == columns - 2) {
        anchor = Vec2(0, 0.5f);
    } else if (index == 0) {
        anchor = Vec2(1, 0.5f);
    }
    list->scrollToItem(index, Vec2(0.5f, 0.5f), anchor);
}
