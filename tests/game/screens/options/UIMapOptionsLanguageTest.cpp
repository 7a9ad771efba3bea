/*
 * Drives the language screen, with its sixteen buttons in a panel, from opening to choice or
 * close. The fixture's open writes the list of disabled languages, sets the current language and
 * creates the screen from an options menu; the tests then touch buttons and read back their
 * pictures, scale and state. A choice is followed to its end: the saved language, the options
 * file, the moved mark, the texts, and the loading layer put on the running scene. Where a touch
 * must do nothing, the absence of that layer shows that no reload began.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/save/GVSaveFiles.h"
#include "game/save/GameSave.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/options/UIMapOptionsLanguage.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/options/VLUIMenuBackground.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/focus/GVFocus.h"
#include "tests/game/screens/options/OptionsTestSupport.h"

namespace {

using engine::Vec2;

// SetUp gives these two frames different sizes, 170 x 80 and 172 x 82, so a check on the displayed
// frame can tell the styles apart.
constexpr const char* kUnselected = "asst_settings_common_button_0001.png";
constexpr const char* kSelected = "asst_settings_common_button_0002.png";

// The campaign map's scene type without its map: the language screen only
// asks whether the running scene is the map.
class BareMapScene : public MapScene {
public:
    static BareMapScene* create() {
        // Only GVScene's init runs, which passes over MapScene's own, while the object still
        // counts as a MapScene in a type check.
        return engine::initAndAutorelease(new BareMapScene(),
                                          [](BareMapScene* scene) { return scene->GVScene::init(); });
    }
    // Goes straight to the engine's scene, so no arrival work of the game's scene classes runs on
    // a map that was never set up.
    void onEnterTransitionDidFinish() override { engine::Scene::onEnterTransitionDidFinish(); }
};

// A missing sprite counts as not showing the frame, so the caller's check fails instead of
// crashing. The frame itself must already be in the cache.
bool shows(engine::Sprite* sprite, const std::string& frame) {
    return sprite != nullptr &&
           sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
}

// The grey look is told by the shader program on the node. A missing node is not grey, so a
// disabled button without its picture fails the test.
bool isGrey(engine::Node* node) {
    return node != nullptr && node->getProgramState() != nullptr &&
           node->getProgramState()->getProgram()->getProgramType() ==
               engine::backend::ProgramType::GRAY_SCALE;
}

class UIMapOptionsLanguageTest : public test::OptionsTest {
protected:
    // The screen opened by an options menu over the running scene, in the
    // language `current`, with the languages `disabled` listed in the
    // settings (no list at all when `withList` is false).
    UIMapOptionsLanguage* open(int current, const std::vector<int>& disabled = {},
                               bool withList = true) {
        // The languages {2, 9} become the keys 2 and 9, each with a true value. An empty vector
        // still writes an empty dictionary, while withList set to false leaves out the whole key.
        std::string list;
        for (int language : disabled) list += "<key>" + std::to_string(language) + "</key><true/>";
        settings.write("metagame_settings.plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" +
                           (withList ? "<key>languages_disabled</key><dict>" + list + "</dict>"
                                     : std::string()) +
                           "</dict></plist>");
        // The language is set before the screen is created, because the tests expect the button of
        // this language to be marked from the start.
        GameSave::getInstance()->setLanguage(current);
        return openFromOptions(&UIMapOptionsLanguage::create);
    }
    engine::ui::Button* button(UIMapOptionsLanguage* screen, int language) {
        return screen->getButton(language);
    }
    engine::Sprite* nameImage(engine::ui::Button* b) {
        // Gives null when the button has no child with this tag or the child is not a sprite,
        // which shows and isGrey both accept.
        return dynamic_cast<engine::Sprite*>(b->getChildByTag(UIMapOptionsLanguage::kNameImageTag));
    }
    // The button shows the style of a chosen (or not chosen) language.
    void expectStyle(UIMapOptionsLanguage* screen, int language, bool selected) {
        SCOPED_TRACE("language " + std::to_string(language));
        engine::ui::Button* b = button(screen, language);
        // A failed assertion leaves only this helper; the calling test goes on with its next
        // check.
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(shows(b->getRendererNormal(), selected ? kSelected : kUnselected));
        EXPECT_TRUE(shows(nameImage(b), UIMapOptionsLanguage::nameImage(language, selected)));
    }
    void tapButton(engine::ui::Button* b) {
        const Vec2 at = worldCentre(b);
        touch(at.x, at.y);
    }
    // Null means that no loading layer is on the scene, which the tests use as the sign that no
    // language change began.
    GVLoadingLayer* doors(engine::Node* scene) {
        return dynamic_cast<GVLoadingLayer*>(scene->getChildByName("GVLoadingLayer"));
    }
};

TEST_F(UIMapOptionsLanguageTest, SixteenButtonsInFourRowsWithTheCurrentLanguageMarked) {
    UIMapOptionsLanguage* screen = open(6);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(owner->getLanguageMenu(), screen);
    EXPECT_TRUE(test::sameSize(screen->getPanel()->getContentSize(), engine::Size(820, 490)));
    const float rows[] = {370, 280, 190, 100};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        engine::ui::Button* b = button(screen, i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getParent(), screen->getPanel());
        // The buttons fill the rows from left to right. Button 6 is in column 6 % 4 = 2 and row 6
        // / 4 = 1, so it sits at (125 + 380, 280) = (505, 280).
        EXPECT_EQ(b->getPosition(), Vec2(125 + 190 * (i % 4), rows[i / 4]));
        EXPECT_FLOAT_EQ(b->getScale(), 0.9f);
        expectStyle(screen, i, i == 6);
        EXPECT_TRUE(b->isEnabled());
    }
    EXPECT_EQ(screen->getSelectedButton(), button(screen, 6));
    EXPECT_EQ(GVFocus::getFocused(), dynamic_cast<GVFocus*>(button(screen, 6)));
    // The name images are numbered from one: the selected style first.
    EXPECT_EQ(UIMapOptionsLanguage::nameImage(0, true), "settings_lenguages_button_text_0001.png");
    EXPECT_EQ(UIMapOptionsLanguage::nameImage(15, false), "settings_lenguages_button_text_0032.png");
}

TEST_F(UIMapOptionsLanguageTest, ALanguageOutsideTheTableMarksNone) {
    // One below the first code, one past the last, and one far outside.
    for (int current : {-1, 16, 99}) {
        SCOPED_TRACE(current);
        UIMapOptionsLanguage* screen = open(current);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getSelectedButton(), nullptr);
        for (int i = 0; i < 16; ++i) expectStyle(screen, i, false);
        screen->onClose();
        frame();
    }
}

TEST_F(UIMapOptionsLanguageTest, DisabledLanguagesAreGreyAndInert) {
    // The current language may itself be disabled: marked, grey and inert.
    UIMapOptionsLanguage* screen = open(9, {2, 9});
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        engine::ui::Button* b = button(screen, i);
        const bool disabled = i == 2 || i == 9;
        EXPECT_EQ(b->isEnabled(), !disabled);
        // The button's disabled picture and the name image on top of it are separate nodes, so
        // each must be turned grey by itself.
        EXPECT_EQ(isGrey(b->getRendererDisabled()), disabled);
        EXPECT_EQ(isGrey(nameImage(b)), disabled);
    }
    EXPECT_EQ(screen->getSelectedButton(), button(screen, 9));
    expectStyle(screen, 9, true);

    // A tap on a disabled button must leave everything as it was: the saved language, the scene
    // and the button's resting scale of 0.9.
    tapButton(button(screen, 2));
    run(0.1f);
    EXPECT_EQ(GameSave::getInstance()->getLanguage(), 9);
    EXPECT_EQ(doors(running()), nullptr);
    EXPECT_FLOAT_EQ(button(screen, 2)->getScale(), 0.9f);
}

TEST_F(UIMapOptionsLanguageTest, SettingsWithoutTheListDisableNothing) {
    // The settings file exists here but has no languages_disabled key, unlike the empty list that
    // the other tests use by default.
    UIMapOptionsLanguage* screen = open(0, {}, false);
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(button(screen, i)->isEnabled()) << i;
}

TEST_F(UIMapOptionsLanguageTest, PressFeedbackIsGivenOnlyByTheOtherLanguages) {
    UIMapOptionsLanguage* screen = open(3);
    ASSERT_NE(screen, nullptr);
    const Vec2 current = worldCentre(button(screen, 3));
    const Vec2 other = worldCentre(button(screen, 5));

    // The current language's button does not even shrink under a finger.
    touch(current.x, current.y, false);
    // Some time has to pass before the scale is read, or feedback that takes a few frames would be
    // missed.
    run(0.1f);
    EXPECT_FLOAT_EQ(button(screen, 3)->getScale(), 0.9f);
    // The finger is lifted 300 points above the button, so this touch ends without choosing
    // anything.
    drag(current, current + Vec2(0, 300));

    touch(other.x, other.y, false);
    run(0.1f);
    // The scale tells the stages apart: 0.9 at rest, 0.95 under a finger, and 1.0 once the finger
    // has moved.
    EXPECT_FLOAT_EQ(button(screen, 5)->getScale(), 0.95f);
    // Dragged off and let go: the move's feedback stays and nothing is chosen.
    drag(other, other + Vec2(0, 300));
    run(0.1f);
    EXPECT_FLOAT_EQ(button(screen, 5)->getScale(), 1.0f);
    EXPECT_EQ(GameSave::getInstance()->getLanguage(), 3);
    EXPECT_EQ(doors(running()), nullptr);
    expectStyle(screen, 3, true);
}

TEST_F(UIMapOptionsLanguageTest, ChoosingALanguageSavesItAndReloadsTheFrontEnd) {
    struct Case {
        const char* name;
        bool onMap;
        int chosen;
        int sceneCode;
        int zOrder;
    };
    // On the map the reload goes from the map back to the map, with the layer at z 10. In any
    // other scene it leads to the main menu, with the layer at the highest z there is.
    const Case cases[] = {
        {"on the campaign map", true, 2, kSceneMap, 10},
        {"anywhere else", false, 14, kSceneMainMenu, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onMap) {
            director->replaceScene(BareMapScene::create());
            frame();
        }
        // The scene is remembered before the screen opens, because the loading layer is expected
        // on this scene and not on the language screen.
        engine::Scene* here = running();
        UIMapOptionsLanguage* screen = open(0);
        ASSERT_NE(screen, nullptr);
        // The English table is loaded before the change.
        EXPECT_EQ(GVUtils::localize("OPTIONS_MUSIC"), "Music");

        tapButton(button(screen, c.chosen));
        GVLoadingLayer* layer = doors(here);
        ASSERT_NE(layer, nullptr);
        // Both ends of the load are the same scene, so the front end is rebuilt in the new
        // language without going elsewhere.
        EXPECT_EQ(layer->getFromScene(), c.sceneCode);
        EXPECT_EQ(layer->getToScene(), c.sceneCode);
        EXPECT_TRUE(layer->getParams().empty());
        EXPECT_EQ(layer->getLocalZOrder(), c.zOrder);
        EXPECT_EQ(GameSave::getInstance()->getLanguage(), c.chosen);
        // Read back through the save files, so a choice held only in memory would fail here.
        EXPECT_EQ(GVSaveFiles::readConfigFile()["language"].asInt(), c.chosen)
            << "the options file holds the choice";
        EXPECT_EQ(screen->getSelectedButton(), button(screen, c.chosen));
        expectStyle(screen, 0, false);
        expectStyle(screen, c.chosen, true);
        // The English table was loaded before the tap, so another text for the same key shows that
        // it was let go. Without that first lookup the check would pass even if nothing had been
        // dropped.
        if (c.chosen == GVUtils::kLanguageArabic) {
            EXPECT_NE(GVUtils::localize("OPTIONS_MUSIC"), "Music") << "the texts were dropped";
        }

        director->replaceScene(test::StandInScene::create());
        frame();
        GameSave::getInstance()->resetForTesting();
        GVUtils::resetLocalization();
    }
}

TEST_F(UIMapOptionsLanguageTest, ClosingTellsTheOwnerAndLeaves) {
    UIMapOptionsLanguage* screen = open(0);
    ASSERT_NE(screen, nullptr);
    const Vec2 close = worldCentre(screen->getPanel()->getCloseButton());
    touch(close.x, close.y);
    frame();
    EXPECT_EQ(owner->getLanguageMenu(), nullptr);
    EXPECT_EQ(running()->getChildByName("GVLoadingLayer"), nullptr);
    // The screen may have been destroyed by now, so its pointer is not used; the scene's children
    // are searched by type instead.
    for (engine::Node* child : running()->getChildren()) {
        EXPECT_EQ(dynamic_cast<UIMapOptionsLanguage*>(child), nullptr) << "the screen is gone";
    }
}

}  // namespace
