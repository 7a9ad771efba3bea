#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "game/screens/GVScene.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

class MapLayerUI;
class MapPanZoomLayer;
class MapUIFlag;

// The campaign map of one world: the map image in a pan-and-zoom camera,
// the map's props, one flag for every stage the player has reached, and the
// HUD over them. Built by the loading scene, usually right after a stage:
// the stage just played and whether it was won decide where the camera
// starts and which flag animations run.
class MapScene : public GVScene {
public:
    // Null when the scene cannot be built (logged).
    static MapScene* create(int stage, bool recentlyWon, const std::string& menu,
                            const engine::ValueMap& params);
    // The running scene when it is the map, else null.
    static MapScene* getRunning();

    // True exactly for the world keys.
    static bool isMapKey(const std::string& key);

    virtual bool init(int stage, bool recentlyWon, const std::string& menu,
                      const engine::ValueMap& params);
    void onEnterTransitionDidFinish() override;
    bool canShowAlert() override { return true; }
    int getSceneCode() const override { return 2; }

    std::string getMapKey() const;
    int getStage() const { return stage_; }
    bool isRecentlyWon() const { return recentlyWon_; }
    MapLayerUI* getMapLayerUI() const { return mapLayerUI_; }
    engine::Node* getMapLayer() const { return mapLayer_; }
    engine::Node* getFlagsLayer() const { return flagsLayer_; }
    MapPanZoomLayer* getPanZoomLayer() const { return panZoomLayer_; }
    int getBossStage() const { return bossStage_; }
    engine::Node* getBossProp() const { return bossProp_; }
    // The sound of the boss prop's defeat.
    std::string getBossPropSound() const;
    MapUIFlag* getFlag(int stage) const;
    const std::vector<int>& getCreatedStages() const { return createdStages_; }
    float getArrivalDelay() const { return arrivalDelay_; }
    float getBaseScale() const { return baseScale_; }
    int getPendingFlagStage() const { return pendingFlagStage_; }
    int getZoomStage() const { return zoomStage_; }
    // The new-map opening plays: a world is being revealed.
    bool isRevealingWorld() const { return mapOpeningPlaying_; }

    // The deck lessons' ways to the HUD's buttons.
    void focusDeckButton();
    void focusHeroRoomButton();
    void pushNewMapFocus();

    void lockPanZoom();
    void unlockPanZoom();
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
    void startArrivalSequence();
    void playMapMusic();
    // Takes the HUD's "ad_alert" child away, when it has one.
    void removeAdAlert();
    // Too little plutonium for a refill: the pop-up that sends the player to
    // the missions, over the HUD.
    void showGoToMissionsAlert();

protected:
    MapScene() = default;

private:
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
    MapPanZoomLayer* panZoomLayer_ = nullptr;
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
};
