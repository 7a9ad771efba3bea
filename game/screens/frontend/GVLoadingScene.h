#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "game/screens/frontend/GVScene.h"

namespace engine {
class ProgressTimer;
}

class GVGameObject;

// The scene behind the closed gate doors: it unloads the asset groups of the
// screen being left, loads those of the destination one group per step
// (each step in a later frame, so the doors keep moving and the bar
// advances), and then builds the destination from its code and parameters
// and hands it to the director. In the background it goes on loading and
// holds back only the final change until the foreground hook.
//
// A destination that cannot be built, or a code other than 1, 2 or 3, is
// logged and the change goes on to the main menu (its groups loaded first):
// the loading scene never stays.
class GVLoadingScene : public GVScene {
public:
    // Builds the scene of a destination code from the change's parameters;
    // null when it cannot.
    using DestinationFactory = std::function<GVScene*(const engine::ValueMap& params)>;
    // Loads (true) or unloads (false) one asset-group record.
    using GroupAction = std::function<void(bool load, const engine::ValueMap& record)>;

    static constexpr const char* kMainMenuPlist = "mainScreenScene.assets.plist";
    static constexpr const char* kMapPlist = "mapScene.assets.plist";
    static constexpr const char* kGameplayPlist = "gameScene.common.assets.plist";
    static constexpr const char* kLoadingPlist = "loadingScene.assets.plist";
    static constexpr float kStepDelay = 0.01f;

    // Null after destroying the scene when init fails.
    static GVLoadingScene* create(int from, int to, const engine::ValueMap& params);

    // How a screen is built in place of the usual one: the map (2) or the
    // stage (3), which lives above this library and is always given. An
    // empty factory removes the code's. The main menu (1) and, without a
    // factory, the map are built here.
    static void setDestinationFactory(int code, DestinationFactory factory);
    // Replaces the asset-group services (tests); empty restores them.
    static void setGroupAction(GroupAction action);
    // Loads (true) or unloads (false) one asset-group record, as each
    // loading step does (through the replacement set by setGroupAction).
    static void runAssetGroup(bool load, const engine::ValueMap& record);
    // One asset-group record with all five keys.
    static engine::ValueMap makeAssetGroup(const std::string& plist, const std::string& assetKey,
                                           const engine::ValueVector& vectorKeys,
                                           const std::string& groupKey, const std::string& group);

    bool initWithScene(int from, int to, const engine::ValueMap& params);

    void onAppForeground() override;
    void addCloudAlert() override { cloudAlertPending = true; }
    void addVersionAlert() override { versionAlertPending = true; }

    // The loading steps, each scheduling the next.
    void startLoading();
    void unloadPreviousGroups();
    void unloadNextGroup();
    void prepareDestinationGroups();
    void loadNextGroup();
    void replaceWithDestination();
    // The map of the change's parameters ("level", "recently_win", "menu",
    // "challenge_id"), and the stage; false when none was handed over.
    bool replaceWithMapScene();
    bool replaceWithGameplayScene();

    // The destination's records, in load order.
    static engine::ValueVector addMainMenuGroups();
    static engine::ValueVector addMapGroups();
    static engine::ValueVector addGameplayGroups(const engine::ValueMap& params);
    static void addCardGroups(engine::ValueVector& groups, const std::string& plist,
                              const engine::ValueVector& cards, const std::string& group);

    int getFromScene() const { return from_; }
    int getToScene() const { return to_; }
    const engine::ValueMap& getParams() const { return params_; }
    bool isInBackground() const { return inBackground_; }
    void setInBackground(bool inBackground) { inBackground_ = inBackground; }
    bool isLoadFinished() const { return loadFinished_; }
    engine::ProgressTimer* getProgressBar() const { return progressBar_; }
    // The percentage last shown (also without a bar).
    int getProgress() const { return progress_; }
    GVGameObject* getDoors() const { return doors_; }

protected:
    GVLoadingScene() = default;

private:
    void scheduleStep(void (GVLoadingScene::*step)());
    // Gives the director `next` with the alert requests; false for null.
    bool handOver(GVScene* next);
    // The scene the factory of the destination code builds.
    bool replaceWithFactory();

    engine::ValueMap params_;
    int from_ = 0;
    int to_ = 0;
    engine::ProgressTimer* progressBar_ = nullptr;  // on the doors
    GVGameObject* doors_ = nullptr;                 // a child
    bool inBackground_ = false;
    bool loadFinished_ = false;
    int progress_ = 0;
};
