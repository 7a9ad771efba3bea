#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LabelTestSupport.h"
#include "engine/base/StringUtils.h"
#include "engine/text/FontAtlas.h"
#include "system/foundation/SourceTree.h"

namespace {

using engine::Label;
using engine::LetterDefinition;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using label_test::kDejaVuSans;
using label_test::TestLabel;

class LabelLayoutTest : public label_test::LabelGpuTest {
protected:
    // The advance of a letter of the label's font, in points.
    static float advance(TestLabel* label, char32_t c) {
        LetterDefinition letter;
        label->getFontAtlas()->prepareLetters(std::u32string(1, c));
        label->getFontAtlas()->getLetter(c, letter);
        return float(letter.xAdvance);
    }
};

TEST_F(LabelLayoutTest, NewlinesMakeLines) {
    TestLabel* label = TestLabel::createWithTTF("ab\ncd", kDejaVuSans, 20);
    label->getContentSize();
    EXPECT_EQ(label->lineCount_, 2);
    ASSERT_EQ(label->lineWidths_.size(), 2u);
    EXPECT_FALSE(label->letterSlots_[2].valid);
    EXPECT_TRUE(label->letterSlots_[3].valid);
    EXPECT_EQ(label->letterSlots_[3].line, 1);
    EXPECT_LT(label->letterSlots_[3].y, label->letterSlots_[0].y);
    EXPECT_FLOAT_EQ(label->textHeight_, 2 * label->lineHeight_);
    EXPECT_FLOAT_EQ(label->getContentSize().height, label->textHeight_);
    // Four quads: the newline has none.
    EXPECT_EQ(label->atlas()->getTotalQuads(), 4u);

    // A trailing newline adds an empty line.
    label->setString("ab\n");
    label->getContentSize();
    EXPECT_EQ(label->lineCount_, 2);
}

TEST_F(LabelLayoutTest, WrappingByWordDropsTrailingSpacesAndNeverBreaksAtASpace) {
    TestLabel* label = TestLabel::createWithTTF("", kDejaVuSans, 20);
    const float a = advance(label, U'a');
    const float space = advance(label, U' ');
    // Room for "aa aa" but not for "aa aa aa".
    label->setMaxLineWidth(5 * a + space + 1);
    label->setString("aa aa aa");
    label->getContentSize();
    ASSERT_EQ(label->lineCount_, 2);
    ASSERT_EQ(label->lineWidths_.size(), 2u);
    // The space before the wrap does not count in the first line's width.
    EXPECT_FLOAT_EQ(label->lineWidths_[0], 4 * a + space);
    EXPECT_EQ(label->letterSlots_[6].line, 1);
    EXPECT_EQ(label->letterSlots_[6].x, label->letterSlots_[0].x);

    // A run of spaces past the limit stays on its line.
    label->setString("aa                              aa");
    label->getContentSize();
    EXPECT_EQ(label->lineCount_, 2);
    EXPECT_EQ(label->letterSlots_[33].line, 1);
    EXPECT_EQ(label->letterSlots_[20].line, 0);

    // A no-break space joins two words.
    label->setString("aa aa\xC2\xA0" "aa");
    label->getContentSize();
    EXPECT_EQ(label->letterSlots_[3].line, 1);

    // Breaking anywhere splits inside words; no limit never wraps.
    label->setLineBreakWithoutSpace(true);
    label->setString("aaaaaaaaaa");
    label->getContentSize();
    EXPECT_EQ(label->lineCount_, 2);
    label->setMaxLineWidth(0);
    label->getContentSize();
    EXPECT_EQ(label->lineCount_, 1);
}

TEST_F(LabelLayoutTest, CJKLinesKeepTheirMarksAndKoreanWordsWhole) {
    const std::string fonts = fnd::sourceTreePath() + "/bundle/fonts/";
    // Korean is drawn with the Japanese font, as in the game.
    const std::string japanese = fonts + "NotoSansCJKjp-Black.otf";
    const std::string chinese = fonts + "NotoSansCJKsc-Black.otf";
    const std::u32string closing = U"。、，．？！）」』ーゃゅょっッ々";
    const std::u32string opening = U"「『（";
    // Each text is laid out at widths from `narrowest` to 9 letters, never
    // below its longest run of letters that may not break, which a narrower
    // line must cut.
    struct Case {
        std::string text;
        const std::string& font;
        int narrowest;
    };
    const std::vector<Case> cases = {
        {"ステージを出ますか？", japanese, 2},
        {"道に砂煙。奴らが戻ってきます。", japanese, 2},
        {"「ブースター」は勝利の助けになる。『試しに』（いくつか）使ってみよう！", japanese, 3},
        {"斥候！你看到了什么？", chinese, 2},
        {"다시 오기 전에 두 번은 생각하겠지.", japanese, 6},
        {"해 질 무렵이면 계곡에 닿을 거예요.", japanese, 5},
    };
    for (const auto& [text, font, narrowest] : cases) {
        TestLabel* label = TestLabel::createWithTTF("", font, 20);
        ASSERT_NE(label, nullptr);
        const float em = advance(label, U'道');
        ASSERT_GT(em, 0);
        std::u32string letters;
        ASSERT_TRUE(engine::StringUtils::UTF8ToUTF32(text, letters));
        for (int perLine = narrowest; perLine <= 9; ++perLine) {
            SCOPED_TRACE(text + " at " + std::to_string(perLine) + " letters");
            label->setMaxLineWidth(float(perLine) * em + 1);
            label->setString(text);
            label->getContentSize();
            ASSERT_GT(label->lineCount_, 1);
            ASSERT_GE(label->letterSlots_.size(), letters.size());
            std::vector<int> lineOf(letters.size());
            for (size_t i = 0; i < letters.size(); ++i) {
                ASSERT_TRUE(label->letterSlots_[i].valid) << i;
                lineOf[i] = label->letterSlots_[i].line;
            }
            for (size_t i = 1; i < letters.size(); ++i) {
                if (lineOf[i] == lineOf[i - 1]) continue;
                EXPECT_EQ(closing.find(letters[i]), std::u32string::npos)
                    << "line " << lineOf[i] << " begins with a closing mark";
                EXPECT_EQ(opening.find(letters[i - 1]), std::u32string::npos)
                    << "line " << lineOf[i - 1] << " ends with an opening mark";
                const auto hangul = [](char32_t c) { return c >= 0xAC00 && c <= 0xD7AF; };
                EXPECT_FALSE(hangul(letters[i]) && hangul(letters[i - 1]))
                    << "a Korean word is split at letter " << i;
            }
        }
    }
    // Letters of Chinese and Japanese still break between any two of them.
    TestLabel* label = TestLabel::createWithTTF("", chinese, 20);
    label->setMaxLineWidth(2 * advance(label, U'你') + 1);
    label->setString("斥候你看");
    label->getContentSize();
    EXPECT_EQ(label->lineCount_, 2);
}

TEST_F(LabelLayoutTest, AlignmentOffsets) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float lineOffset;      // of the 20-point line in a 100-point box
        float verticalOffset;  // of 40 points of text in a 100-point box
    };
    const std::vector<Case> cases = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 100},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 40, 70},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 80, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.h));
        TestLabel* label = TestLabel::createWithTTF("", kDejaVuSans, 20);
        label->setAlignment(c.h, c.v);
        label->setDimensions(100, 100);
        label->setLineHeight(40);
        label->setString("ab");
        label->getContentSize();
        ASSERT_FLOAT_EQ(label->textHeight_, 40);
        const float width = label->lineWidths_.at(0);
        const float expected = c.h == TextHAlignment::LEFT     ? 0
                               : c.h == TextHAlignment::RIGHT ? 100 - width
                                                               : (100 - width) / 2;
        EXPECT_FLOAT_EQ(label->lineOffsets_.at(0), expected);
        EXPECT_FLOAT_EQ(label->verticalOffset_, c.verticalOffset);
    }
}

TEST_F(LabelLayoutTest, ClampHidesOnlyLettersOfLinesWiderThanTheBox) {
    TestLabel* label = TestLabel::createWithTTF("", kDejaVuSans, 20);
    const float w = advance(label, U'W');
    label->setOverflow(Label::Overflow::CLAMP);
    label->setString("WW");
    // Each W wraps onto a line of its own, which fits the box.
    label->setDimensions(1.2f * w, 0);
    label->getContentSize();
    EXPECT_EQ(label->lineCount_, 2);
    EXPECT_EQ(label->atlas()->getTotalQuads(), 2u);
    // Lines wider than the box lose the letters whose centre lies outside.
    label->setDimensions(0.4f * w, 0);
    label->getContentSize();
    EXPECT_EQ(label->atlas()->getTotalQuads(), 0u);
    EXPECT_EQ(label->letterSlots_[0].quadIndex, -1);
    EXPECT_EQ(label->getLetterSprite(0), nullptr);
}

TEST_F(LabelLayoutTest, ShrinkToFitEndsAtTheSizeThatFits) {
    const float box = 20;
    TestLabel* probe = TestLabel::createWithTTF("Ag", kDejaVuSans, 24);
    const float lineHeight24 = probe->lineHeight_;
    // Trials scale the 24-point line height down one point at a time.
    const float expected = std::floor(box * 24 / lineHeight24);
    ASSERT_LT(expected, 24);

    TestLabel* label = TestLabel::createWithTTF("Ag", kDejaVuSans, 24, Size(200, box));
    label->setOverflow(Label::Overflow::SHRINK);
    label->getContentSize();
    EXPECT_EQ(label->getRenderingFontSize(), expected);
    EXPECT_EQ(label->getTrueTypeConfig().fontSize, expected);
    EXPECT_LE(label->textHeight_, box + 1);
    EXPECT_FALSE(label->layoutDirty_);
    // The shared atlas of the probe has its letters back.
    LetterDefinition letter;
    probe->getFontAtlas()->getLetter(U'A', letter);
    LetterDefinition fresh = letter;
    probe->setString("AgA");
    probe->getContentSize();
    probe->getFontAtlas()->getLetter(U'A', fresh);
    EXPECT_EQ(letter.xAdvance, fresh.xAdvance);
}

TEST_F(LabelLayoutTest, RightToLeftArabicIsShapedIntoPresentationForms) {
    // Salaam: seen, lam, alef, meem.
    const std::string salaam = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";
    TestLabel* label = TestLabel::createWithTTF("", kDejaVuSans, 20);
    label->textDirection = Label::RIGHT_TO_LEFT;
    label->setString(salaam);
    label->getContentSize();
    EXPECT_EQ(label->getString(), salaam);
    // Visual order: meem (alone: alef does not join onwards) first, then
    // the lam-alef ligature, then seen (initial) last.
    EXPECT_EQ(label->codePoints_, U"\uFEE1\uFEFC\uFEB3");
    for (char32_t c : label->codePoints_) EXPECT_GE(c, 0xFE70u);

    // Words that do not fit one line come out as visual lines.
    const float width = label->getContentSize().width;
    label->setMaxLineWidth(width * 1.5f);
    label->setString(salaam + " " + salaam);
    label->getContentSize();
    EXPECT_EQ(std::count(label->codePoints_.begin(), label->codePoints_.end(), U'\n'), 1);
    EXPECT_EQ(label->lineCount_, 2);

    // The engine-wide direction applies to labels that set none.
    Label::defaultTextDirection = Label::RIGHT_TO_LEFT;
    TestLabel* follower = TestLabel::createWithTTF(salaam, kDejaVuSans, 20);
    follower->getContentSize();
    EXPECT_EQ(follower->codePoints_.size(), 3u);
    Label::defaultTextDirection = 0;
}

TEST_F(LabelLayoutTest, LetterSpacingGoesBetweenLettersThatAreNotJoined) {
    // Each case's width grows by the spacing times the number of places it
    // may go: after every Latin letter; in Arabic only after a letter that
    // does not join the next one drawn, and after a letter's marks rather
    // than between the letter and them.
    struct Case {
        const char* what;
        std::string text;
        int direction;
        int spacedPlaces;
    };
    const Case cases[] = {
        {"Latin", "abc", 0, 3},
        // Meem alone, then lam-alef joined to seen.
        {"salaam", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", Label::RIGHT_TO_LEFT, 2},
        // Jeem joined to dal, whose fathatan stays on it, then alef alone.
        {"jiddan", "\xD8\xAC\xD8\xAF\xD9\x8B\xD8\xA7", Label::RIGHT_TO_LEFT, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestLabel* label = TestLabel::createWithTTF("", kDejaVuSans, 20);
        label->textDirection = c.direction;
        label->setString(c.text);
        const float plain = label->getContentSize().width;
        label->setAdditionalKerning(2);
        EXPECT_FLOAT_EQ(label->getContentSize().width, plain + 2.0f * float(c.spacedPlaces));
    }
}

}  // namespace
