/*
 * Drives tappable props through taps, waits and custom events and checks their counters,
 * visibility, dispatched events and payouts. Nearly all timing rests on one 0.5 s animation that
 * bodyOf gives to each name a prop uses, so a tap's fate depends on whether it falls inside or
 * after that half second. Small subclasses record what the base classes do not expose, and
 * EventLog collects dispatched events in order. The steps passed to run add up from the moment a
 * prop is placed, and most checks sit about 0.1 s either side of an expected change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TouchObjectTestSupport.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/ValueLookup.h"
#include "game/meta/CardManager.h"
#include "game/objects/GVCOTouchEvents.h"
#include "game/objects/GVCOTouchStages.h"
#include "game/objects/GVCOTouchWarmUp.h"
#include "game/settings/GameSettings.h"

namespace objects_test {
namespace {

// A body whose animations `names` all play the 0.5 s boom.
ValueMap bodyOf(std::initializer_list<const char*> names) {
    ValueVector items;
    for (const char* name : names) {
        items.emplace_back(ValueMap{{"key", Value(name)}, {"name", Value("objects_test_boom")}});
    }
    return ValueMap{{"items", Value(items)}};
}

// Records the custom events named, in order, while it lives.
class EventLog {
public:
    explicit EventLog(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // The name is copied into the callback, since the loop variable is gone by the time an
            // event arrives. The callback also holds this, so the log has to stay in place while
            // its listeners are registered.
            auto* listener = engine::EventListenerCustom::create(
                name, [this, n = std::string(name)](engine::EventCustom*) { seen.push_back(n); });
            engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
                listener, 1);
            listeners.push_back(listener);
        }
    }
    // Without the removal, an event dispatched after the test's log is gone would write into a
    // dead object.
    ~EventLog() {
        for (auto* listener : listeners) {
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        }
    }
    std::vector<std::string> seen;

private:
    std::vector<engine::EventListenerCustom*> listeners;
};

using Seen = std::vector<std::string>;

// --- Tap props -----------------------------------------------------------------

class TapPropTest : public TouchObjectTest {
protected:
    // The animation keys are set here by assignment, so they replace whatever the test passed; the
    // test's record only decides the tap count, removal and flipping.
    GVCOTouchEvents* prop(ValueMap record) {
        record["key"] = "touch";
        record["animations"] = bodyOf({"tap", "end"});
        record["animation_on_touch"] = "tap";
        record["animation_on_end"] = "end";
        return dynamic_cast<GVCOTouchEvents*>(place(record, kAt));
    }
};

TEST_F(TapPropTest, TapsDuringTheTapAnimationAreDroppedAndTheThirdEndsIt) {
    GVCOTouchEvents* object = prop({{"touches_for_event", Value(3)}});
    ASSERT_NE(object, nullptr);
    tap();
    EXPECT_EQ(object->getTouchesDone(), 1);
    // The tap animation lasts 0.5 s: the tap at 0.25 s falls inside it and is dropped, and the one
    // at 0.6 s falls after it and counts.
    run(0.25f);
    tap();
    EXPECT_EQ(object->getTouchesDone(), 1) << "dropped while the tap animation plays";
    run(0.35f);
    tap();
    EXPECT_EQ(object->getTouchesDone(), 2);
    run(0.6f);
    tap();
    EXPECT_EQ(object->getTouchesDone(), 0) << "the third tap is the end";
    EXPECT_FALSE(object->isTouchEnabled());
    run(2.0f);
    tap();
    EXPECT_EQ(object->getTouchesDone(), 0);
    // Five taps were sent, at 0, 0.25, 0.6, 1.2 and 3.2 s. The second was dropped and the last
    // came after the end, which leaves three. getTouchCount keeps this total, while getTouchesDone
    // went back to 0 at the end.
    EXPECT_EQ(object->getTouchCount(), 3) << "nothing is counted after the end";
}

TEST_F(TapPropTest, FewTapsNeededEndOnTheFirstAndMayRemoveTheProp) {
    struct Case {
        int needed;
        bool removeOnEnd;
    };
    // A need of 0 acts like a need of 1: the first tap is already enough.
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.needed);
        GVCOTouchEvents* object = prop(
            {{"touches_for_event", Value(c.needed)}, {"remove_on_end", Value(c.removeOnEnd)}});
        ASSERT_NE(object, nullptr);
        tap();
        EXPECT_EQ(object->getTouchesDone(), 0);
        EXPECT_FALSE(object->isTouchEnabled());
        // The end animation takes 0.5 s, so the prop is still there at 0.4 s in both cases, and at
        // 0.6 s it is gone only where "remove_on_end" is set.
        run(0.4f);
        EXPECT_FALSE(removed(object)) << "the end animation plays first";
        run(0.2f);
        EXPECT_EQ(removed(object), c.removeOnEnd);
        // A prop that stays would stand under the next case's tap as well.
        if (!removed(object)) object->removeSelf();
    }
}

TEST_F(TapPropTest, ThePropIsShownUnflippedUnlessItsDataSaysFlipped) {
    for (const bool flipped : {false, true}) {
        // "flipped_x" is true in both rounds and has no say; the result follows "flipped" alone.
        GVCOTouchEvents* object =
            prop({{"flipped_x", Value(true)}, {"flipped", Value(flipped)}});
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->isFlippedX(), flipped);
    }
}

// --- Pop-up targets --------------------------------------------------------------

// A pop-up target that notes, at the close of each appearance, the time
// and whether it was tapped.
class RecordingPopUp : public GVCOTouchOnEvents {
public:
    void onEventAnimationEnd() override {
        // Noted before the base handler runs, so the tapped flag is read as it stood when the
        // appearance closed. clock is dereferenced here and starts out null, so it must be set
        // before the first appearance can end.
        closes.push_back({*clock, wasTouchedDuringEvent()});
        GVCOTouchOnEvents::onEventAnimationEnd();
    }
    struct Close {
        int frame;
        bool tapped;
    };
    std::vector<Close> closes;
    const int* clock = nullptr;
};

class PopUpTest : public TouchObjectTest {
protected:
    // The closes match the frames (within the few frames that action
    // sequences take to hand over) and the taps.
    static void expectCloses(const std::vector<RecordingPopUp::Close>& closes,
                             const std::vector<RecordingPopUp::Close>& expected) {
        // A failed ASSERT leaves only this helper, not the calling test, but it does stop the loop
        // from indexing past the shorter list.
        ASSERT_EQ(closes.size(), expected.size());
        for (size_t i = 0; i < closes.size(); ++i) {
            // Frames run at 60 a second, so 4 frames allow about 0.07 s of drift.
            EXPECT_NEAR(closes[i].frame, expected[i].frame, 4) << "close " << i;
            EXPECT_EQ(closes[i].tapped, expected[i].tapped) << "close " << i;
        }
    }
    // Built through createInstance rather than a factory key, because the recording subclass is
    // known only to this test. The clock is handed over before the object joins the layer.
    RecordingPopUp* popUp() {
        auto* object = GVCommonObject::createInstance<RecordingPopUp>(
            ValueMap{{"animations", Value(bodyOf({"pop"}))},
                     {"animation_on_event", Value("pop")},
                     {"cooldown", Value(4.0f)}},
            kAt, nullptr, nullptr);
        EXPECT_NE(object, nullptr);
        object->clock = &clock;
        object->retain();
        kept.push_back(object);
        layer->addChild(object);
        return object;
    }
};

TEST_F(PopUpTest, AppearsAfterEachWaitAndCountsOneTappedAppearance) {
    RecordingPopUp* object = popUp();
    EXPECT_FALSE(object->isVisible());
    run(2.0f);
    tap();  // hidden: nothing
    run(1.9f);
    EXPECT_FALSE(object->isVisible());
    run(0.2f);  // 4.1 s
    EXPECT_TRUE(object->isVisible());
    // Three taps in one appearance leave a single tapped mark on its close, and the mark does not
    // carry over to the next appearance.
    for (int i = 0; i < 3; ++i) tap();
    run(0.5f);  // the appearance closed at 4.5 s
    EXPECT_FALSE(object->isVisible());
    run(3.8f);  // 8.4 s: the next appearance starts 4 s after the close
    EXPECT_FALSE(object->isVisible());
    run(0.2f);
    EXPECT_TRUE(object->isVisible());
    run(1.0f);
    // The first appearance runs from 4.0 to 4.5 s, which is frame 270. After another 4 s wait the
    // second runs from 8.5 to 9.0 s, which is frame 540.
    expectCloses(object->closes, {{270, true}, {540, false}});
}

TEST_F(PopUpTest, AnAppearanceAskedForWhileWaitingRunsBesideTheWait) {
    RecordingPopUp* object = popUp();
    run(1.0f);
    object->playEvent();
    EXPECT_TRUE(object->isVisible());
    run(3.2f);  // the first wait still ends at 4 s in an appearance
    EXPECT_TRUE(object->isVisible());
    // Stops at 6.2 s. The cycle asked for at 1.0 s closes at 1.5 s, returns at 5.5 s and closes at
    // 6.0 s, while the other is not due back until 8.5 s, so three closes are expected.
    run(2.0f);
    // Two cycles: the one asked for closes at 1.5 s and comes back 4 s
    // later; the waiting one closes at 4.5 s.
    expectCloses(object->closes, {{90, false}, {270, false}, {360, false}});
}

// --- Warm-up props -----------------------------------------------------------------

// A warm-up prop that counts its runs, however they start.
class CountingWarmUp : public GVCOMultiObjectTouchOnEvents {
public:
    // Overriding playEvent catches runs started by a tap and runs started by the listened event
    // alike, since both go through it.
    void playEvent() override {
        ++runs;
        GVCOMultiObjectTouchOnEvents::playEvent();
    }
    int runs = 0;
};

class WarmUpTest : public TouchObjectTest {
protected:
    CountingWarmUp* warmUp(ValueMap record) {
        record["animations"] = bodyOf({"warm", "go", "idle"});
        // The only setting here that a test can override, as emplace keeps an existing value; the
        // names and the cooldown below are always replaced. The key is spelled "touches_treshold"
        // throughout.
        record.emplace("touches_treshold", Value(3));
        record["warming_up_animation_name"] = "warm";
        record["run_animation_name"] = "go";
        record["idle_animation_name"] = "idle";
        record["cooldown"] = 1.0f;
        auto* object =
            GVCommonObject::createInstance<CountingWarmUp>(record, kAt, nullptr, nullptr);
        EXPECT_NE(object, nullptr);
        object->showAnimationFrame("warm", 0);
        object->retain();
        kept.push_back(object);
        layer->addChild(object);
        return object;
    }
};

TEST_F(WarmUpTest, TwoTapsWarmUpAndTheThirdRunsAndStartsCountingAgain) {
    EventLog events{"prop_ran"};
    CountingWarmUp* object = warmUp({{"dispatch_event_name", Value("prop_ran")}});
    for (int i = 1; i <= 2; ++i) {
        tap();
        EXPECT_EQ(object->getTouchCount(), i);
        EXPECT_FALSE(object->isTouchEnabled()) << "touches are off while it warms up";
        // Sent while the warm-up plays, so it must leave the count at i. The 0.6 s that follow
        // outlast the 0.5 s animation, and touches are on again for the next round.
        tap();
        EXPECT_EQ(object->getTouchCount(), i);
        run(0.6f);
    }
    EXPECT_EQ(object->runs, 0);
    tap();
    EXPECT_EQ(object->runs, 1);
    // The run resets the count at once, inside the same tap that reached the threshold, and the
    // event has been dispatched by then too.
    EXPECT_EQ(object->getTouchCount(), 0);
    EXPECT_EQ(events.seen, Seen{"prop_ran"});
    // The run (0.5 s), the idle once (0.5 s) and the 1 s cooldown.
    run(1.9f);
    EXPECT_FALSE(object->isTouchEnabled());
    run(0.2f);
    EXPECT_TRUE(object->isTouchEnabled());
    tap();
    EXPECT_EQ(object->getTouchCount(), 1) << "a new warm-up";
}

TEST_F(WarmUpTest, APropThatDoesNotLoopTakesNoTapsAfterItsRun) {
    CountingWarmUp* object =
        warmUp({{"isLoop", Value(false)}, {"touches_treshold", Value(1)}});
    tap();
    EXPECT_EQ(object->runs, 1);
    // A looping prop would take taps again after about 2 s (run, idle, cooldown), so 5 s shows
    // that this one stays off.
    run(5.0f);
    for (int i = 0; i < 3; ++i) tap();
    EXPECT_EQ(object->runs, 1);
    EXPECT_EQ(object->getTouchCount(), 0);
}

TEST_F(WarmUpTest, TheListenedEventCutsAWarmUpShortAndStopsReachingARemovedProp) {
    CountingWarmUp* object = warmUp({{"listen_event_name", Value("props_go")},
                                     {"isLoop", Value(false)}});
    tap();
    // Only 0.1 s into the 0.5 s warm-up. With a threshold of 3 and one tap made, the run that
    // follows can come only from the event.
    run(0.1f);
    director->getEventDispatcher()->dispatchCustomEvent("props_go");
    EXPECT_EQ(object->runs, 1);
    EXPECT_EQ(object->getTouchCount(), 1) << "an event-started run leaves the count alone";
    // The warm-up would have ended at 0.5 s and switched touches back on. At 1.1 s they are still
    // off, so the run has cancelled that step.
    run(1.0f);
    EXPECT_FALSE(object->isTouchEnabled()) << "the warm-up no longer re-arms the prop";

    // runs can still be read after this because warmUp holds its own reference to the prop.
    object->removeSelf();
    director->getEventDispatcher()->dispatchCustomEvent("props_go");
    EXPECT_EQ(object->runs, 1);
}

TEST_F(WarmUpTest, AFullShakeLeavesEachPlumeWhereItStarted) {
    auto* object = dynamic_cast<GVCOTouchBreakingBad*>(
        place(ValueMap{{"key", Value("easteregg_breaking_bad")},
                       {"animations", Value(bodyOf({"warm", "go", "idle"}))},
                       {"touches_treshold", Value(3)},
                       {"warming_up_animation_name", Value("warm")}},
              kAt));
    ASSERT_NE(object, nullptr);
    object->showAnimationFrame("warm", 0);
    GVGameObject* plumes[] = {object->getFirstSmoke(), object->getSecondSmoke()};
    const Vec2 starts[] = {Vec2(62, -6), Vec2(40, -17)};
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(plumes[i], nullptr);
        EXPECT_EQ(plumes[i]->getPosition(), starts[i]);
    }
    // One tap of the three needed, so the prop warms up and shakes without running.
    tap();
    run(0.15f);
    EXPECT_NE(plumes[0]->getPosition(), starts[0]) << "the plume shakes";
    run(1.0f);
    for (int i = 0; i < 2; ++i) {
        // Compared with a small tolerance, unlike the exact check at the start, because the shake
        // moves the plume away and back in floating-point steps.
        EXPECT_NEAR(plumes[i]->getPosition().x, starts[i].x, 1e-3f);
        EXPECT_NEAR(plumes[i]->getPosition().y, starts[i].y, 1e-3f);
    }
}

// --- Staged props and the gold chest -------------------------------------------------

class StagedPropTest : public TouchObjectTest {
protected:
    // Each stage plays the same 0.5 s step, so stages are told apart only by the event they
    // dispatch.
    static Value stage(const char* event, float cooldown = 0.0f) {
        return Value(ValueMap{{"animation_name", Value("step")},
                              {"cooldown", Value(cooldown)},
                              {"dispatch_event_name", Value(event)}});
    }
    GVCOTouchWithStages* staged(ValueVector stages, bool endless) {
        return dynamic_cast<GVCOTouchWithStages*>(
            place(ValueMap{{"key", Value("touch_with_stages")},
                           {"animations", Value(bodyOf({"step"}))},
                           {"touch_stages", Value(stages)},
                           {"endless", Value(endless)}},
                  kAt));
    }
};

TEST_F(StagedPropTest, ALastStageThatIsNotEndlessStays) {
    // The log must exist before the prop does, since the first stage dispatches its event during
    // creation.
    EventLog events{"s1", "s2", "s3"};
    GVCOTouchWithStages* object =
        staged({stage("s1"), stage("s2"), stage("s3")}, false);
    ASSERT_NE(object, nullptr);
    object->showAnimationFrame("step", 0);
    EXPECT_EQ(events.seen, Seen{"s1"}) << "the first stage plays at creation";
    run(0.2f);
    tap();
    EXPECT_EQ(events.seen, Seen{"s1"}) << "dropped while the stage plays";
    // Taps fall at 0.8, 1.4, 2.0 and 2.6 s, each after the previous 0.5 s stage is over. The first
    // two bring s2 and s3; the last two, and the 3 s wait after them, must bring nothing.
    for (int i = 0; i < 4; ++i) {
        run(0.6f);
        tap();
    }
    run(3.0f);
    EXPECT_EQ(events.seen, (Seen{"s1", "s2", "s3"}));
}

TEST_F(StagedPropTest, AnEndlessPropStartsAgainByItselfAfterTheLastCooldown) {
    EventLog events{"s1", "s2"};
    GVCOTouchWithStages* object = staged({stage("s1"), stage("s2", 1.0f)}, true);
    ASSERT_NE(object, nullptr);
    object->showAnimationFrame("step", 0);
    run(0.6f);
    tap();
    // The second stage starts at 0.6 s, plays until 1.1 s and cools down until 2.1 s. At 2.0 s
    // nothing new has come; at 2.2 s the first stage has played again without a tap.
    run(1.4f);
    EXPECT_EQ(events.seen, (Seen{"s1", "s2"}));
    run(0.2f);
    EXPECT_EQ(events.seen, (Seen{"s1", "s2", "s1"}));
    EXPECT_FALSE(GVCommonObjectFactory::getInstance()->createObject(
        ValueMap{{"key", Value("touch_with_stages")}}, kAt, nullptr, nullptr))
        << "a prop without stages is not made";
}

class GoldChestTest : public TouchObjectTest {
protected:
    void SetUp() override {
        TouchObjectTest::SetUp();
        GameSettings* settings = GameSettings::getInstance();
        // GameSettings is shared by all tests in the process, so its commons are saved here and
        // put back in TearDown.
        savedCommons = settings->commonsSettings;
        settings->commonsSettings["wave_gold_feedback"] = ValueMap{{"layer", Value("entities")}};
        // Sets the time after which an untapped chest pays by itself; the two tests below measure
        // against these 3 s.
        CardManager::getInstance()->setSettings(ValueMap{{"gold_chest_time", Value(3.0f)}});
    }
    void TearDown() override {
        GameSettings::getInstance()->commonsSettings = savedCommons;
        TouchObjectTest::TearDown();
    }
    GVCOTouchGoldChest* chest() {
        auto* object = dynamic_cast<GVCOTouchGoldChest*>(
            place(ValueMap{{"key", Value("gold_chest")},
                           {"animations", Value(bodyOf({"run"}))},
                           {"gold", Value("35")}},
                  kAt));
        EXPECT_NE(object, nullptr);
        return object;
    }
    // The feedback objects shown, by where they stand.
    std::vector<Vec2> feedback() const {
        std::vector<Vec2> found;
        for (engine::Node* child : layer->getChildren()) {
            auto* object = dynamic_cast<GVCommonObject*>(child);
            if (object && engine::valueAt(object->getData(), "number").asInt() == 35) {
                found.push_back(object->getPosition());
            }
        }
        return found;
    }
    ValueMap savedCommons;
};

TEST_F(GoldChestTest, ATappedChestPaysOnceShowsItsGoldAndFades) {
    GVCOTouchGoldChest* object = chest();
    const int before = scene->getGold();
    run(0.1f);
    tap();
    // The second tap comes with no time in between, so the chest has to refuse it from the first
    // tap on, not merely once it has faded.
    tap();
    EXPECT_EQ(scene->getGold(), before + 35);
    EXPECT_EQ(feedback(), std::vector<Vec2>{kAt + Vec2(15, 80)});
    // Part way through the fade, the chest is still on the layer but no longer opaque; 0.3 s later
    // it is gone.
    run(0.3f);
    EXPECT_FALSE(removed(object));
    EXPECT_LT(object->getOpacity(), 255);
    run(0.3f);
    EXPECT_TRUE(removed(object));
    // Passes the 3 s at which the chest would have paid by itself, to show that the tap cancelled
    // that second payment.
    run(4.0f);
    EXPECT_EQ(scene->getGold(), before + 35) << "its own timer never fires";
}

TEST_F(GoldChestTest, AChestLeftAlonePaysAfterTheCardSettingsTime) {
    GVCOTouchGoldChest* object = chest();
    const int before = scene->getGold();
    run(2.9f);
    EXPECT_EQ(scene->getGold(), before);
    // Crosses the 3 s mark, from 2.9 to 3.1 s. The payment comes first, and the chest then has 0.6
    // s to disappear.
    run(0.2f);
    EXPECT_EQ(scene->getGold(), before + 35);
    run(0.6f);
    EXPECT_TRUE(removed(object));
}

}  // namespace
}  // namespace objects_test
