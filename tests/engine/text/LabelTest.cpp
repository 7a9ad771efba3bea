/*
 * Builds labels from TrueType, bitmap and character-map fonts and checks them in two ways: by the
 * layout state that TestLabel exposes, and by the pixels they leave on the fixture's canvas.
 * Layout is lazy, so a setter may only mark it dirty and getContentSize() brings it up to date;
 * tests that read sizes, line data or quads call it first. Drawing tests hand the label to frame()
 * and look at the returned pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LabelTestSupport.h"
#include "engine/base/EventDispatcher.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/LabelLetter.h"

namespace {

using engine::Label;
using engine::Size;
using engine::TextEffect;
using engine::TextHAlignment;
using engine::TextVAlignment;
using label_test::kDejaVuSans;
using label_test::TestLabel;

class LabelTest : public label_test::LabelGpuTest {};

TEST_F(LabelTest, TrueTypeTextDrawsOnlyInsideItsContentBox) {
    TestLabel* label = TestLabel::createWithTTF("Hello", kDejaVuSans, 24);
    ASSERT_NE(label, nullptr);
    // With a zero anchor the position is the label's bottom-left corner, so the box starts at
    // exactly (4, 10).
    label->setAnchorPoint(engine::Vec2::ZERO);
    label->setPosition(4, 10);
    const Size size = label->getContentSize();
    // The upper bound keeps the box on the 96-pixel canvas with room beside it: 4 + 80 = 84 at
    // most. Without that margin the check for stray pixels outside would have little to look at.
    ASSERT_GT(size.width, 30);
    ASSERT_LT(size.width, 80);
    ASSERT_GT(size.height, 20);

    const auto pixels = frame(label);
    const int left = 4, bottom = 10;
    // Adding 0.5 before the cast rounds to the nearest pixel: a width of 57.6 gives 58, so right
    // is 62. Both edges are exclusive, as anyLit expects.
    const int right = left + int(size.width + 0.5f), top = bottom + int(size.height + 0.5f);
    EXPECT_TRUE(anyLit(pixels, left, bottom, right, top, false));
    EXPECT_FALSE(anyLit(pixels, left, bottom, right, top, true));
    // One text pass for the single atlas page, with the alpha-only program.
    ASSERT_EQ(label->pageCommands_.size(), 1u);
    EXPECT_EQ(label->programState_->getProgram()->getProgramType(),
              engine::backend::ProgramType::TEXT_NORMAL);
}

TEST_F(LabelTest, SettingsMarkTheLayoutDirtyOnlyWhenTheyChangeSomething) {
    struct Case {
        const char* name;
        std::function<void(TestLabel*)> change;
        bool dirty;
    };
    // The same-value cases rely on the starting state made below: the text "Hello" and the LEFT
    // and TOP defaults of TestLabel::create.
    const std::vector<Case> cases = {
        {"same text", [](TestLabel* l) { l->setString("Hello"); }, false},
        {"new text", [](TestLabel* l) { l->setString("Help"); }, true},
        {"same alignment",
         [](TestLabel* l) { l->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP); }, false},
        {"one alignment changed",
         [](TestLabel* l) { l->setAlignment(TextHAlignment::LEFT, TextVAlignment::BOTTOM); },
         true},
        {"max line width beside a fixed width",
         [](TestLabel* l) {
             // Setting the dimensions may dirty the layout by itself, so it is brought up to date
             // again before the call under test. With a fixed width of 40, the maximum line width
             // then changes nothing.
             l->setDimensions(40, 0);
             l->getContentSize();
             l->setMaxLineWidth(10);
         },
         false},
        {"same line spacing", [](TestLabel* l) { l->setLineSpacing(0); }, false},
        {"text colour of a TrueType label",
         [](TestLabel* l) { l->setTextColor(engine::Color4B(1, 2, 3, 4)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLabel* label = TestLabel::createWithTTF("Hello", kDejaVuSans, 24);
        ASSERT_NE(label, nullptr);
        label->getContentSize();
        // Every case must start clean; otherwise a leftover dirty flag would pass for an effect of
        // the change.
        ASSERT_FALSE(label->layoutDirty_);
        c.change(label);
        EXPECT_EQ(label->layoutDirty_, c.dirty);
    }
}

TEST_F(LabelTest, NewTextShowsInTheContentSizeReadRightAfter) {
    TestLabel* label = TestLabel::createWithTTF("Hi", kDejaVuSans, 24);
    const float narrow = label->getContentSize().width;
    label->setString("Hi there");
    EXPECT_GT(label->getContentSize().width, narrow + 20);
    // Text that is not UTF-8 is kept as text but not laid out.
    label->setString("bad \xC3");
    // 0xC3 opens a two-byte UTF-8 sequence and nothing follows it, so the conversion fails.
    // getString() returns the new bytes while the code points remain those of the previous text.
    EXPECT_EQ(label->getString(), "bad \xC3");
    EXPECT_EQ(label->codePoints_, U"Hi there");
}

TEST_F(LabelTest, MissingFontGivesNoLabelAndALogLine) {
    // The capture has to exist before the label is created, since it collects only lines logged
    // while it is alive.
    label_test::LogCapture log;
    EXPECT_EQ(Label::createWithTTF("Hello", "/nowhere/missing.ttf", 24), nullptr);
    EXPECT_TRUE(log.contains("/nowhere/missing.ttf"));

    // A file that is no font: a label, reset to an empty system-font one.
    const std::string notAFont = dir.write("fake.ttf", "not a font");
    Label* label = Label::createWithTTF("Hello", notAFont, 24);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontKind(), Label::FontKind::SYSTEM_FONT);
    EXPECT_EQ(label->getString(), "");
}

TEST_F(LabelTest, TrueTypeConfigurationKeepsTheRequestAndAppliesStyles) {
    TestLabel* label = TestLabel::createWithTTF("Hi", kDejaVuSans, 18);
    const engine::TrueTypeConfig& config = label->getTrueTypeConfig();
    EXPECT_EQ(config.fontFile, kDejaVuSans);
    EXPECT_EQ(config.fontSize, 18);
    EXPECT_EQ(config.outlineSize, 0);
    EXPECT_FALSE(config.distanceField || config.bold || config.italic || config.underline);

    engine::TrueTypeConfig bold(kDejaVuSans, 18);
    bold.bold = true;
    label->setTrueTypeConfig(bold);
    // Applying the same bold configuration twice must not add up: the kerning below is 1, not 2.
    label->setTrueTypeConfig(bold);
    EXPECT_EQ(label->getAdditionalKerning(), 1);
    EXPECT_TRUE(label->isShadowEnabled());
    // Bold is made of extra kerning and a shadow, so disabling it has to take back both.
    label->disableEffect(TextEffect::BOLD);
    EXPECT_EQ(label->getAdditionalKerning(), 0);
    EXPECT_FALSE(label->isShadowEnabled());

    engine::TrueTypeConfig outlined(kDejaVuSans, 18);
    outlined.outlineSize = 2;
    // Outline and distance field are both asked for; the outline wins and the distance field flag
    // is cleared.
    outlined.distanceField = true;
    label->setTrueTypeConfig(outlined);
    EXPECT_FALSE(label->getTrueTypeConfig().distanceField);
    EXPECT_EQ(label->getLabelEffectType(), TextEffect::OUTLINE);

    engine::TrueTypeConfig italic(kDejaVuSans, 18);
    italic.italic = true;
    label->setTrueTypeConfig(italic);
    // Italic is done by skewing the label node, so it shows in the node's skew and not only in the
    // configuration.
    EXPECT_EQ(label->getRotationSkewX(), 12);
}

TEST_F(LabelTest, OverflowAndDimensions) {
    TestLabel* label = TestLabel::createWithTTF("Hi", kDejaVuSans, 18);
    label->setOverflow(Label::Overflow::RESIZE_HEIGHT);
    label->setDimensions(200, 50);
    // The height follows the text in this mode, so the 50 passed in is dropped to 0 and only the
    // width is kept.
    EXPECT_EQ(label->getDimensions().height, 0);
    EXPECT_EQ(label->getDimensions().width, 200);

    // A shrinking label goes back to the size asked for when its box changes.
    label->setOverflow(Label::Overflow::SHRINK);
    label->setDimensions(200, 5);
    // Shrinking happens during layout, so the smaller size can be read only after this call.
    label->getContentSize();
    EXPECT_LT(label->getRenderingFontSize(), 18);
    label->setDimensions(200, 100);
    // Read without a layout in between: setDimensions itself must restore the 18.
    EXPECT_EQ(label->getRenderingFontSize(), 18);
}

TEST_F(LabelTest, BitmapFontSizes) {
    const std::string font = writeBitmapFont();
    Label* label = Label::create();
    // A size of 0 takes the font's own size, 16 in the written .fnt file.
    ASSERT_TRUE(label->setBitmapFont(font, 0));
    EXPECT_EQ(label->getFontKind(), Label::FontKind::BITMAP_FONT);
    EXPECT_EQ(label->getRenderingFontSize(), 16);
    ASSERT_TRUE(label->setBitmapFont(font, 32));
    EXPECT_EQ(label->getRenderingFontSize(), 32);
    // A negative size still loads the font but leaves the rendering size as it was, here 32.
    ASSERT_TRUE(label->setBitmapFont(font, -3));
    EXPECT_EQ(label->getRenderingFontSize(), 32);

    label_test::LogCapture log;
    EXPECT_FALSE(label->setBitmapFont(dir.str() + "missing.fnt", 0));
    // A failed load also drops the bitmap font that was in use.
    EXPECT_EQ(label->getFontKind(), Label::FontKind::SYSTEM_FONT);
    EXPECT_TRUE(log.contains("missing.fnt"));
}

TEST_F(LabelTest, CharMapLabelsDrawTheirCellsAndDoNotShrink) {
    // Called only for the letters.png it writes; the returned .fnt path is not needed.
    writeBitmapFont();
    TestLabel* label = TestLabel::create();
    // Cells of 8 x 8 from 'A': A white, B red.
    ASSERT_TRUE(label->setCharMapFont(dir.str() + "letters.png", 8, 8, 'A'));
    EXPECT_EQ(label->getFontKind(), Label::FontKind::CHAR_MAP);
    label->setOverflow(Label::Overflow::SHRINK);
    EXPECT_EQ(label->getOverflow(), Label::Overflow::NONE);
    // The reverse of the image's order, so red on the left shows that cells are picked by letter.
    label->setString("BA");
    label->setAnchorPoint(engine::Vec2::ZERO);
    label->setPosition(10, 10);
    EXPECT_TRUE(label->getContentSize().equals(Size(16, 8)));
    const auto pixels = frame(label);
    // Two 8-pixel cells start at x = 10: B covers 10 to 17 and A 18 to 25. Both samples lie well
    // inside their cell, away from blended edges.
    EXPECT_TRUE(render_test::near(at(pixels, 13, 13), render_test::Pixel{255, 0, 0, 255}));
    EXPECT_TRUE(render_test::near(at(pixels, 21, 13), render_test::Pixel{255, 255, 255, 255}));
}

TEST_F(LabelTest, DescriptionNamesTagAndText) {
    Label* label = Label::create();
    label->setTag(5);
    label->setString("abc");
    EXPECT_EQ(label->getDescription(), "<Label | Tag = 5, Label = >abc");
}

TEST_F(LabelTest, AtlasPurgeAndResetLeaveTheSameTextOnAFreshAtlas) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The dispatcher is shared through the Director, so its state is saved here and put back at
    // the end.
    const bool wasEnabled = dispatcher->isEnabled();
    dispatcher->setEnabled(true);
    TestLabel* label = TestLabel::createWithTTF("Hello", kDejaVuSans, 24);
    const Size before = label->getContentSize();
    engine::FontAtlas* old = label->getFontAtlas();
    // Makes the label hold a letter sprite too, so the purge meets a label with one in use.
    ASSERT_NE(label->getLetterSprite(0), nullptr);
    // Another holder keeps the old atlas alive, so the label must let go.
    old->retain();

    engine::FontAtlasCache::purge();
    EXPECT_NE(label->getFontAtlas(), nullptr);
    label->getContentSize();
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getContentSize().width, before.width);
    const auto pixels = frame(label);
    EXPECT_TRUE(anyLit(pixels, 0, 0, kSize, kSize, false));
    // The pointers can be compared because the extra reference keeps the old atlas allocated, so a
    // new one cannot take its address.
    EXPECT_NE(label->getFontAtlas(), old);
    // The one reference left is this test's own, which shows that the label and the cache have
    // both released theirs.
    EXPECT_EQ(old->getReferenceCount(), 1u);
    old->release();

    dispatcher->setEnabled(wasEnabled);
}

}  // namespace
