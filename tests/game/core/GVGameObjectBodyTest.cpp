/*
 * Checks how a GVGameObject gets its body from a record or a loaded animation file, as a plain
 * sprite, frame animations, layered sprites or a skeleton, and how it then poses, animates and
 * draws it. BodyTest writes animation files to a temporary directory, loads them and inspects
 * objects built by withFile and withRecord. BodyDrawTest draws bodies and compares the middle
 * pixel with the palette colour of the expected sheet frame. Both fixtures change shared state,
 * namely the search paths, the sprite frame cache and the loaded animation files, and undo it in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Animate.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/core/GVExoSkeletonAttachPoint.h"
#include "game/uikit/GVAnimateByLayers.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/uikit/AnimationTestSupport.h"

namespace {

using animation_test::frameName;
using animation_test::frames;
using animation_test::layers;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using gameplay_test::GameplayTest;

// Sheet frames: the layered orc (two layers, two frames, walk and attack) and
// the frame-animated goblin (walk, three frames). Palette colour i belongs
// to frame i of this list.
std::vector<std::string> sheetNames() {
    // The draw tests find colours by position in this list: orc_walk1 starts at 0, orc_walk2 at 2,
    // orc_attack1 at 4 and goblin_walk at 8. Add new names at the end, or those numbers shift.
    return {frameName("orc_walk1", 1),   frameName("orc_walk1", 2),   frameName("orc_walk2", 1),
            frameName("orc_walk2", 2),   frameName("orc_attack1", 1), frameName("orc_attack1", 2),
            frameName("orc_attack2", 1), frameName("orc_attack2", 2), frameName("goblin_walk", 1),
            frameName("goblin_walk", 2), frameName("goblin_walk", 3)};
}

// Loaded animation files: "orc_animations.plist" (layered), the
// frame-animated "goblin_animations.plist" and "mixed_animations.plist"
// whose first entry (by name) is a frame animation.
class BodyTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        // The paths are saved before the sheet and the files are set up, so TearDown can put back
        // what was there before.
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        animation_test::loadSheet(dir, sheetNames());
        // Layer index 1 is listed under "disabledTouchLayers"; the touch sprite check on the
        // layered body further down counts on it to get layer 0.
        animation_test::writePlist(
            dir, "orc_animations.plist",
            ValueMap{
                {"animations", Value(ValueMap{{"orc_walk", layers("orc_walk", 1, 2, 1, 2)},
                                              {"orc_attack", layers("orc_attack", 1, 2, 1, 2)}})},
                {"disabledTouchLayers", Value(ValueVector{Value(1)})}});
        animation_test::writePlist(
            dir, "goblin_animations.plist",
            ValueMap{
                {"animations", Value(ValueMap{{"goblin_walk", frames("goblin_walk", 1, 3)}})}});
        // The prefixes a_ and b_ settle the order by name: the frame animation comes first and the
        // layered one second.
        animation_test::writePlist(
            dir, "mixed_animations.plist",
            ValueMap{{"animations", Value(ValueMap{{"a_idle", frames("goblin_walk", 1, 1)},
                                                   {"b_walk", layers("orc_walk", 1, 2, 1, 2)}})}});
        // The files have to be on disk before they are loaded. kFiles repeats the names written
        // above; a file left out of it would be neither loaded here nor unloaded in TearDown.
        for (const char* file : kFiles) GVUtils::loadAnimationFile(file);
    }
    // Undoes SetUp in reverse order: the animation files go first, then the sheet's frames and the
    // search paths, and the base fixture last.
    void TearDown() override {
        for (const char* file : kFiles) GVUtils::unloadAnimationFile(file);
        // Dropping the whole cache keeps this test's frames from being found under the same names
        // by the next one.
        engine::SpriteFrameCache::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
        GameplayTest::TearDown();
    }

    // The object has no parent. A test that runs the main loop must add it to the scene first, or
    // it is freed when the frame ends. A file that was never loaded still gives an object, one
    // without animations.
    static GVGameObject* withFile(const std::string& file) {
        GVGameObject* object = GVGameObject::create();
        object->loadAnimationsFromData(file);
        return object;
    }
    // Hands the animation record straight to initAnimations, so the "create_animations_on_init"
    // switch of createWithData plays no part.
    static GVGameObject* withRecord(const ValueMap& animations) {
        GVGameObject* object = GVGameObject::create();
        object->initAnimations(animations);
        return object;
    }
    // Tests compare this pointer with the frame a sprite shows, which works while the animation
    // uses the cached frame itself. For shifted animations they compare rectangles instead.
    static engine::SpriteFrame* sheetFrame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    static constexpr const char* kFiles[] = {"orc_animations.plist", "goblin_animations.plist",
                                             "mixed_animations.plist"};
    test::TempDir dir;
    std::vector<std::string> savedPaths;
};

TEST_F(BodyTest, RecordChoosesTheBodyKind) {
    struct Case {
        const char* what;
        ValueMap animations;
        GVGameObject::AnimationKind kind;
    };
    // Each record stands for one rule of the choice: "without_animation" beats a file, the kind of
    // a file's entry decides for the body, "has_layers" asks for layers, and an items list gives a
    // frame body even when it is empty. In the last case "without_animation" is present but false,
    // which must count as not set.
    const std::vector<Case> cases = {
        {"without animation wins over a file",
         {{"without_animation", Value(true)}, {"animations_file", Value("orc_animations.plist")}},
         GVGameObject::KindNone},
        {"layered file",
         {{"animations_file", Value("orc_animations.plist")}},
         GVGameObject::KindLayered},
        {"frames file",
         {{"animations_file", Value("goblin_animations.plist")}},
         GVGameObject::KindFrames},
        {"the first entry decides: a frame animation",
         {{"animations_file", Value("mixed_animations.plist")}},
         GVGameObject::KindFrames},
        {"layers record",
         {{"has_layers", Value(true)},
          {"layers_init", Value(1)},
          {"layers_end", Value(2)},
          {"items", Value(ValueVector{
                        Value(ValueMap{{"name", Value("orc_walk")}, {"key", Value("walk")}})})}},
         GVGameObject::KindLayered},
        {"empty items",
         {{"without_animation", Value(false)}, {"items", Value(ValueVector{})}},
         GVGameObject::KindFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GVGameObject* object = withRecord(c.animations);
        EXPECT_EQ(object->getAnimationKind(), c.kind);
        // The layered body exists for the layered kind alone; for the other kinds the getter has
        // to give null.
        EXPECT_EQ(object->getLayeredBody() != nullptr, c.kind == GVGameObject::KindLayered);
    }
}

TEST_F(BodyTest, DataWithCreateOnInitBuildsTheBodyFromItsAnimations) {
    ValueMap record{
        {"create_animations_on_init", Value(true)},
        {"animations", Value(ValueMap{{"animations_file", Value("goblin_animations.plist")}})}};
    GVGameObject* object = GVGameObject::createWithData(record, Vec2::ZERO);
    EXPECT_EQ(object->getAnimationKind(), GVGameObject::KindFrames);
    EXPECT_TRUE(object->hasAnimation("walk"));

    // Only the switch changes. The "animations" entry is still there but is not used, and the
    // object stays a plain sprite.
    record["create_animations_on_init"] = false;
    EXPECT_EQ(GVGameObject::createWithData(record, Vec2::ZERO)->getAnimationKind(),
              GVGameObject::KindSprite);
}

TEST_F(BodyTest, FileEntriesRegisterUnderTheirShortNames) {
    // The short name is what follows the creature's prefix: "goblin_walk" is registered as "walk",
    // and the full name is not kept beside it.
    GVGameObject* goblin = withFile("goblin_animations.plist");
    EXPECT_TRUE(goblin->hasAnimation("walk"));
    EXPECT_FALSE(goblin->hasAnimation("goblin_walk"));
    ASSERT_NE(goblin->getFrameAnimation("walk"), nullptr);
    EXPECT_EQ(goblin->getFrameAnimation("walk")->getFrames().size(), 3u);

    GVGameObject* orc = withFile("orc_animations.plist");
    EXPECT_TRUE(orc->hasAnimation("walk"));
    EXPECT_TRUE(orc->hasAnimation("attack"));
    EXPECT_FALSE(orc->hasAnimation("orc_walk"));
    // A layered body keeps its animations as sets of the body, so there is no frame animation to
    // return even though hasAnimation("walk") is true.
    EXPECT_EQ(orc->getFrameAnimation("walk"), nullptr);
    ASSERT_EQ(orc->getLayeredBody()->getLayerSprites().size(), 2u);
    // Entries are walked by name: attack is set 0, walk set 1.
    auto* walk = static_cast<GVAnimateByLayers*>(orc->createAnimateAction("walk"));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->getAnimationIndex(), 1);
    EXPECT_EQ(static_cast<GVAnimateByLayers*>(orc->createAnimateAction("attack"))->getAnimationIndex(),
              0);
}

TEST_F(BodyTest, SharedShortNameKeepsTheFirstEntryAndEverySet) {
    // Both names shorten to "walk". By name a_walk comes first, although it is written second
    // here, so "walk" shows the orc_walk pictures. The set of b_walk is still added to the body,
    // which makes two sets.
    animation_test::writePlist(
        dir, "pair_animations.plist",
        ValueMap{{"animations", Value(ValueMap{{"b_walk", layers("orc_attack", 1, 2, 1, 2)},
                                               {"a_walk", layers("orc_walk", 1, 2, 1, 2)}})}});
    GVUtils::loadAnimationFile("pair_animations.plist");
    GVGameObject* object = withFile("pair_animations.plist");
    EXPECT_EQ(object->getLayeredBody()->getAnimations().size(), 2);
    object->showAnimationFrame("walk", 0);
    EXPECT_EQ(object->getLayeredBody()->getLayerSprites()[0]->getSpriteFrame(),
              sheetFrame(frameName("orc_walk1", 1)));
    // This file is not in kFiles, so TearDown would leave it loaded.
    GVUtils::unloadAnimationFile("pair_animations.plist");
}

TEST_F(BodyTest, BodiesWithoutTheAnimationGiveNoActionAndNothingBreaks) {
    struct Case {
        const char* what;
        GVGameObject* object;
        const char* name;
    };
    // The cases cover two ways of lacking an animation: bodies with none registered at all, and
    // bodies that know "walk" but are asked for "run".
    const std::vector<Case> cases = {
        {"sprite kind", GVGameObject::create(), "walk"},
        {"no animation", withRecord({{"without_animation", Value(true)}}), "walk"},
        {"frames, missing name", withFile("goblin_animations.plist"), "run"},
        {"layered, missing name", withFile("orc_animations.plist"), "run"},
        {"file never loaded", withFile("ghost_animations.plist"), "walk"},
    };
    // In the scene, so that their actions run and the frames do not free them.
    for (const Case& c : cases) scene->addChild(c.object);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.object->hasAnimation(c.name));
        EXPECT_EQ(c.object->createAnimateAction(c.name), nullptr);
        EXPECT_EQ(c.object->createAnimateActionWithCallbacks(c.name, {}), nullptr);
        EXPECT_EQ(c.object->createAnimateActionAtRandomFrame(c.name, 0), nullptr);
        c.object->showAnimationFrame(c.name, 0);
        // A chain of animations still reaches its end.
        bool ended = false;
        // Neither name gives an action, yet the sequence must be a real one that runs the final
        // callback. Game logic that waits for the end of a chain would otherwise wait forever.
        engine::Action* sequence =
            c.object->createAnimationSequence({c.name, c.name}, [&ended] { ended = true; });
        c.object->runAction(sequence);
        // The callback comes only when the action manager is stepped, so a few frames are run. It
        // writes to ended by reference, which is why the sequence has to finish within this pass
        // of the loop.
        for (int i = 0; i < 3; ++i) director->mainLoop(1.0f / 60.0f);
        EXPECT_TRUE(ended);
    }
    EXPECT_EQ(GVGameObject::create()->getAnimationKind(), GVGameObject::KindSprite);
}

TEST_F(BodyTest, ShowAnimationFramePosesTheBodyWithoutAnAction) {
    GVGameObject* goblin = withFile("goblin_animations.plist");
    // Calls count frames from 0 while sheet names count from 1, so index 2 shows goblin_walk frame
    // 3.
    goblin->showAnimationFrame("walk", 2);
    EXPECT_EQ(goblin->getSpriteFrame(), sheetFrame(frameName("goblin_walk", 3)));

    GVGameObject* orc = withFile("orc_animations.plist");
    orc->showAnimationFrame("walk", 1);
    const auto& sprites = orc->getLayeredBody()->getLayerSprites();
    EXPECT_EQ(sprites[0]->getSpriteFrame(), sheetFrame(frameName("orc_walk1", 2)));
    EXPECT_EQ(sprites[1]->getSpriteFrame(), sheetFrame(frameName("orc_walk2", 2)));
    // An action left running would replace the pose on the next frame.
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(orc), 0u);
}

TEST_F(BodyTest, LayeredActionStepsEveryLayerAndCallsFrameCallbacks) {
    GVGameObject* orc = withFile("orc_animations.plist");
    std::vector<std::pair<engine::Node*, int>> calls;
    auto* action = static_cast<engine::ActionInterval*>(orc->createAnimateActionWithCallbacks(
        "attack",
        {{1, [&calls](engine::Node* target, int frame) { calls.emplace_back(target, frame); }}}));
    ASSERT_NE(action, nullptr);
    // Two frames in 0.066 s come to 0.033 s per frame.
    EXPECT_NEAR(action->getDuration(), 0.066, 1e-6);
    // The action is started and updated by hand with fractions of its duration, so the test needs
    // neither scene nor scheduler and decides exactly which frame is reached.
    action->startWithTarget(orc);
    action->update(0.0f);
    const auto& sprites = orc->getLayeredBody()->getLayerSprites();
    EXPECT_EQ(sprites[1]->getSpriteFrame(), sheetFrame(frameName("orc_attack2", 1)));
    // Frame 0 is showing, but the callback is registered for frame 1 and must wait for it.
    EXPECT_TRUE(calls.empty());
    action->update(1.0f);
    EXPECT_EQ(sprites[0]->getSpriteFrame(), sheetFrame(frameName("orc_attack1", 2)));
    EXPECT_EQ(sprites[1]->getSpriteFrame(), sheetFrame(frameName("orc_attack2", 2)));
    // The callback receives the game object the action was started on, not the inner layered body
    // that shows the frames, and it comes exactly once.
    EXPECT_EQ(calls, (std::vector<std::pair<engine::Node*, int>>{{orc, 1}}));
}

TEST_F(BodyTest, FrameActionWithCallbacksCallsEachShownFrame) {
    GVGameObject* goblin = withFile("goblin_animations.plist");
    std::vector<int> calls;
    GVFrameCallbackMap callbacks;
    // Frame 1 gets no callback, so the action also has to pass a frame that is missing from the
    // map.
    for (int frame : {0, 2}) {
        callbacks[frame] = [&calls](engine::Node*, int shown) { calls.push_back(shown); };
    }
    auto* action = static_cast<engine::ActionInterval*>(
        goblin->createAnimateActionWithCallbacks("walk", callbacks));
    ASSERT_NE(action, nullptr);
    action->startWithTarget(goblin);
    // Half of three frames is 1.5, so this update goes past frame 0 and shows frame 1. The
    // callback of frame 0 has to come although no update stopped there.
    action->update(0.5f);
    EXPECT_EQ(calls, (std::vector<int>{0}));
    action->update(1.0f);
    // The list keeps the earlier call, so this also shows that frame 0 is not reported a second
    // time.
    EXPECT_EQ(calls, (std::vector<int>{0, 2}));
    EXPECT_EQ(goblin->getSpriteFrame(), sheetFrame(frameName("goblin_walk", 3)));
}

TEST_F(BodyTest, RandomFrameOnALayeredBodyReusesItsShiftedSet) {
    GVGameObject* orc = withFile("orc_animations.plist");
    GVNodeAnimatedByLayers* body = orc->getLayeredBody();
    // A start of 0 leaves the frame to the object, which makes one shifted copy of the set and
    // registers it as "walkShifted".
    auto* first = static_cast<GVAnimateByLayers*>(orc->createAnimateActionAtRandomFrame("walk", 0));
    ASSERT_NE(first, nullptr);
    // The file brings two sets, attack at 0 and walk at 1, so the shifted copy becomes the third,
    // with index 2.
    EXPECT_EQ(body->getAnimations().size(), 3);
    EXPECT_EQ(first->getAnimationIndex(), 2);
    EXPECT_TRUE(orc->hasAnimation("walkShifted"));
    // Asking again must give the same set. If each call made its own copy, the body would gain a
    // set every time the animation is started.
    for (int i = 0; i < 3; ++i) {
        auto* again =
            static_cast<GVAnimateByLayers*>(orc->createAnimateActionAtRandomFrame("walk", 0));
        EXPECT_EQ(again->getAnimationIndex(), 2);
    }
    EXPECT_EQ(body->getAnimations().size(), 3);

    // An explicit start frame is its own copy, every layer shifted alike.
    auto* atOne = static_cast<GVAnimateByLayers*>(orc->createAnimateActionAtRandomFrame("walk", 1));
    EXPECT_EQ(atOne->getAnimationIndex(), 3);
    // The unshifted walk is posed first, so the second frames found below can only come from set
    // 3, whose frame 0 is walk's frame 1.
    orc->showAnimationFrame("walk", 0);
    body->showFrame(0, 3);
    // Rectangles are compared rather than pointers, so it does not matter whether the shifted set
    // holds copies of the cached frames.
    EXPECT_TRUE(body->getLayerSprites()[0]->getSpriteFrame()->getRectInPixels().equals(
        sheetFrame(frameName("orc_walk1", 2))->getRectInPixels()));
    EXPECT_TRUE(body->getLayerSprites()[1]->getSpriteFrame()->getRectInPixels().equals(
        sheetFrame(frameName("orc_walk2", 2))->getRectInPixels()));
}

TEST_F(BodyTest, RandomFrameOnAFrameBodyStartsWhereAsked) {
    GVGameObject* goblin = withFile("goblin_animations.plist");
    auto* action =
        static_cast<engine::Animate*>(goblin->createAnimateActionAtRandomFrame("walk", 2));
    ASSERT_NE(action, nullptr);
    // The shift is in the animation itself: its list begins with the frame asked for, index 2,
    // which is frame 3 on the sheet.
    EXPECT_TRUE(action->getAnimation()->getFrames()[0]->getSpriteFrame()->getRectInPixels().equals(
        sheetFrame(frameName("goblin_walk", 3))->getRectInPixels()));
    // The registered animation itself is left as it was.
    EXPECT_EQ(goblin->getFrameAnimation("walk")->getFrames()[0]->getSpriteFrame(),
              sheetFrame(frameName("goblin_walk", 1)));
}

TEST_F(BodyTest, ItemsRecordRegistersCachedAnimationsUnderTheirKeys) {
    // One item is good, one names an animation that is not cached and one has no name at all. The
    // last two are skipped and leave both the good one and the kind of body as they are.
    // "goblin_walk" is found because SetUp loaded its file.
    const ValueVector items{
        Value(ValueMap{{"key", Value("walk")}, {"name", Value("goblin_walk")}}),
        Value(ValueMap{{"key", Value("idle")}, {"name", Value("not_cached")}}),
        Value(ValueMap{{"key", Value("broken")}}),
    };
    GVGameObject* object = withRecord({{"items", Value(items)}});
    EXPECT_EQ(object->getAnimationKind(), GVGameObject::KindFrames);
    EXPECT_TRUE(object->hasAnimation("walk"));
    EXPECT_FALSE(object->hasAnimation("idle"));
    EXPECT_FALSE(object->hasAnimation("broken"));
}

TEST_F(BodyTest, ChildAnimationsOfAnUnknownIdAreIgnored) {
    GVGameObject* object = withFile("goblin_animations.plist");
    // The object has no child objects but does know "walk" itself. The unknown id must not make it
    // run that animation on its own body, which the count of running actions would show.
    object->runChildAnimation("ghost", "walk", true);
    object->hideChildObjects();
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(object), 0u);
}

TEST_F(BodyTest, LayeredBodyCarriesMirroringOpacityLayersAndTouchSprite) {
    GVGameObject* orc = withFile("orc_animations.plist");
    GVNodeAnimatedByLayers* body = orc->getLayeredBody();
    const auto& sprites = body->getLayerSprites();
    orc->setFlippedX(true);
    EXPECT_TRUE(orc->isFlippedX());
    EXPECT_TRUE(body->isFlippedX());
    EXPECT_TRUE(sprites[1]->isFlippedX());
    // Naming engine::Sprite reads the object's own flag past GVGameObject's version of the getter.
    // It stays false because the mirroring is carried by the layered body and its sprites.
    EXPECT_FALSE(orc->engine::Sprite::isFlippedX());
    orc->setFlippedY(true);
    EXPECT_TRUE(body->isFlippedY());

    orc->setBodyOpacity(100);
    EXPECT_EQ(sprites[0]->getOpacity(), 100);
    EXPECT_EQ(sprites[1]->getOpacity(), 100);
    // The body has layers 0 and 1, so index 7 is out of range and has to be skipped, while index 1
    // in the same list still takes effect.
    orc->setLayersVisible(ValueVector{Value(1), Value(7)}, false);
    EXPECT_TRUE(sprites[0]->isVisible());
    EXPECT_FALSE(sprites[1]->isVisible());
    // The file disables touches on layer 1.
    EXPECT_EQ(orc->getTouchSprite(), sprites[0]);

    // Without layers there is no other sprite to choose from, so the object is its own touch
    // sprite.
    GVGameObject* goblin = withFile("goblin_animations.plist");
    EXPECT_EQ(goblin->getTouchSprite(), goblin);
}

// A skeleton of one 4 x 4 part with two animations; its "idle" first frame
// puts the part at the origin and the "hand" attach point at (10, 5).
ValueMap knightFile() {
    const auto matrix = [](float tx, float ty) {
        return Value(ValueVector{Value(1), Value(0), Value(0), Value(1), Value(tx), Value(ty)});
    };
    // Only the part's x and the duration differ between poses; the attach point stays put. The
    // file's y runs opposite to the engine's, so the -5 written here is read back as +5.
    const auto frame = [&](float duration, float partX) {
        return Value(ValueMap{
            {"duration", Value(duration)},
            {"parts", Value(ValueVector{Value(ValueMap{{"name", Value("goblin_walk_0001")},
                                                       {"matrix", matrix(partX, 0)}})})},
            {"attachPoints", Value(ValueVector{Value(ValueMap{{"name", Value("hand")},
                                                              {"matrix", matrix(10, -5)}})})}});
    };
    // The part has the same name in this list and in the poses above, since a pose refers to its
    // parts by name.
    return ValueMap{
        {"parts",
         Value(ValueVector{Value(ValueMap{
             {"name", Value("goblin_walk_0001")}, {"offsetX", Value(0)}, {"offsetY", Value(0)}})})},
        {"animations",
         Value(ValueVector{
             Value(ValueMap{{"name", Value("idle")},
                            {"frames", Value(ValueVector{frame(0.1f, 0), frame(0.2f, 20)})}}),
             Value(ValueMap{{"name", Value("attack")},
                            {"frames", Value(ValueVector{frame(0.1f, 0)})}})})}};
}

TEST_F(BodyTest, SkeletalFileBuildsASkeletonWithItsAttachPoints) {
    // The skeleton file is needed by this test alone, so it is written and loaded here and
    // unloaded at the end, outside kFiles.
    animation_test::writePlist(dir, "knight_animations.plist", knightFile());
    GVUtils::loadAnimationFile("knight_animations.plist");
    // Good and bad entries are mixed on purpose. Two attach points follow the same "hand" and are
    // told apart by their id; the one with the id "broken" has no "ap_name" and is dropped;
    // "ghost" in the invisible list matches no id and is ignored.
    ValueMap record{
        {"create_animations_on_init", Value(true)},
        {"animations", Value(ValueMap{{"animations_file", Value("knight_animations.plist")}})},
        {"attach_points",
         Value(ValueVector{Value(ValueMap{{"ap_name", Value("hand")},
                                          {"id", Value("sword")},
                                          {"fixed_frame", Value(frameName("goblin_walk", 2))},
                                          {"z", Value(3)}}),
                           Value(ValueMap{{"ap_name", Value("hand")}, {"id", Value("shield")}}),
                           Value(ValueMap{{"id", Value("broken")}})})},
        {"invisible_parts", Value(ValueVector{Value("arm")})},
        {"invisible_attach_points", Value(ValueVector{Value("shield"), Value("ghost")})}};
    GVGameObject* knight = GVGameObject::createWithData(record, Vec2::ZERO);
    scene->addChild(knight);
    ASSERT_EQ(knight->getAnimationKind(), GVGameObject::KindExoSkeleton);
    GVExoSkeletonNode* body = knight->getExoSkeleton();
    ASSERT_NE(body, nullptr);

    EXPECT_TRUE(knight->hasAnimation("idle"));
    EXPECT_TRUE(knight->hasAnimation("attack"));
    EXPECT_FALSE(knight->hasAnimation("run"));
    EXPECT_NE(knight->createAnimateAction("idle"), nullptr);
    EXPECT_NE(knight->createAnimateActionAtRandomFrame("idle", 0), nullptr);
    EXPECT_EQ(knight->createAnimateAction("run"), nullptr);

    // Attach points hang on the skeleton in record order; the one listed as
    // invisible is hidden.
    std::vector<GVExoSkeletonAttachPoint*> points;
    // The children are picked by type, as the skeleton may hold other nodes. Three records leave
    // two points, and their order matters below: points[0] is "sword" and points[1] is "shield".
    for (engine::Node* child : body->getChildren()) {
        if (auto* point = dynamic_cast<GVExoSkeletonAttachPoint*>(child)) points.push_back(point);
    }
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->getSpriteFrame(), sheetFrame(frameName("goblin_walk", 2)));
    EXPECT_EQ(points[0]->getLocalZOrder(), 3);
    EXPECT_TRUE(points[0]->isVisible());
    EXPECT_FALSE(points[1]->isVisible());

    // The order counts: the attach point takes its place from the pose shown at the time of its
    // lateUpdate. That is called by hand because this test runs no pass of the scene.
    knight->showAnimationFrame("idle", 0);
    points[0]->lateUpdate(0.0f);
    // The pose's transform applied to (1, 1): translation (10, 5) plus the
    // identity's unit step.
    EXPECT_EQ(points[0]->getPosition(), Vec2(11, 6));
    // The child is addressed by its id, not by its "ap_name". Starting an animation on it also
    // shows it again after the record had hidden it.
    knight->runChildAnimation("shield", "idle", true);
    EXPECT_TRUE(points[1]->isVisible());
    knight->hideChildObjects();
    EXPECT_FALSE(points[0]->isVisible());

    // Masked parts are stored by picture name: the record's "arm" is kept as "arm.png".
    // unmaskBodyPart takes the bare name as well, so the lookup has to add the ending and the call
    // must not.
    EXPECT_TRUE(body->getMaskedParts().count(std::string("arm") + ".png"));
    knight->unmaskBodyPart("arm", false);
    EXPECT_FALSE(body->getMaskedParts().count(std::string("arm") + ".png"));
    knight->setMaskedPartsOpacity(0.5f);
    EXPECT_FLOAT_EQ(body->getMaskedPartAlpha(), 0.5f);
    knight->setBodyFillValue(0.25f);
    EXPECT_FLOAT_EQ(body->getFillValue(), 0.25f);

    // The touch test uses the posed parts' bounds, (-2, -2) to (2, 2).
    engine::Touch onEdge;
    onEdge.setTouchInfo(0, 2, 2);
    engine::Touch outside;
    outside.setTouchInfo(0, 3, 0);
    // The edge itself counts as a hit. At x 3 the touch is 1 unit outside the bound of 2, so it
    // misses with a margin of 0 and hits with the margin of 1 passed as the fifth argument.
    EXPECT_TRUE(knight->hitTest(&onEdge, nullptr, false, true, 0, false));
    EXPECT_FALSE(knight->hitTest(&outside, nullptr, false, true, 0, false));
    EXPECT_TRUE(knight->hitTest(&outside, nullptr, false, true, 1, false));
    // The second pose moves the part to x 20: the bounds follow the pose
    // (and keep the origin).
    engine::Touch onMovedPart;
    onMovedPart.setTouchInfo(0, 21, 0);
    // The same touch is tried before and after the change of pose. A part 4 wide centred at x 20
    // spans 18 to 22, so x 21 can hit only in the second pose.
    EXPECT_FALSE(knight->hitTest(&onMovedPart, nullptr, false, true, 0, false));
    knight->showAnimationFrame("idle", 1);
    EXPECT_TRUE(knight->hitTest(&onMovedPart, nullptr, false, true, 0, false));

    GVUtils::unloadAnimationFile("knight_animations.plist");
}

TEST_F(BodyTest, MaskingOtherBodiesDoesNothing) {
    GVGameObject* goblin = withFile("goblin_animations.plist");
    // getExoSkeleton is null for this body, so each of these four calls has to do without a
    // skeleton. Returning normally is what is being tested.
    goblin->maskBodyPart("arm");
    goblin->unmaskBodyPart("arm", true);
    goblin->setMaskedPartsOpacity(1.0f);
    goblin->setBodyFillValue(0.5f);
    EXPECT_EQ(goblin->getExoSkeleton(), nullptr);
    // A skeleton key nothing is cached under leaves the sprite body.
    GVGameObject* ghost = withRecord({{"exoskeleton_key", Value("ghost")}});
    EXPECT_EQ(ghost->getAnimationKind(), GVGameObject::KindSprite);
    EXPECT_FALSE(ghost->hasAnimation("idle"));
}

// Each body kind drawn on the headless GPU.
class BodyDrawTest : public render_test::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        animation_test::loadSheet(dir, sheetNames());
        // The short name comes from the entry, not from the file: although the file name starts
        // with "draw_", the object knows "orc_walk" as "walk".
        animation_test::writePlist(
            dir, "draw_orc_animations.plist",
            ValueMap{
                {"animations", Value(ValueMap{{"orc_walk", layers("orc_walk", 1, 2, 1, 2)}})}});
        animation_test::writePlist(
            dir, "draw_goblin_animations.plist",
            ValueMap{
                {"animations", Value(ValueMap{{"goblin_walk", frames("goblin_walk", 1, 3)}})}});
        GVUtils::loadAnimationFile("draw_orc_animations.plist");
        GVUtils::loadAnimationFile("draw_goblin_animations.plist");
    }
    // The files are unloaded one by one by name, so a file added to SetUp needs its own line here
    // too.
    void TearDown() override {
        GVUtils::unloadAnimationFile("draw_orc_animations.plist");
        GVUtils::unloadAnimationFile("draw_goblin_animations.plist");
        engine::SpriteFrameCache::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
        CanvasTest::TearDown();
    }
    // The colour drawn at the middle of an object placed at (16, 16).
    render_test::Pixel middle(GVGameObject* object) {
        // The pixel read back is the point the object is placed on, so the result is the colour of
        // whatever covers the middle of the body.
        object->setPosition(16, 16);
        return at(frame(object), 16, 16);
    }
    static const render_test::Pixel& colourOf(int sheetIndex) {
        // The index wraps around the palette, so frames whose positions differ by a multiple of
        // its size share a colour and cannot be told apart.
        return animation_test::palette()[size_t(sheetIndex) % animation_test::palette().size()];
    }

    test::TempDir dir;
    std::vector<std::string> savedPaths;
};

TEST_F(BodyDrawTest, FrameBodyDrawsTheFrameItShows) {
    GVGameObject* goblin = GVGameObject::create();
    goblin->loadAnimationsFromData("draw_goblin_animations.plist");
    // The order 0, 2, 1 steps forwards and backwards, so a frame left over from the pass before
    // shows up as a wrong colour.
    for (int index : {0, 2, 1}) {
        SCOPED_TRACE(index);
        goblin->showAnimationFrame("walk", index);
        EXPECT_TRUE(render_test::near(middle(goblin), colourOf(8 + index)));
    }
}

TEST_F(BodyDrawTest, LayeredBodyDrawsEveryLayerOnTheSameFrame) {
    GVGameObject* orc = GVGameObject::create();
    orc->loadAnimationsFromData("draw_orc_animations.plist");
    const auto& sprites = orc->getLayeredBody()->getLayerSprites();
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        orc->showAnimationFrame("walk", index);
        // Layer 1 is drawn over layer 0; hidden, it lets layer 0 show.
        sprites[1]->setVisible(true);
        // In the sheet list orc_walk2, the upper layer, starts at 2 and orc_walk1 at 0. For index
        // 1 the expected colours are therefore number 3 with both layers shown and number 1 with
        // the upper one hidden.
        EXPECT_TRUE(render_test::near(middle(orc), colourOf(2 + index)));
        sprites[1]->setVisible(false);
        EXPECT_TRUE(render_test::near(middle(orc), colourOf(0 + index)));
    }
}

// A program given to a layered body (the freeze tint, a grey-out) draws
// every layer with it: each layer keeps the program the object was given.
TEST_F(BodyDrawTest, AProgramGivenToALayeredBodyDrawsEveryLayer) {
    GVGameObject* orc = GVGameObject::create();
    orc->loadAnimationsFromData("draw_orc_animations.plist");
    orc->showAnimationFrame("walk", 0);
    auto* grey = new engine::backend::ProgramState(
        engine::backend::ProgramCache::getBuiltinProgram(engine::backend::ProgramType::GRAY_SCALE));
    orc->setProgramState(grey);
    // This gives up the reference that came with new; from here on the state lives through the
    // body it was given to.
    grey->release();
    const auto& sprites = orc->getLayeredBody()->getLayerSprites();
    // With both layers shown the pixel comes from layer 1, and with that one hidden from layer 0,
    // so the two passes check the program on each layer in turn.
    for (bool upperShown : {true, false}) {
        SCOPED_TRACE(upperShown);
        sprites[1]->setVisible(upperShown);
        const render_test::Pixel drawn = middle(orc);
        const render_test::Pixel& plain = colourOf(upperShown ? 2 : 0);
        EXPECT_FALSE(render_test::near(drawn, plain));
        // Grey means equal red, green and blue. The pixel is compared with its own red value
        // repeated, so the test does not depend on how the program weighs the colours.
        EXPECT_TRUE(render_test::near(drawn, {drawn[0], drawn[0], drawn[0], 255})) << "grey";
    }
}

TEST_F(BodyDrawTest, SpriteBodyDrawsItsOwnFrame) {
    GVGameObject* object = GVGameObject::create();
    object->setSpriteFrame(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName("orc_attack1", 2)));
    // Frame 2 of orc_attack1 is number 5 in the sheet list, counted from 0.
    EXPECT_TRUE(render_test::near(middle(object), colourOf(5)));
}

}  // namespace
