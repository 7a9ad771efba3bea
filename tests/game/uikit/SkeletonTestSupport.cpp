/*
 * Paints a small sheet of solid-colour blocks, writes it with a matching plist to the test's
 * temporary directory and registers its frames, then builds skeleton assets and nodes on request.
 * The pixels and the plist both come from one block table, so a block's colour and its frame
 * rectangle stay in step.
 */
#include "SkeletonTestSupport.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"

namespace skeleton_test {

namespace {

// The plist's size entry repeats these two numbers as literal text, so change both together.
constexpr int kWidth = 32;
constexpr int kHeight = 16;

struct Block {
    const char* name;
    int x, y, w, h;
    render_test::Pixel color;
};

// Blocks must not overlap or leave the sheet, as the fill loop checks no bounds: the arm ends at x
// = 28, where the dot starts, and the dot ends at 32, the sheet's width.
constexpr Block kBlocks[] = {
    {"body.png", 0, 0, 20, 10, {255, 0, 0, 255}},
    {"arm.png", 20, 0, 8, 4, {0, 255, 0, 255}},
    {"dot.png", 28, 0, 4, 4, {0, 0, 255, 255}},
};

std::string sheetPlist() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "<key>frames</key>\n<dict>\n";
    // Offset zero and a source rectangle equal to the frame's size declare each part untrimmed;
    // the arm gets frame {{20,0},{8,4}}.
    for (const Block& b : kBlocks) {
        const std::string size = "{" + std::to_string(b.w) + "," + std::to_string(b.h) + "}";
        xml += std::string("<key>") + b.name + "</key>\n<dict>\n" + "<key>frame</key><string>{{" +
               std::to_string(b.x) + "," + std::to_string(b.y) + "}," + size + "}</string>\n" +
               "<key>offset</key><string>{0,0}</string>\n<key>rotated</key><false/>\n" +
               "<key>sourceColorRect</key><string>{{0,0}," + size + "}</string>\n" +
               "<key>sourceSize</key><string>" + size + "</string>\n</dict>\n";
    }
    xml +=
        "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n"
        "<key>textureFileName</key><string>skeleton-sheet.png</string>\n"
        "<key>size</key><string>{32,16}</string>\n</dict>\n</dict>\n</plist>\n";
    return xml;
}

}  // namespace

void SheetTest::SetUp() {
    CanvasTest::SetUp();
    // Zero fill leaves every pixel outside the blocks transparent.
    render_test::Bytes rgba(size_t(kWidth) * kHeight * 4, 0);
    for (const Block& b : kBlocks) {
        for (int y = b.y; y < b.y + b.h; ++y) {
            for (int x = b.x; x < b.x + b.w; ++x) {
                // Rows are packed top first, four bytes a pixel: (20, 1) starts at byte (32 + 20)
                // * 4 = 208.
                for (int c = 0; c < 4; ++c)
                    rgba[(size_t(y) * kWidth + size_t(x)) * 4 + size_t(c)] = b.color[size_t(c)];
            }
        }
    }
    const render_test::Bytes png = render_test::makePng(kWidth, kHeight, 6, 8, rgba);
    // The image is written before the plist that names it is loaded.
    dir.write("skeleton-sheet.png", std::string(png.begin(), png.end()));
    const std::string plist = dir.write("skeleton-sheet.plist", sheetPlist());
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
}

GVExoSkeletonDataAsset* SheetTest::loadFixture() {
    const std::string path = test::fixturePath(kFixture);
    const engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    // Registering and finding share this key, made from the fixture's relative name, not its full
    // path.
    const std::string key = GVExoSkeletonDataCache::keyForFileName(kFixture);
    GVUtils::registerExoSkeletonData(root, key);
    return GVExoSkeletonDataCache::getInstance()->find(key);
}

GVExoSkeletonNode* SheetTest::makeNode(GVExoSkeletonDataAsset* asset) {
    GVExoSkeletonData* data = GVExoSkeletonData::create();
    // Null means the data could not be created or rejected the asset.
    if (data == nullptr || !data->initWithAsset(asset)) return nullptr;
    return GVExoSkeletonNode::create(data);
}

}  // namespace skeleton_test
