/*
 * Draws labels in TrueType, bitmap and system fonts, and checks the render commands they queue as
 * well as the resulting pixels. Where the commands matter, a test calls visit, inspects the queue
 * and only then calls render; where only pixels matter, it calls frame. Layout is brought up to
 * date on demand, so tests that change a label without drawing it call getContentSize, often
 * ignoring the result, before they read its fields. Many checks read the label's internal state,
 * such as its page commands, letter slots and line offsets, and so depend on how that state is
 * kept.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LabelTestSupport.h"
#include "engine/2d/DrawNode.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/LabelLetter.h"

namespace {

using engine::Color4B;
using engine::Label;
using engine::Size;
using engine::TextEffect;
using engine::backend::ProgramType;
using label_test::kDejaVuSans;
using label_test::TestLabel;
using render_test::Pixel;

class LabelDrawingTest : public label_test::LabelGpuTest {
protected:
    // The "u_effectType" a command's program state holds.
    static int32_t effectType(engine::RenderCommand* command) {
        auto* state = command->getPipelineDescriptor().programState;
        const auto location = state->getUniformLocation("u_effectType");
        char* buffer = nullptr;
        size_t size = 0;
        state->getFragmentUniformBuffer(&buffer, size);
        // Returned when the program has no such uniform or no buffer. It differs from 0, 1 and 2,
        // the values the passes are expected to hold, so a missing uniform cannot pass for one of
        // them.
        int32_t value = -1;
        if (buffer && location.location[1] >= 0) {
            // The second location entry serves as a byte offset into the fragment stage's buffer.
            // Copying the bytes avoids reading an int through a char pointer that may not be
            // aligned for it.
            std::memcpy(&value, buffer + location.location[1], sizeof value);
        }
        return value;
    }
    static ProgramType programOf(TestLabel* label) {
        return label->programState_->getProgram()->getProgramType();
    }
};

TEST_F(LabelDrawingTest, OutlineAndShadowQueueShadowOutlineTextPerPage) {
    TestLabel* label = TestLabel::createWithTTF("Hi", kDejaVuSans, 20);
    label->enableOutline(Color4B::RED, 2);
    label->enableShadow(Color4B::BLUE, Size(2, -2), 0);
    label->setAnchorPoint(engine::Vec2::ZERO);
    label->setPosition(8, 20);
    // This only queues the commands; they are inspected here before render draws them further
    // down.
    visit(label);
    EXPECT_EQ(programOf(label), ProgramType::TEXT_OUTLINE);
    // Both letters share one atlas page, and there is one record of commands for each page.
    ASSERT_EQ(label->pageCommands_.size(), 1u);
    const auto& record = *label->pageCommands_[0];
    // Back to front: the commands share one global order, so their place in the queue decides what
    // covers what, and the text must come last. The casts are needed only because the record is
    // held by const reference while the queue holds plain pointers.
    const std::vector<engine::RenderCommand*> expected = {
        const_cast<engine::CustomCommand*>(&record.shadowCommand),
        const_cast<engine::CustomCommand*>(&record.outlineCommand),
        const_cast<engine::CustomCommand*>(&record.textCommand)};
    ASSERT_EQ(queued(), expected);
    // 2 marks the shadow pass, 1 the outline and 0 the text. The three values can be read side by
    // side only because no pass overwrites another's uniform.
    EXPECT_EQ(effectType(queued()[0]), 2);
    EXPECT_EQ(effectType(queued()[1]), 1);
    EXPECT_EQ(effectType(queued()[2]), 0);
    for (auto* command : queued()) EXPECT_EQ(command->getGlobalOrder(), label->getGlobalZOrder());
    // Every pass has a state of its own.
    EXPECT_NE(queued()[0]->getPipelineDescriptor().programState,
              queued()[2]->getPipelineDescriptor().programState);

    const auto pixels = render();
    // Red outline pixels around the white text, blue shadow below right.
    bool red = false, white = false;
    // Ranges instead of exact colours, since pixels at the edge of a glyph are blended. One match
    // of each kind anywhere in the frame is enough.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Pixel p = at(pixels, x, y);
            red = red || (p[0] > 200 && p[1] < 60 && p[2] < 60);
            white = white || (p[0] > 200 && p[1] > 200 && p[2] > 200);
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(white);
}

TEST_F(LabelDrawingTest, ALabelWhoseLettersAllSitOnALaterPageIsDrawn) {
    // A first label of the same font and size fills the atlas's first page.
    std::string filler;
    // The 94 printable ASCII characters without the space; with the 31 accented capitals added
    // below, 125 different glyphs go into the atlas.
    for (char ch = 0x21; ch <= 0x7E; ++ch) filler.push_back(ch);
    filler += "\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6\u00C7\u00C8\u00C9\u00CA\u00CB"
              "\u00CC\u00CD\u00CE\u00CF\u00D0\u00D1\u00D2\u00D3\u00D4\u00D5\u00D6\u00D8"
              "\u00D9\u00DA\u00DB\u00DC\u00DD\u00DE\u00DF";
    TestLabel* first = TestLabel::createWithTTF(filler, kDejaVuSans, 80);
    ASSERT_NE(first, nullptr);
    first->getContentSize();
    // The rest of the test depends on this: if all the glyphs fitted on one page, the second
    // label's letters could land on the first page too.
    ASSERT_GE(first->getFontAtlas()->getPageCount(), 2);

    TestLabel* label = TestLabel::createWithTTF("\u0100\u0102", kDejaVuSans, 80);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(engine::Vec2::ZERO);
    label->setPosition(4, 4);
    visit(label);
    // Both labels must share one atlas. With an atlas of its own, the second label would start on
    // an empty first page and the case would not arise.
    ASSERT_EQ(label->getFontAtlas(), first->getFontAtlas());
    engine::LetterDefinition letter;
    ASSERT_TRUE(label->getFontAtlas()->getLetter(U'\u0100', letter));
    ASSERT_GE(letter.pageIndex, 1);
    // The first page holds none of this label's letters, so something is queued only if the later
    // page gets its commands regardless of the empty one.
    EXPECT_FALSE(queued().empty());
    EXPECT_TRUE(anyLit(render(), 0, 0, kSize, kSize, false));
}

TEST_F(LabelDrawingTest, BitmapFontShadowDrawsInTheShadowColourAndRestoresTheLabelsColour) {
    TestLabel* label = TestLabel::create();
    ASSERT_TRUE(label->setBitmapFont(writeBitmapFont(), 0));
    label->setString("A");
    label->setAnchorPoint(engine::Vec2::ZERO);
    label->setPosition(10, 10);
    label->setColor(engine::Color3B(255, 255, 0));
    label->enableShadow(Color4B(0, 255, 0, 255), Size(4, -4), 0);

    const auto pixels = frame(label);
    // The letter covers (10..18, 14..22): the 16-point line with the 8 x 8
    // cell 4 points below its top. Its shadow sits 4 right and 4 lower.
    EXPECT_TRUE(render_test::near(at(pixels, 12, 20), Pixel{255, 255, 0, 255}));
    // The shadow covers (14..22, 10..18). This point is right of the letter and below it, so only
    // the shadow can have coloured it.
    EXPECT_TRUE(render_test::near(at(pixels, 20, 11), Pixel{0, 255, 0, 255}));
    EXPECT_TRUE(render_test::near(at(pixels, 30, 30), Pixel{0, 0, 0, 255}));
    // After the frame the quads carry the label's own colour again.
    const auto& quad = label->atlas()->getQuads()[0];
    EXPECT_EQ(quad.tl.colors.r, 255);
    EXPECT_EQ(quad.tl.colors.g, 255);
    EXPECT_EQ(quad.tl.colors.b, 0);
    EXPECT_EQ(label->getColor(), engine::Color3B(255, 255, 0));
}

TEST_F(LabelDrawingTest, PlainBitmapFontDrawsItsLettersThroughOneQuadCommand) {
    TestLabel* label = TestLabel::create();
    ASSERT_TRUE(label->setBitmapFont(writeBitmapFont(), 0));
    label->setString("AB");
    label->setAnchorPoint(engine::Vec2::ZERO);
    label->setPosition(10, 10);
    visit(label);
    EXPECT_EQ(programOf(label), ProgramType::POSITION_TEXTURE_COLOR);
    // Both letters go out in a single command rather than one each.
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0]->getType(), engine::RenderCommand::Type::TRIANGLES);
    const auto pixels = render();
    EXPECT_TRUE(render_test::near(at(pixels, 12, 18), Pixel{255, 255, 255, 255}));
    // The second letter's cell is red in the test font and the first one's white, so a swapped or
    // repeated cell would show.
    EXPECT_TRUE(render_test::near(at(pixels, 22, 18), Pixel{255, 0, 0, 255}));

    // Glow is for TrueType labels only.
    label->enableGlow(Color4B::RED);
    EXPECT_EQ(label->getLabelEffectType(), TextEffect::NORMAL);
    TestLabel* ttf = TestLabel::createWithTTF("Hi", kDejaVuSans, 20);
    ttf->enableGlow(Color4B::RED);
    // The configuration did not ask for a distance field; enabling glow turned it on, because the
    // glow program works on distance field glyphs.
    EXPECT_TRUE(ttf->getTrueTypeConfig().distanceField);
    EXPECT_EQ(programOf(ttf), ProgramType::TEXT_DISTANCE_FIELD_GLOW);
}

TEST_F(LabelDrawingTest, SystemFontLabelDrawsItsTextTexture) {
    TestLabel* label = TestLabel::create();
    label->setSystemFontSize(28);
    label->setString("Hi");
    label->setAnchorPoint(engine::Vec2::ZERO);
    label->setPosition(4, 4);
    // Asking for the size makes the label build its text sprite, which is why the sprite is
    // checked only afterwards.
    const Size size = label->getContentSize();
    ASSERT_NE(label->textSprite_, nullptr);
    EXPECT_GT(size.width, 10);
    EXPECT_GT(size.height, 10);

    const auto pixels = frame(label);
    // The far edges are rounded outwards so that a partly covered last pixel counts as inside: a
    // width of 30.5 gives 4 + 30 + 1 = 35, just past the true edge at 34.5.
    EXPECT_TRUE(anyLit(pixels, 4, 4, 4 + int(size.width) + 1, 4 + int(size.height) + 1, false));
    EXPECT_FALSE(anyLit(pixels, 4, 4, 4 + int(size.width) + 1, 4 + int(size.height) + 1, true));
    // The whole text is one texture on one sprite, so there is no quad of a single letter to hand
    // out.
    EXPECT_EQ(label->getLetterSprite(0), nullptr);

    // A shadow in the text's colour reuses the text texture.
    label->enableShadow(Color4B::WHITE, Size(3, -3), 0);
    label->getContentSize();
    ASSERT_NE(label->shadowSprite_, nullptr);
    EXPECT_EQ(label->shadowSprite_->getTexture(), label->textSprite_->getTexture());
    EXPECT_EQ(label->shadowSprite_->getPosition(), engine::Vec2(3, -3));
}

TEST_F(LabelDrawingTest, LetterSpritesMoveAndHideTheirQuads) {
    TestLabel* label = TestLabel::createWithTTF("Hi", kDejaVuSans, 20);
    engine::LabelLetter* h = label->getLetterSprite(0);
    ASSERT_NE(h, nullptr);
    const auto& slot = label->letterSlots_[0];
    engine::LetterDefinition letter;
    label->getFontAtlas()->getLetter(U'H', letter);
    // A letter sprite is placed by its centre, while the slot holds the letter's left and top
    // edges: half the width is added to x, and half the height taken from y, which runs upwards.
    EXPECT_FLOAT_EQ(h->getPosition().x, slot.x + letter.width / 2);
    EXPECT_FLOAT_EQ(h->getPosition().y, label->verticalOffset_ + slot.y - letter.height / 2);

    // Hiding a letter sets its quad's alpha to 0 and leaves the quad in place, so the other
    // letters keep their indices and their own alpha.
    h->setVisible(false);
    EXPECT_EQ(label->atlas()->getQuads()[0].tl.colors.a, 0);
    EXPECT_EQ(label->atlas()->getQuads()[1].tl.colors.a, 255);

    label->setString("Ho");
    label->getContentSize();
    // The first position still exists in the new text, so its sprite is kept and pointers to it
    // stay good.
    EXPECT_EQ(label->getLetterSprite(0), h);
    EXPECT_EQ(h->getParent(), label);

    engine::LabelLetter* i = label->getLetterSprite(1);
    ASSERT_NE(i, nullptr);
    label->setString("H");
    label->getContentSize();
    // The text is now one letter long, so the sprite for index 1 is taken off the label, and
    // asking for that index again gives null instead of the old sprite.
    EXPECT_EQ(i->getParent(), nullptr);
    EXPECT_EQ(label->getLetterSprite(1), nullptr);
}

TEST_F(LabelDrawingTest, UnderlineDrawsOneLinePerTextLineFromTheTop) {
    engine::TrueTypeConfig config(kDejaVuSans, 20);
    config.underline = true;
    TestLabel* label = TestLabel::create();
    ASSERT_TRUE(label->setTrueTypeConfig(config));
    // Lines of different widths, when centred, start at different offsets, so the check of each
    // line's left end below compares more than zeros.
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    label->setString("a\nbbb\ncc");
    label->getContentSize();
    ASSERT_NE(label->lineNode_, nullptr);
    // Two vertices a line.
    ASSERT_EQ(label->lineNode_->getLineCount(), 6);
    // Vertices 2i and 2i + 1 are the left and right ends of the line under text line i.
    const engine::DrawNode::Vertex* ends = label->lineNode_->getLineVertices();
    // y runs upwards, so the first text line has the largest y.
    EXPECT_GT(ends[0].position.y, ends[2].position.y);
    EXPECT_GT(ends[2].position.y, ends[4].position.y);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(ends[2 * i].position.x, label->lineOffsets_[i]);
        EXPECT_FLOAT_EQ(ends[2 * i + 1].position.x - ends[2 * i].position.x,
                        label->lineWidths_[i]);
    }

    // One node serves both lines, so taking away strikethrough takes both.
    label->disableEffect(TextEffect::STRIKETHROUGH);
    // Strikethrough was never switched on here, yet disabling it removes the node that drew the
    // underline.
    EXPECT_EQ(label->lineNode_, nullptr);
}

TEST_F(LabelDrawingTest, AnUnderlineIsDrawnUnderTheTextInTheLabelsColour) {
    engine::TrueTypeConfig config(kDejaVuSans, 20);
    config.underline = true;
    TestLabel* label = TestLabel::create();
    ASSERT_TRUE(label->setTrueTypeConfig(config));
    label->setString("__");
    // A text colour with zero alpha hides the glyphs, while the line takes its colour from
    // setColor, so whatever shows comes from the line.
    label->setTextColor(Color4B(0, 0, 0, 0));
    label->setColor(engine::Color3B(0, 255, 0));
    label->setAnchorPoint(engine::Vec2::ZERO);
    // Half a pixel up, so the line runs along the middle of pixel row 40.
    label->setPosition(10, 40.5f);
    const auto pixels = frame(label);
    // The text is invisible; only the line at the label's bottom edge, from
    // its first line's offset over its width, shows.
    const float width = label->lineWidths_[0];
    // Makes sure the sample in the middle of the line is well away from both ends, where pixels
    // may be only partly covered.
    ASSERT_GT(width, 10.0f);
    const int left = 10 + int(label->lineOffsets_[0]);
    EXPECT_TRUE(render_test::near(at(pixels, left + int(width / 2), 40), Pixel{0, 255, 0, 255}));
    EXPECT_FALSE(anyLit(pixels, left, 40, left + int(width) + 1, 41, true));
}

}  // namespace
