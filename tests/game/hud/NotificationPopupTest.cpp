/*
 * Opens the pop-ups behind the notification buttons and checks how they pause play, close, and
 * fill their title, stat rows and picture from the settings. A pop-up comes up either through a
 * tap on a button in a running stage or straight from create(), which is enough for tests that
 * only read its labels and icons. Stage, controller and pop-up share the state of being open: the
 * stage holds the current notification and the controller a flag, and closing has to clear both.
 * The later tests leave made-up records aside and run over the enemies named by the bundled stage
 * files, in each language with a table of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FocusHighlightSupport.h"
#include "NotificationTestSupport.h"
#include "engine/base/Controller.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/hud/GVNotificationButton.h"
#include "game/hud/NotificationTooltipEnemies.h"
#include "game/hud/NotificationTooltipTips.h"
#include "game/uikit/StatText.h"
#include "game/screens/QMCoverLayer.h"
#include "game/uikit/GVButton.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/SourceTree.h"
#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/NotificationCenter.h"

namespace {

using namespace notification_test;
using engine::Vec2;

// The touch phase handed to onCloseTouch when a test calls the close button's handler directly.
constexpr int kEnded = GVNotificationTooltipBase::kTouchEnded;

class NotificationPopupTest : public NotificationTest {
protected:
    GVNotificationController* controller = GVNotificationController::getInstance();

    // Opens the pop-up of the first button with a tap on it.
    GVNotificationTooltipBase* tapFirstButton() {
        // Needs at least one button in the column. The button's position is in its parent's space,
        // so the parent converts it to the world point to tap. The result is null when no pop-up
        // opened or when the stage's notification is of another type.
        GVNotificationButton* button = controller->getButtons().front();
        gameplay_test::tapAt(director, button->getParent()->convertToWorldSpace(button->getPosition()));
        return dynamic_cast<GVNotificationTooltipBase*>(stage->getNotification());
    }
    // Calls the cover's handler directly instead of sending the touch through the director. A
    // touch stores view coordinates, so the world point is converted first.
    void touchCover(GVUIMapMenu* popup, const Vec2& world) {
        engine::Touch touch;
        const Vec2 inView = director->convertToUI(world);
        touch.setTouchInfo(0, inView.x, inView.y);
        popup->onCoverTouch(&touch);
    }
    // Replaces the whole "bottom_info" table: the stat keys in row order, an icon for "damage" and
    // "armor_0" only, and one position entry per row. Anything a test adds to the table must be
    // added after this call, or it is lost.
    void setLayout(const ValueVector& keys) {
        ValueMap data{{"damage", Value(ValueMap{{"icon", Value("gui_bottom_info_icon_damage.png")}})},
                      {"armor_0", Value(ValueMap{{"icon", Value("gui_bottom_info_icon_armor.png")},
                                                 {"armorIcon", Value("gui_bottom_info_armor_0001.png")}})}};
        // The same position serves all the rows, since these tests read texts and pips and not
        // places.
        ValueMap row{{"text_position", Value(xy(250, 40))}, {"icon_position", Value(xy(226, 40))}};
        GameSettings::getInstance()->guiIngameSettings["bottom_info"] = ValueMap{
            {"types", Value(ValueMap{{"enemy_notification", Value(ValueMap{{"data", Value(keys)}})}})},
            {"data", Value(data)},
            {"data_positions_notification", Value(ValueVector{Value(row), Value(row), Value(row)})}};
    }
};

// Two enemies are announced so that a second button remains to be tried while the first one's
// pop-up is up.
TEST_F(NotificationPopupTest, AButtonOpensItsPopupWhichPausesPlayUntilClosed) {
    enter("testland", 1, 20);
    addEnemy("grunt");
    addEnemy("brute");
    controller->notifyNewEnemy("grunt");
    controller->notifyNewEnemy("brute");
    frames(0.3f);

    auto* popup = dynamic_cast<NotificationTooltipEnemies*>(tapFirstButton());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(stage->isPlaying());
    EXPECT_TRUE(controller->isTooltipOpen());
    EXPECT_EQ(popup->getParent(), gui);
    EXPECT_FALSE(focus_test::highlightHidesFace(popup->getCloseButton()));

    // One at a time: the other button opens nothing while this one is up.
    frames(0.3f);
    // The tapped button has left the column by now, so the one still listed is the brute's, and
    // both ways of opening it must be refused.
    ASSERT_EQ(controller->getButtons().size(), 1u);
    controller->openFirst();
    controller->getButtons().front()->openTooltip();
    EXPECT_EQ(stage->getNotification(), popup);
    EXPECT_EQ(controller->getButtons().size(), 1u);

    // The second call arrives while the first close is still under way and must not close or
    // resume anything twice.
    popup->onCloseTouch(popup->getCloseButton(), kEnded);
    popup->onCloseTouch(popup->getCloseButton(), kEnded);  // closing: ignored
    frames(0.3f);
    EXPECT_EQ(stage->getNotification(), nullptr);
    EXPECT_TRUE(stage->isPlaying());
    EXPECT_FALSE(controller->isTooltipOpen());
    // The pop-up must also be gone from the HUD's children, not merely forgotten by the stage.
    for (engine::Node* child : gui->getChildren()) {
        EXPECT_EQ(dynamic_cast<NotificationTooltipEnemies*>(child), nullptr);
    }
}

// A stage still held after another took its place (by a pending callback,
// say) leaves the column of the stage in play alone when it finally goes.
TEST_F(NotificationPopupTest, AStageReleasedLateKeepsTheButtonsOfTheStageInPlay) {
    enter("testland", 1, 20);
    end_stage_test::BareStage* earlier = stage;
    // The extra reference keeps the first stage alive through leave(), so its end comes at
    // release(), when the second stage already has a button of its own.
    earlier->retain();
    leave();
    enter("testland", 1, 20);
    addEnemy("grunt");
    controller->notifyNewEnemy("grunt");
    ASSERT_EQ(controller->getButtons().size(), 1u);
    earlier->release();
    EXPECT_EQ(controller->getButtons().size(), 1u);
    // Counting the button is not enough: it must still open a pop-up in the stage now in play.
    EXPECT_NE(tapFirstButton(), nullptr);
}

TEST_F(NotificationPopupTest, ACoverTapOutsideTheCardClosesItAndInsideDoesNothing) {
    enter("testland", 1, 20);
    addEnemy("grunt");
    // Assembled by hand in place of a tap: added to the HUD, named as the stage's notification and
    // flagged on the controller, so that closing has all of this to undo.
    auto* popup = NotificationTooltipEnemies::create("grunt");
    ASSERT_NE(popup, nullptr);
    gui->addChild(popup);
    stage->setNotification(popup);
    controller->setTooltipOpen(true);
    frames(0.3f);
    engine::Sprite* card = popup->getContainer();
    // (20, 20) is taken in the card's own space and so lies on the card, while (2, 2) below is a
    // world point in the window's corner, outside it.
    touchCover(popup, card->convertToWorldSpace(Vec2(20, 20)));
    frames(0.3f);
    EXPECT_EQ(stage->getNotification(), popup);
    touchCover(popup, Vec2(2, 2));
    touchCover(popup, Vec2(2, 2));  // a second close is ignored
    frames(0.3f);
    EXPECT_EQ(stage->getNotification(), nullptr);
    EXPECT_FALSE(controller->isTooltipOpen());
    EXPECT_TRUE(stage->isPlaying());
}

// Counts frames until the cover reaches its opacity of 180. For the enemy that is one idle frame
// plus two moving ones, 3/60 = 0.05 s against the expected 0.033 + 0.017; for the tip it is 21
// frames, 0.35 s against 0.347.
TEST_F(NotificationPopupTest, TheTipCoverDarkensTenTimesMoreSlowlyThanTheEnemyOne) {
    addEnemy("grunt");
    addTip("tip");
    struct Case {
        const char* name;
        float seconds;
    };
    for (const Case& c : {Case{"enemy", 0.033f}, Case{"tip", 0.33f}}) {
        SCOPED_TRACE(c.name);
        enter("testland", 1, 20);
        GVNotificationTooltipBase* popup = nullptr;
        QMCoverLayer* cover = nullptr;
        if (std::string(c.name) == "enemy") {
            auto* enemy = NotificationTooltipEnemies::create("grunt");
            // The cover is fetched through the concrete type, before the pop-up is kept as a
            // pointer to the common base.
            cover = enemy->getCover();
            popup = enemy;
        } else {
            auto* tip = NotificationTooltipTips::create("tip");
            cover = tip->getCover();
            popup = tip;
        }
        gui->addChild(popup);
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->getOpacity(), 0);
        // The frame that starts an action moves it no time.
        constexpr float kFrame = 1.0f / 60.0f;
        float elapsed = 0.0f;
        // The limit of one second ends the loop if the cover never gets dark; the checks after it
        // then fail instead of the test hanging.
        while (cover->getOpacity() < 180 && elapsed < 1.0f) {
            director->mainLoop(kFrame);
            elapsed += kFrame;
        }
        // The tolerance is just over one frame, enough for the rounding up to whole frames and far
        // too small to confuse the two speeds.
        EXPECT_NEAR(elapsed, c.seconds + kFrame, 0.02f);
        EXPECT_EQ(cover->getOpacity(), 180);
        popup->close();
        popup->close();  // once only: nothing left to remove or resume
        // No frame runs between close() and this check, so the pop-up has to leave its parent at
        // once.
        EXPECT_EQ(popup->getParent(), nullptr);
        leave();
    }
}

// The animation is picked while the pop-up is created, so each state of the controller is checked
// on a newly created tip.
TEST_F(NotificationPopupTest, AConnectedControllerPicksTheTipsControllerAnimation) {
    enter("testland", 1, 20);
    addTip("tip");
    auto* plain = NotificationTooltipTips::create("tip");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getAnimationFile(), "tip_relocate_tower");
    EXPECT_NE(plain->getAnimation()->getExoSkeleton(), nullptr);

    // Discovery is started before the connection is announced. The notice is posted by hand with a
    // made-up pad, so no hardware is involved.
    engine::Controller::startDiscovery();
    auto pad = std::make_unique<gc::Controller>("Test Pad", gc::Controller::ProfileKind::Extended);
    gc::NotificationCenter::defaultCenter().post(gc::Notification::ControllerDidConnect, pad.get());
    auto* withPad = NotificationTooltipTips::create("tip");
    EXPECT_EQ(withPad->getAnimationFile(), "tip_relocate_tower_controller");
    // A tip without the variant keeps its one animation.
    GameSettings::getInstance()->tooltipSettings["tip"].asValueMap()["notification"].asValueMap().erase(
        "animation_file_game_controller");
    EXPECT_EQ(NotificationTooltipTips::create("tip")->getAnimationFile(), "tip_relocate_tower");
    // Posted while `pad` is still alive, because the notice carries a raw pointer to it.
    gc::NotificationCenter::defaultCenter().post(gc::Notification::ControllerDidDisconnect, pad.get());
    plain->close();
}

// Equal bounds collapse to one number, and a damage of zero or no value reads as the localized
// "NONE". Respawn is rounded and gets its unit, 12.6 to "13s", and speed is rounded to "2", while
// cooldown keeps its decimal. Armour gives no text because its row shows pips instead.
TEST_F(NotificationPopupTest, StatValuesReadAsTheCardShowsThem) {
    const ValueMap range{{"min", Value(10)}, {"max", Value(18)}};
    struct Case {
        const char* key;
        Value value;
        std::string text;
    };
    const Case cases[] = {
        {"damage", Value(range), "10-18"},
        {"damage", Value(ValueMap{{"min", Value(12)}, {"max", Value(12)}}), "12"},
        {"damage", Value(ValueMap{{"min", Value(0)}, {"max", Value(0)}}), GVUtils::getLocalizedString("NONE")},
        {"damage", Value(), GVUtils::getLocalizedString("NONE")},
        {"respawn", Value(12.6f), "13s"},
        {"cooldown", Value(1.5f), "1.5"},
        {"skulls", Value(3), "3"},
        {"speed", Value(2.4f), "2"},
        {"armor_0", Value(45), ""},
        {"other", Value(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(stat_text::format(c.key, c.value, 1.0f), c.text);
    }
    // The info panel scales an enemy's damage.
    EXPECT_EQ(stat_text::format("damage", Value(ValueMap{{"min", Value(10)}, {"max", Value(14)}}), 1.25f),
              "13-18");
}

// "merge_unit_info" names the record that fills the gaps. Health is in both records and the
// mount's 10 beats the rider's 50; "healthString" is in the rider's alone, so the second pop-up
// takes "lots" from there.
TEST_F(NotificationPopupTest, RowsFollowTheLayoutAndAMountTakesMissingStatsFromItsRider) {
    enter("testland", 1, 20);
    GameSettings* settings = GameSettings::getInstance();
    setLayout(ValueVector{Value("health"), Value("armor_0"), Value("healthString")});
    addEnemy("mount", ValueMap{{"health", Value(10)}, {"armor", Value(45)},
                               {"info", Value(ValueMap{{"display_name", Value("Mount")},
                                                       {"merge_unit_info", Value("rider")}})}});
    settings->unitsSettings["rider"] =
        ValueMap{{"health", Value(50)}, {"healthString", Value("lots")}, {"armor_0", Value(70)}};
    auto* popup = NotificationTooltipEnemies::create("mount");
    gui->addChild(popup);
    EXPECT_EQ(popup->getStatLabel(0)->getString(), "10");  // its own health wins
    // The title is shown in capitals, whatever the case of the display name.
    EXPECT_EQ(popup->getNameLabel()->getString(), "MOUNT");

    // An armour row shows its tier with pips: 45 is the second of three.
    engine::Sprite* armour = popup->getStatIcon(1);
    ASSERT_EQ(armour->getChildren().size(), 3u);
    std::vector<bool> filled;
    // Sets the row by hand to a known 45, so the pips read below do not depend on which of the two
    // records supplied the armour.
    popup->setStatValue(popup->getStatLabel(1), "armor_0", Value(45), armour);
    // Each of the three holders stays in place and its first child is the filled pip, so the tier
    // is read from the visibility of that child and not from the number of holders.
    for (engine::Node* holder : armour->getChildren()) filled.push_back(holder->getChildren()[0]->isVisible());
    EXPECT_EQ(filled, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(popup->getStatLabel(1)->getString(), "");
    popup->close();

    // Only two rows: a third key is not shown.
    setLayout(ValueVector{Value("healthString")});
    // Despite its name this is the mount's pop-up again, now with a layout of one key. The row
    // without a key has no label at all, hence the null below.
    auto* rider = NotificationTooltipEnemies::create("mount");
    EXPECT_EQ(rider->getStatLabel(0)->getString(), "lots");
    EXPECT_EQ(rider->getStatLabel(1), nullptr);
    rider->close();
}

// The armour row shows the tier of the enemy's own armour: one pip up to
// 30, two up to 60, three above; a magic armour fills the "armor_1" row.
TEST_F(NotificationPopupTest, TheArmourRowShowsTheTierOfTheEnemysOwnArmour) {
    // The tiers are tried on both sides of their bounds: 30 gives one pip and 31 two, 60 gives two
    // and 61 three. Zero and a missing value both give none.
    enter("testland", 1, 20);
    struct Case {
        Value armour;
        int type;
        const char* row;
        int pips;
    };
    // In the case with a list the first entry counts: 25 gives one pip, where 45 or 80 would have
    // given two or three. The last two cases hold the same armour of type 1 against both rows, and
    // only "armor_1" may show it.
    const Case cases[] = {
        {Value(), 0, "armor_0", 0},
        {Value(0), 0, "armor_0", 0},
        {Value(1), 0, "armor_0", 1},
        {Value(30), 0, "armor_0", 1},
        {Value(31), 0, "armor_0", 2},
        {Value(60), 0, "armor_0", 2},
        {Value(61), 0, "armor_0", 3},
        {Value(ValueVector{Value(25), Value(45), Value(80)}), 0, "armor_0", 1},  // level 1's
        {Value(50), 1, "armor_1", 2},
        {Value(50), 1, "armor_0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.armour.asString() + " type " + std::to_string(c.type));
        // The armour key comes second, after the damage, which is why its icon is read at index 1
        // below.
        setLayout(ValueVector{Value("damage"), Value(c.row)});
        ValueMap& data = GameSettings::getInstance()->guiIngameSettings["bottom_info"].asValueMap()["data"].asValueMap();
        // setLayout describes an icon for "armor_0" alone, so the other row borrows it. This has
        // to follow setLayout, which has just replaced the table.
        data["armor_1"] = data["armor_0"];
        ValueMap extra{{"armor_type", Value(c.type)}};
        // An empty value stands for a record without the "armor" key, so the key is left out
        // instead of being stored empty.
        if (c.armour.getType() != Value::Type::NONE) extra["armor"] = c.armour;
        // The same key is registered anew for each case, so the pop-up has to be created after
        // this line to see the case's values.
        addEnemy("armoured", extra);
        auto* popup = NotificationTooltipEnemies::create("armoured");
        ASSERT_NE(popup, nullptr);
        engine::Sprite* icon = popup->getStatIcon(1);
        ASSERT_EQ(icon->getChildren().size(), 3u);
        int shown = 0;
        for (engine::Node* holder : icon->getChildren()) shown += holder->getChildren()[0]->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, c.pips);
        popup->close();
    }
}

// Every enemy a sample stage sends (or that one of them brings onto the
// road) opens a pop-up of its own in every language the bundle has: its own
// title, its texts rather than their keys, and the attack it fights with.
class SampleEnemyPopupTest : public NotificationPopupTest {
protected:
    // Strings anywhere under `value` that name an enemy record.
    static void collectEnemies(const Value& value, const ValueMap& enemies, std::set<std::string>& found) {
        // Walks maps and lists to any depth and keeps the strings that are keys of `enemies`.
        // Numbers, booleans and empty values end the walk, and since `found` is a set, an enemy
        // named many times counts once.
        switch (value.getType()) {
            case Value::Type::STRING:
                if (enemies.count(value.asString()) != 0) found.insert(value.asString());
                break;
            case Value::Type::MAP:
                // Only the child is searched; an enemy's name used as a map key is not picked up.
                for (const auto& [key, child] : value.asValueMap()) collectEnemies(child, enemies, found);
                break;
            case Value::Type::VECTOR:
                for (const Value& child : value.asValueVector()) collectEnemies(child, enemies, found);
                break;
            default:
                break;
        }
    }
    // Gathers names in two steps: first from the campaign files of both folders, then from the
    // records of the enemies found so far, until no new name turns up.
    static std::set<std::string> sentEnemies() {
        const std::string bundle = fnd::sourceTreePath() + "/bundle/";
        const ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(bundle + "units_settings.plist");
        // Refers into `file`, which therefore has to stay alive for the whole function.
        const ValueMap& enemies = file.at("enemies").asValueMap();
        std::set<std::string> sent;
        for (const char* folder : {"levels", "stages/wasteland"}) {
            for (const auto& entry : std::filesystem::directory_iterator(bundle + folder)) {
                const std::string name = entry.path().filename().string();
                // Other files in the folders are passed over, so an enemy counts as sent only if a
                // campaign file leads to it.
                if (name.find("_campaign.plist") == std::string::npos) continue;
                collectEnemies(Value(engine::FileUtils::getInstance()->getValueMapFromFile(entry.path().string())),
                               enemies, sent);
            }
        }
        // What the sent enemies call, split into or bring along.
        for (size_t before = 0; before != sent.size();) {
            // Repeats until a pass leaves the size unchanged. If a sent enemy names B and B's
            // record names C, one pass adds B, the next adds C and a third finds nothing and ends
            // the loop. It must end, since the set only grows and holds nothing but keys of
            // `enemies`.
            before = sent.size();
            // Goes over a copy because collectEnemies inserts into `sent` meanwhile; newcomers
            // wait for the next pass.
            for (const std::string& key : std::set<std::string>(sent)) {
                // at() finds every key here, because only names present in `enemies` get into the
                // set.
                collectEnemies(enemies.at(key), enemies, sent);
            }
        }
        return sent;
    }
};

// Every enemy's pop-up shows a picture: its own among the stage world's
// polaroids, or the unknown one where the world has none of it (the charger
// has no "polaroid_frame"; the testland's polaroids hold two enemies).
TEST_F(SampleEnemyPopupTest, EverySentEnemysPopupShowsItsPolaroidOrTheUnknownOne) {
    enter("testland", 1, 20);
    const std::set<std::string> sent = sentEnemies();
    // Guards against a scan that found little or nothing, with which the loop below would pass
    // without testing anything.
    ASSERT_GT(sent.size(), 10u);
    ASSERT_TRUE(sent.count("charger"));
    // Static so that the lambda given to the logger can reach it without a capture.
    static std::vector<std::string> lines;
    const engine::LogForwarder previous = engine::setLogForwarder([](const char* line) { lines.push_back(line); });
    auto logged = [](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    for (const std::string& key : sent) {
        SCOPED_TRACE(key);
        // Cleared for each enemy, so that a message found afterwards belongs to this pop-up and
        // not to an earlier one.
        lines.clear();
        auto* popup = NotificationTooltipEnemies::create(key);
        ASSERT_NE(popup, nullptr);
        // The pictures are judged by the log: a "no frame" message fails the enemy at hand, and
        // the charger must also report that the testland has no picture of it.
        EXPECT_FALSE(logged("no frame"));
        if (key == "charger") {
            EXPECT_TRUE(logged("\"charger\" has no picture among the testland polaroids"));
        }
    }
    engine::setLogForwarder(previous);
}

// The brute, armoured at 25, shows one pip of three in its pop-up.
TEST_F(SampleEnemyPopupTest, TheBrutesPopupShowsItsArmour) {
    // No layout or enemy is set up here, so both the record and the place of the armour in row 1
    // come from the settings already loaded. An armour of 25 falls in the first tier, which ends
    // at 30.
    enter("testland", 1, 20);
    auto* popup = NotificationTooltipEnemies::create("grunt_brute");
    ASSERT_NE(popup, nullptr);
    engine::Sprite* icon = popup->getStatIcon(1);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->getChildren().size(), 3u);
    std::vector<bool> filled;
    for (engine::Node* holder : icon->getChildren()) filled.push_back(holder->getChildren()[0]->isVisible());
    EXPECT_EQ(filled, (std::vector<bool>{true, false, false}));
    popup->close();
}

TEST_F(SampleEnemyPopupTest, EverySentEnemyHasItsOwnTitleTextsAndAttackInEveryLanguage) {
    enter("testland", 1, 20);
    const std::set<std::string> sent = sentEnemies();
    ASSERT_GT(sent.size(), 10u);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The search paths and the language are shared by the whole program, so both are remembered
    // here and put back after the loop.
    const auto searchPaths = files->getSearchPaths();
    files->addSearchPath(fnd::sourceTreePath() + "/bundle/localization");
    GameSave* save = GameSave::getInstance();
    const int language = save->getLanguage();
    // Tries the language numbers 0 to 15. A number that yields the same file name as 0 is skipped
    // so that table is not checked twice, and so is a table the bundle does not hold.
    for (int table = 0; table < 16; ++table) {
        const std::string file = GVUtils::getLocalizationFileName(table);
        if (table != 0 && file == GVUtils::getLocalizationFileName(0)) continue;
        if (!std::filesystem::exists(fnd::sourceTreePath() + "/bundle/localization/" + file)) continue;
        save->setLanguage(table);
        // Needed after each change of language, so that texts loaded for the previous table are
        // not used again.
        GVUtils::resetLocalization();
        // Starts empty for each language, because titles have to differ within one language and
        // not between languages.
        std::map<std::string, std::string> titles;
        for (const std::string& key : sent) {
            SCOPED_TRACE(file + ": " + key);
            auto* popup = NotificationTooltipEnemies::create(key);
            ASSERT_NE(popup, nullptr);
            const std::string title = popup->getNameLabel()->getString();
            EXPECT_FALSE(title.empty());
            // emplace leaves an existing entry alone, so on a repeated title `other` points to the
            // enemy that had it first and the failure message can name it.
            const auto [other, fresh] = titles.emplace(title, key);
            EXPECT_TRUE(fresh) << "titled like " << other->second;
            for (engine::Node* child : popup->getContainer()->getChildren()) {
                auto* label = dynamic_cast<engine::Label*>(child);
                if (label == nullptr) continue;
                // A text without a translation would show its key, and the keys looked for contain
                // "ENCYCLOPEDIA", so that word in a label gives a missing text away.
                EXPECT_EQ(label->getString().find("ENCYCLOPEDIA"), std::string::npos) << label->getString();
            }
            // "NONE" is what a damage row reads when the value is missing or zero, so the first
            // row must show something else for an enemy that fights. It is compared in the current
            // language.
            EXPECT_NE(popup->getStatLabel(0)->getString(), GVUtils::getLocalizedString("NONE"));
            popup->close();
        }
    }
    save->setLanguage(language);
    // Reset once more after the language is restored, so that the texts of the last table tried do
    // not linger for later tests.
    GVUtils::resetLocalization();
    files->setSearchPaths(searchPaths);
}

}  // namespace
