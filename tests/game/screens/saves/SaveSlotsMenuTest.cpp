/*
 * Opens the slots menu from the title screen over real slot files in the writable path and a test
 * cloud, taps cards, and checks where a tap leads: a loading layer to the map or the first stage,
 * a question pop-up, or the choice between two copies. The order of the set-up carries meaning:
 * slot files are written before titleScreen(), while a cloud copy goes in before or after it
 * depending on whether the title screen's sync is meant to see it. GameSave, AlertController and
 * GameWorlds are shared instances that outlive a loop pass, so tests put back or reset the state
 * they change there.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/text/Label.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/saves/ReconciliationDialog.h"
#include "game/screens/saves/SaveSlotItem.h"
#include "game/services/AlertController.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/AtomicFile.h"
#include "tests/game/LabelFit.h"
#include "tests/game/screens/AlertPopupPress.h"
#include "tests/game/screens/saves/SaveSlotsTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using test::slotMap;

class SaveSlotsMenuTest : public test::SaveSlotsTest {
protected:
    // Looks by type among the menu's direct children and gives null when no dialog is open.
    ReconciliationDialog* dialog() const {
        for (engine::Node* child : menu->getChildren()) {
            if (auto* found = dynamic_cast<ReconciliationDialog*>(child)) return found;
        }
        return nullptr;
    }
    // dynamic_cast of a null pointer is null, so a menu without a child of that name needs no
    // check of its own.
    UIAlertPopup* popup() const {
        return dynamic_cast<UIAlertPopup*>(menu->getChildByName("UIAlertPopup"));
    }
};

TEST_F(SaveSlotsMenuTest, PickingASlotLoadsStartsAsksOrOpensTheDialog) {
    // The parameters a new game hands to the gameplay scene. They are compared as a whole map, so
    // a parameter added to or dropped from that path has to change here as well.
    const ValueMap firstStage{
        {"level", Value(1)},
        {"world", Value("wasteland")},
        {"challenge_data", Value(ValueMap{{"challenge_mode", Value("")}})},
        {"openDoor", Value(true)},
    };
    const struct {
        const char* name;
        ValueMap local, cloud;
        const char* outcome;  // "map", "stage", a dialog's text key, or "choose"
    } cases[] = {
        {"both empty", {}, {}, "stage"},
        {"damaged here, nothing in the cloud", slotMap("damaged"), {}, "DAMAGED_SLOT_MESSAGE"},
        {"damaged here and in the cloud", slotMap("damaged"), slotMap("damaged", "cloud"),
         "DAMAGED_SLOT_MESSAGE"},
        {"deleted here, nothing in the cloud", slotMap("tombstone"), {}, "stage"},
        {"in step", slotMap("valid", "same"), slotMap("valid", "same", 900), "map"},
        {"nothing in the cloud", slotMap("valid"), {}, "map"},
        {"a newer game version here", slotMap("newer"), {}, "INCOMPATIBLE_SLOT_MESSAGE"},
        {"a newer game version here, an older one in the cloud", slotMap("newer"),
         slotMap("valid", "cloud"), "INCOMPATIBLE_SLOT_MESSAGE"},
        {"deleted in the cloud later", slotMap("valid"), slotMap("tombstone", "", 500),
         "DELETED_REMOTE_SLOT_MESSAGE"},
        {"the cloud copy should have been taken",
         {},
         slotMap("valid", "cloud"),
         "UNEXPECTED_SLOT_STATE_MESSAGE"},
        {"a newer game version in the cloud", slotMap("valid"), slotMap("newer", "cloud"),
         "choose"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSlot(1, c.local);
        // Emptied so that the title screen's sync does not meet the copy cached for the previous
        // row.
        cloud->cached.clear();
        titleScreen();
        // Cached after the title screen's sync, which would have taken a
        // cloud copy that wins unasked.
        cloud->cached[1] = c.cloud;
        SaveSlotsMenu* slots = openSlots();
        ASSERT_NE(slots, nullptr);
        tapNode(slots->getSlotCard(1));
        const std::string outcome = c.outcome;
        GVLoadingLayer* loading = loadingLayer();
        if (outcome == "map" || outcome == "stage") {
            ASSERT_NE(loading, nullptr);
            EXPECT_EQ(loading->getFromScene(), kSceneMainMenu);
            EXPECT_EQ(loading->getLocalZOrder(), 10);
            EXPECT_EQ(loading->getToScene(), outcome == "map" ? kSceneMap : kSceneGameplay);
            EXPECT_EQ(loading->getParams(), outcome == "map" ? ValueMap() : firstStage);
            EXPECT_TRUE(slots->isHiding());
            EXPECT_EQ(GameSave::getInstance()->getCurrentSlot(), 1);
            // Holds for the "stage" rows too: by the time the loading layer is up, the new game
            // has been written to slot 1 as a valid save and the new-game flag is down again.
            EXPECT_FALSE(GameSave::getInstance()->getNewGameFlag());
            EXPECT_EQ(GameSave::readSlotMeta(GameSave::getInstance()->readSlot(1)),
                      GameSave::Valid);
        } else if (outcome == "choose") {
            EXPECT_EQ(loading, nullptr);
            ASSERT_NE(dialog(), nullptr);
            EXPECT_EQ(dialog()->getLocalZOrder(), SaveSlotsMenu::kPopupZ);
            EXPECT_TRUE(menu->isSlotSelected()) << "the back key leaves the menu open";
        } else {
            EXPECT_EQ(loading, nullptr);
            ASSERT_NE(popup(), nullptr);
            EXPECT_EQ(popup()->getTextLabel()->getString(), GVUtils::getLocalizedString(outcome));
            EXPECT_EQ(slots->getPopup(), popup());
        }
    }
}

TEST_F(SaveSlotsMenuTest, CardsStandInARowAndAppearOneAfterAnother) {
    titleScreen();
    // The button's handler is called directly, so no time has run on the menu when the steps below
    // begin to count.
    menu->onStartButton(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    SaveSlotsMenu* slots = keep(menu->getSaveSlotsMenu());
    const float width = slots->getPanel()->getContentSize().width;
    // The cast drops the fraction, and the expected places depend on it. A panel 1000 wide gives
    // 940 / 3 = 313.3, so a step of 313: card 2 stands in the middle at 500, cards 1 and 3 at 187
    // and 813.
    const float step = float(int((width - 60) / 3));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(slots->getSlotCard(i)->getPosition().x, width / 2 + float(i - 2) * step)
            << i;
    }
    // The times add up, so the checks fall at 0.45, 0.55, 0.65 and 0.75 seconds. One more card has
    // begun to fade in at each check after the first; opacity above zero is enough, it need not be
    // full.
    const struct {
        float at;
        std::vector<bool> started;
    } steps[] = {{0.45f, {false, false, false}},
                 {0.1f, {true, false, false}},
                 {0.1f, {true, true, false}},
                 {0.1f, {true, true, true}}};
    for (const auto& s : steps) {
        run(s.at);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(slots->getSlotCard(i)->getDisplayedOpacity() > 0, s.started[size_t(i - 1)])
                << i << " at +" << s.at;
            EXPECT_TRUE(slots->getSlotCard(i)->isLocked()) << "no touches before the entrance ends";
        }
    }
    // Brings the total to 1.2 seconds, by which time the entrance is over and the cards take
    // touches.
    run(0.45f);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(slots->getSlotCard(i)->isLocked()) << i;
}

TEST_F(SaveSlotsMenuTest, ADoubleTapOnACardSelectsOnce) {
    titleScreen();
    SaveSlotsMenu* slots = openSlots();
    SaveSlotItem* card = slots->getSlotCard(2);
    tapNode(card);
    tapNode(card);
    // Calls the selection directly, past any touch handling. One loading layer after all three
    // attempts shows that repeats are refused by the selection itself and not only by the touch
    // code.
    card->select();
    EXPECT_EQ(loadingLayers(), 1);
}

TEST_F(SaveSlotsMenuTest, CardsShowWhatTheirSlotHolds) {
    const std::string newGame = GVUtils::getLocalizedString("SLOT_NEW_GAME");
    const std::string incompatible = GVUtils::getLocalizedString("INCOMPATIBLE_SLOT_TITLE");
    const std::string damaged = GVUtils::getLocalizedString("SLOT_DAMAGED_TITLE");
    const struct {
        const char* state;
        bool newGame, deleteButton, badge, progress;
    } cases[] = {
        {"tombstone", true, false, false, false}, {"empty", true, false, false, false},
        {"damaged", false, false, true, false},   {"newer", false, true, true, false},
        {"valid", false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The card stands alone, with callbacks that do nothing, so what it shows comes from
        // setSlotData() and not from the menu or the cloud.
        SaveSlotItem* card = SaveSlotItem::create(
            1, [](int) {}, [](int) {});
        ASSERT_NE(card, nullptr);
        card->setSlotData(slotMap(c.state));
        engine::Node* content = card->getContent();
        const std::set<std::string> shown = texts(content);
        EXPECT_EQ(shown.count(newGame), c.newGame ? 1u : 0u);
        EXPECT_EQ(shown.count(incompatible), std::string(c.state) == "newer" ? 1u : 0u);
        // Progress that was there never reads as a fresh slot.
        EXPECT_EQ(shown.count(damaged), std::string(c.state) == "damaged" ? 1u : 0u);
        EXPECT_EQ(content->getChildByName("delete_button") != nullptr, c.deleteButton);
        engine::Node* badge = content->getChildByName("issue_badge");
        // A badge that is missing and one that is there but hidden both count as no badge.
        EXPECT_EQ(badge != nullptr && badge->isVisible(), c.badge);
        EXPECT_EQ(content->getChildByName("stars_text") != nullptr, c.progress);
        // A save time only where the slot holds a save.
        EXPECT_EQ(shown.size() > 1, c.deleteButton);
    }
    // A null delete callback leaves the button out, even for a valid slot, which has one in the
    // loop above. kCloudCopy takes the place of the slot number and gives the card the cloud's
    // title.
    SaveSlotItem* withoutDelete = SaveSlotItem::create(
        SaveSlotItem::kCloudCopy, [](int) {}, nullptr);
    withoutDelete->setSlotData(slotMap("valid"));
    EXPECT_EQ(withoutDelete->getContent()->getChildByName("delete_button"), nullptr);
    EXPECT_EQ(
        texts(withoutDelete->getContent()).count(GVUtils::getLocalizedString("TITLE_SLOT_ICLOUD")),
        1u);
}

// The slot's name keeps inside its box and left of the delete button's disc
// (14 points round the button's middle) in every language: French
// "Emplacement 1" ran under the cross.
TEST_F(SaveSlotsMenuTest, TheSlotsNameStandsClearOfTheDeleteButtonInEveryLanguage) {
    test::forEachLanguage([&](const std::string& table) {
        SCOPED_TRACE(table);
        // Made anew inside the callback, so its texts are set in the language of this turn.
        SaveSlotItem* card = SaveSlotItem::create(
            1, [](int) {}, [](int) {});
        ASSERT_NE(card, nullptr);
        card->setSlotData(slotMap("valid"));
        engine::Node* content = card->getContent();
        auto* name = dynamic_cast<engine::Label*>(content->getChildByName("slot_name"));
        engine::Node* button = content->getChildByName("delete_button");
        ASSERT_TRUE(name != nullptr && button != nullptr);
        const engine::Size box = name->getDimensions();
        // Two checks in two coordinate spaces. The first measures the letters against the label's
        // own box, the second against the strip of the card's content that ends where the disc
        // begins: with the button at x = 200, the letters must stay left of 186.
        EXPECT_EQ(test::lettersOutside(name, name, engine::Rect(0, 0, box.width, box.height)), "")
            << name->getString();
        const float discLeft = button->getPositionX() - 14;
        EXPECT_EQ(test::lettersOutside(name, content, engine::Rect(0, 0, discLeft, card->getContentSize().height)), "")
            << name->getString();
    });
}

TEST_F(SaveSlotsMenuTest, FewerThanTenStarsSitTwoPointsFurtherLeft) {
    // Gives the x of the stars label on a card whose campaign holds a single level with that many
    // stars.
    auto starsX = [](int stars) {
        ValueMap map = slotMap("valid");
        map["campaign"] = Value(ValueMap{
            {"levels", Value(engine::ValueVector{Value(ValueMap{{"level_world", Value("wasteland")},
                                                                {"level_index", Value(1)},
                                                                {"stars", Value(stars)}})})}});
        SaveSlotItem* card = SaveSlotItem::create(
            1, [](int) {}, nullptr);
        card->setSlotData(map);
        return card->getContent()->getChildByName("stars_text")->getPosition().x;
    };
    // 17 has two digits and 7 has one. Comparing the two positions tests the shift alone, whatever
    // place the layout gives the label.
    EXPECT_FLOAT_EQ(starsX(17) - starsX(7), 2.0f);
}

TEST_F(SaveSlotsMenuTest, TheStarsCountIsOutOfWhatTheCampaignsStagesGive) {
    GameWorlds* worlds = GameWorlds::getInstance();
    // A copy by value of the shared configuration, so it survives the change below and can be put
    // back.
    const engine::ValueVector saved = worlds->getWorldsConfig();
    auto world = [](const char* key, int stages, bool debugStage) {
        // An empty map is an ordinary stage; the debug stage comes on top of the given count.
        engine::ValueVector flags(size_t(stages), Value(ValueMap{}));
        if (debugStage) flags.push_back(Value(ValueMap{{"debug", Value(true)}}));
        return Value(ValueMap{{"key", Value(key)}, {"map", Value(ValueMap{{"flags", Value(flags)}})}});
    };
    // Four stages and two, a debug stage giving nothing: 18 stars.
    worlds->setWorldsConfig({world("wasteland", 4, true), world("swamp", 2, false)});
    SaveSlotItem* card = SaveSlotItem::create(
        1, [](int) {}, nullptr);
    card->setSlotData(slotMap("valid"));
    // Put back before the first ASSERT, which could leave the test early and hand the made-up
    // worlds to later tests. The label's text was already set by setSlotData().
    worlds->setWorldsConfig(saved);
    auto* label = dynamic_cast<engine::Label*>(card->getContent()->getChildByName("stars_text"));
    ASSERT_NE(label, nullptr);
    const std::string text = label->getString();
    // Only the total is compared, since the stars earned are not the subject here. Without a
    // slash, find() gives npos and substr() throws, which fails the test as well.
    EXPECT_EQ(text.substr(text.find('/')), "/18");
}

TEST_F(SaveSlotsMenuTest, AConflictShowsABadgeThenEitherPickWritesAndPushesOnce) {
    for (const bool keepLocal : {true, false}) {
        SCOPED_TRACE(keepLocal ? "keep this device's" : "take the cloud's");
        writeSlot(1, slotMap("valid", "here"));
        // Cached before the title screen this time, so its sync meets the conflict. The copy is of
        // a newer game version and is not taken unasked, so the card carries a badge before any
        // tap.
        cloud->cached[1] = slotMap("newer", "cloud");
        cloud->pushes.clear();
        // The shared instance may still hold what the previous pass loaded, so it starts over
        // before the title screen reads the slot.
        GameSave::getInstance()->resetForTesting();
        titleScreen();
        SaveSlotsMenu* slots = openSlots();
        ASSERT_NE(slots, nullptr);
        engine::Node* badge = slots->getSlotCard(1)->getContent()->getChildByName("issue_badge");
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->isVisible());

        tapNode(slots->getSlotCard(1));
        ReconciliationDialog* choice = dialog();
        ASSERT_NE(choice, nullptr);
        // The dialog leaves the scene after the pick, and getParent() is still called on it at the
        // end, so it has to stay alive until then.
        keep(choice);
        run(1.0f);
        SaveSlotItem* picked = keepLocal ? choice->getLocalCard() : choice->getRemoteCard();
        SaveSlotItem* other = keepLocal ? choice->getRemoteCard() : choice->getLocalCard();
        // Of three taps only the first may count. A second one getting through would show as
        // another push or another loading layer.
        tapNode(picked);
        tapNode(picked);
        tapNode(other);
        const ValueMap now = GameSave::getInstance()->readSlot(1);
        if (keepLocal) {
            EXPECT_EQ(now.at("rev_id").asString(), "here");
        } else {
            // The cloud's copy is of a newer game version: loading it moves
            // it aside, and a new game takes its place.
            EXPECT_EQ(GameSave::readSlotMeta(now), GameSave::Valid);
            EXPECT_NE(now.at("rev_id").asString(), "cloud");
            EXPECT_NE(now.at("rev_id").asString(), "here");
        }
        ASSERT_EQ(cloud->pushes.size(), 1u);
        EXPECT_EQ(cloud->pushes[0].slot, 1);
        // The player has decided a known conflict, so the push has to win over the copy in the
        // cloud. The damaged-slot test expects the opposite, that no push is forced.
        EXPECT_TRUE(cloud->pushes[0].force);
        EXPECT_EQ(loadingLayers(), 1) << "the choice calls back once";
        run(0.5f);
        EXPECT_EQ(choice->getParent(), nullptr) << "the dialog closes";
    }
}

TEST_F(SaveSlotsMenuTest, ACopyDeletedOnAnotherDeviceAsksWhetherToDeleteItHereToo) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        writeSlot(1, slotMap("valid", "here", 100));
        // The deletion, at 500, is later than the device's save, at 100, so it cannot simply be
        // passed over and the player is asked.
        cloud->cached[1] = slotMap("tombstone", "", 500);
        cloud->deleted.clear();
        titleScreen();
        SaveSlotsMenu* slots = openSlots();
        tapNode(slots->getSlotCard(1));
        ASSERT_NE(popup(), nullptr);
        alert_popup_test::answer(popup(), yes);
        GVLoadingLayer* loading = loadingLayer();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->getToScene(), yes ? kSceneGameplay : kSceneMap);
        EXPECT_EQ(cloud->deleted, yes ? std::vector<int>{1} : std::vector<int>{});
        // at() throws on a missing key, so after Yes the slot must already hold a new game's save:
        // the deletion alone would not be enough.
        const std::string rev = GameSave::getInstance()->readSlot(1).at("rev_id").asString();
        EXPECT_EQ(rev == "here", !yes) << "No plays the device's copy";
        EXPECT_EQ(slots->getPopup(), nullptr);
    }
}

// A slot file that holds no dictionary, and a cloud copy that holds none
// either: nothing replaces them until the player agrees, and then both are
// kept.
TEST_F(SaveSlotsMenuTest, ADamagedSlotWithNoUsableCopyStartsANewGameOnlyWhenThePlayerAgrees) {
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    // Both texts break off in the middle of a key, so neither can be read as a dictionary. Fixed
    // bytes also let the checks below prove that the files were kept exactly as found and not
    // written anew.
    const std::string localBytes = "<?xml version=\"1.0\"?><plist><dict><key>rev";
    const std::string cloudBytes = "{\"campaign\": {\"lev";
    // A file that cannot be opened gives an empty string, so comparing with the damaged bytes
    // fails for a missing file too.
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // Leftovers of the previous pass would spoil this one: a slot_1.prev.plist could be
        // restored without a question, and an old slot_1.bak.plist would satisfy the backup check
        // with nothing done.
        for (const char* name :
             {"slot_1.plist", "slot_1.prev.plist", "slot_1.bak.plist", "slot_1.bak.2.plist", "slot_1.cloud.bak"})
            std::remove((writable + name).c_str());
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before the title screen reads it.
        std::ofstream(writable + "slot_1.plist", std::ios::binary) << localBytes;
        // Raw text, because a broken copy cannot be expressed in cached, which takes a map already
        // parsed.
        cloud->texts[1] = cloudBytes;
        cloud->pushes.clear();
        titleScreen();
        SaveSlotsMenu* slots = openSlots();
        // A file that holds no save reads as damaged, and its bytes are kept
        // as soon as the menu has read it, before any answer.
        EXPECT_EQ(texts(slots->getSlotCard(1)).count(GVUtils::getLocalizedString("SLOT_NEW_GAME")), 0u);
        EXPECT_EQ(texts(slots->getSlotCard(1)).count(GVUtils::getLocalizedString("SLOT_DAMAGED_TITLE")),
                  1u);
        EXPECT_EQ(bytesOf(writable + "slot_1.bak.plist"), localBytes);
        tapNode(slots->getSlotCard(1));
        run(0.3f);
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popup()->getTextLabel()->getString(), GVUtils::getLocalizedString("DAMAGED_SLOT_MESSAGE"));
        EXPECT_EQ(loadingLayer(), nullptr) << "nothing starts before the answer";
        alert_popup_test::answer(popup(), yes);
        EXPECT_EQ(slots->getPopup(), nullptr);
        GVLoadingLayer* loading = loadingLayer();
        if (yes) {
            ASSERT_NE(loading, nullptr);
            EXPECT_EQ(loading->getToScene(), kSceneGameplay);
            EXPECT_EQ(GameSave::readSlotMeta(GameSave::getInstance()->readSlot(1)), GameSave::Valid);
            // The bytes were set aside when the menu read the slot. Starting the new game must
            // neither replace that backup nor add a second one of the same bytes.
            EXPECT_EQ(bytesOf(writable + "slot_1.bak.plist"), localBytes);
            EXPECT_FALSE(std::filesystem::exists(writable + "slot_1.bak.2.plist")) << "kept once";
            EXPECT_EQ(bytesOf(writable + "slot_1.cloud.bak"), cloudBytes);
            // Whether a push goes out is left open. A forced one is ruled out, because the player
            // agreed to a new game without being shown a choice between two copies.
            for (const auto& push : cloud->pushes) EXPECT_FALSE(push.force);
        } else {
            EXPECT_EQ(loading, nullptr);
            EXPECT_FALSE(slots->isHiding());
            // After No the slot file is byte for byte what it was. The backup made on reading
            // stays, and the cloud's text has not been set aside, as nothing is about to replace
            // it.
            EXPECT_EQ(bytesOf(writable + "slot_1.plist"), localBytes);
            EXPECT_EQ(bytesOf(writable + "slot_1.bak.plist"), localBytes);
            EXPECT_FALSE(std::filesystem::exists(writable + "slot_1.bak.2.plist")) << "kept once";
            EXPECT_FALSE(std::filesystem::exists(writable + "slot_1.cloud.bak"));
            EXPECT_TRUE(cloud->pushes.empty());
            run(0.3f);
            EXPECT_FLOAT_EQ(slots->getSlotCard(1)->getScale(), 1.0f) << "the card is left pressed";
        }
    }
    cloud->texts.clear();
}

// The same, with the slot's last good save kept: a tap brings it back, with
// nothing to ask, and the campaign map follows, where the player is told
// from when the save is.
TEST_F(SaveSlotsMenuTest, ADamagedSlotWithNoUsableCopyTakesItsLastGoodSaveBack) {
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    writeSlot(1, slotMap("valid", "last good", 200));
    // Written as a slot first and then renamed, so the earlier save is a real one in the game's
    // own format. The broken slot and cloud texts then leave it as the only usable copy.
    std::filesystem::rename(writable + "slot_1.plist", writable + "slot_1.prev.plist");
    std::ofstream(writable + "slot_1.plist", std::ios::binary) << "<?xml version=\"1.0\"?><plist><dict><key>rev";
    cloud->texts[1] = "{\"campaign\": {\"lev";
    titleScreen();
    SaveSlotsMenu* slots = openSlots();
    tapNode(slots->getSlotCard(1));
    EXPECT_EQ(popup(), nullptr);
    GVLoadingLayer* loading = loadingLayer();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getToScene(), kSceneMap);
    EXPECT_EQ(GameSave::getInstance()->readSlot(1).at("rev_id").asString(), "last good");
    // The slot and the save in memory must agree: the restored copy is loaded as well as written
    // back.
    EXPECT_EQ(GameSave::getInstance()->getRevId(), "last good");
    const ValueMap& notice = AlertController::getInstance()->getPendingAlert();
    ASSERT_EQ(notice.count("text_key"), 1u);
    EXPECT_EQ(notice.at("text_key").asString(), "SAVE_SLOT_RESTORED_MESSAGE");
    // The controller outlives the test, and a notice left in it could come up in a later one. The
    // reference may point into the controller, so it is not read after this.
    AlertController::getInstance()->clearPendingAlert();
    cloud->texts.clear();
}

// A card says so when its slot's progress is at stake: its latest save
// failed, or its damage could not be kept aside (nothing may replace it).
TEST_F(SaveSlotsMenuTest, ACardSaysWhenItsSlotIsNotSavedOrReadOnly) {
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    const struct {
        const char* name;
        bool damaged;
        bool failWrites;
        const char* note;  // null: none
    } cases[] = {
        {"saved", false, false, nullptr},
        {"its save failed", false, true, "SLOT_NOT_SAVED_NOTE"},
        {"damage not kept", true, true, "SLOT_READ_ONLY_NOTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameSave* save = GameSave::getInstance();
        save->resetForTesting();
        for (const char* name : {"slot_1.plist", "slot_1.bak.plist"}) std::remove((writable + name).c_str());
        if (c.damaged) {
            std::ofstream(writable + "slot_1.plist", std::ios::binary) << "damaged";
        } else {
            writeSlot(1, slotMap("valid"));
            save->setCurrentSlot(1);
            save->load();
        }
        // From here a file sync fails with EIO. The hook goes in after the slot file is written,
        // so the set-up succeeds and only the step under test fails: the save below, or the
        // setting aside of the damage when the slot is read.
        if (c.failWrites) fnd::fileSystemCalls().fsync = [](int) { errno = EIO; return -1; };
        if (!c.damaged) {
            // Only the undamaged rows save. In the damaged row the failure has to come from the
            // backup, and a save would mix the two.
            save->setSavePending(true);
            save->save();
        }
        titleScreen();
        SaveSlotsMenu* slots = openSlots();
        // The cards are built by now, so their notes stand. Nothing between the hook and this line
        // can leave the test early, so the failing sync does not reach later tests.
        fnd::resetFileSystemCalls();
        SaveSlotItem* card = slots->getSlotCard(1);
        // Both notes are looked for in each row, so a card that shows the wrong one, or both, is
        // caught.
        for (const char* key : {"SLOT_NOT_SAVED_NOTE", "SLOT_READ_ONLY_NOTE"}) {
            const bool shown = c.note != nullptr && std::string(key) == c.note;
            EXPECT_EQ(texts(card).count(GVUtils::getLocalizedString(key)), shown ? 1u : 0u) << key;
        }
        engine::Node* badge = card->getContent()->getChildByName("issue_badge");
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->isVisible(), c.note != nullptr);
        AlertController::getInstance()->clearPendingAlert();
    }
}

// The question is asked in the player's language, from the bundle's texts.
TEST_F(SaveSlotsMenuTest, TheDamagedSlotQuestionIsReadableInEnglishAndArabic) {
    engine::FileUtils::getInstance()->addSearchPath(fnd::sourceTreePath() + "/bundle/localization/");
    std::map<int, std::string> shown;
    for (const int language : {0, 14}) {
        GameSave::getInstance()->setLanguage(language);
        // Follows the change of language, so the texts are looked up anew and not taken from the
        // table of the previous turn.
        GVUtils::resetLocalization();
        writeSlot(1, slotMap("damaged"));
        titleScreen();
        tapNode(openSlots()->getSlotCard(1));
        // With no pop-up the entry stays unset, and shown[...] below then yields an empty string,
        // so the test fails on its checks and not on a null pointer.
        if (popup() != nullptr) shown[language] = popup()->getTextLabel()->getString();
    }
    // The language and the loaded table are both shared, so both go back before the checks.
    GameSave::getInstance()->setLanguage(0);
    GVUtils::resetLocalization();
    EXPECT_NE(shown[0].find("damaged"), std::string::npos) << shown[0];
    // Arabic letters (alef, lam), whatever the translator's wording.
    EXPECT_NE(shown[14].find("\u0627\u0644"), std::string::npos) << shown[14];
    EXPECT_NE(shown[14], shown[0]) << "not the English text";
}

TEST_F(SaveSlotsMenuTest, OnePopupAtATimeAndDeletingGoesThroughIt) {
    writeSlot(2, slotMap("valid"));
    titleScreen();
    SaveSlotsMenu* slots = openSlots();
    slots->onSlotDelete(2);
    UIAlertPopup* first = popup();
    ASSERT_NE(first, nullptr);
    // Asks about another slot while the first question is open. The request has to be refused, not
    // queued or laid over the first, hence the count of children below.
    slots->showDialog("incompatible", 3);
    EXPECT_EQ(slots->getPopup(), first) << "a second pop-up is never shown";
    int popups = 0;
    for (engine::Node* child : menu->getChildren())
        popups += dynamic_cast<UIAlertPopup*>(child) ? 1 : 0;
    EXPECT_EQ(popups, 1);
    alert_popup_test::answer(first, true);
    // The answer has to reach slot 2, which the first pop-up asked about, and not slot 3 of the
    // refused one. The card is then redrawn without its delete button.
    EXPECT_TRUE(GameSave::getInstance()->readSlot(2).empty());
    EXPECT_EQ(slots->getSlotCard(2)->getContent()->getChildByName("delete_button"), nullptr);
    EXPECT_EQ(slots->getPopup(), nullptr);
}

TEST_F(SaveSlotsMenuTest, TheMenuWaitsForASyncInProgressOrCancelsIt) {
    // In Russian, whose letters the title face lacks.
    GameSave::getInstance()->setLanguage(9);
    titleScreen();
    cloud->lastChange = 7;  // a change notice: a sync is due
    menu->onStartButton(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    SaveSlotsMenu* slots = keep(menu->getSaveSlotsMenu());
    // Language 9 matters only while the menu's labels are made. It goes back at once, and the
    // button keeps the face it was given.
    GameSave::getInstance()->setLanguage(0);
    // Nothing here finishes the sync, so it is still in progress when the waiting message and
    // Cancel are looked for.
    run(0.6f);
    EXPECT_TRUE(slots->getSyncMessage()->isVisible());
    EXPECT_TRUE(slots->getCancelButton()->isVisible());
    EXPECT_NE(slots->getCancelButton()->getTitleRenderer()->getTrueTypeConfig().fontFile.find("PTSans-Bold.ttf"),
              std::string::npos)
        << "Cancel is written in the language's face";
    EXPECT_FALSE(slots->getSlotsNode()->isVisible());
    // touch() is given a point in world space, whereas the button's position is relative to its
    // parent, so the parent converts it.
    touch(slots->getCancelButton()
              ->getParent()
              ->convertToWorldSpace(slots->getCancelButton()->getPosition())
              .x,
          slots->getCancelButton()
              ->getParent()
              ->convertToWorldSpace(slots->getCancelButton()->getPosition())
              .y);
    EXPECT_TRUE(slots->getSlotsNode()->isVisible()) << "Cancel shows the cards at once";
    EXPECT_FALSE(slots->getSyncMessage()->isVisible());
    EXPECT_FALSE(menu->getCloudSync()->isSyncing());
    EXPECT_EQ(menu->getCloudSync()->getStatus(), -1);
}

TEST_F(SaveSlotsMenuTest, TheCloudNoticeFollowsTheSyncsResult) {
    const engine::Size window = director->getWinSize();
    const struct {
        const char* name;
        bool available;
        int result;  // of the sync that runs while the menu is open
        // The rows show that the result alone does not decide it: without a cloud the notice shows
        // even at result 0, and with one, 9303 brings it up while 3 does not.
        bool notice;
    } cases[] = {{"no cloud", false, 0, true},
                 {"unreachable", true, 9303, true},
                 {"a plain error", true, 3, false},
                 {"success", true, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The title screen opens with the cloud available in each row. Only then does the row's
        // value go in, so the rows differ just in the sync that runs under the open menu.
        cloud->available = true;
        titleScreen();
        cloud->available = c.available;
        // Raised and not set to a fixed number, because the same value on the next pass would not
        // count as a change and no sync would be due.
        cloud->lastChange += 1;
        menu->onStartButton(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        SaveSlotsMenu* slots = keep(menu->getSaveSlotsMenu());
        cloud->finish("cacheSlots", c.result);
        run(1.5f);
        EXPECT_TRUE(slots->getSlotsNode()->isVisible());
        EXPECT_EQ(slots->getCloudNotice()->isVisible(), c.notice);
        // The panel moves to make room for the notice: in a window 768 high its y is 384 without
        // one and 424 with it.
        EXPECT_FLOAT_EQ(slots->getPanel()->getPosition().y,
                        window.height / 2 + (c.notice ? 40 : 0));
    }
}

TEST_F(SaveSlotsMenuTest, ATapBesideThePanelClosesItAndTheMainScreenReturns) {
    titleScreen();
    SaveSlotsMenu* slots = openSlots();
    touch(534, 500);  // on the panel
    EXPECT_FALSE(slots->isHiding());
    touch(20, 20);
    EXPECT_TRUE(slots->isHiding());
    // The title screen lets go of the menu as soon as the closing begins, while the node itself
    // stays in the scene until the closing has run, hence the wait before its parent is checked.
    EXPECT_EQ(menu->getSaveSlotsMenu(), nullptr);
    EXPECT_FALSE(menu->isSlotSelected());
    run(0.4f);
    EXPECT_EQ(slots->getParent(), nullptr);
    EXPECT_EQ(loadingLayer(), nullptr);
}

}  // namespace
