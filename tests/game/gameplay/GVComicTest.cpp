/*
 * Plays comics through a test director and checks when pages come, what taps do and where an outro
 * leads. The fixture registers a skeleton whose animations put one attach point at known places,
 * so a test reads what played last from a position. Records built by comic() go into an intro or
 * outro, run() steps the director's loop, and a direct call of advanceComic() stands for a tap.
 * The amounts given to run() within one test add up, so changing one shifts the checks after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "game/core/GVGameObject.h"
#include "game/gameplay/GVComicIntro.h"
#include "game/gameplay/GVComicOutro.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

constexpr const char* kSkeleton = "comic_test_pages";

// A stage whose comics entry the test sets.
class ComicStage : public GVGameplayScene {
public:
    // Runs the plain scene's init by its qualified name, not the gameplay scene's own, so no level
    // is set up. A caller that outlives the current frame must retain the result.
    static ComicStage* make() {
        return engine::initAndAutorelease(new ComicStage(), [](ComicStage* stage) {
            return stage->engine::Scene::init();
        });
    }
    void setLevelComic(const ValueMap& comic) { levelComic = comic; }
};

// Each animation poses the attach point "bubble" at x = 10 times its number
// ("frameN"), or 100 times it ("pageN"), so the pose tells what played last
// (a point stands at its transform applied to (1, 1): one more).
ValueMap animation(const std::string& name, float x) {
    // The first four matrix values are the identity and the last two the shift, so (1, 1) lands at
    // (x + 1, 1): "frame4" has x = 40 and is read as 41.
    const ValueMap point{{"name", Value("bubble")},
                         {"index", Value(0)},
                         {"matrix", Value(ValueVector{Value(1), Value(0), Value(0), Value(1),
                                                      Value(x), Value(0)})}};
    const ValueMap frame{{"duration", Value(0.1f)},
                         {"parts", Value(ValueVector{})},
                         {"attachPoints", Value(ValueVector{Value(point)})}};
    return ValueMap{{"name", Value(name)}, {"frames", Value(ValueVector{Value(frame)})}};
}

// The delay list gets one entry per frame, so page(3) holds three delays of 0.2 s. The text line
// hangs on "bubble", the attach point that animation() provides.
ValueMap page(int frames) {
    return ValueMap{{"cant_frames", Value(frames)},
                    {"frame_delay", Value(ValueVector(static_cast<size_t>(frames), Value(0.2f)))},
                    {"text", Value(ValueVector{Value(ValueMap{{"id", Value("COMIC_LINE")},
                                                              {"attachPointName", Value("bubble")},
                                                              {"size", Value(20)}})})}};
}

// The pages have 3 and 2 frames, which matches the five "frame" and two "page" animations that
// SetUp() registers. A longer comic needs more animations there.
ValueMap comic(bool fixScale = false) {
    return ValueMap{{"animations_key", Value(kSkeleton)},
                    {"fix_scale", Value(fixScale)},
                    {"pages", Value(ValueVector{Value(page(3)), Value(page(2))})}};
}

class ComicTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        ValueVector animations;
        for (int i = 1; i <= 5; ++i) animations.push_back(Value(animation("frame" + std::to_string(i), 10.0f * i)));
        for (int i = 1; i <= 2; ++i) animations.push_back(Value(animation("page" + std::to_string(i), 100.0f * i)));
        GVUtils::registerExoSkeletonData(
            ValueMap{{"parts", Value(ValueVector{})}, {"animations", Value(animations)}},
            kSkeleton);
    }
    // The bound lies slightly under the requested time, so that rounding in the summed steps does
    // not add a loop: run(0.1f) makes ten loops, not eleven.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) director->mainLoop(0.01f);
    }
    // Needs a page on show, which is why callers wait for one first. A missing attach point gives
    // -1, which no registered animation can produce, as the smallest is 11.
    static float pose(const GVComic* comic) {
        const GVExoSkeletonNode* body = comic->getPage()->getExoSkeleton();
        const GVExoSkeletonAttachPose* point = body->getData()->findAttachPose("bubble");
        return point != nullptr ? point->getAttachPosition().x : -1.0f;
    }
};

TEST_F(ComicTest, PagesPlayTheirFramesInOneCountAndTapsFinishThenTurnThem) {
    GVComicIntro* intro = GVComicIntro::create(comic());
    ASSERT_NE(intro, nullptr);
    scene->addChild(intro, 10);
    EXPECT_EQ(scene->getComic(), intro);
    // This run and the next stop at 0.95 s and 1.05 s, on either side of the moment the page is
    // due.
    run(0.95f);
    EXPECT_EQ(intro->getPage(), nullptr) << "the first page comes after 1 s";
    run(0.1f);
    ASSERT_NE(intro->getPage(), nullptr);
    EXPECT_TRUE(intro->isPageAnimating());
    EXPECT_EQ(intro->getFrameCounter(), 3);

    // The first tap on a page still playing jumps to its end, here "page1" at 100, and does not
    // turn the page. That takes a second tap.
    intro->advanceComic();
    EXPECT_FALSE(intro->isPageAnimating());
    run(0.02f);
    EXPECT_FLOAT_EQ(pose(intro), 101.0f) << "a tap shows the finished page";
    ASSERT_NE(intro->getContinueMarker(), nullptr);
    EXPECT_EQ(intro->getContinueMarker()->getPosition(), engine::Vec2(345, -215));
    EXPECT_NE(intro->getTapLabel(), nullptr);

    intro->advanceComic();
    EXPECT_TRUE(intro->isClosing());
    run(0.2f);
    // This tap falls 0.2 s into the turn. If it counted, the index or the frame counter checked
    // below would run ahead.
    intro->advanceComic();
    EXPECT_EQ(intro->getPageIndex(), 0) << "a tap during the turn is ignored";
    run(0.35f);
    EXPECT_FALSE(intro->isClosing());
    EXPECT_EQ(intro->getPageIndex(), 1);
    // The counter runs on across pages: 3 frames of the first page plus 2 of the second.
    EXPECT_EQ(intro->getFrameCounter(), 5);
    run(0.25f);
    EXPECT_FLOAT_EQ(pose(intro), 41.0f) << "the second page goes on with frame 4";
    run(0.3f);
    EXPECT_FLOAT_EQ(pose(intro), 51.0f);
    run(1.5f);
    EXPECT_FALSE(intro->isPageAnimating()) << "the marker came by itself";
    EXPECT_NE(intro->getContinueMarker(), nullptr);

    // The comic leaves its parent once it has faded, and getParent() is read after that, so the
    // test holds its own reference until the end.
    intro->retain();
    intro->advanceComic();
    EXPECT_EQ(scene->getComic(), nullptr) << "the last tap ends the comic";
    run(1.6f);
    EXPECT_EQ(intro->getParent(), nullptr) << "faded and gone after 1.5 s";
    intro->release();
}

TEST_F(ComicTest, FixScaleEnlargesPagesOnScreensUpToSixteenByNine) {
    // The expected 1.14 holds for a wide-screen scale of 1, so the test stops here on another
    // screen shape.
    ASSERT_FLOAT_EQ(GVUtils::getWideScreenScale(), 1.0f);
    for (bool fix : {false, true}) {
        GVComicIntro* intro = GVComicIntro::create(comic(fix));
        scene->addChild(intro, 10);
        run(1.05f);
        ASSERT_NE(intro->getPage(), nullptr);
        EXPECT_FLOAT_EQ(intro->getPage()->getScale(), fix ? 1.14f : 1.0f);
        intro->removeFromParent();
    }
}

TEST_F(ComicTest, MutedMusicKeepsTheStageMusic) {
    GVGameSoundEngine* sound = GVGameSoundEngine::getInstance();
    // The sound engine is shared and offers a toggle, not a setter, so the state is compared
    // before each switch and put back at the end.
    const bool wasMuted = sound->isMusicMuted();
    for (bool muted : {false, true}) {
        if (sound->isMusicMuted() != muted) sound->toggleMusic();
        ValueMap record = comic();
        record["music"] = Value("comic_music");
        GVComicIntro* intro = GVComicIntro::create(record);
        scene->addChild(intro, 10);
        EXPECT_EQ(intro->getActionByTag(GVComic::kMusicActionTag) != nullptr, !muted) << muted;
        intro->removeFromParent();
    }
    if (sound->isMusicMuted() != wasMuted) sound->toggleMusic();
}

TEST_F(ComicTest, AnOutroFadesToBlackAndLeavesForTheMap) {
    const ValueMap params{{"world", Value("wasteland")}};
    ValueMap record = comic();
    // With a single page, two taps are enough: the first finishes the page, the second ends the
    // comic.
    record["pages"] = Value(ValueVector{Value(page(1))});
    GVComicOutro* outro = GVComicOutro::create(record, params);
    scene->addChild(outro, 10);
    EXPECT_EQ(outro->getBackground()->getOpacity(), 0);
    run(1.45f);
    EXPECT_EQ(outro->getPage(), nullptr) << "the first page comes after 1.5 s";
    run(0.1f);
    ASSERT_NE(outro->getPage(), nullptr);
    outro->advanceComic();
    outro->advanceComic();
    EXPECT_TRUE(outro->getOverlay()->isVisible());
    // The loading layer is due between 0.45 s and 0.55 s after the last tap, when the overlay is
    // nearly opaque.
    run(0.45f);
    EXPECT_EQ(scene->getChildByName("GVLoadingLayer"), nullptr);
    EXPECT_GT(outro->getOverlay()->getOpacity(), 200);
    run(0.1f);
    auto* loading = dynamic_cast<GVLoadingLayer*>(scene->getChildByName("GVLoadingLayer"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getToScene(), 2);
    EXPECT_EQ(loading->getParams(), params);
    loading->removeFromParent();
}

TEST_F(ComicTest, CreditsEndOnATapOrByThemselvesAndThenPlayTheCreditsComic) {
    ComicStage* stage = ComicStage::make();
    // The extra reference keeps the stage alive after the director has gone back to the fixture's
    // scene at the end.
    stage->retain();
    director->replaceScene(stage);
    director->mainLoop(0.01f);
    ASSERT_EQ(director->getRunningScene(), stage);
    // Both outros are children of the stage and of the same class, so the search leaves out the
    // one passed in and returns null when there is no other.
    const auto creditsComic = [stage](GVComicOutro* first) -> GVComicOutro* {
        for (engine::Node* child : stage->getChildren()) {
            auto* comicNode = dynamic_cast<GVComicOutro*>(child);
            if (comicNode != nullptr && comicNode != first) return comicNode;
        }
        return nullptr;
    };
    for (bool byTap : {true, false}) {
        SCOPED_TRACE(byTap);
        ValueMap record = comic();
        record["pages"] = Value(ValueVector{Value(page(1))});
        record["show_credits"] = Value(true);
        // Set anew in each pass, so the second does not depend on what the first left behind.
        stage->setLevelComic(ValueMap{{"credits", Value(comic())}});
        GVComicOutro* outro = GVComicOutro::create(record, {});
        stage->addChild(outro, 10);
        run(1.6f);
        outro->advanceComic();
        outro->advanceComic();
        EXPECT_TRUE(outro->isRollingCredits());
        if (byTap) {
            outro->onTouchEnded(nullptr, nullptr);
        } else {
            // The credits are checked 0.1 s before their time is up and again 0.1 s after it.
            run(GVComicOutro::kCreditsTime - 0.1f);
            EXPECT_EQ(creditsComic(outro), nullptr);
            run(0.2f);
        }
        GVComicOutro* credits = creditsComic(outro);
        ASSERT_NE(credits, nullptr) << "the credits comic follows";
        // The rolling outro has one page and the comic under "credits" has two, so the count shows
        // which record was played.
        EXPECT_EQ(credits->getPageCount(), 2);
        EXPECT_EQ(outro->getParent(), stage) << "the first outro stays beneath";
        credits->removeFromParent();
        outro->removeFromParent();
    }
    director->replaceScene(scene);
    director->mainLoop(0.01f);
    stage->release();
}

}  // namespace
