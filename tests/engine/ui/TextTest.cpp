/*
 * Checks that the text widget passes its font, size, string and style on to the label inside it,
 * and that it fits that label to its own size. The label's values are read next to the widget's,
 * because a widget that only remembered a setting would look right and draw wrongly. The true-type
 * cases need the font file named below to be installed.
 */
#include <gtest/gtest.h>

#include <string>

#include "RendererTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"

namespace {

using engine::Label;
using engine::Size;
using engine::Vec2;
using engine::ui::Text;

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Font atlases are cached process-wide; each test gives its own back.
class TextTest : public render_test::CanvasTest {
protected:
    // The order matters: clearing the pool releases the widgets and their labels, which use the
    // atlases, and only then is the atlas cache purged. The base class comes last, so that its
    // canvas is still up while both go.
    void TearDown() override {
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        engine::FontAtlasCache::purge();
        CanvasTest::TearDown();
    }
};

// The font kind is decided anew whenever the name is set. A name with no matching file switches
// the label to a system font, and a later change of size then has to reach the system font's
// setting, not the true-type one.
TEST_F(TextTest, AFontNameIsAFileWhenSuchAFileExists) {
    Text* text = Text::create("Hi", kFontFile, 20);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getFontKind(), Text::FontKind::FILE);
    EXPECT_EQ(text->getLabel()->getFontKind(), Label::FontKind::TRUETYPE);
    EXPECT_FLOAT_EQ(text->getLabel()->getTrueTypeConfig().fontSize, 20);
    EXPECT_TRUE(text->getContentSize().equals(text->getLabel()->getContentSize()));
    EXPECT_GT(text->getContentSize().width, 0);

    text->setFontName("NoSuchFont");
    EXPECT_EQ(text->getFontKind(), Text::FontKind::SYSTEM);
    EXPECT_EQ(text->getLabel()->getFontKind(), Label::FontKind::SYSTEM_FONT);
    EXPECT_EQ(text->getLabel()->getSystemFontName(), "NoSuchFont");
    text->setFontSize(14);
    EXPECT_FLOAT_EQ(text->getLabel()->getSystemFontSize(), 14);
    EXPECT_EQ(text->getFontName(), "NoSuchFont");
}

TEST_F(TextTest, TheLabelIsFittedToACustomSizeAndZoomsWhilePressed) {
    Text* text = Text::create("Hello", kFontFile, 16);
    // Has to be off before the size is set, otherwise the widget takes its size from the label.
    text->setUseRendererSize(false);
    text->setContentSize(Size(200, 40));
    frame(text);
    Label* label = text->getLabel();
    EXPECT_TRUE(label->getDimensions().equals(Size(200, 40)));
    EXPECT_EQ(label->getPosition(), Vec2(100, 20));
    // The label keeps its own content size and is scaled to fit, so the size seen on screen is the
    // product of the two.
    const Size shown(label->getContentSize().width * label->getScaleX(),
                     label->getContentSize().height * label->getScaleY());
    EXPECT_NEAR(shown.width, 200, 1e-3);
    EXPECT_NEAR(shown.height, 40, 1e-3);

    const float normalX = label->getScaleX();
    text->setHighlighted(true);
    EXPECT_FLOAT_EQ(label->getScaleX(), normalX) << "zoom is off";
    // Released first, so that the next press is a real change of state, now with the zoom on.
    text->setHighlighted(false);
    text->setTouchScaleChangeEnabled(true);
    text->setHighlighted(true);
    // The zoom is added to the fitted scale and does not multiply it, and releasing has to restore
    // that fitted scale, not 1.
    EXPECT_FLOAT_EQ(label->getScaleX(), normalX + 0.5f);
    text->setHighlighted(false);
    EXPECT_FLOAT_EQ(label->getScaleX(), normalX);
}

// The new size is there right after setString, before a frame has run, so callers can lay out
// around it at once. The label is then drawn unscaled.
TEST_F(TextTest, TheSizeFollowsTheTextWhenUsingTheRendererSize) {
    Text* text = Text::create("Hi", kFontFile, 20);
    const Size before = text->getContentSize();
    text->setString("Hi there");
    EXPECT_GT(text->getContentSize().width, before.width);
    text->setString("Hi there");
    EXPECT_EQ(text->getString(), "Hi there");
    frame(text);
    EXPECT_FLOAT_EQ(text->getLabel()->getScaleX(), 1.0f);
}

// Colour and outline are set on the inner label, past the widget, so a clone that copied only the
// widget's own settings would lose them.
TEST_F(TextTest, ACloneShowsTheSameTextInTheSameFont) {
    Text* text = Text::create("Copy me", kFontFile, 18);
    text->getLabel()->setTextColor(engine::Color4B(10, 20, 30, 255));
    text->getLabel()->enableOutline(engine::Color4B(200, 100, 0, 255), 2);
    text->setTouchScaleChangeEnabled(true);
    auto* copy = dynamic_cast<Text*>(text->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getString(), "Copy me");
    EXPECT_EQ(copy->getFontKind(), Text::FontKind::FILE);
    EXPECT_FLOAT_EQ(copy->getFontSize(), 18);
    EXPECT_TRUE(copy->isTouchScaleChangeEnabled());
    const engine::Color4B colour = copy->getLabel()->getTextColor();
    EXPECT_TRUE(colour.r == 10 && colour.g == 20 && colour.b == 30);
    EXPECT_EQ(copy->getLabel()->getLabelEffectType(), engine::TextEffect::OUTLINE);
    EXPECT_FLOAT_EQ(copy->getLabel()->getOutlineSize(), 2);
}

}  // namespace
