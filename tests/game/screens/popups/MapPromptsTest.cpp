// The map's rate prompt and update prompt, opened by the map HUD: the
// points the rate prompt spends, the one exit of a rating, the cover's strip
// under the panel, the back key, the Arabic title box, and the update
// prompt that nothing closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/save/GameSave.h"
#include "game/screens/options/UIMapOptionsLanguage.h"
#include "game/screens/popups/RateMeDialogPopup.h"
#include "game/screens/popups/UIMapUpdateGamePopup.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/SourceTree.h"
#include "system/storekit/StoreReviewController.h"
#include "tests/game/screens/BoostersTestSupport.h"

namespace {

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

// Opens the prompts through the map's HUD, as the game does, and sends touches straight to their
// handlers. The store review controller and the save are shared by all tests, so both ends of a
// test reset what they touch there.
class MapPromptsTest : public test::BoostersTest {
protected:
    void SetUp() override {
        BoostersTest::SetUp();
        addFrames({{"briefing_play_button.png", 0, 0, 120, 40}, {"popup_rate_star.png", 0, 0, 40, 40}});
        // Clears the request count, so that a test can expect exact numbers such as 0 or 1.
        sk::StoreReviewController::resetForTesting();
        map = showMap();
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override {
        sk::StoreReviewController::resetForTesting();
        // Some tests switch the language in the shared save; without this the next test would
        // build its texts in the last language used.
        GameSave::getInstance()->setLanguage(0);
        BoostersTest::TearDown();
    }
    // The callback counts how often the prompt reports its closing, which lets the tests tell one
    // close from two.
    RateMeDialogPopup* showRate() {
        return map->getMapLayerUI()->showRateMePopup([this] { ++closes; });
    }
    // Calls the cover's handler with a touch at a point of the panel's own space. The point goes
    // to world space and then to view coordinates, which setTouchInfo expects. The panel is a
    // separate argument because the rate prompt is measured from its container and the update
    // prompt from the popup itself.
    void coverTouch(GVUIMapMenu* popup, engine::Node* panel, const Vec2& inPanel) {
        const Vec2 inView = director->convertToUI(panel->convertToWorldSpace(inPanel));
        finger.setTouchInfo(0, inView.x, inView.y);
        popup->onCoverTouch(&finger);
    }
    // The false marks the event as a release; no press is sent before it.
    void releaseEscape() {
        engine::EventKeyboard event(engine::EventKeyboard::KeyCode::KEY_ESCAPE, false);
        director->getEventDispatcher()->dispatchEvent(&event);
    }

    MapScene* map = nullptr;
    int closes = 0;
};

TEST_F(MapPromptsTest, ShowingThePromptSpendsItsPointsEvenWhenOnlyClosed) {
    // Any count above 0 would do: it must be 0 as soon as the prompt is shown, before the player
    // answers, and already written with no save pending.
    GameSave::getInstance()->setRatemePoints(7);
    RateMeDialogPopup* popup = showRate();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GameSave::getInstance()->getRatemePoints(), 0);
    EXPECT_FALSE(GameSave::getInstance()->isSavePending()) << "saved";
    // Lets the entry finish before the touch. The back key test brackets its length: it is still
    // running after 0.1 seconds and over after 0.35.
    run(0.35f);
    popup->onCloseTouch(popup->getCloseButton(), TouchType::ENDED);
    EXPECT_EQ(closes, 1);
    // Closing is not rating: the points are spent, but the rated flag stays off and no review is
    // requested.
    EXPECT_FALSE(GameSave::getInstance()->hasUserRatedApp());
    EXPECT_EQ(sk::StoreReviewController::requestCount(), 0);
}

TEST_F(MapPromptsTest, RatingAsksForTheReviewOnceAndClosesOnce) {
    RateMeDialogPopup* popup = showRate();
    ASSERT_NE(popup, nullptr);
    // The popup is read again after it has left the HUD, so it must outlive its removal.
    keep(popup);
    run(0.35f);
    ASSERT_TRUE(popup->getRateButton()->isEnabled());
    // Taken once the entry is over, so it is the resting place that the exit move is measured
    // from.
    const Vec2 shown = popup->getPosition();
    popup->onRateTouch(popup->getRateButton(), TouchType::ENDED);

    EXPECT_EQ(sk::StoreReviewController::requestCount(), 1);
    // The rating is recorded twice, as a flag of the save and as an option under kRatedOption;
    // both have to be set.
    EXPECT_TRUE(GameSave::getInstance()->hasUserRatedApp());
    EXPECT_TRUE(GameSave::getInstance()->getOption(RateMeDialogPopup::kRatedOption).asBool());
    EXPECT_EQ(closes, 1) << "the success event inside the release does not close it twice";
    EXPECT_EQ(played("vl_sfx_confirmaction"), 1);
    run(0.35f);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(closes, 1);
    // The exit lowers the popup by kSlide. Had a second close started another exit, it would have
    // ended lower than that, even with the callback count right.
    EXPECT_FLOAT_EQ(popup->getPositionY(), shown.y - RateMeDialogPopup::kSlide) << "one exit move";
}

TEST_F(MapPromptsTest, TheStripUnderThePanelCountsAsThePanel) {
    // The y values are measured from the panel's bottom edge. The strip is 53 points deep, so
    // -52.9 still counts as the panel while -53.1 closes the prompt; 400 lies beyond the panel's
    // top and closes it as well.
    struct Case {
        float y;
        bool closes;
    } cases[] = {{-52.9f, false}, {-30, false}, {-53.1f, true}, {400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        // Reset for each case, so that whatever the hide at the end of the previous one added is
        // not counted here.
        closes = 0;
        RateMeDialogPopup* popup = showRate();
        ASSERT_NE(popup, nullptr);
        run(0.35f);
        coverTouch(popup, popup->getContainer(), Vec2(200, c.y));
        EXPECT_EQ(closes, c.closes ? 1 : 0);
        // Called also when the touch has already closed the prompt; the run after it lets the exit
        // finish before the next prompt is shown.
        popup->hide();
        run(0.35f);
    }
}

TEST_F(MapPromptsTest, TheBackKeyClosesOnlyOnceTheEntryIsOver) {
    RateMeDialogPopup* popup = showRate();
    ASSERT_NE(popup, nullptr);
    // Stops in the middle of the entry. The key must neither close the prompt nor fall through to
    // the map behind it, where it could open a menu, hence the check on the menu stack.
    run(0.1f);
    releaseEscape();
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(popup->isExiting());
    EXPECT_TRUE(map->getMapLayerUI()->getMenuStack().empty()) << "the key went no further";
    // Together with the first run this makes 0.35 seconds, enough for the entry to end, so the
    // same key now closes the prompt.
    run(0.25f);
    releaseEscape();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(popup->isExiting());
}

// Language 14 gets a title box 260 wide whose position is 95 below the panel's top; language 0
// gets 280 and 90, so the first is 20 narrower and 5 lower.
TEST_F(MapPromptsTest, TheArabicTitleBoxIsNarrowerAndLower) {
    struct Case {
        int language;
        float width, below;
    } cases[] = {{14, 260, 95}, {0, 280, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the prompt is created, since the title box is checked right after showRate
        // with no frame in between.
        GameSave::getInstance()->setLanguage(c.language);
        RateMeDialogPopup* popup = showRate();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->getTitleLabel(), nullptr);
        EXPECT_FLOAT_EQ(popup->getTitleLabel()->getDimensions().width, c.width);
        EXPECT_FLOAT_EQ(popup->getTitleLabel()->getPositionY(), popup->getContainer()->getContentSize().height - c.below);
        popup->removeFromParent();
    }
}

TEST_F(MapPromptsTest, OnTheBundlesArtTheBackdropHoldsTheTitleAndTheCentredStars) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const std::string sheet = fnd::sourceTreePath() + "/bundle/GV4/Sprites/HD/quests.plist";
    // The bundle's star in place of the fixture's stand-in.
    frames->removeSpriteFramesFromFile(sheet);
    frames->addSpriteFramesWithFile(sheet);
    RateMeDialogPopup* popup = showRate();
    ASSERT_NE(popup, nullptr);
    engine::Node* grid = nullptr;
    std::vector<engine::Node*> stars;
    // The sprites have no getters, so they are recognised among the container's children by the
    // frame they show.
    for (engine::Node* child : popup->getContainer()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // Sprites without a frame are skipped first. Otherwise a name the cache does not know,
        // looked up as null, would match them.
        if (sprite == nullptr || sprite->getSpriteFrame() == nullptr) continue;
        if (sprite->getSpriteFrame() == frames->getSpriteFrameByName("popup_rate_app_grid.png")) grid = sprite;
        if (sprite->getSpriteFrame() == frames->getSpriteFrameByName("popup_rate_star.png")) stars.push_back(sprite);
    }
    ASSERT_NE(grid, nullptr);
    // An ASSERT, because front and back below need a filled list.
    ASSERT_EQ(stars.size(), 5u);
    const engine::Rect backdrop = grid->getBoundingBox();
    // Compares edges, with touching allowed. Bounding boxes are given in the parent's space, so
    // the comparison holds for nodes that share the container.
    const auto inside = [&](const engine::Rect& box) {
        return box.getMinX() >= backdrop.getMinX() && box.getMaxX() <= backdrop.getMaxX() &&
               box.getMinY() >= backdrop.getMinY() && box.getMaxY() <= backdrop.getMaxY();
    };
    EXPECT_TRUE(inside(popup->getTitleLabel()->getBoundingBox())) << "the title on the backdrop";
    for (engine::Node* star : stars) EXPECT_TRUE(inside(star->getBoundingBox())) << "a star on the backdrop";
    // The row's middle is halfway between the first star's left edge and the last star's right
    // edge, so the stars must be added from left to right. Edges at 100 and 300, for example, give
    // 200.
    const float row = (stars.front()->getBoundingBox().getMinX() + stars.back()->getBoundingBox().getMaxX()) / 2;
    EXPECT_NEAR(row, popup->getContainer()->getContentSize().width / 2, 4.0f) << "the stars' row centred";
    // The frame cache is shared, so the bundle's frames are dropped again for the tests that
    // follow.
    frames->removeSpriteFramesFromFile(sheet);
}

// The plea under the title wraps in its box so that its last line never
// holds a lone word, in every language the game speaks.
TEST_F(MapPromptsTest, TheRatingPleaEndsOnALineOfMoreThanOneWord) {
    // The bundle's own texts, as the game reads them.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Saved as given and put back at the end, since the search paths are global and the bundle's
    // texts would otherwise be found by later tests.
    const std::vector<std::string> paths = files->getSearchPathsAsGiven();
    files->addSearchPath(fnd::sourceTreePath() + "/bundle/localization/");
    for (int language = 0; language < UIMapOptionsLanguage::kLanguageCount; ++language) {
        GameSave::getInstance()->setLanguage(language);
        SCOPED_TRACE(language);
        RateMeDialogPopup* popup = showRate();
        ASSERT_NE(popup, nullptr);
        const std::string plea = GVUtils::getLocalizedString("RATE_US_POPUP_TEXT");
        // A key without a text comes back as the key itself, so equality here means that this
        // language lacks the plea.
        ASSERT_NE(plea, "RATE_US_POPUP_TEXT") << "no text for the plea";
        engine::Label* text = nullptr;
        for (engine::Node* child : popup->getContainer()->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            // The plea has no getter; the label is found by its text, which is why the string is
            // looked up in the same language first.
            if (label != nullptr && label->getString() == plea) text = label;
        }
        ASSERT_NE(text, nullptr);
        // The plea without its last word, in a label of the same font and
        // width: one line fewer means that word stood alone. Where the
        // text has no spaces its last letter stands for the word.
        std::u32string letters;
        // Cutting is done on whole code points. In UTF-8 a cut could fall inside a letter and
        // leave a broken string.
        ASSERT_TRUE(engine::StringUtils::UTF8ToUTF32(plea, letters));
        // For "rate our game" the last space is at index 8, so the shorter text is "rate our".
        size_t cut = letters.rfind(U' ');
        if (cut == std::u32string::npos) {
            // Trailing punctuation goes together with the last letter: "ABC!" is cut at index 2
            // and leaves "AB". Dropping only the mark would say nothing about the letter before
            // it.
            cut = letters.find_last_not_of(U"!?.,:;！？。，：；、");
            ASSERT_NE(cut, std::u32string::npos);
        }
        std::string shorter;
        engine::StringUtils::UTF32ToUTF8(letters.substr(0, cut), shorter);
        // Height 0 leaves the label free to grow, so its content height follows the number of
        // wrapped lines. Both texts are measured through the same probe, which makes equal heights
        // mean equal line counts.
        const auto height = [&](const std::string& words) {
            engine::Label* probe =
                engine::Label::createWithTTF(words, text->getTrueTypeConfig().fontFile, text->getTrueTypeConfig().fontSize,
                                             engine::Size(text->getDimensions().width, 0));
            probe->setLineSpacing(text->getLineSpacing());
            return probe->getContentSize().height;
        };
        EXPECT_FLOAT_EQ(height(shorter), height(plea)) << plea << ": its last word stands alone on its line";
        popup->removeFromParent();
    }
    files->setSearchPaths(paths);
}

TEST_F(MapPromptsTest, NothingClosesTheUpdatePrompt) {
    UIMapUpdateGamePopup* popup = map->getMapLayerUI()->showUpdateGamePopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getOkButton(), nullptr);
    // Far to the left of and below the popup's origin, where a touch would count as outside on a
    // prompt that can be closed.
    coverTouch(popup, popup, Vec2(-400, -250));
    // A full press of OK, then the back key: none of them may remove or hide the prompt.
    popup->onOkTouch(popup->getOkButton(), TouchType::BEGAN);
    popup->onOkTouch(popup->getOkButton(), TouchType::ENDED);
    releaseEscape();
    // Long enough for an exit to run its course if one had been started, so the checks below would
    // catch a delayed removal as well.
    run(0.5f);
    EXPECT_EQ(popup->getParent(), map->getMapLayerUI());
    EXPECT_TRUE(popup->isVisible());
    // The whole press, BEGAN and ENDED together, gives one sound.
    EXPECT_EQ(played("vl_sfx_confirmaction"), 1);
}

}  // namespace
