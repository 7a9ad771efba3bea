#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "game/meta/DeckTutorialMap.h"
#include "game/screens/frontend/GVScene.h"

namespace engine {
class ActionInterval;
class Layer;
class Node;
class Sprite;
}  // namespace engine

class GVUIMapMenu;
class MapLayerUI;
class PanZoomLayer;
class MapUIFlag;

// The campaign map of one world: the map image in a pan-and-zoom camera,
// the map's props, one flag for every stage the player has reached, and the
// HUD over them. Built by the loading scene, usually right after a stage:
// the stage just played and whether it was won decide where the camera
// starts and which flag animations run.
//
// On arrival a fixed chain decides what the player sees before the map
// takes taps: the update prompt of a too-old build, the dialogue of the
// stage just won, the announcements of new cards and worlds (a new world's
// portrait flies to the maps button), the rate prompt, the offer of a
// harder difficulty, the clouds of the first visit, the HUD's return and
// the map lessons. Each step ends by calling the next, mostly through the
// common continuation `initAfterDialogues`.
class MapScene : public GVScene, public DeckTutorialMap {
public:
    // Null when the scene cannot be built (logged).
    static MapScene* create(int stage, bool recentlyWon, const std::string& menu,
                            const engine::ValueMap& params);

    // Gives the screens that take part in the map lessons (the booster
    // panel, the currencies bar) their way to the lessons; once, at start.
    static void installLessonLink();

    // True exactly for the world keys.
    static bool isMapKey(const std::string& key);

    // Builds one prop of the map from its resolved common-object record at
    // a map-layer point; null when it cannot. The classes of the objects
    // live above the screens: the application installs it at start.
    using PropMaker = std::function<engine::Node*(const engine::ValueMap& definition,
                                                  const engine::Vec2& position)>;
    static void setPropMaker(PropMaker maker);

    virtual bool init(int stage, bool recentlyWon, const std::string& menu,
                      const engine::ValueMap& params);
    ~MapScene() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // On a desktop the virtual cursor shows unless a controller was used last.
    void update(float dt) override;
    bool canShowAlert() override { return true; }
    // A better save was found in the cloud / the build must be updated:
    // confirming (or closing) leaves for the main menu.
    void addCloudAlert() override;
    void addVersionAlert() override;
    // The player asked to quit during a map lesson: confirming ends the
    // application.
    void addExitAlert();
    int getSceneCode() const override { return 2; }

    std::string getMapKey() const override;
    int getStage() const { return stage_; }
    bool isRecentlyWon() const { return recentlyWon_; }
    MapLayerUI* getMapLayerUI() const { return mapLayerUI_; }
    engine::Node* getMapLayer() const { return mapLayer_; }
    engine::Node* getFlagsLayer() const { return flagsLayer_; }
    PanZoomLayer* getPanZoomLayer() const { return panZoomLayer_; }
    int getBossStage() const { return bossStage_; }
    engine::Node* getBossProp() const { return bossProp_; }
    // The sound of the boss prop's defeat.
    std::string getBossPropSound() const;
    MapUIFlag* getFlag(int stage) const;
    // Whether the pointer may focus the stage flags by hovering them; off
    // while a full-screen menu covers the map.
    void setFlagsPointerFocus(bool enabled);
    const std::vector<int>& getCreatedStages() const { return createdStages_; }
    float getArrivalDelay() const { return arrivalDelay_; }
    float getBaseScale() const { return baseScale_; }
    int getPendingFlagStage() const { return pendingFlagStage_; }
    int getZoomStage() const { return zoomStage_; }
    // The new-map opening plays: a world is being revealed.
    bool isRevealingWorld() const { return mapOpeningPlaying_; }

    // The deck lessons' ways to the HUD's buttons.
    void focusDeckButton() override;
    void focusHeroRoomButton() override;
    void pushNewMapFocus() override;

    void lockPanZoom() override;
    void unlockPanZoom() override;
    // Opens the chests the last stage won, waiting for the map, in the
    // rewards menu over the HUD; the arrival goes on once it is closed.
    // False when no chest waits (or the menu cannot be built).
    bool showStageChests();

    // Brings map-layer point (x, y) to the middle of the screen.
    void moveCameraTo(float x, float y, float duration);
    void zoomCameraTo(float x, float y, float scaleFactor, float duration);
    // The camera position that centres map-layer point (x, y).
    engine::Vec2 getCentringPosition(float x, float y) const;

    // Creates the flag of a stage and, through the stages it opens, of every
    // stage reachable from it; stage 1 first removes every flag.
    void addStageFlags(int stage);
    // The arrival's common continuation: pending flags, then the HUD's return.
    void initAfterDialogues();
    // The continuation's part that rebuilds the pending flags and brings the HUD back.
    void completeFlagsAndReturnHud();
    // The map lessons' start rules, once nothing holds the arrival.
    void checkMapLessons();
    void startArrivalSequence();
    // Announces the pending unlocks; with none left, the map goes on.
    void showNextUnlock();
    // The announcement closed on a world.
    void onNewMapAnnounced();
    // The first world's way after a new world: the selector lesson.
    void startMapSelectionLesson();
    // The new world's portrait flies to the maps button; `callback` starts
    // at once, with the flight.
    void animateNewMapUnlockWithCallbackAction(const std::function<void()>& callback);
    static engine::ActionInterval* getMovementNewMapAnimation(engine::Vec2 from, engine::Vec2 to);
    // The large portrait of a new world, over the screen centre.
    void createNewMapPortrait();
    void showMapSelector();
    bool isRatePromptDue() const { return ratePromptDue_; }
    bool wasRatePromptShown() const { return ratePromptShown_; }
    bool areCloudsRunning() const { return cloudsRunning_; }
    const std::vector<std::string>& getPendingUnlocks() const { return pendingUnlocks_; }
    engine::Sprite* getNewMapPortrait() const { return newMapPortrait_; }
    // The announcement in progress; null once it closed.
    GVUIMapMenu* getNewCardPopup() const;
    // Announcements opened elsewhere on the map (the trophy road's) are held
    // here too, so the map's input contexts can advance them.
    void setNewCardPopup(GVUIMapMenu* popup);
    void playMapMusic();
    // Takes the HUD's "ad_alert" child away, when it has one.
    void removeAdAlert();
    // Too little plutonium for a refill: the pop-up that sends the player to
    // the missions, over the HUD.
    void showGoToMissionsAlert();

    // What the map lends its lessons.
    engine::Node* getTutorialParent() override { return this; }
    void layoutDeckOnly() override;
    void layoutDeckAndHeroRoom() override;
    engine::Vec2 getDeckButtonPoint() const override;
    engine::Vec2 getHeroRoomButtonPoint() const override;
    engine::Vec2 getMapsButtonPoint() const override;
    engine::Vec2 getPlutoniumCounterPoint() const override;
    void showHudWithoutTooltips() override;
    void hideFirstTimeTooltips() override;
    float getStageFlagHeight(int stage) override;
    void openDifficultyScreen() override;
    bool focusStageFlag(int stage, engine::Vec2& point) override;
    engine::Node* createHand() override;
    engine::FiniteTimeAction* createHandPoint(engine::Node* hand) override;
    void playSound(const std::string& name) override;

protected:
    MapScene() = default;

private:
    bool shouldShowRatePrompt() const;
    // The new world's clouds part over the HUD.
    void playWorldOpening();
    // The offer of a harder difficulty over everything, closing into the
    // continuation.
    void offerIncrease();
    void openMissionsLater();
    engine::Vec2 toScene(const engine::Vec2& world) const;

    // Whether the offer of a harder difficulty is due on this arrival.
    bool shouldOfferIncrease() const;
    // Registers for remote pushes once enough of the first world is done,
    // and hands the native side the progress reminder.
    void remindOfProgress();
    void addMapProps();
    void buildPendingUnlocks();
    void registerFocusContexts();
    // The delay a completion adds and the camera's next target, for the
    // flags a completed stage opens; `threshold` is the distance beyond
    // which the camera follows.
public:
    float completionDelay(const engine::ValueMap& flag, float threshold, engine::Vec2& target) const;

private:
    void walkStageFlags(int stage);
    // Adds the flag's delay to the arrival's, then walks the stages it opens.
    void finishFlag(int stage, const engine::ValueMap& flag, float delay);
    void recurse(int stage, const engine::ValueMap& flag);
    engine::ValueMap flagRecord(int stage) const;
    void centreCamera(const engine::Vec2& point);

    engine::ValueMap worldConfig_;
    MapLayerUI* mapLayerUI_ = nullptr;
    int stage_ = 0;
    bool recentlyWon_ = false;
    int bossStage_ = -1;
    float arrivalDelay_ = 0;
    std::vector<int> createdStages_;
    // The stages visited by the current walk: a cycle in "unlock_levels"
    // ends there.
    std::vector<int> walked_;
    float baseScale_ = 1.0f;
    engine::ValueMap params_;
    engine::Node* mapLayer_ = nullptr;
    engine::Node* flagsLayer_ = nullptr;
    PanZoomLayer* panZoomLayer_ = nullptr;
    bool cloudsRunning_ = false;
    engine::ValueMap dialogues_;
    std::vector<std::string> pendingUnlocks_;
    std::string menu_;
    bool hasCompleteDialogue_ = false;
    int pendingFlagStage_ = -1;
    MapUIFlag* pendingFlag_ = nullptr;
    int zoomStage_ = 0;
    engine::Vec2 zoomPosition_;
    float zoomScale_ = 0;
    engine::Node* bossProp_ = nullptr;
    std::string bossSound_;
    bool mapOpeningPlaying_ = false;
    bool ratePromptDue_ = false;
    bool ratePromptShown_ = false;
    // A rate prompt or difficulty offer holds the arrival, with the HUD hidden, until it closes.
    bool arrivalHeld_ = false;
    // The map lessons are checked once the held arrival goes on.
    bool lessonCheckDue_ = false;
    std::weak_ptr<GVUIMapMenu* const> newCardPopup_;
    engine::Sprite* newMapPortrait_ = nullptr;
};
