/*
 * Drives the new-card pop-up through its announcements and checks what each one shows, what a tap
 * does and which callback ends the chain. The fixture fills the card, world, save and focus
 * singletons with small test data, and a host finder decides by the running scene's name whether
 * the pop-up opens on the plain scene or through the recording stage. A test opens a pop-up, lets
 * game time pass, taps the cover once the pop-up is ready and then reads labels, focus views, deck
 * and callback counts. Since that state is shared by the whole process, the teardown puts it back.
 */
#include "game/screens/map/NewCardScreenPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "game/core/GVGameObject.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/screens/popups/RewardsArt.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/focus/GVFocusController.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Builds a card record with the fields that decide its kind: the type at the top level and the
// hero flag inside "info". The icon is one of the frames SetUp registers, so a card made here has
// a picture to show.
ValueMap card(int type, bool hero, const std::string& name) {
    return ValueMap{{"type", Value(type)},
                    {"icon_new", Value("new_icon.png")},
                    {"info", Value(ValueMap{{"is_hero", Value(hero)}, {"display_name", Value(name)}})}};
}

// A stage as the pop-up sees it: what it was asked, in order.
class RecordingHost : public NewCardStageHost {
public:
    // The three calls log to one list, so a test can check their order against each other and not
    // just that each was made.
    void beginAnnouncements() override { calls.push_back("begin"); }
    // The node really joins the scene, as well as being logged, so the pop-up runs on the stage as
    // it would in play. `gui` must be set before a pop-up opens on a stage, because it is used
    // here without a null check.
    void addAnnouncementNode(engine::Node* node, int zOrder) override {
        calls.push_back("add");
        gui->addChild(node, zOrder);
    }
    void endAnnouncements() override { calls.push_back("end"); }

    // Set by the stage test. The stage holds the node as its child; this is a plain pointer to it.
    engine::Node* gui = nullptr;
    std::vector<std::string> calls;
};

class NewCardScreenPopupTest : public test::ScreensTest {
protected:
    // The base comes first, because the frames and the focus root below build on what it sets up.
    // The card settings go in before resetCollection(), the same order TearDown uses with the
    // bundle's file.
    void SetUp() override {
        ScreensTest::SetUp();
        GameSave::getInstance()->resetForTesting();
        addFrames({{"new_icon.png", 0, 0, 382, 382}, {"world_portrait.png", 0, 0, 191, 120}});
        ValueVector deck;
        // Slots 0 to 3 hold the locked tower and slots 4 to 7 the locked tactic. No slot names a
        // real card, so inDeck("tower") can turn true only after something has put the card there.
        for (int i = 0; i < 8; ++i) deck.push_back(Value(i < 4 ? "card_tower_locked" : "card_tactic_locked"));
        CardManager* cards = CardManager::getInstance();
        cards->setSettings(ValueMap{{"cards", Value(ValueMap{{"hero", Value(card(5, true, "HERO_NAME"))},
                                                             {"tower", Value(card(6, false, "TOWER_NAME"))},
                                                             {"tactic", Value(card(2, false, "TACTIC_NAME"))}})},
                                    {"deck", Value(deck)}});
        cards->resetCollection();
        // The "map" entry, though empty, is what makes this record a world to kindKey(); without
        // it "swamp" would be announced as a card.
        GameWorlds::getInstance()->setWorldsConfig(ValueVector{Value(ValueMap{
            {"key", Value("swamp")}, {"map", Value(ValueMap{})}, {"name", Value("SWAMP_NAME")},
            {"portrait", Value("world_portrait.png")}})});
        // The root view gives the "default" context, which the empty-list test expects to find
        // still current.
        GVFocusController::getInstance()->setRootView("default", scene, nullptr, false);
        // A null answer means there is no stage, and the pop-up then goes onto the running scene
        // itself. The lambda holds `this`, so it must not outlive the fixture.
        NewCardScreenPopup::setHostFinder([this](engine::Scene* running) -> NewCardStageHost* {
            return running->getName() == "stage" ? &host : nullptr;
        });
    }
    // The finder is cleared first because it points into this fixture. The managers are singletons
    // that later tests share, so the worlds are emptied, the cards are read again from the
    // bundle's file and the save is reset before the base takes the scene down.
    void TearDown() override {
        NewCardScreenPopup::setHostFinder(nullptr);
        GVFocusController::getInstance()->reset();
        GameWorlds::getInstance()->setWorldsConfig({});
        CardManager::getInstance()->setSettings(
            engine::FileUtils::getInstance()->getValueMapFromFile("card_settings.plist"));
        CardManager::getInstance()->resetCollection();
        GameSave::getInstance()->resetForTesting();
        // The skeletons' pictures go with the textures.
        RewardsArt::unload();
        ScreensTest::TearDown();
    }

    // The tests still read the pop-up after it has closed and left its parent, so it goes through
    // keep() instead of living by its parent alone.
    NewCardScreenPopup* open() { return keep(NewCardScreenPopup::create()); }
    // Waits for the announcement on show to accept a tap, then taps.
    void tapWhenReady(NewCardScreenPopup* popup) {
        // The wait stops at 600 frames, so a pop-up that does not become ready fails the test
        // instead of hanging it. The fatal check leaves just this helper; the calling test goes on
        // with its next line.
        for (int i = 0; i < 600 && !popup->isReady(); ++i) frame();
        ASSERT_TRUE(popup->isReady());
        popup->onCoverTouch(nullptr);
    }
    // Gives an empty string when there is no front animation, no child of that name, or a child
    // that is not a label. A missing label then fails the comparison in the test instead of
    // crashing it.
    std::string kindLabel(NewCardScreenPopup* popup) const {
        auto* label = popup->getFrontAnimation() != nullptr
                          ? dynamic_cast<engine::Label*>(popup->getFrontAnimation()->getChildByName("kind_label"))
                          : nullptr;
        return label != nullptr ? label->getString() : "";
    }
    bool inDeck(const std::string& name) const {
        const ValueVector deck = CardManager::getInstance()->getDeck();
        return std::find(deck.begin(), deck.end(), Value(name)) != deck.end();
    }

    RecordingHost host;
};

// The list is swamp, tower, tactic and the chain takes it from the back, so the world comes last.
// The kind of the last announcement picks the callback: the world callback runs once and the one
// passed with the list not at all.
TEST_F(NewCardScreenPopupTest, AMapChainAnnouncesFromTheLastEntryAndEndsOnTheWorldCallback) {
    GVFocusController* focus = GVFocusController::getInstance();
    // Read after SetUp has set its root view, so the later checks measure just what the pop-up
    // pushes and pops.
    const size_t viewsBefore = focus->getViews().size();
    NewCardScreenPopup* popup = open();
    int worldCalls = 0;
    int cardCalls = 0;
    popup->setWorldCallback([&worldCalls] { ++worldCalls; });
    popup->popupNewCards({"swamp", "tower", "tactic"}, [&cardCalls] { ++cardCalls; });
    ASSERT_EQ(popup->getParent(), scene);
    ASSERT_NE(popup->getCover(), nullptr);
    engine::Node* cover = popup->getCover();
    EXPECT_EQ(cover->getOpacity(), 240) << "on the map the cover is dark at once";
    EXPECT_EQ(focus->getCurrentContext(), "map_newcard");
    EXPECT_EQ(focus->getViews().size(), viewsBefore + 1);

    std::vector<std::string> shown;
    std::vector<std::string> kinds;
    for (int step = 0; step < 3; ++step) {
        // Half a second takes the announcement past its opening, and the name and kind are read
        // before the tap starts to close it.
        run(0.5f);
        shown.push_back(popup->getAnnouncedName());
        kinds.push_back(kindLabel(popup));
        EXPECT_EQ(popup->getCover(), cover) << "one cover for the whole chain";
        EXPECT_EQ(focus->getViews().size(), viewsBefore + 1) << "the focus view is pushed once";
        // Steps 0 and 1 are the two cards and step 2 is the world.
        EXPECT_EQ(popup->getBackAnimation() != nullptr, step < 2) << "a world has no back animation";
        tapWhenReady(popup);
        // If this tap counted, it could skip an announcement or end the chain twice; the three
        // names in `shown` and the single world call below show that it does not.
        popup->onCoverTouch(nullptr);  // a second tap while closing
        // Long enough for the close to finish, so the next pass finds the next announcement on the
        // same cover.
        run(0.35f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"tactic", "tower", "swamp"}));
    EXPECT_EQ(kinds, (std::vector<std::string>{"UI_NEW_TACTIC", "UI_NEW_TOWER", "UI_NEW_WORLD"}));
    EXPECT_TRUE(inDeck("tower"));
    EXPECT_TRUE(inDeck("tactic"));
    EXPECT_EQ(worldCalls, 1);
    EXPECT_EQ(cardCalls, 0);
    EXPECT_EQ(focus->getViews().size(), viewsBefore) << "popped once";
    // The end comes in two steps: 0.35 s after the last tap the pop-up is invisible and its focus
    // view is gone, and it leaves its parent within the next 0.4 s.
    EXPECT_FALSE(popup->isVisible());
    run(0.4f);
    EXPECT_EQ(popup->getParent(), nullptr);
    // The names shown are part of the card manager's save data, worlds as well as cards. The check
    // asks for presence only, not for an order.
    const ValueMap saved = CardManager::getInstance()->save();
    const ValueVector& seen = saved.at("new_cards_already_shown").asValueVector();
    for (const char* name : {"tactic", "tower", "swamp"}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), Value(name)), seen.end()) << name;
    }
}

// One frame in, the pop-up is not ready and a tap must not start the close. Once it is ready the
// same tap does, and the callback has run once by the time the close is over.
TEST_F(NewCardScreenPopupTest, TapsBeforeTheOpeningHasPlayedDoNothing) {
    NewCardScreenPopup* popup = open();
    int closed = 0;
    popup->popupNewCards({"tower"}, [&closed] { ++closed; });
    frame();
    EXPECT_FALSE(popup->isReady());
    popup->onCoverTouch(nullptr);
    EXPECT_FALSE(popup->isClosing());
    tapWhenReady(popup);
    EXPECT_TRUE(popup->isClosing());
    run(0.35f);
    EXPECT_EQ(closed, 1);
}

// The two animations are game objects whose bodies come from the bundle's
// animation files; they wait for the opening, loop, and fade with the close.
TEST_F(NewCardScreenPopupTest, TheAnimationsAreGameObjectsThatFadeAwayOnTheTap) {
    GameSettings::getInstance();  // takes the animation files as they load
    NewCardScreenPopup* popup = open();
    popup->popupNewCards({"tower"}, [] {});
    GVGameObject* back = popup->getBackAnimation();
    GVGameObject* front = popup->getFrontAnimation();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back->getExoSkeleton(), nullptr) << "newcard2_animations.plist";
    ASSERT_NE(front->getExoSkeleton(), nullptr) << "newcard_animations.plist";
    // The closing takes both animations out of their parent, and the checks after it still read
    // them, so they are kept before the tap.
    keep(back);
    keep(front);
    EXPECT_FALSE(front->isVisible()) << "hidden until the opening";
    run(0.5f);
    EXPECT_TRUE(back->isVisible());
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(popup->isReady()) << "the front's \"run\" is still playing";
    tapWhenReady(popup);
    run(0.35f);
    for (GVGameObject* animation : {back, front}) {
        EXPECT_FLOAT_EQ(animation->getExoSkeleton()->getOpacityFactor(), 0.0f) << "faded as a game object";
        EXPECT_EQ(animation->getParent(), nullptr);
    }
}

// A change of screen drops the animation files the screen left had read
// (the loading scene clears them) while the skeletons stay made: the next
// announcement still builds its animations from them.
TEST_F(NewCardScreenPopupTest, AnAnnouncementAfterAChangeOfScreenStillHasItsAnimations) {
    GameSettings* settings = GameSettings::getInstance();  // takes the animation files as they load
    // The cache is cleared at the end of each round, so the first round builds its animations with
    // the files loaded and the second with the cache empty.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first" : "after the change of screen");
        NewCardScreenPopup* popup = open();
        popup->popupNewCards({"tower"}, [] {});
        ASSERT_NE(popup->getBackAnimation(), nullptr);
        ASSERT_NE(popup->getFrontAnimation(), nullptr);
        EXPECT_NE(popup->getBackAnimation()->getExoSkeleton(), nullptr) << "newcard2_animations.plist";
        EXPECT_NE(popup->getFrontAnimation()->getExoSkeleton(), nullptr) << "newcard_animations.plist";
        // As GVLoadingScene::unloadNextGroup does on the way to another screen.
        settings->animationCache.clear();
    }
}

TEST_F(NewCardScreenPopupTest, TheKindOfUnlockFollowsTheData) {
    struct Case {
        const char* name;
        ValueMap data;
        const char* kind;
    };
    // The hero flag beats the type: type 5 with the flag is a hero, while type 7 without it is a
    // tower and type 2 a tactic. An empty record falls back to the tactic, and a record with a
    // "map" is a world.
    const std::vector<Case> cases = {
        {"a hero of a tower type", card(5, true, ""), "UI_NEW_HERO"},
        {"a tower", card(7, false, ""), "UI_NEW_TOWER"},
        {"a tactic", card(2, false, ""), "UI_NEW_TACTIC"},
        {"an unknown card", ValueMap{}, "UI_NEW_TACTIC"},
        {"a world", ValueMap{{"map", Value(ValueMap{})}}, "UI_NEW_WORLD"},
    };
    for (const Case& c : cases) EXPECT_EQ(NewCardScreenPopup::kindKey(c.data), c.kind) << c.name;
}

TEST_F(NewCardScreenPopupTest, OnAStageItPausesPlayUnderALighterCoverAndHandsBackTheName) {
    // The name "stage" is what the finder in SetUp matches. The frame that follows lets the scene
    // change take effect, because the finder is asked about the running scene.
    auto* stage = test::StandInScene::create("stage");
    director->replaceScene(stage);
    frame();
    host.gui = engine::Node::create();
    stage->addChild(host.gui);
    NewCardScreenPopup* popup = open();
    std::vector<std::string> names;
    popup->popupNewCardsWithNameCallback({"hero"}, [&names](const std::string& name) { names.push_back(name); });
    EXPECT_EQ(popup->getParent(), host.gui);
    // The stage has been told to begin, and has received the pop-up, by the time the call returns;
    // "end" joins the list only with the close.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"begin", "add"}));
    EXPECT_EQ(GVFocusController::getInstance()->getCurrentContext(), "intro");
    run(0.5f);
    ASSERT_NE(popup->getCover(), nullptr);
    EXPECT_EQ(popup->getCover()->getOpacity(), 200);
    EXPECT_EQ(kindLabel(popup), "UI_NEW_HERO");
    tapWhenReady(popup);
    EXPECT_TRUE(names.empty()) << "the callback waits for the close";
    run(0.35f);
    EXPECT_EQ(names, std::vector<std::string>{"hero"});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"begin", "add", "end"}));
    EXPECT_FALSE(inDeck("hero")) << "hero cards stay out of the deck";
}

// With nothing to announce, both callbacks run inside the call itself, without a frame passing,
// and the name callback gets an empty string. The pop-up takes no parent and the focus context
// stays as it was.
TEST_F(NewCardScreenPopupTest, AnEmptyListRunsItsCallbackAtOnceAndNeverShows) {
    NewCardScreenPopup* popup = open();
    int closed = 0;
    std::vector<std::string> names;
    popup->popupNewCards({}, [&closed] { ++closed; });
    popup->popupNewCardsWithNameCallback({}, [&names](const std::string& name) { names.push_back(name); });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(names, std::vector<std::string>{""});
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(GVFocusController::getInstance()->getCurrentContext(), "default");
}

}  // namespace
