/*
 * Runs the dialogue overlay frame by frame inside a counting stage and checks its timing, layout,
 * sounds, focus and ending. A test builds lines with line(), hands them to the DialogueSystem
 * singleton through start(), then alternates input with after(), which steps frames of 1/100 s.
 * The overlay reaches the stage through the DialogueHost calls, whose effects land in the
 * HostScene counters, while its end callback raises the fixture's own counter. The singleton, the
 * sound hooks and the saved language outlive a single test, so the fixture's SetUp and TearDown
 * must bracket each one. The controller fixture adds a connected pad before a dialogue starts,
 * which selects the hold-to-skip controls instead of touch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/save/GameSave.h"
#include "game/screens/dialogue/DialogueCoverLayer.h"
#include "game/screens/dialogue/DialogueHost.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocus.h"
#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/NotificationCenter.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// A stage as the dialogue sees it: it counts pauses and resumes, holds the
// overlay itself and ticks it once a frame.
class HostScene : public GVScene, public DialogueHost {
public:
    static HostScene* create() {
        return engine::initAndAutorelease(new HostScene(), [](HostScene* s) { return s->init(); });
    }
    void pauseForDialogue() override { ++pauses; }
    void resumeAfterDialogue() override { ++resumes; }
    void addDialogueNode(engine::Node* node, int zOrder) override { addChild(node, zOrder); }
    void closeMenusForDialogue() override { ++menuCloses; }
    void setInDialogue(bool value) override { inDialogue = value; }
    std::string getDialogueHeroCard() const override { return heroCard; }
    // The interval of 0 makes the callback run on every frame. It looks the singleton up on each
    // tick instead of capturing a pointer, so the node holds no link to an instance that
    // destroyInstance() has ended.
    engine::Node* createDialogueUpdater() override {
        engine::Node* ticker = engine::Node::create();
        ticker->schedule([](float dt) { DialogueSystem::getInstance()->updateHold(dt); }, 0.0f,
                         "dialogue_tick");
        return ticker;
    }

    int pauses = 0;
    int resumes = 0;
    int menuCloses = 0;
    bool inDialogue = false;
    std::string heroCard;
};

// Builds one dialogue line in the shape startDialogue() reads. The text depends on focus alone, so
// two "left" lines both carry TEXT_left; tests tell them apart by line index or label pointer, not
// by string.
ValueMap line(const std::string& focus, const std::string& left, const std::string& right,
              const std::string& speaker = "SPEAKER", bool notResume = false) {
    ValueMap map{{"focus", Value(focus)},
                 {"left_portrait", Value(left)},
                 {"right_portrait", Value(right)},
                 {"speaker_name", Value(speaker)},
                 {"texts", Value(ValueVector{Value("TEXT_" + focus)})}};
    // The key is added only when asked for, so ordinary lines exercise the case where it is
    // absent.
    if (notResume) map["not_resume_game"] = Value(true);
    return map;
}

class DialogueTest : public test::ScreensTest {
protected:
    // Step of one simulated frame. The waits in the tests are chosen a few steps to either side of
    // the moment they check, so a larger step would blur those margins.
    static constexpr float kDt = 1.0f / 100;

    void SetUp() override {
        ScreensTest::SetUp();
        // Registers the frames the dialogue looks up by name. The sizes matter to the tests:
        // hero_face.png is 40 wide and the side portraits are 60, so a width tells which one was
        // used. A name left out of this list, such as missing.png, counts as an unknown frame.
        addFrames({{"left.png", 0, 0, 60, 90},
                   {"right.png", 60, 0, 60, 90},
                   {"hero_face.png", 0, 90, 40, 30},
                   {"dialogue_power_tooltip.png", 0, 0, 100, 100},
                   {"Dialogue_power_Title.png", 0, 0, 100, 60},
                   {"Dialogue_Skip_back01.png", 0, 0, 90, 90},
                   {"Dialogue_Skip_buttom.png", 0, 0, 40, 40}});
        // Replaces the sound call with a recorder and keeps the previous calls for TearDown. The
        // recorder captures this, so it must be taken out before the fixture goes away.
        soundsBefore = GVSoundHooks::install({[this](const std::string& name) { sounds.push_back(name); }, {}, {}});
        language = GameSave::getInstance()->getLanguage();
        host = HostScene::create();
        director->replaceScene(host);
        frame(kDt);
    }
    void TearDown() override {
        // The dialogue goes first, while the recorder its sounds go to and the host it belongs to
        // are still in place.
        DialogueSystem::destroyInstance();
        GVSoundHooks::install(std::move(soundsBefore));
        GameSave::getInstance()->setLanguage(language);
        GVUtils::resetLocalization();
        ScreensTest::TearDown();
    }

    // Starts the lines on the singleton and returns it. With no delay and inStage true, the first
    // line is already up when this returns; each finished dialogue adds one to ended.
    DialogueSystem* start(const ValueVector& lines, float delay = 0, bool inStage = true) {
        DialogueSystem* dialogue = DialogueSystem::getInstance();
        dialogue->startDialogue(lines, inStage, [this] { ++ended; }, delay);
        return dialogue;
    }
    // Steps frames up to an absolute time on the elapsed clock. The half-step margin absorbs float
    // drift: for 0.05 it runs 5 frames, even if the sum of five steps lands slightly below 0.05
    // and a plain comparison would run a sixth.
    void until(float seconds) {
        while (elapsed + kDt / 2 < seconds) {
            frame(kDt);
            elapsed += kDt;
        }
    }
    void after(float seconds) { until(elapsed + seconds); }
    // A finger down on the cover, then up `held` seconds later.
    void tap(float held = 0.05f) {
        // Calls the cover's handlers directly, without a screen position. Frames pass between the
        // two calls, so anything that runs while the finger is down gets its time.
        DialogueSystem::getInstance()->onCoverTouchBegan();
        after(held);
        DialogueSystem::getInstance()->onCoverTouch(nullptr);
    }
    // Counts exact matches since the test began; the list is not cleared between steps, so
    // expectations are running totals.
    int played(const std::string& name) const {
        int count = 0;
        for (const std::string& sound : sounds) count += sound == name ? 1 : 0;
        return count;
    }

    // The scene last handed to the director. A test that replaces the scene must update this too.
    HostScene* host = nullptr;
    float elapsed = 0;
    int ended = 0;
    int language = 0;
    std::vector<std::string> sounds;
    // The game's own calls, put back at the end.
    GVSoundHooks::Calls soundsBefore;
};

TEST_F(DialogueTest, TheDelayPausesPlayAtSixTenthsAndShowsTheFirstLineWhenItRunsOut) {
    struct Case {
        float delay;
        float pauseAt;  // 0: at once
        float lineAt;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{0.5f, 0.6f, 0.6f}, Case{2.0f, 0.6f, 2.0f}}) {
        SCOPED_TRACE(c.delay);
        // until() takes absolute times, so the clock has to restart with each case, as does the
        // pause count.
        host->pauses = 0;
        elapsed = 0;
        DialogueSystem* dialogue = start({Value(line("left", "left.png", ""))}, c.delay);
        EXPECT_EQ(dialogue->getParent(), host) << "the node is added at once";
        EXPECT_TRUE(host->inDialogue);
        if (c.pauseAt == 0) {
            EXPECT_EQ(host->pauses, 1);
            EXPECT_NE(dialogue->getCover(), nullptr);
            EXPECT_EQ(dialogue->getLineIndex(), 0);
        } else {
            // Samples three frames before and two frames after the expected moment, which pins it
            // down without depending on the exact frame.
            until(c.pauseAt - 0.03f);
            EXPECT_EQ(host->pauses, 0);
            EXPECT_EQ(dialogue->getCover(), nullptr);
            until(c.pauseAt + 0.02f);
            EXPECT_EQ(host->pauses, 1);
            if (c.lineAt > c.pauseAt) {
                until(c.lineAt - 0.03f);
                EXPECT_EQ(dialogue->getCover(), nullptr);
                EXPECT_EQ(dialogue->getLineIndex(), -1);
            }
            until(c.lineAt + 0.02f);
            EXPECT_NE(dialogue->getCover(), nullptr);
            EXPECT_EQ(dialogue->getLineIndex(), 0);
        }
        // Gives the next case a new instance; otherwise the line index would not start from -1.
        DialogueSystem::destroyInstance();
    }
}

TEST_F(DialogueTest, TheSameSpeakerKeepsItsBoxAndCrossfadesTheText) {
    DialogueSystem* dialogue =
        start({Value(line("left", "left.png", "")), Value(line("left", "left.png", ""))});
    EXPECT_EQ(played("vl_sfx_dialogueLinePass"), 0) << "a new portrait sounds instead";
    // By now the portrait has finished sliding in and stands at x = 0; the box and text need the
    // further 0.4 s.
    after(0.31f);
    EXPECT_EQ(played("vl_sfx_dialogueAppear"), 1);
    EXPECT_NEAR(dialogue->getLeftPortrait()->getPositionX(), 0, 0.01f);
    after(0.4f);
    engine::ui::Scale9Sprite* box = dialogue->getContainer();
    engine::Label* text = dialogue->getTextLabel();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);

    tap();
    // One frame after the release the change has begun but the crossfade has not ended, so the old
    // and new labels both exist.
    after(kDt);
    EXPECT_EQ(dialogue->getLineIndex(), 1);
    EXPECT_EQ(dialogue->getContainer(), box) << "no new box";
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
    EXPECT_NE(dialogue->getTextLabel(), text);
    EXPECT_EQ(text->getParent(), box) << "the old text is still fading";
    EXPECT_EQ(played("vl_sfx_dialogueLinePass"), 1);
    after(0.12f);
    EXPECT_EQ(box->getChildren().size(), 2u) << "the plate and the new text only";
}

// The two lines differ only in who speaks. On the change the old box shrinks away first, then the
// portraits trade place, tint and depth, and only then does a new box appear on the other side.
TEST_F(DialogueTest, ASideChangeShrinksTheBoxAndMovesAndTintsThePortraits) {
    DialogueSystem* dialogue =
        start({Value(line("left", "left.png", "right.png")), Value(line("right", "left.png", "right.png"))});
    after(1.0f);
    // Held, so that the new box cannot take the old one's address.
    engine::ui::Scale9Sprite* oldBox = dialogue->getContainer();
    ASSERT_NE(oldBox, nullptr);
    keep(oldBox);
    EXPECT_EQ(oldBox->getAnchorPoint(), Vec2(0, 0.5f));
    engine::Sprite* left = dialogue->getLeftPortrait();
    engine::Sprite* right = dialogue->getRightPortrait();
    const float winWidth = director->getWinSize().width;
    EXPECT_EQ(left->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(right->getColor(), engine::Color3B(150, 150, 150));
    // The silent portrait stands 30 beyond its screen edge and the speaking one at the edge
    // itself, so after the change left rests at -30 and right at the window width.
    EXPECT_EQ(right->getPosition(), Vec2(winWidth + 30, 0));

    tap();
    // The box has finished shrinking but is still the current container. Another 0.22 s brings the
    // portraits to rest and the new box in.
    after(0.13f);
    EXPECT_NEAR(oldBox->getScale(), 0.0f, 1e-3);
    EXPECT_EQ(oldBox->getOpacity(), 0);
    EXPECT_EQ(dialogue->getContainer(), oldBox) << "kept until the portraits have moved";
    after(0.22f);
    EXPECT_EQ(left->getPosition(), Vec2(-30, 0));
    EXPECT_EQ(left->getColor(), engine::Color3B(150, 150, 150));
    EXPECT_EQ(right->getPosition(), Vec2(winWidth, 0));
    EXPECT_EQ(right->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(right->getLocalZOrder(), DialogueSystem::kSpeakingPortraitZ);
    EXPECT_EQ(left->getLocalZOrder(), DialogueSystem::kPortraitZ);
    ASSERT_NE(dialogue->getContainer(), oldBox) << "a new box pops beside the right speaker";
    EXPECT_EQ(dialogue->getContainer()->getAnchorPoint(), Vec2(1, 0.5f));
    after(0.35f);
    EXPECT_NE(dialogue->getTextLabel(), nullptr);
    EXPECT_EQ(played("vl_sfx_dialogueAppear"), 2) << "both portraits came in on the first line";
    EXPECT_EQ(played("vl_sfx_dialogueLinePass"), 1);
}

// The box must not take its position from a portrait that does not exist; it still has to land in
// the half of the screen given by focus.
TEST_F(DialogueTest, ASpeakerWithoutPortraitGetsABoxAtItsSide) {
    DialogueSystem* dialogue = start({Value(line("right", "left.png", "missing.png"))});
    after(0.8f);
    EXPECT_EQ(dialogue->getRightPortrait(), nullptr) << "an unknown frame is no portrait";
    ASSERT_NE(dialogue->getContainer(), nullptr);
    EXPECT_NE(dialogue->getTextLabel(), nullptr);
    const Vec2 at = dialogue->getContainer()->getPosition();
    EXPECT_GT(at.x, director->getWinSize().width / 2);
    EXPECT_LE(at.x, director->getWinSize().width);
}

// "equipped_hero" serves as both portrait and speaker. It resolves through the host's hero card,
// hero_test, to that card's dialogue_image and its info display_name.
TEST_F(DialogueTest, TheEquippedHeroStandsForTheStagesHeroCard) {
    CardManager* cards = CardManager::getInstance();
    const ValueMap saved = ValueMap{{"cards", Value(ValueMap{})}};
    cards->setSettings(ValueMap{
        {"cards", Value(ValueMap{{"hero_test",
                                  Value(ValueMap{{"dialogue_image", Value("hero_face.png")},
                                                 {"info", Value(ValueMap{{"display_name",
                                                                          Value("HERO_NAME")}})}})}})}});
    host->heroCard = "hero_test";
    DialogueSystem* dialogue = start({Value(line("left", "equipped_hero", "", "equipped_hero"))});
    after(0.8f);
    ASSERT_NE(dialogue->getLeftPortrait(), nullptr);
    // Width 40 identifies hero_face.png; the left and right frames are 60 wide.
    EXPECT_FLOAT_EQ(dialogue->getLeftPortrait()->getContentSize().width, 40);
    ASSERT_NE(dialogue->getNameLabel(), nullptr);
    EXPECT_EQ(dialogue->getNameLabel()->getString(), "HERO_NAME");
    // The card table belongs to a shared manager, so the test entry is replaced by the settings
    // from the file.
    cards->setSettings(engine::FileUtils::getInstance()->getValueMapFromFile("card_settings.plist"));
}

TEST_F(DialogueTest, TheEndResumesPlayUnlessTheLastLineSaysNotTo) {
    // Both passes use the same singleton without destroying it, so the second also shows that a
    // finished dialogue can start again.
    for (bool notResume : {false, true}) {
        SCOPED_TRACE(notResume);
        host->resumes = 0;
        ended = 0;
        DialogueSystem* dialogue = start({Value(line("left", "left.png", "", "A", notResume))});
        after(0.8f);
        tap();
        after(0.01f);
        EXPECT_TRUE(dialogue->isHiding());
        EXPECT_EQ(ended, 0) << "the exit takes 0.4 s";
        after(0.45f);
        EXPECT_EQ(ended, 1);
        // Only the resume call depends on not_resume_game; the callback, the in-dialogue flag and
        // the removal from the scene happen in both cases.
        EXPECT_EQ(host->resumes, notResume ? 0 : 1);
        EXPECT_FALSE(host->inDialogue);
        EXPECT_EQ(dialogue->getParent(), nullptr);
        EXPECT_EQ(dialogue->getLeftPortrait(), nullptr);
    }
}

TEST_F(DialogueTest, EmptyLinesEndAtOnceAndTheSkipButtonEndsTheRest) {
    // With no line to show, the dialogue is already hiding when start() returns, yet it still goes
    // through the timed exit before the callback and the resume.
    DialogueSystem* dialogue = start({});
    EXPECT_TRUE(dialogue->isHiding());
    after(0.45f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(host->resumes, 1);

    dialogue = start({Value(line("left", "left.png", "")), Value(line("left", "left.png", ""))});
    ASSERT_TRUE(dialogue->isTouchMode());
    ASSERT_NE(dialogue->getSkipButton(), nullptr);
    after(0.8f);
    GVButton* skip = dialogue->getSkipButton();
    const engine::Size size = skip->getContentSize();
    // The touch goes in at screen coordinates, so the button's centre is converted from its own
    // space. This runs through real touch handling, unlike tap().
    const Vec2 at = skip->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    touch(at.x, at.y);
    EXPECT_TRUE(dialogue->isHiding());
    EXPECT_EQ(played("vl_sfx_back-closebutton"), 1);
    after(0.45f);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(dialogue->getLineIndex(), 0) << "the second line never showed";
}

// Once a dialogue is off the screen nothing of it holds the focus: its
// invisible advance button would take the confirm key of whatever the player
// does next (a lesson's page, a focused card).
TEST_F(DialogueTest, NothingOfAGoneDialogueKeepsTheFocus) {
    const struct {
        const char* name;
        bool sceneReplaced;
    } cases[] = {{"read to its end", false}, {"its scene replaced under it", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogueSystem* dialogue = start({Value(line("left", "left.png", ""))});
        after(0.8f);
        GVFocus* advance = dialogue->getAdvanceButton();
        ASSERT_NE(advance, nullptr);
        ASSERT_EQ(GVFocus::getFocused(), advance);
        if (c.sceneReplaced) {
            host = HostScene::create();
            director->replaceScene(host);
        } else {
            tap();
        }
        after(0.5f);
        ASSERT_FALSE(dialogue->isActive());
        // Having no focus passes, and so does focus on something outside the dialogue. The parent
        // check catches the advance button, or any other direct child, still holding it.
        auto* focused = dynamic_cast<engine::Node*>(GVFocus::getFocused());
        EXPECT_TRUE(focused == nullptr || focused->getParent() != dialogue);
    }
}

// With a controller the confirm key advances on a short press and skips on a
// long one; the ring in the skip panel shows the hold.
class ControllerDialogueTest : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        // Must come before start(): the dialogue built afterwards has a hold ring and no skip
        // button. The test body is skipped if the connection is not registered.
        gc::NotificationCenter::defaultCenter().post(gc::Notification::ControllerDidConnect, &pad);
        ASSERT_TRUE(GVFocusController::getInstance()->isGameControllerConnected());
    }
    void TearDown() override {
        // Disconnects while the pad still exists, since the notification carries its address and
        // later tests expect touch mode.
        gc::NotificationCenter::defaultCenter().post(gc::Notification::ControllerDidDisconnect, &pad);
        DialogueTest::TearDown();
    }
    // click() begins the hold and releaseKeyHold() ends it. Two more frames then run before the
    // caller looks at the result.
    void press(float held) {
        DialogueSystem* dialogue = DialogueSystem::getInstance();
        dialogue->getAdvanceButton()->click();
        after(held);
        dialogue->releaseKeyHold();
        after(2 * kDt);
    }
    gc::Controller pad{"Pad", gc::Controller::ProfileKind::Extended};
};

TEST_F(ControllerDialogueTest, AShortPressAdvancesAMiddlePressDrainsTheRingAndAHoldSkips) {
    // Three lines leave one to spare: the short press reaches index 1, and the final hold must end
    // the dialogue without reaching index 2.
    const ValueVector lines(3, Value(line("left", "left.png", "")));
    DialogueSystem* dialogue = start(lines);
    ASSERT_FALSE(dialogue->isTouchMode());
    ASSERT_NE(dialogue->getHoldRing(), nullptr);
    EXPECT_EQ(dialogue->getSkipButton(), nullptr);
    after(0.8f);

    press(0.2f);
    EXPECT_EQ(dialogue->getLineIndex(), 1);
    after(0.5f);

    dialogue->getAdvanceButton()->click();
    after(0.65f);
    // The ring stays empty for the first 0.3 s, then fills along a quarter sine until 1 s. At 0.65
    // s that is sin(0.5 * pi / 2), about 0.71. The hold time is read back from the dialogue, so
    // the check does not depend on the exact frame count.
    const float p = std::sin((dialogue->getHoldTime() - 0.3f) / 0.7f * 3.141592f * 0.5f);
    EXPECT_NEAR(dialogue->getHoldProgress(), p, 1e-4);
    EXPECT_GT(dialogue->getHoldRing()->getScale(), 1.0f);
    dialogue->releaseKeyHold();
    after(2 * kDt);
    EXPECT_EQ(dialogue->getLineIndex(), 1) << "a release between 0.3 s and 1 s does nothing";
    const float before = dialogue->getHoldProgress();
    EXPECT_GT(before, 0.0f);
    // Half a second is enough to empty the ring, so the next hold starts from zero.
    after(0.5f);
    EXPECT_LT(dialogue->getHoldProgress(), before);
    EXPECT_FLOAT_EQ(dialogue->getHoldProgress(), 0.0f) << "drained";

    dialogue->getAdvanceButton()->click();
    // Just past the 1 s limit: the skip fires while the key is still down, with no release needed.
    after(1.02f);
    EXPECT_TRUE(dialogue->isHiding());
    EXPECT_EQ(dialogue->getLineIndex(), 1);
    EXPECT_FALSE(dialogue->getHoldRing()->isVisible());
}

// A press let go before the next frame is a quick tap: it turns one line and
// skips nothing.
TEST_F(ControllerDialogueTest, OnTheMapAPressReleasedAtOnceTurnsOneLineAndSkipsNothing) {
    DialogueSystem* dialogue = start({Value(line("left", "left.png", "")), Value(line("left", "left.png", ""))},
                                     0, false);
    EXPECT_EQ(dialogue->getParent(), host) << "on the map the scene holds it";
    EXPECT_EQ(host->pauses, 0);
    after(0.8f);
    GVFocusController* focus = GVFocusController::getInstance();
    EXPECT_EQ(focus->getCurrentContext(), "dialogue");
    // Sent through the focus controller rather than click(), so the route from key to button is
    // covered too. No frame runs between press and release.
    focus->dispatchPress("dialogue", 10, 0);
    EXPECT_EQ(dialogue->getKeyHolds(), 1);
    focus->dispatchRelease("dialogue", 10, 0);
    EXPECT_EQ(dialogue->getKeyHolds(), 0);
    // Longer than the 1 s skip limit, so a hold that kept counting after the release would show up
    // here as a hiding dialogue.
    after(1.5f);
    EXPECT_FALSE(dialogue->isHiding());
    EXPECT_EQ(dialogue->getLineIndex(), 1);
}

TEST_F(DialogueTest, LanguagePicksFontSizesAndArabicLaysTheTextOutFromTheRight) {
    struct Case {
        int language;
        int size;
    };
    for (const Case& c : {Case{1, 14}, Case{14, 16}, Case{11, 15}, Case{10, 16}, Case{7, 14}}) {
        GameSave::getInstance()->setLanguage(c.language);
        // The first argument is the default and the rest are pairs of language and value. Language
        // 11 finds its pair and gives 15; languages 1 and 7 match no pair and fall back to 14.
        EXPECT_EQ(DialogueSystem::valueForLanguage(14, 14, 16, 13, 16, 12, 16, 11, 15, 10, 16), c.size)
            << c.language;
    }

    for (bool arabic : {false, true}) {
        SCOPED_TRACE(arabic);
        // Set before start(), so the labels are built for that language; destroying the instance
        // at the end of the pass makes the next one build its own.
        GameSave::getInstance()->setLanguage(arabic ? 14 : 1);
        DialogueSystem* dialogue = start({Value(line("left", "left.png", ""))});
        after(0.8f);
        engine::Label* hint = dialogue->getHintLabel();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getTextColor().r, arabic ? 137 : 255);
        EXPECT_EQ(hint->getOpacity(), arabic ? 255 : 127);
        engine::Label* text = dialogue->getTextLabel();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getHorizontalAlignment(),
                  arabic ? engine::TextHAlignment::RIGHT : engine::TextHAlignment::LEFT);
        const float boxHeight = dialogue->getContainer()->getContentSize().height;
        // The top inset is 40, or 35 for Arabic, with 5 added back, so the text sits 35 or 30
        // below the top of the box.
        EXPECT_NEAR(text->getPositionY(), boxHeight - (arabic ? 35 : 40) + 5, 0.01f);
        DialogueSystem::destroyInstance();
    }
}

}  // namespace
