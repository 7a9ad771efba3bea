/*
 * Plays the show of the boosters chosen for a stage and applies the lives and resources ones to
 * it. Names are left in a shared list by setStageBoosters(), and init() consumes that list: each
 * name gets a slot in a row and a staggered icon that pops in, waits, then flies to its target.
 * Effects are spawned together with the flight, so values change and cards glow while the icon
 * travels. The real HUD counters are hidden meanwhile and replaced by look-alike panels. One
 * sequence on the layer calls the caller back, fades the darkening, frees the camera and removes
 * the layer, whose cleanup() detaches the card copies.
 */
#include "game/hud/LayerBoosters.h"

#include <cmath>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/SaturatingCast.h"
#include "engine/text/Label.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/hud/GVGameHud.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerGUI.h"
#include "game/level/GVWaveList.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVShake.h"
#include "game/uikit/GVUtils.h"

using engine::Vec2;

namespace {

// Delay between neighbouring icons: three boosters start at 0, 0.16 and 0.32 seconds.
constexpr float kStagger = 0.16f;
constexpr float kShowLength = 2.5f;
constexpr float kFadeOut = 0.3f;
constexpr int kSpacing = 180;
// Length of each half of an icon's flight. The lives and resources effects wait this long too, so
// the values change at the turning point, as the icon starts towards the counter.
constexpr float kLanding = 0.26f;
const char* const kSparksFile = "lvlupfx_animations.plist";
const char* const kLabelFont = "fonts/Comic_Book.ttf";

// One list for the whole program, because the names are set before the layer that shows them
// exists.
std::vector<std::string>& stageBoosters() {
    static std::vector<std::string> names;
    return names;
}

// Must match the branches in init(): a name accepted here without a branch there would take up a
// slot in the row and show nothing.
bool isStageBooster(const std::string& name) {
    return name == "power" || name == "lives" || name == "xp" || name == "resources";
}

GVStage* stage() { return GVStage::current(); }

GVGameHud* hud() {
    GVStage* scene = stage();
    return scene && scene->getLayerGUI() ? scene->getLayerGUI()->getGameHud() : nullptr;
}

// Gathered afresh by each caller instead of being stored, as the hand may have changed between the
// start of the show, the glow and the cleanup. Empty without a stage, GUI layer or power
// controller.
std::vector<GVPowerCard*> towerCards() {
    std::vector<GVPowerCard*> found;
    GVStage* scene = stage();
    GVPowerController* hand =
        scene && scene->getLayerGUI() ? scene->getLayerGUI()->getPowerController() : nullptr;
    if (hand == nullptr) return found;
    // The hand keeps holding its cards once the copy lets them go.
    for (GVPowerCard* card : hand->getCards()) {
        if (CardManager::isTowerType(card->getType())) found.push_back(card);
    }
    return found;
}

// A node without a parent has no outer space to convert from, so its own position is taken as the
// world one.
Vec2 worldOf(engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

// Lock or release the stage's camera.
void holdCamera(bool hold) {
    GVStage* scene = stage();
    if (scene == nullptr) return;
    if (hold) {
        scene->stopPanZoom();
    } else {
        scene->resumePanZoom();
    }
}

void playSound(const std::string& name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) sound->playSound(name);
}

engine::ValueMap boosterRecord(const char* name) {
    return GameBoosters::getInstance()->getBoosterConfig(name);
}

// The result points into `map`, so callers keep the record in a local variable for as long as they
// read from it.
const engine::Value* find(const engine::ValueMap& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

engine::Label* counterLabel(int value, float x, float y) {
    engine::Label* label =
        GVUtils::createLabel(std::to_string(value), kLabelFont, 12, engine::Color3B::WHITE,
                             engine::Size::ZERO, x, y, 0.5f, 0.5f);
    return label;
}

// The object stays hidden until flashAfter() shows it. `at` is in the parent's space, so the
// sparks follow an icon or card that moves or scales.
GVGameObject* sparks(engine::Node* parent, const Vec2& at, float scale) {
    GVGameObject* object = GVGameObject::create();
    object->loadAnimationsFromData(kSparksFile);
    object->setPosition(at);
    object->setScale(scale);
    object->setVisible(false);
    parent->addChild(object);
    return object;
}

// Lets another node's action drive the sparks. The flash itself is started on the sparks object
// from a callback, so an enclosing spawn or sequence does not wait for it to finish. Without a
// "sparks" animation nothing plays.
engine::FiniteTimeAction* flashAfter(GVGameObject* sparksObject, float delay) {
    return engine::TargetedAction::create(
        sparksObject, engine::Sequence::create(engine::DelayTime::create(delay),
                                               engine::Show::create(),
                                               engine::CallFunc::create([sparksObject] {
                                                   if (auto* flash = sparksObject->createAnimateAction("sparks")) {
                                                       sparksObject->runAction(flash);
                                                   }
                                               })));
}

}  // namespace

// Replaces the earlier choice. Unknown names are dropped, while order and duplicates are kept, and
// the order decides the slots from first to last.
void LayerBoosters::setStageBoosters(const std::vector<std::string>& names) {
    stageBoosters().clear();
    for (const std::string& name : names) {
        if (isStageBooster(name)) stageBoosters().push_back(name);
    }
}

// This is the live list, which init() empties; copy it to keep the names beyond the show. Do not
// pass it back to setStageBoosters(), which clears the list before reading its argument.
const std::vector<std::string>& LayerBoosters::getStageBoosters() { return stageBoosters(); }

// The two targets are where the lives and resources icons fly to. setStageBoosters() has to be
// called first, since the layer reads its boosters from the shared list.
LayerBoosters* LayerBoosters::create(std::function<void()> onDone, float livesX, float livesY,
                                     float resourcesX, float resourcesY) {
    auto* layer = new LayerBoosters();
    if (!layer->init(Vec2(livesX, livesY), Vec2(resourcesX, resourcesY), std::move(onDone))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerBoosters::init(const Vec2& livesTarget, const Vec2& resourcesTarget,
                         std::function<void()> onDone) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), window.width, window.height)) return false;
    setName("LayerBoosters");
    // Larger than the window and shifted by -50: for 960 x 640 it spans -50 to 1390 across and -50
    // to 910 up, so a small shift of the scene bares no edge.
    auto* darkening =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 180), window.width * 1.5f, window.height * 1.5f);
    darkening->setPosition(-50.0f, -50.0f);
    darkening->setCascadeOpacityEnabled(true);
    darkening->runAction(engine::FadeTo::create(0.1f, 180));
    addChild(darkening);

    // Claims no touch: the stage behind keeps its input.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    setOpacity(0);

    const std::vector<std::string>& names = stageBoosters();
    // Copied out because `names` refers to the shared list, which is cleared below; the sound
    // callbacks capture this number instead. With zero boosters the layer still runs its time and
    // calls back.
    const int count = static_cast<int>(names.size());
    const std::vector<int> xs =
        GVUtils::getCenteredPositions(static_cast<int>(window.width / 2), count, kSpacing);
    for (int i = 0; i < count; ++i) {
        const Vec2 at(static_cast<float>(xs[static_cast<size_t>(i)]), window.height / 2);
        const float delay = kStagger * static_cast<float>(i);
        showPositions_.push_back(at);
        const std::string& name = names[static_cast<size_t>(i)];
        if (name == "power") {
            showPowerBooster(at, delay);
        } else if (name == "lives") {
            showLivesBooster(at, livesTarget, delay);
        } else if (name == "xp") {
            showXpBooster(at, delay);
        } else if (name == "resources") {
            showResourcesBooster(at, resourcesTarget, delay);
        }
    }
    // Each choice is shown once: another layer shows nothing until setStageBoosters() is called
    // again.
    stageBoosters().clear();
    holdCamera(true);
    // For three boosters this is 0.48 + 2.5 = 2.98 seconds. The last icon starts at 0.32 and needs
    // about 1.32 seconds to reach its target, so the values are in place before onDone.
    showTime_ = kStagger * static_cast<float>(count) + kShowLength;
    // onDone runs while the layer is still on screen, 0.3 seconds before it goes. The camera held
    // above is released after the fade, and RemoveSelf comes last because it cleans up the node
    // running this sequence.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(showTime_), engine::CallFunc::create(std::move(onDone)),
        engine::TargetedAction::create(darkening, engine::FadeOut::create(kFadeOut)),
        engine::CallFunc::create([] { holdCamera(false); }), engine::RemoveSelf::create(true)));
    // Runs beside the main sequence. The sound depends on the number of boosters, as in
    // "ui_booster_effect_in_3".
    runAction(engine::Sequence::create(
        engine::CallFunc::create([count] { playSound("ui_booster_effect_in_" + std::to_string(count)); }),
        engine::DelayTime::create(0.9f),
        engine::CallFunc::create([count] { playSound("ui_booster_effect_out_" + std::to_string(count)); })));
    return true;
}

// Returning false leaves the touch unclaimed, so the listener's swallowing does not come into
// effect and no end event follows for it.
bool LayerBoosters::onTouchBegan(engine::Touch*, engine::Event*) { return false; }
void LayerBoosters::onTouchEnded(engine::Touch*, engine::Event*) {}

void LayerBoosters::cleanup() {
    // The copies leave with the show; the cards forget them.
    for (GVPowerCard* card : towerCards()) {
        if (GVPowerCard* copy = card->getHintCopy()) copy->removeFromParentAndCleanup(false);
        // The card stays in the hand after this layer, so a pointer left here would lead to a copy
        // that is no longer shown.
        card->setHintCopy(nullptr);
    }
    engine::LayerColor::cleanup();
    // Done here and not in the sequence, so a layer that is cleaned up before its time also resets
    // the stage's flag.
    if (GVStage* scene = stage()) scene->setStageBooster(false);
}

// The icon begins hidden, transparent, four times its size and in the middle of the layer. The
// first step of showIcon() brings it to its slot at 0.8 and fades it in.
GVGameObject* LayerBoosters::makeIcon(const std::string& key) {
    GVGameObject* icon = GVGameObject::create();
    icon->initExoSkeleton(key);
    icon->setScale(4.0f);
    icon->setOpacity(0);
    icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    icon->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    icon->setVisible(false);
    addChild(icon);
    return icon;
}

// After `delay` the icon drops in for 0.16 seconds, bounces in four steps of 0.06 and rests for
// 0.4, so the flight starts 0.8 seconds in and ends at 1.32. `position` and `target` are used as
// positions in this layer. `onLanding` may be null.
void LayerBoosters::showIcon(const std::string& key, const Vec2& position, const Vec2& target,
                             float delay, engine::FiniteTimeAction* onLanding) {
    GVGameObject* icon = makeIcon(key);
    GVGameObject* flash = sparks(icon, Vec2(-123.0f, 120.0f), 1.0f);
    std::vector<engine::FiniteTimeAction*> looks;
    for (const char* name : {"outStart", "in", "idle", "out"}) {
        // A look the skeleton cannot supply is skipped, and the remaining ones play one after
        // another in this order.
        if (auto* look = dynamic_cast<engine::FiniteTimeAction*>(icon->createAnimateAction(name))) {
            looks.push_back(look);
        }
    }
    engine::FiniteTimeAction* flight = getMovementBoosterAnimation(position, target);
    // Spawned with the flight, not queued after it: delays inside `onLanding` count from the
    // moment the icon departs.
    engine::FiniteTimeAction* landing =
        onLanding ? static_cast<engine::FiniteTimeAction*>(engine::Spawn::create(flight, onLanding))
                  : flight;
    engine::FiniteTimeAction* movement = engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.16f, position), engine::ScaleTo::create(0.16f, 0.8f),
                              GVFadeIn::create(0.16f)),
        engine::ScaleTo::create(0.06f, 1.2f), engine::ScaleTo::create(0.06f, 0.8f),
        engine::ScaleTo::create(0.06f, 1.1f), engine::ScaleTo::create(0.06f, 1.0f),
        engine::DelayTime::create(0.4f), landing);
    std::vector<engine::FiniteTimeAction*> together{engine::Show::create(), flashAfter(flash, 0.18f),
                                                    movement};
    // The looks run in parallel with the movement, so their length does not shift the flight.
    if (!looks.empty()) together.push_back(engine::Sequence::create(looks));
    icon->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::Spawn::create(together)));
}

// The icon first backs off by a quarter of the distance, then shoots to the target while shrinking
// to nothing. From (480, 320) to (80, 600) it backs off by (100, -70) to (580, 250). `from` has to
// be where the icon stands, as the first half is a relative move; the second is absolute and ends
// on `to` regardless. With equal points it just shrinks in place.
engine::ActionInterval* LayerBoosters::getMovementBoosterAnimation(const Vec2& from, const Vec2& to) {
    return engine::Sequence::create(
        engine::EaseOut::create(engine::MoveBy::create(kLanding, (from - to) * 0.25f), 2.0f),
        engine::Spawn::create(engine::MoveTo::create(kLanding, to), engine::ScaleTo::create(kLanding, 0.0f)),
        engine::CallFunc::create([] {
            // The shake runs on the whole scene, not on the icon, and is skipped when no scene is
            // running.
            if (engine::Node* running = engine::Director::getInstance()->getRunningScene()) {
                running->runAction(GVShake::create(0.3f, 1.5f, 0.0f));
            }
        }));
}

void LayerBoosters::showCardsBooster(const std::string& key, const Vec2& position, float delay) {
    const std::vector<GVPowerCard*> cards = towerCards();
    // A copy of each tower card stands over the darkening, where the card
    // is, and takes the glow when the icon lands.
    for (GVPowerCard* card : cards) {
        // The copy becomes a child of this layer, so the card's place goes through world space
        // into the layer's own.
        GVPowerCard* copy = GVPowerCard::create(card->getPowerId(), convertToNodeSpace(worldOf(card)),
                                                false, 0, -1, engine::ValueMap{});
        if (copy == nullptr) continue;
        copy->setAllowed(false);
        card->setHintCopy(copy);
        // The copy lacks the card's parent, whose scale is therefore multiplied in: a card at 0.8
        // under a parent at 0.5 needs 0.4 here.
        const float parentScale = card->getParent() ? card->getParent()->getScale() : 1.0f;
        copy->setScale(card->getScale() * parentScale);
        addChild(copy);
    }
    // Without tower cards the icon lands where it was shown.
    Vec2 target = position;
    if (!cards.empty()) {
        // The icon flies to the average of the card positions: cards at x 100, 200 and 300 give
        // 200. The check for an empty hand also prevents a division by zero.
        target = Vec2::ZERO;
        for (GVPowerCard* card : cards) target += worldOf(card);
        target = target / static_cast<float>(cards.size());
    }
    // The glow starts 0.15 seconds into the flight. The copies are looked up again at that time
    // through the cards.
    showIcon(key, position, target, delay,
             engine::Sequence::create(engine::DelayTime::create(0.15f),
                                      engine::CallFunc::create([this] { createCardsEffect(); })));
}

// Differs from the xp show only in the icon. Neither changes a value on the stage, unlike the
// lives and resources shows.
void LayerBoosters::showPowerBooster(const Vec2& position, float delay) {
    showCardsBooster("booster_power", position, delay);
}

void LayerBoosters::showXpBooster(const Vec2& position, float delay) {
    showCardsBooster("booster_energy", position, delay);
}

void LayerBoosters::createCardsEffect() {
    for (GVPowerCard* card : towerCards()) {
        GVPowerCard* copy = card->getHintCopy();
        // A card that joined the hand after the copies were made has none and gets no glow.
        if (copy == nullptr) continue;
        engine::Sprite* glow = engine::Sprite::create("asst_booster_glow_cards.png");
        if (glow == nullptr) continue;
        glow->setPosition(copy->getContentSize().width / 2, copy->getContentSize().height / 2);
        glow->setOpacity(0);
        copy->addChild(glow);
        GVGameObject* flash = sparks(copy, Vec2(-20.0f, 180.0f), 0.8f);
        // The glow rises for 0.4 seconds and fades for 0.4; the sparks wait 0.4 so that they burst
        // at its brightest.
        copy->runAction(engine::Spawn::create(
            engine::TargetedAction::create(
                glow, engine::Sequence::create(engine::FadeIn::create(0.4f), engine::FadeOut::create(0.4f),
                                               nullptr)),
            flashAfter(flash, 0.4f), nullptr));
    }
}

// Hides the real counter at once, puts a panel with its own label in its place and leaves the
// change to applyLives(), which shows the real one again. Both early and normal paths must bring
// the counter back.
void LayerBoosters::showLivesBooster(const Vec2& position, const Vec2& livesTarget, float delay) {
    GVGameHud* gameHud = hud();
    if (gameHud) gameHud->setLivesContainerVisible(false);
    const engine::ValueMap record = boosterRecord("lives");
    const engine::Value* multiplier = find(record, "lives_multiplier");
    if (multiplier == nullptr) {
        // Nothing to show: the counter comes back as it was.
        if (gameHud) gameHud->setLivesContainerVisible(true);
        return;
    }
    const float m = multiplier->asFloat();
    GVStage* scene = stage();
    const float current = scene ? scene->getBoosterLivesMultiplier() : 1.0f;
    const int lives = scene && scene->getLayerGUI() ? scene->getLayerGUI()->getLives() : 0;
    GVGameObject* panel = GVGameObject::create();
    panel->initExoSkeleton("ingame_hud_wave");
    panel->setPosition(livesTarget.x - 35.0f, livesTarget.y + 11.0f);
    addChild(panel);
    // Divides out the multiplier already in force, so the panel starts from the unboosted number:
    // 30 lives under 1.5 show as 20.
    engine::Label* label = counterLabel(engine::truncateSaturating<int>(static_cast<float>(lives) / current), 34.0f, -18.0f);
    if (label) panel->addChild(label);
    GVGameObject* frame = GVGameObject::create();
    frame->initExoSkeleton("booster_anim");
    frame->setPosition(panel->getPosition());
    addChild(frame);
    GVGameObject* flash = sparks(frame, Vec2(0.0f, 34.0f), 0.2f);
    // These actions are run by the icon, so those meant for other nodes are wrapped in
    // TargetedAction. The label captured here belongs to the panel, which is a child of this layer
    // like the icon.
    std::vector<engine::FiniteTimeAction*> effects{
        flashAfter(flash, 0.18f),
        engine::Sequence::create(engine::DelayTime::create(kLanding),
                                 engine::CallFunc::create([this, m, label] { applyLives(m, label); }))};
    for (GVGameObject* shown : {panel, frame}) {
        if (auto* look = dynamic_cast<engine::FiniteTimeAction*>(shown->createAnimateAction("booster_life"))) {
            effects.push_back(engine::TargetedAction::create(shown, look));
        }
    }
    showIcon("booster_life", position, livesTarget, delay, engine::Spawn::create(effects));
}

void LayerBoosters::applyLives(float multiplier, engine::Label* label) {
    GVStage* scene = stage();
    if (scene == nullptr || scene->getLayerGUI() == nullptr) return;
    const int lives = scene->getLayerGUI()->getLives();
    scene->setBoosterLivesMultiplier(multiplier);
    // updateLives() is given the difference, not the new total: 20 lives at 1.5 give 10. Fractions
    // are cut, so 15 at 1.1 adds 1.
    scene->updateLives(engine::truncateSaturating<int>(static_cast<float>(lives) * multiplier - static_cast<float>(lives)),
                       0.0f, false);
    // Read back after the update, so the label shows what the stage really holds.
    if (label) label->setString(std::to_string(scene->getLayerGUI()->getLives()));
    if (GVGameHud* gameHud = hud()) gameHud->setLivesContainerVisible(true);
}

// "extra_oil" maps world names to amounts. A missing entry, one that is not a map, or a world not
// listed in it gives 0.
int LayerBoosters::getExtraOil(const engine::ValueMap& record) {
    const engine::Value* extra = find(record, "extra_oil");
    if (extra == nullptr || extra->getType() != engine::Value::Type::MAP) return 0;
    GVStage* scene = stage();
    const std::string world = scene ? scene->getWorldName() : "";
    const engine::Value* amount = find(extra->asValueMap(), world.c_str());
    return amount != nullptr ? amount->asInt() : 0;
}

// Works like showLivesBooster(), with gold and, where the HUD uses oil, a second label, a second
// burst of sparks and another look.
void LayerBoosters::showResourcesBooster(const Vec2& position, const Vec2& resourcesTarget,
                                         float delay) {
    GVGameHud* gameHud = hud();
    if (gameHud) gameHud->setResourcesContainerVisible(false);
    const engine::ValueMap record = boosterRecord("resources");
    const engine::Value* multiplier = find(record, "gold_multiplier");
    if (multiplier == nullptr) {
        if (gameHud) gameHud->setResourcesContainerVisible(true);
        return;
    }
    const float m = multiplier->asFloat();
    const int extraOil = getExtraOil(record);
    const bool oil = gameHud && gameHud->isOilUsed();
    const std::string look = oil ? "booster_economy_oil" : "booster_economy";
    GVStage* scene = stage();
    const int gold = scene ? scene->getGold() : 0;
    const float goldFactor = scene ? scene->getBoosterGoldMultiplier() : 1.0f;
    GVGameObject* panel = GVGameObject::create();
    panel->initExoSkeleton("ingame_hud_wave");
    panel->setPosition(resourcesTarget.x - 54.0f, resourcesTarget.y + 19.0f);
    addChild(panel);
    // Gold is shown without the multiplier in force, so 450 under 1.5 reads 300; the oil label
    // below shows the stage's amount as it is.
    engine::Label* goldLabel = counterLabel(engine::truncateSaturating<int>(static_cast<float>(gold) / goldFactor), 34.0f, -19.0f);
    if (goldLabel) panel->addChild(goldLabel);
    GVGameObject* frame = GVGameObject::create();
    frame->initExoSkeleton("booster_anim");
    frame->setPosition(resourcesTarget.x - 55.0f, resourcesTarget.y + 19.0f);
    addChild(frame);
    std::vector<engine::FiniteTimeAction*> effects{flashAfter(sparks(frame, Vec2(10.0f, 12.0f), 0.2f), 0.18f)};
    engine::Label* oilLabel = nullptr;
    if (oil) {
        oilLabel = counterLabel(scene ? scene->getOil() : 0, 96.0f, -20.0f);
        if (oilLabel) panel->addChild(oilLabel);
        effects.push_back(flashAfter(sparks(frame, Vec2(40.0f, 12.0f), 0.2f), 0.18f));
    }
    for (GVGameObject* shown : {panel, frame}) {
        // Panel and frame each play their own animation of the same name; one that lacks it stays
        // still.
        if (auto* action = dynamic_cast<engine::FiniteTimeAction*>(shown->createAnimateAction(look))) {
            effects.push_back(engine::TargetedAction::create(shown, action));
        }
    }
    effects.push_back(engine::Sequence::create(
        engine::DelayTime::create(kLanding),
        engine::CallFunc::create([this, m, extraOil, goldLabel, oilLabel] {
            applyResources(m, extraOil, goldLabel, oilLabel);
        })));
    showIcon("booster_resouce", position, resourcesTarget, delay, engine::Spawn::create(effects));
}

// Runs halfway through the icon's flight. Either label may be null: the oil one is made only when
// the HUD used oil at the start of the show.
void LayerBoosters::applyResources(float multiplier, int extraOil, engine::Label* goldLabel,
                                   engine::Label* oilLabel) {
    GVStage* scene = stage();
    if (scene == nullptr) return;
    GVGameHud* gameHud = hud();
    GVWaveList* waves =
        scene->getLayerEntities() ? scene->getLayerEntities()->getWaveList() : nullptr;
    const bool oil = gameHud && gameHud->isOilUsed();
    // Without oil in the HUD the extra amount is ignored, even if the record lists one for this
    // world.
    if (oil) {
        scene->setBoosterOilBonus(static_cast<float>(extraOil));
        scene->addOil(extraOil);
        if (waves) waves->addWaveOil(static_cast<float>(extraOil));
    }
    // Taken before anything is added, as both the product and the difference are built on it: 200
    // gold at 1.5 adds 100.
    const int gold = scene->getGold();
    scene->setBoosterGoldMultiplier(multiplier);
    scene->addGold(engine::truncateSaturating<int>(static_cast<float>(gold) * multiplier - static_cast<float>(gold)), false);
    if (oil && waves) waves->multiplyWaveGold(multiplier);
    if (goldLabel) goldLabel->setString(std::to_string(scene->getGold()));
    if (oilLabel) oilLabel->setString(std::to_string(scene->getOil()));
    if (gameHud) gameHud->setResourcesContainerVisible(true);
}
