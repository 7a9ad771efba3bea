#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVGameplayActions.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/screens/frontend/GVLoadingScene.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"
#include "system/foundation/SourceTree.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/game/CaseSounds.h"
#include "tests/game/GameArtScale.h"

namespace gameplay_test {

// A skill whose start is under the test's control; it records its starts
// and cancels in a shared log as "<id>.start" and "<id>.cancel".
class ProbeSkill : public GVSkill {
public:
    static void registerKind();
    bool canStart() override { return startable; }
    void updateCustom() override { ++castTicks; }

    bool startable = false;
    int starts = 0;
    int castTicks = 0;
    std::vector<std::string>* log = nullptr;
    // Runs on the skill's tick (before anything else), e.g. to remove the
    // owner.
    std::function<void(ProbeSkill*)> onTick;

    void update(float dt) override {
        if (onTick) onTick(this);
        GVSkill::update(dt);
    }

    void start() override {
        GVSkill::start();
        ++starts;
        if (log) log->push_back(getId() + ".start");
    }

    // The objects its owner told it of, in order.
    std::vector<GVGameObject*> forgotten;
    void removeTarget(GVGameObject* object) override {
        forgotten.push_back(object);
        GVSkill::removeTarget(object);
    }
};

// The probe kind "pointer_probe": a probe that says it holds objects by
// pointer, so its owner tells it of every object that leaves.
class PointerProbeSkill : public ProbeSkill {
public:
    PointerProbeSkill() { holdObjectsByPointer(); }
};

inline void ProbeSkill::registerKind() {
    GVSkillFactory::getInstance()->registerSkill("probe", [] { return new ProbeSkill(); });
    GVSkillFactory::getInstance()->registerSkill("pointer_probe",
                                                 [] { return new PointerProbeSkill(); });
}

// A game object that counts its hooks and can carry units directly.
class ProbeObject : public GVGameObject {
public:
    static ProbeObject* make(const engine::ValueMap& record = {}, bool joinsUpdateList = true,
                             int priority = 0) {
        auto* object = new ProbeObject();
        object->initWithData(record, engine::Vec2::ZERO);
        object->joinsUpdate = joinsUpdateList;
        object->setUpdatePriority(priority);
        object->autorelease();
        return object;
    }
    void preUpdate(float dt) override {
        ++preUpdates;
        GVGameObject::preUpdate(dt);
    }
    void update(float dt) override {
        updates.push_back(dt);
        if (log) log->push_back(getName());
        if (onUpdate) onUpdate(this);
        GVGameObject::update(dt);
    }
    void lateUpdate(float dt) override {
        ++lateUpdates;
        GVGameObject::lateUpdate(dt);
    }
    void forgetObject(GVGameObject* object) override {
        ++forgets;
        if (onForget) onForget(this);
        GVGameObject::forgetObject(object);
    }
    void carry(GVGameObject* unit) { addAttachedUnit(unit); }
    // Adds the skill a description makes, as units gaining a skill in play do.
    void learn(const engine::ValueMap& description) {
        if (GVSkillBase* made = GVSkillBase::make(this, description)) skills.add(made);
    }
    // Sits on an attach point of its holder, as carried units do.
    void sitOnHolder() { standalonePosition = false; }
    void startTurns() { resetAlternatingTurns(); }
    void setJoins(bool pre, bool update, bool late) {
        joinsPreUpdate = pre;
        joinsUpdate = update;
        joinsLateUpdate = late;
    }
    ProbeSkill* probe(const std::string& id) { return static_cast<ProbeSkill*>(getSkill(id)); }

    int preUpdates = 0;
    int lateUpdates = 0;
    int forgets = 0;
    std::vector<float> updates;
    std::vector<std::string>* log = nullptr;
    std::function<void(ProbeObject*)> onUpdate;
    std::function<void(ProbeObject*)> onForget;
};

// A skill description for the probe kind.
inline engine::ValueMap skill(const std::string& id, int level = 1,
                              engine::ValueMap extra = {}) {
    extra["key"] = extra.count("key") ? extra["key"] : engine::Value("probe");
    extra["id"] = id;
    extra["level"] = level;
    return extra;
}

// A record whose "skills" are the given descriptions.
inline engine::ValueMap withSkills(const std::vector<engine::ValueMap>& skills) {
    engine::ValueVector list;
    for (const auto& description : skills) list.emplace_back(description);
    engine::ValueMap record;
    record["skills"] = list;
    return record;
}

// Gives the Director the 1068 x 600 screen stages are laid out for, unless
// it has a view already; true when the caller now owns the view it set.
inline bool useDesignScreen(engine::Director* director) {
    if (director->getOpenGLView() != nullptr) return false;
    auto* view = test::CountingView::create(1068, 600);
    view->setDesignResolutionSize(1068, 600, engine::GLView::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    return true;
}

// One phase of a touch at a world point, given to `finger` as the view
// point that shows it, as the window sends it.
inline void sendTouch(engine::Director* director, engine::Touch& finger,
                      engine::EventTouch::EventCode code, const engine::Vec2& world) {
    const engine::Vec2 inView = director->convertToUI(world);
    finger.setTouchInfo(0, inView.x, inView.y);
    engine::EventTouch event;
    event.setEventCode(code);
    event.setTouches({&finger});
    director->getEventDispatcher()->dispatchEvent(&event);
}

// Ends a stage that runs as the scene: its frame stops before its layers go,
// `back` runs again and the caller's reference to the stage is dropped.
inline void dropStage(engine::Director* director, engine::Scene* back, GVGameplayScene* stage) {
    stage->unscheduleUpdate();
    stage->stopAllActions();
    stage->removeAllChildren();
    director->replaceScene(back);
    director->mainLoop(1.0f / 60.0f);
    stage->release();
    // The back scene is a stage too, so the dropped one leaves the player's
    // pending action (a selected hero's move, say) to it, whose objects then
    // take no touch: no later stage of the game has one.
    GVGameplayActions::getInstance()->clear();
}

// Every test runs with the GPU and the Director up and a fresh gameplay
// scene running.
class GameplayTest : public testing::Test {
protected:
    void SetUp() override {
        render_test::ensureGpu();
        ProbeSkill::registerKind();
        director = engine::Director::getInstance();
        // Without a view the Director leaves its dispatcher off; the scene
        // and the objects post custom events.
        dispatcherWasEnabled = director->getEventDispatcher()->isEnabled();
        director->getEventDispatcher()->setEnabled(true);
        scene = GVGameplayScene::create();
        scene->retain();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        director->mainLoop(1.0f / 60.0f);
        ASSERT_EQ(director->getRunningScene(), scene);
        scene->setPlaying(true);
    }
    void TearDown() override {
        // A menu shown or a state set queues its input attachment for the
        // focus controller's next frame, and the queue holds the node until
        // then: run that frame with the listeners taken off, so that neither
        // the node nor what it holds outlives the case.
        GVFocusController* focus = GVFocusController::getInstance();
        focus->reset();
        focus->queueDetach();
        focus->update(0.0f);
        // Leave the scene graph before the scene goes.
        scene->removeAllChildren();
        drain();
        scene->release();
        test::stopCaseSounds();
        director->getEventDispatcher()->setEnabled(dispatcherWasEnabled);
    }
    static void drain() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    engine::Director* director = nullptr;
    GVGameplayScene* scene = nullptr;
    bool dispatcherWasEnabled = false;
};

// Folders of the sample bundle on the file search paths, and its art as
// start-up sets it up (the sprite root first, two pixels a point), for as
// long as it lives; the paths and the scale before it come back when it
// goes.
class BundleSearchPaths {
public:
    explicit BundleSearchPaths(std::initializer_list<const char*> folders = {
                                   "", "levels/", "maps/", "animations/"}) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string bundle = fnd::sourceTreePath() + "/bundle/";
        for (const char* folder : folders) files->addSearchPath(bundle + folder);
    }
    BundleSearchPaths(const BundleSearchPaths&) = delete;
    BundleSearchPaths& operator=(const BundleSearchPaths&) = delete;

private:
    // First: its destructor puts the earlier paths back.
    test::GameArtScale art_;
};

// The asset groups the loading scene loads before the sample stage, loaded
// as its steps load them: the sheets, the animation files whose records the
// units' and towers' "animations_file" name and the animations they cache.
// The campaign's worlds list the same figures. Once per program while the
// settings store keeps the files: a loading scene that leaves a screen
// clears the store, and the next call loads the groups again.
inline void loadStageAssetGroups() {
    static std::vector<std::string> kept;
    const engine::ValueMap& store = GameSettings::getInstance()->animationCache;
    // A test that drops sheets leaves the animation files stored: a frame of
    // the towers' sheet and one of the alerts' tell that the sheets are still in.
    const engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const bool sheetsIn = frames->getSpriteFrameByName("tower_holder.png") != nullptr &&
                          frames->getSpriteFrameByName("slot_alert_button1.png") != nullptr;
    if (!kept.empty() && sheetsIn &&
        std::all_of(kept.begin(), kept.end(), [&store](const std::string& file) { return store.count(file) != 0; })) {
        return;
    }
    const BundleSearchPaths bundle;
    const engine::ValueMap stage{{"world", engine::Value("testland")}, {"level", engine::Value(1)}};
    for (const engine::Value& group : GVLoadingScene::addGameplayGroups(stage)) {
        GVLoadingScene::runAssetGroup(true, group.asValueMap());
    }
    kept.clear();
    for (const auto& entry : store) kept.push_back(entry.first);
}

// The sample bundle on the file search paths and the stage's asset groups
// loaded; `enterStage` makes the sample stage "testland" 1 and plays it as
// the running scene. Whatever the test set up here, but the groups, is put
// back at its end.
class SampleStageTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        bundlePaths.emplace();
        loadStageAssetGroups();
    }
    void TearDown() override {
        leaveStage();
        bundlePaths.reset();
        if (ownView) director->setOpenGLView(nullptr);
        GameplayTest::TearDown();
    }

    // The campaign's wasteland stages on the search paths too.
    void addWastelandStages() {
        bundlePaths.reset();
        bundlePaths.emplace(
            std::initializer_list<const char*>{"", "levels/", "maps/", "animations/", "stages/wasteland/"});
    }
    // The wasteland's stages on the 1068 x 600 screen, dealing their hands
    // from the bundle's card settings (an earlier test may have left card
    // settings of its own).
    void useWastelandStagesOnScreen() {
        addWastelandStages();
        useScreen();
        CardManager::getInstance()->setSettings({});
        CardManager::getInstance()->resetCollection();
    }
    // The 1068 x 600 screen the stage is laid out for, unless a view is
    // already set.
    void useScreen() {
        if (useDesignScreen(director)) ownView = true;
    }
    // The stage, from a seeded random source so that its waves and rolls
    // repeat, run for `count` frames. Wrap in ASSERT_NO_FATAL_FAILURE.
    void enterStage(int count) {
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("testland", 1, {});
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        frames(count);
    }
    // Back to the plain scene; the stage is destroyed, and a lesson it
    // started stops with it (the game's next stage would reset it on its
    // start, which the tests' plain scenes do not).
    void leaveStage() {
        if (stage == nullptr) return;
        dropStage(director, scene, stage);
        stage = nullptr;
        drain();
        GameTutorial::getInstance()->reset();
        GameTutorialTowerSkill::getInstance()->reset();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) director->mainLoop(1.0f / 60.0f);
    }

    GVGameplayScene* stage = nullptr;
    std::optional<BundleSearchPaths> bundlePaths;
    bool ownView = false;
};

// The bundle's English table in place of the tests' own texts, for as long
// as a test holds it.
class EnglishTexts {
public:
    EnglishTexts() : searchPaths_(engine::FileUtils::getInstance()->getSearchPaths()) {
        engine::FileUtils::getInstance()->addSearchPath(fnd::sourceTreePath() + "/bundle/localization");
        GVUtils::resetLocalization();
    }
    ~EnglishTexts() {
        GVUtils::resetLocalization();
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
    }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

private:
    std::vector<std::string> searchPaths_;
};

}  // namespace gameplay_test
