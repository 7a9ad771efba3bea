#pragma once

#include <png.h>

#include <functional>
#include <string>

#include "RendererTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/renderer/TextureCache.h"
#include "tests/support/TempDir.h"

namespace widget_test {

using render_test::Pixel;

// Writes an opaque PNG whose pixel (x, y), y from the top, is `colour(x, y)`
// into `dir`; answers its full path.
inline std::string writeImage(const test::TempDir& dir, const std::string& name, int width,
                              int height, const std::function<Pixel(int, int)>& colour) {
    render_test::Bytes rows;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel p = colour(x, y);
            rows.insert(rows.end(), p.begin(), p.end());
        }
    }
    const render_test::Bytes png =
        render_test::makePng(uint32_t(width), uint32_t(height), PNG_COLOR_TYPE_RGBA, 8, rows);
    return dir.write(name, std::string(png.begin(), png.end()));
}

// A canvas test that writes RGBA images into a temporary directory; widgets
// load them by full path.
class ImageTest : public render_test::CanvasTest {
protected:
    void TearDown() override {
        engine::Director::getInstance()->getTextureCache()->removeAllTextures();
        engine::SpriteFrameCache::destroyInstance();
        CanvasTest::TearDown();
    }

    std::string image(const std::string& name, int width, int height,
                      const std::function<Pixel(int, int)>& colour) {
        return writeImage(dir, name, width, height, colour);
    }
    std::string plain(const std::string& name, int width, int height, const Pixel& colour) {
        return image(name, width, height, [colour](int, int) { return colour; });
    }

    test::TempDir dir;
};

}  // namespace widget_test
