#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/Node.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/FontFNT.h"
#include "engine/text/Label.h"
#include "tests/support/TempDir.h"

namespace label_test {

inline const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A label whose layout and drawing state the tests may read.
class TestLabel : public engine::Label {
public:
    static TestLabel* create(engine::TextHAlignment h = engine::TextHAlignment::LEFT,
                             engine::TextVAlignment v = engine::TextVAlignment::TOP) {
        auto* label = new TestLabel(h, v);
        label->autorelease();
        return label;
    }
    static TestLabel* createWithTTF(const std::string& text, const std::string& font, float size,
                                    const engine::Size& dimensions = engine::Size::ZERO) {
        TestLabel* label = create();
        if (!label->initWithTrueType(text, font, size, dimensions)) return nullptr;
        return label;
    }

    using Label::codePoints_;
    using Label::layoutDirty_;
    using Label::letterSlots_;
    using Label::lineCount_;
    using Label::lineHeight_;
    using Label::lineOffsets_;
    using Label::lineWidths_;
    using Label::pageBatches_;
    using Label::pageCommands_;
    using Label::programState_;
    using Label::shapeRightToLeft;
    using Label::textHeight_;
    using Label::textSprite_;
    using Label::shadowSprite_;
    using Label::verticalOffset_;
    using Label::lineNode_;

    // Page 0's quads.
    engine::TextureAtlas* atlas(size_t page = 0) const {
        return pageBatches_.at(page)->getTextureAtlas();
    }

private:
    TestLabel(engine::TextHAlignment h, engine::TextVAlignment v) : Label(h, v) {}
};

// Collects log lines while alive (one at a time).
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        engine::setLogForwarder([](const char* line) { lines().push_back(line); });
    }
    ~LogCapture() { engine::setLogForwarder(nullptr); }
    bool contains(const std::string& part) const {
        for (const auto& line : lines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> collected;
        return collected;
    }
};

// Draws nodes on a 96 x 96 canvas, with a content scale factor of 1.
class LabelGpuTest : public render_test::CanvasTest {
protected:
    static constexpr int kSize = 96;

    LabelGpuTest() : CanvasTest(kSize) {}

    void SetUp() override {
        CanvasTest::SetUp();
        engine::Director::getInstance()->setContentScaleFactor(1.0f);
    }
    void TearDown() override {
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        engine::FontAtlasCache::purge();
        engine::FontFNT::purgeCache();
        CanvasTest::TearDown();
    }

    // Starts a frame and visits the node; the queued commands stay until
    // render().
    void visit(engine::Node* node) {
        canvas->begin();
        canvas->visit(node);
    }
    render_test::Bytes render() { return canvas->finish(); }
    // The commands the last visit queued at global order 0.
    static const std::vector<engine::RenderCommand*>& queued() {
        return render_test::renderer()->getRenderQueue(0).getSubQueue(
            engine::RenderQueue::Group::ZERO_Z);
    }

    // Whether any pixel of the rectangle (left, bottom, right, top exclusive)
    // is lit; `outside` inverts the rectangle.
    bool anyLit(const render_test::Bytes& pixels, int left, int bottom, int right, int top,
                bool outside) const {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool inside = x >= left && x < right && y >= bottom && y < top;
                if (inside == outside) continue;
                const auto p = at(pixels, x, y);
                if (p[0] > 8 || p[1] > 8 || p[2] > 8) return true;
            }
        }
        return false;
    }

    // A bitmap font of 16-point letters A and B, each an 8 x 8 cell of a
    // 16 x 16 image: A is opaque white, B opaque red. Answers the .fnt path.
    std::string writeBitmapFont() {
        render_test::Bytes rows;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool red = x >= 8 && y < 8;
                rows.insert(rows.end(), {255, uint8_t(red ? 0 : 255), uint8_t(red ? 0 : 255),
                                         255});
            }
        }
        const auto png = render_test::makePng(16, 16, 6 /* RGBA */, 8, rows);
        dir.write("letters.png", std::string(png.begin(), png.end()));
        return dir.write(
            "letters.fnt",
            "info face=\"Letters\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
            "smooth=1 aa=1 padding=0,0,0,0 spacing=0,0\n"
            "common lineHeight=16 base=12 scaleW=16 scaleH=16 pages=1 packed=0\n"
            "page id=0 file=\"letters.png\"\n"
            "chars count=3\n"
            "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=4 xadvance=9 page=0 chnl=15\n"
            "char id=66 x=8 y=0 width=8 height=8 xoffset=0 yoffset=4 xadvance=9 page=0 chnl=15\n"
            "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n");
    }

    test::TempDir dir;
};

}  // namespace label_test
