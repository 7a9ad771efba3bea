#pragma once

#include <string>

#include "RendererTestSupport.h"
#include "tests/support/TempDir.h"

class GVExoSkeletonDataAsset;
class GVExoSkeletonNode;

namespace skeleton_test {

// The sheet the skeleton fixture cuts its parts from, 32 x 16 pixels:
// "body.png" 20 x 10 opaque red at (0, 0), "arm.png" 8 x 4 opaque green at
// (20, 0), "dot.png" 4 x 4 opaque blue at (28, 0).
constexpr const char* kFixture = "skeleton/hero_animations.plist";

// A GPU test with the sheet in the sprite-frame cache.
class SheetTest : public render_test::CanvasTest {
protected:
    void SetUp() override;

    // The fixture's skeleton, loaded into the cache under its key.
    GVExoSkeletonDataAsset* loadFixture();
    // A node showing frame 0 of animation 0 of the asset.
    GVExoSkeletonNode* makeNode(GVExoSkeletonDataAsset* asset);

    test::TempDir dir;
};

}  // namespace skeleton_test
