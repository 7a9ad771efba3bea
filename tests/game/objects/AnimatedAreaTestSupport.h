#pragma once

#include <optional>

#include "AreaObjectTestSupport.h"
#include "CommonObjectTestSupport.h"

namespace objects_test {

// The area objects' stage with the bundle's effects and the 0.5 s boom
// animation, for objects whose body must animate.
class AnimatedAreaTest : public AreaObjectTest {
protected:
    void SetUp() override {
        AreaObjectTest::SetUp();
        bundlePaths.emplace();
        boom.emplace();
    }
    void TearDown() override {
        AreaObjectTest::TearDown();
        boom.reset();
        bundlePaths.reset();
    }

    std::optional<gameplay_test::BundleSearchPaths> bundlePaths;
    std::optional<BoomAnimation> boom;
};

}  // namespace objects_test
