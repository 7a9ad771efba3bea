/*
 * Builds the map of the selected world and decides how an arrival on it plays out. init() lays the
 * image and props in a pan-and-zoom layer, then works out what is owed to the player (a dialogue,
 * announcements, an offer) before it walks the stage flags, because the walk reads those answers.
 * The walk starts at stage 1 and follows the unlock lists of stages that have stars, creating
 * flags, unlocking new stages and adding up arrivalDelay_. When something is owed, a flag can be
 * kept as pending, and a later walk that meets it again plays its completion.
 */
#include "game/screens/frontend/MapScene.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/core/PanZoomLayer.h"
#include "game/meta/Bridges.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameNotifications.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/MapUIFlag.h"
#include "game/screens/map/UIMapSelection.h"
#include "game/screens/map/VLUIMapMissions.h"
#include "game/screens/popups/UIAlertGoToMissions.h"
#include "game/settings/GameSettings.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVPlatform.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

constexpr float kMaxArrivalDelay = 2.9f;
// How far an opened stage must lie from the completed one to become the target of its animation:
// more than 100 when the completion plays as the flag is created, more than 300 when it was put
// off. A stage 150 away counts in the first case and not in the second.
constexpr float kDirectThreshold = 100.0f;
constexpr float kDeferredThreshold = 300.0f;
constexpr int kHudZ = 1;
constexpr int kDoorsZ = 120;
// Above every menu the HUD holds.
constexpr int kAlertZ = 100;

// Returns a reference into the map, or to the shared empty value when the key is missing, so
// callers can test the type directly. The map has to outlive the reference: a temporary record may
// be used within one expression but its values must not be kept.
const Value& at(const ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? engine::emptyValue : found->second;
}

const ValueMap& mapAt(const ValueMap& map, const std::string& key) {
    static const ValueMap empty;
    const Value& value = at(map, key);
    return value.getType() == Value::Type::MAP ? value.asValueMap() : empty;
}

// A point record {"x", "y"}; false (logged) when either is missing.
bool readPoint(const Value& value, Vec2& point, const char* what) {
    // The point is written on success alone. init() relies on this: it reads several sources into
    // one target, and a missing one leaves the earlier answer standing.
    if (value.getType() == Value::Type::MAP) {
        const ValueMap& map = value.asValueMap();
        const Value& x = at(map, "x");
        const Value& y = at(map, "y");
        if (x.getType() != Value::Type::NONE && y.getType() != Value::Type::NONE) {
            point = Vec2(x.asFloat(), y.asFloat());
            return true;
        }
    }
    engine::log("MapScene: %s has no \"x\" and \"y\"", what);
    return false;
}

std::vector<int> stageList(const ValueMap& flag) {
    std::vector<int> stages;
    const Value& list = at(flag, "unlock_levels");
    if (list.getType() != Value::Type::VECTOR) return stages;
    for (const Value& stage : list.asValueVector()) stages.push_back(stage.asInt());
    return stages;
}

}  // namespace

MapScene* MapScene::create(int stage, bool recentlyWon, const std::string& menu, const ValueMap& params) {
    return engine::initAndAutorelease(new MapScene(), [&](MapScene* scene) {
        return scene->init(stage, recentlyWon, menu, params);
    });
}

// Checked, where the running scene is meant to be taken unchecked: a cast of
// another scene to the map would hand back a pointer of the wrong type.
MapScene* GVUtils::getMapScene() {
    return dynamic_cast<MapScene*>(engine::Director::getInstance()->getRunningScene());
}

bool MapScene::isMapKey(const std::string& key) {
    static const char* const worlds[] = {"wasteland", "swamp", "overgrown", "order", "underground"};
    return std::any_of(std::begin(worlds), std::end(worlds), [&](const char* world) { return key == world; });
}

std::string MapScene::getMapKey() const { return at(worldConfig_, "key").asString(); }

// Stages count from 1 and the list from 0, so stage 1 reads element 0. A stage outside the list,
// or an element that is not a map, gives an empty record, which the flag walk takes as the end of
// a branch. The result is a copy.
ValueMap MapScene::flagRecord(int stage) const {
    const Value& flags = at(mapAt(worldConfig_, "map"), "flags");
    if (flags.getType() != Value::Type::VECTOR || stage < 1 ||
        stage > static_cast<int>(flags.asValueVector().size())) {
        engine::log("MapScene: the world \"%s\" has no flag record for stage %d", getMapKey().c_str(), stage);
        return {};
    }
    const Value& flag = flags.asValueVector()[stage - 1];
    return flag.getType() == Value::Type::MAP ? flag.asValueMap() : ValueMap();
}

void MapScene::remindOfProgress() {
    GameNotifications* notifications = GameNotifications::getInstance();
    if (GameSave::getInstance()->isPrivacyPolicyAccepted() &&
        GameCampaign::getInstance()->getCompletedStages("wasteland") >= notifications->getUnlockFcmStage()) {
        BridgeNative::getInstance()->registerForPushNotifications();
    }
    notifications->scheduleLocalNotifications();
}

bool MapScene::init(int stage, bool recentlyWon, const std::string& menu, const ValueMap& params) {
    if (!engine::Scene::init()) return false;
    setName("MapScene");
    BridgeAnalytics::getInstance()->flushQueuedEvents();
    // The query looks up the running scene on each call instead of capturing this, so it holds no
    // pointer to a map that may be gone; on another scene it answers false.
    GameDifficulty::setRevealingWorldQuery([] {
        MapScene* map = GVUtils::getMapScene();
        return map != nullptr && map->isRevealingWorld();
    });
    GVFocusController::getInstance()->reset();
    stage_ = stage;
    recentlyWon_ = recentlyWon;
    params_ = params;

    worldConfig_ = GameWorlds::getInstance()->getSelectedWorldData();
    if (worldConfig_.empty()) {
        engine::log("MapScene: the selected world \"%s\" has no record",
                    GameWorlds::getInstance()->getSelectedWorld().c_str());
        return false;
    }
    remindOfProgress();
    // -1 equals no stage number, so in a world without a boss stage no flag is created as the
    // boss's and finishFlag() leaves out no delay.
    bossStage_ = at(worldConfig_, "boss_stage").getType() == Value::Type::NONE
                     ? -1
                     : at(worldConfig_, "boss_stage").asInt();

    engine::Sprite* mapImage = engine::Sprite::createWithSpriteFrameName("map.png");
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    if (mapImage == nullptr) {
        engine::log("MapScene: no map image \"map.png\"; an empty map of the window's size stands in");
        mapImage = engine::Sprite::create();
        mapImage->setContentSize(window);
    }
    const engine::Size size = mapImage->getContentSize();

    const ValueMap settings = engine::FileUtils::getInstance()->getValueMapFromFile("metagame_settings.plist");
    float mapZoom = at(settings, "map_zoom").asFloat();
    if (mapZoom <= 0) {
        engine::log("MapScene: \"map_zoom\" is missing or not above 0; 1 is used");
        mapZoom = 1;
    }
    const Value& initZoomValue = at(settings, "init_map_zoom");
    const Value& minZoomValue = at(settings, "min_map_zoom");
    const float initZoom = initZoomValue.getType() == Value::Type::NONE ? 1.0f : initZoomValue.asFloat();
    const float minZoom = minZoomValue.getType() == Value::Type::NONE ? 1.0f : minZoomValue.asFloat();
    // Later sources win: the settings' point, then the world's, then the flag of the stage the
    // player comes from.
    Vec2 target;
    readPoint(at(settings, "init_map_position"), target, "the settings' \"init_map_position\"");
    if (worldConfig_.count("init_map_position")) {
        readPoint(at(worldConfig_, "init_map_position"), target, "the world's \"init_map_position\"");
    }
    // The larger ratio is the scale at which the map covers the window on both axes. A 1024x768
    // window and a 2048x1024 image give 0.5 and 0.75; with a map_zoom of 0.5 the base scale is
    // 0.75 / 0.5 = 1.5. The zoom limits below are multiples of it.
    baseScale_ = std::max(window.width / size.width, window.height / size.height) / mapZoom;
    dialogues_ = mapAt(settings, "dialogues");

    mapLayer_ = engine::Node::create();
    mapLayer_->setAnchorPoint(Vec2::ZERO);
    // Puts the middle of the image on the camera layer's origin. The pan bounds therefore run from
    // minus half to plus half of the size, and getCentringPosition() adds this position to a map
    // point.
    mapLayer_->setPosition(Vec2(-size.width / 2, -size.height / 2));
    mapImage->setAnchorPoint(Vec2::ZERO);
    mapLayer_->addChild(mapImage);
    addMapProps();

    panZoomLayer_ = PanZoomLayer::create();
    addChild(panZoomLayer_);
    panZoomLayer_->setScale(initZoom * baseScale_);
    panZoomLayer_->setMaxScale(baseScale_);
    panZoomLayer_->setMinScale(minZoom * baseScale_);
    panZoomLayer_->setPanBoundsRect(engine::Rect(-size.width / 2, -size.height / 2, size.width, size.height));
    panZoomLayer_->addChild(mapLayer_, 0);

    if (stage_ > 0) readPoint(at(flagRecord(stage_), "position"), target, "the stage's flag position");
    centreCamera(target);

    menu_ = menu;
    flagsLayer_ = engine::Node::create();
    mapLayer_->addChild(flagsLayer_, 1);
    // These answers must be ready before the walk, which uses them to decide which flag waits. The
    // key joins text and number, as in complete_stage3 for stage 3, and is looked up among the
    // current world's dialogues.
    hasCompleteDialogue_ = recentlyWon_ && mapAt(dialogues_, getMapKey()).count("complete_stage" + std::to_string(stage_));
    buildPendingUnlocks();
    ratePromptDue_ = shouldShowRatePrompt();
    addStageFlags(1);
    // Without a stage to come from, the camera goes to the zoom point the walk recorded, unless a
    // flag is pending.
    if (stage_ == 0 && zoomStage_ > 0 && pendingFlagStage_ == -1) {
        panZoomLayer_->setScale(zoomScale_ * panZoomLayer_->getMaxScale());
        centreCamera(zoomPosition_);
    }

    mapLayerUI_ = MapLayerUI::create();
    if (mapLayerUI_ != nullptr) addChild(mapLayerUI_, kHudZ);
    DeckTutorial::getInstance()->setMap(this);

    const std::string world = getMapKey();
    if (recentlyWon_) {
        const int stars = GameCampaign::getInstance()->getStageStars(world, stage_);
        GameDifficulty::getInstance()->recordIncreasePopupResult(true, 3 - stars, world, stage_);
    }
    const bool revealing = stage_ == 0 && GameWorlds::getInstance()->getNewWorld() == world;
    if (hasCompleteDialogue_ || !pendingUnlocks_.empty() || shouldOfferIncrease()) {
        if (mapLayerUI_ != nullptr) mapLayerUI_->hideHudImmediately(false);
    } else {
        if (revealing) arrivalDelay_ = 1.5f;
        initAfterDialogues();
    }

    registerFocusContexts();
    GVFocusController::getInstance()->setRootView(
        "default", this, mapLayerUI_ != nullptr ? mapLayerUI_->getDefaultFocusItem() : nullptr, true);
    if (GVLoadingLayer* doors = GVLoadingLayer::create(kSceneNone, kSceneNone, {}, false, true)) {
        addChild(doors, kDoorsZ);
    }
    scheduleUpdate();

    if (revealing) {
        mapOpeningPlaying_ = true;
        panZoomLayer_->setScale(panZoomLayer_->getMaxScale());
        panZoomLayer_->runAction(engine::ScaleTo::create(2.0f, panZoomLayer_->getMinScale()));
        playWorldOpening();
        // The pending world is cleared and saved as soon as the opening starts, so a later arrival
        // does not play it again. That is why revealing was worked out before this line.
        GameWorlds::getInstance()->setNewWorld("");
        GameSave::getInstance()->setSavePending(true);
        GameSave::getInstance()->save();
        arrivalDelay_ = 2;
    }
    return true;
}

void MapScene::update(float /*dt*/) {
    if (!GVPlatform::isDeviceClass3()) return;
    GVFocusController* focus = GVFocusController::getInstance();
    const bool visible = focus->getInputMode() != GVFocusController::kInputController;
    if (focus->isCursorVisible() != visible) focus->setCursorVisible(visible);
}

bool MapScene::shouldOfferIncrease() const {
    return !mapOpeningPlaying_ && GameDifficulty::getInstance()->shouldShowIncreasePopup();
}

void MapScene::buildPendingUnlocks() {
    // The announcement pop-up shows the list from its back: the cards in the
    // card manager's order, then the pending world, then "underground".
    CardManager* cards = CardManager::getInstance();
    const std::vector<std::string> unseen = cards->getUnseenNewCards();
    // Reversed because the pop-up takes from the back. Unseen cards A and B, a pending world W and
    // "underground" end up as underground, W, B, A, so A is shown first and underground last.
    pendingUnlocks_.assign(unseen.rbegin(), unseen.rend());
    const std::vector<std::string> seen = cards->getShownCards();
    auto contains = [](const std::vector<std::string>& list, const std::string& key) {
        return std::find(list.begin(), list.end(), key) != list.end();
    };
    GameWorlds* worlds = GameWorlds::getInstance();
    const std::string pending = worlds->getNewWorld();
    // Not the world whose opening plays right now: the opening clears the
    // pending world, so its announcement would show a nameless world.
    if (!pending.empty() && !contains(seen, pending) && !(stage_ == 0 && pending == getMapKey())) {
        pendingUnlocks_.insert(pendingUnlocks_.begin(), pending);
    }
    // The last test avoids a second entry when "underground" was itself the pending world and has
    // just been added above.
    if (worlds->isWorldUnlocked("underground") && !contains(seen, "underground") &&
        !contains(pendingUnlocks_, "underground")) {
        worlds->setNewWorld("underground");
        pendingUnlocks_.insert(pendingUnlocks_.begin(), "underground");
    }
}

bool MapScene::shouldShowRatePrompt() const {
    GameSave* save = GameSave::getInstance();
    GameNotifications* settings = GameNotifications::getInstance();
    if (save->hasUserRatedApp() || !recentlyWon_) return false;
    const int points = save->getRatemePoints();
    // A negative count skips the points test. With 3 needed, 2 ends here, while 3 and -1 go on to
    // the stage test.
    if (points >= 0 && points < settings->getRateMePointsNeeded()) return false;
    return GameCampaign::getInstance()->getCompletedStages("wasteland") >= settings->getRateAppUnlockStage();
}

namespace {

// A function-local static, built on first use, so a maker can be set during static start-up
// whatever the order of the files. The maps share it, and it has to be set before a map is
// created, because init() builds the props.
MapScene::PropMaker& propMaker() {
    static MapScene::PropMaker maker;
    return maker;
}

}  // namespace

void MapScene::setPropMaker(PropMaker maker) { propMaker() = std::move(maker); }

void MapScene::addMapProps() {
    const Value& props = at(mapAt(worldConfig_, "map"), "props");
    if (props.getType() != Value::Type::VECTOR) return;
    if (!propMaker()) {
        engine::log("MapScene: nothing builds the map's props; the map shows none");
        return;
    }
    const std::string world = getMapKey();
    for (const Value& entry : props.asValueVector()) {
        if (entry.getType() != Value::Type::MAP) continue;
        ValueMap record = entry.asValueMap();
        Vec2 position;
        if (!readPoint(at(record, "position"), position, "a prop's position")) continue;
        ValueMap definition = GameSettings::getInstance()->resolveDefinition(record, 1);
        const bool boss = at(definition, "is_boss_prop").asBool();
        // A boss beaten before this arrival lies beaten; the one just beaten
        // stands until its flag plays the defeat.
        if (boss && GameCampaign::getInstance()->getStageStars(world, bossStage_) > 0 &&
            !(recentlyWon_ && stage_ == bossStage_)) {
            definition["subtype"] = "idle";
        }
        engine::Node* object = propMaker()(definition, position);
        if (object == nullptr) {
            engine::log("MapScene: the prop \"%s\" could not be built",
                        at(definition, "type").asString().c_str());
            continue;
        }
        object->setScale(object->getScaleX());
        mapLayer_->addChild(object, 0);
        if (boss) {
            bossProp_ = object;
            const Value& sound = at(definition, "sound_boss_prop");
            bossSound_ = sound.getType() == Value::Type::STRING ? sound.asString()
                                                                : "vl_sfx_genericexplosion";
        }
    }
}

std::string MapScene::getBossPropSound() const { return bossSound_; }

MapUIFlag* MapScene::getFlag(int stage) const {
    if (flagsLayer_ == nullptr) return nullptr;
    for (engine::Node* child : flagsLayer_->getChildren()) {
        // The layer also holds the flags' bases, so the cast sorts the flags out.
        auto* flag = dynamic_cast<MapUIFlag*>(child);
        if (flag != nullptr && flag->getStage() == stage) return flag;
    }
    return nullptr;
}

// The keys and buttons of the map's focus contexts. A stage leaves its own
// table behind, so every context the map uses is written afresh.
void MapScene::registerFocusContexts() {
    using Binding = GVFocusController::InputBinding;
    using Context = GVFocusController::InputContext;
    GVFocusController* focus = GVFocusController::getInstance();
    // entry() makes a binding with its own condition and action; alias() makes one that just names
    // another code. Below, 164 and 1004 point to 10 and so follow whatever 10 does in that
    // context.
    const auto entry = [](int32_t code, std::function<bool(Context)> condition,
                          std::function<void(Context)> action) {
        return Binding{code, 0, std::move(condition), std::move(action)};
    };
    const auto alias = [](int32_t code, int32_t target) { return Binding{code, target, {}, {}}; };
    const Binding clickSelectable = entry(
        10, [focus](Context) { return focus->isFocusedItemSelectable(); }, [focus](Context) { focus->clickFocused(); });
    const auto pressEscape = [&](int32_t code) {
        return entry(code, nullptr, [focus](Context) { focus->simulateKeyPress(6); });
    };

    GVFocusController::InputBindingMap press = focus->getPressBindings();
    std::vector<Binding> map = focus->getDefaultPressBindings();
    // From a stage flag the controller's button jumps to the hero room.
    map.push_back(entry(
        1009,
        [this](Context) {
            auto* flag = dynamic_cast<MapUIFlag*>(GVFocus::getFocused());
            return flag != nullptr && flag->getParent() == flagsLayer_;
        },
        [this](Context) { focusHeroRoomButton(); }));
    press["default"] = std::move(map);
    press["tutorial"] = {clickSelectable, entry(6, [](Context) { return false; }, nullptr),
                         alias(164, 10), alias(1004, 10), pressEscape(1021), pressEscape(1023),
                         pressEscape(1022)};
    // An open announcement moves on as if its cover had been touched.
    press["map_newcard"] = {entry(
                                10, [this](Context) { return getNewCardPopup() != nullptr; },
                                [this](Context) {
                                    // Looked up again because the condition and the action are
                                    // separate calls, and neither keeps a pointer to the pop-up.
                                    if (GVUIMapMenu* popup = getNewCardPopup()) popup->onCoverTouch(nullptr);
                                }),
                            alias(164, 10), alias(1004, 10)};
    press["new_map"] = {clickSelectable, alias(164, 10), alias(1004, 10)};
    focus->setPressBindings(press);
    GVFocusController::InputBindingMap release = focus->getReleaseBindings();
    // Both tables are local copies, changed and handed back whole, so other contexts keep their
    // bindings. The release bindings of these four are dropped, or those left by a stage would
    // still answer on the map.
    for (const char* context : {"default", "tutorial", "map_newcard", "new_map"}) release.erase(context);
    focus->setReleaseBindings(release);
}

void MapScene::setFlagsPointerFocus(bool enabled) {
    if (flagsLayer_ == nullptr) return;
    for (engine::Node* child : flagsLayer_->getChildren()) {
        if (auto* flag = dynamic_cast<MapUIFlag*>(child)) flag->setHoverEnabled(enabled);
    }
}

// ---- The camera ----

Vec2 MapScene::getCentringPosition(float x, float y) const {
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    // A map point x appears at position + scale * (x + layer.x), solved here for the position. On
    // a map 2048 wide layer.x is -1024, so x = 1224 at scale 0.5 in a window 1024 wide gives 512 -
    // 0.5 * 200 = 412.
    const float scale = panZoomLayer_->getScaleX();
    const Vec2 middle(std::trunc(float(int(std::trunc(design.width)) / 2)),
                      std::trunc(float(int(std::trunc(design.height)) / 2)));
    const Vec2 layer = mapLayer_->getPosition();
    // Times the camera's scale: unscaled, the point misses the middle whenever the camera is zoomed.
    return Vec2(std::trunc(middle.x - scale * (x + layer.x)), std::trunc(middle.y - scale * (y + layer.y)));
}

void MapScene::centreCamera(const Vec2& point) {
    // The result holds for the scale at the time of the call, so callers that change the scale
    // must do it first and centre afterwards.
    const Vec2 position = getCentringPosition(point.x, point.y);
    panZoomLayer_->setPositionInBounds(position.x, position.y);
}

void MapScene::moveCameraTo(float x, float y, float duration) {
    const Vec2 position = getCentringPosition(x, y);
    panZoomLayer_->moveToPosition(position.x, position.y, duration);
}

void MapScene::zoomCameraTo(float x, float y, float scaleFactor, float duration) {
    // The scale jumps at once; the duration applies to the move alone. It is set first because
    // moveCameraTo() computes its goal from the current scale. A factor of 1 means the layer's
    // maximum scale, not a scale of 1.
    panZoomLayer_->setScale(scaleFactor * panZoomLayer_->getMaxScale());
    moveCameraTo(x, y, duration);
}

void MapScene::focusDeckButton() {
    if (mapLayerUI_ != nullptr) mapLayerUI_->focusDeckButton();
}

void MapScene::focusHeroRoomButton() {
    if (mapLayerUI_ != nullptr) mapLayerUI_->focusHeroRoomButton();
}

void MapScene::pushNewMapFocus() {
    if (mapLayerUI_ != nullptr) mapLayerUI_->pushNewMapFocus();
}

void MapScene::lockPanZoom() {
    if (panZoomLayer_ != nullptr) panZoomLayer_->lock();
}

void MapScene::unlockPanZoom() {
    if (panZoomLayer_ != nullptr) panZoomLayer_->unlock();
}

// ---- The flags ----

float MapScene::completionDelay(const ValueMap& flag, float threshold, Vec2& target) const {
    // The time starts at 1.7 s, grows by 0.6 s for each opened stage and once by 1 s when a target
    // is found. Two opened stages, one of them 150 away with a threshold of 100, give 1.7 + 1.2 +
    // 1.0 = 3.9 s, which finishFlag() then cuts to 2.9.
    float delay = 1.7f;
    target = Vec2::ZERO;
    Vec2 from;
    const bool placed = readPoint(at(flag, "position"), from, "a completed stage's flag position");
    for (int next : stageList(flag)) {
        const ValueMap record = flagRecord(next);
        if (record.empty() || at(record, "debug").asBool()) continue;
        delay += 0.6f;
        Vec2 position;
        // Vec2::ZERO stands for no target yet. The first stage that qualifies is kept, and later
        // ones add just their 0.6 s.
        if (target != Vec2::ZERO || !placed ||
            !readPoint(at(record, "position"), position, "an opened stage's flag position")) {
            continue;
        }
        if (position.distance(from) > threshold || at(record, "move_on_unlock").asBool()) {
            delay += 1.0f;
            target = position;
        }
    }
    return delay;
}

void MapScene::addStageFlags(int stage) {
    // walked_ belongs to a single walk, so a later one can pass the same stages again;
    // createdStages_ lasts longer and tells it which flags already stand.
    walked_.clear();
    walkStageFlags(stage);
}

void MapScene::walkStageFlags(int n) {
    // Stops loops in the unlock lists, as when 3 lists 4 and 4 lists 3, and keeps a stage reached
    // by two routes from being handled twice. Because it comes before the reset below, a list that
    // leads back to 1 does not wipe the flags just made.
    if (std::find(walked_.begin(), walked_.end(), n) != walked_.end()) return;
    walked_.push_back(n);
    // Starting at 1 rebuilds the flags, while starting at another stage keeps those that stand.
    // createdStages_ and pendingFlag_ are cleared together with the children, since they would
    // otherwise refer to removed flags.
    if (n == 1 && flagsLayer_ != nullptr) {
        createdStages_.clear();
        pendingFlag_ = nullptr;
        flagsLayer_->removeAllChildrenWithCleanup(true);
    }
    const ValueMap cfg = flagRecord(n);
    if (cfg.empty() || at(cfg, "debug").asBool()) return;
    const std::string world = getMapKey();
    GameCampaign* campaign = GameCampaign::getInstance();
    float delay = 0;

    if (std::find(createdStages_.begin(), createdStages_.end(), n) != createdStages_.end()) {
        // A later walk has met the flag that was put off. Its completion plays now, with the
        // larger threshold, and finishFlag() goes on to the stages behind it. Through other
        // standing flags the walk just passes.
        if (n == pendingFlagStage_ && pendingFlag_ != nullptr) {
            Vec2 target;
            delay = completionDelay(cfg, kDeferredThreshold, target);
            pendingFlag_->animateCompletedStage(true, target);
            finishFlag(n, cfg, delay);
        } else {
            recurse(n, cfg);
        }
        return;
    }

    Vec2 position;
    if (!readPoint(at(cfg, "position"), position, "a flag position")) return;
    MapUIFlag* flag = MapUIFlag::create(n, false, n == bossStage_, cfg.count("unlock_levels") > 0);
    if (flag == nullptr) return;
    flag->setPosition(position);
    // The base is a sibling of the flag, not its child, so it needs the position itself.
    if (engine::Node* base = flag->getBase()) {
        base->setPosition(position);
        flagsLayer_->addChild(base);
    }
    flagsLayer_->addChild(flag);
    createdStages_.push_back(n);

    // Keeps the zoom point of the highest stage that opens further stages or a world. The
    // comparison is needed because the walk follows the unlock lists, not the order of the
    // numbers.
    if (stage_ == 0 && zoomStage_ < n && cfg.count("zoom_position") &&
        (!stageList(cfg).empty() || !at(cfg, "unlock_world").asString().empty())) {
        Vec2 zoom;
        if (readPoint(at(cfg, "zoom_position"), zoom, "a flag's zoom position")) {
            zoomStage_ = n;
            zoomScale_ = cfg.count("zoom_scale") ? at(cfg, "zoom_scale").asFloat() : 1.0f;
            zoomPosition_ = zoom;
        }
    }

    // A stage reached for the first time: its flag plays the new-stage animation, and the stage is
    // marked unlocked so that the next walk takes the ordinary path below. The test has to come
    // before unlockStage(), which would change its answer.
    if (!campaign->isStageUnlocked(world, n)) {
        flag->setUnlockStars(campaign->getStageStars(world, stage_));
        flag->animateNewStage();
        campaign->unlockStage(world, n);
        finishFlag(n, cfg, delay);
        return;
    }
    const int stars = campaign->getStageStars(world, n);
    // The stage's own zoom point replaces the camera position that init() took from its flag.
    if (n == stage_ && cfg.count("zoom_position")) {
        Vec2 zoom;
        if (readPoint(at(cfg, "zoom_position"), zoom, "a flag's zoom position")) {
            panZoomLayer_->setScale((cfg.count("zoom_scale") ? at(cfg, "zoom_scale").asFloat() : 1.0f) *
                                    panZoomLayer_->getMaxScale());
            centreCamera(zoom);
        }
    }
    // Mended: with cards or an offer owed besides the won stage's dialogue, the walk waited at the first flag,
    // so none but that one stood on the map while the dialogue played over it; the dialogue comes first, and
    // only the won stage's completion waits for it and what follows it.
    const bool waits = hasCompleteDialogue_ ? n == stage_ : !pendingUnlocks_.empty() || shouldOfferIncrease();
    // With a dialogue for the won stage 3, flags 1 and 2 are finished here and 3 waits. With no
    // dialogue but cards pending, an already unlocked stage 1 waits and nothing behind it is
    // walked.
    if (!waits) {
        if (!recentlyWon_ || n != stage_) {
            if (stars >= 1) {
                flag->showCompletedIdle();
            } else {
                flag->showAvailable();
            }
        } else {
            Vec2 target;
            delay = completionDelay(cfg, kDirectThreshold, target);
            flag->animateCompletedStage(false, target);
        }
        finishFlag(n, cfg, delay);
        return;
    }
    // The completion waits for the end of the arrival's announcements.
    pendingFlagStage_ = n;
    // finishFlag() is not called on this path, so the stages behind the flag stay unwalked and no
    // delay is added until a later walk finds it in createdStages_.
    pendingFlag_ = flag;
    flag->showAvailable();
}

void MapScene::finishFlag(int n, const ValueMap& cfg, float delay) {
    // The boss stage's own delay is left out. The clamp holds the running sum, not each part, so
    // the walk never leaves more than 2.9 s however many flags add to it.
    if (n != bossStage_) arrivalDelay_ += delay;
    arrivalDelay_ = std::clamp(arrivalDelay_, 0.0f, kMaxArrivalDelay);
    recurse(n, cfg);
}

void MapScene::recurse(int n, const ValueMap& cfg) {
    // A stage without stars has opened nothing yet, so its branch of the walk ends here.
    if (GameCampaign::getInstance()->getStageStars(getMapKey(), n) <= 0) return;
    for (int next : stageList(cfg)) walkStageFlags(next);
}

void MapScene::removeAdAlert() {
    if (mapLayerUI_ == nullptr) return;
    // The alert is found by name, so whatever adds it to the HUD must name it "ad_alert"; when
    // none is there, nothing happens.
    if (engine::Node* alert = mapLayerUI_->getChildByName("ad_alert")) alert->removeFromParentAndCleanup(true);
}

void MapScene::showGoToMissionsAlert() {
    if (mapLayerUI_ == nullptr) return;
    // Goes into the HUD and not the scene, because kAlertZ is ranked against the HUD's own
    // children.
    if (UIAlertGoToMissions* alert = UIAlertGoToMissions::create()) mapLayerUI_->addChild(alert, kAlertZ);
}
