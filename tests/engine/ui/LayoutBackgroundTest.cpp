/*
 * Checks how a Layout draws its background: an image renderer at z-order -1, above a solid or
 * gradient colour layer at -2. The fixture builds on ImageTest, whose temporary directory supplies
 * the PNG and whose TearDown empties the texture cache. colourLayers() does double duty: it counts
 * the layers and also checks their depth and size against the layout. Both tests take one panel
 * through a series of changes, so the order of the calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/LayerGradient.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

using engine::Color3B;
using engine::LayerColor;
using engine::LayerGradient;
using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using BackGround = Layout::BackGroundColorType;

class LayoutBackgroundTest : public widget_test::ImageTest {
protected:
    static Layout* layout(const Size& size) {
        Layout* made = Layout::create();
        made->setContentSize(size);
        return made;
    }

    // The colour layers the layout draws under its image: solid layers and
    // gradient layers counted apart.
    static std::vector<int> colourLayers(const Layout* layout) {
        int solid = 0;
        int gradient = 0;
        for (Node* child : layout->getProtectedChildren()) {
            // The gradient cast comes first, so that a layer answering to both casts is counted
            // once, as a gradient.
            if (dynamic_cast<LayerGradient*>(child) != nullptr) {
                ++gradient;
                EXPECT_EQ(child->getLocalZOrder(), -2);
                EXPECT_TRUE(child->getContentSize().equals(layout->getContentSize()));
            } else if (dynamic_cast<LayerColor*>(child) != nullptr) {
                ++solid;
                EXPECT_EQ(child->getLocalZOrder(), -2);
                EXPECT_TRUE(child->getContentSize().equals(layout->getContentSize()));
            }
        }
        return {solid, gradient};
    }
};

TEST_F(LayoutBackgroundTest, TheImageIsCentredAndStretchedOnlyAsANineSlice) {
    const std::string file = plain("panel.png", 40, 20, {10, 20, 30, 255});
    Layout* panel = layout(Size(200, 100));
    panel->setBackGroundImage("", Layout::TextureResType::LOCAL);
    EXPECT_EQ(panel->getBackGroundImageRenderer(), nullptr);

    panel->setBackGroundImage(file, Layout::TextureResType::LOCAL);
    engine::ui::Scale9Sprite* image = panel->getBackGroundImageRenderer();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getLocalZOrder(), -1);
    EXPECT_TRUE(panel->getBackGroundImageSize().equals(Size(40, 20)));
    EXPECT_TRUE(image->getContentSize().equals(Size(40, 20)));
    // Without nine-slice the image keeps its own 40 x 20 and sits at half the layout's size: 200 /
    // 2 and 100 / 2.
    EXPECT_EQ(image->getPosition(), Vec2(100, 50));

    // `image` is fetched once and used to the end, so the test also relies on the switch and the
    // resize keeping the same renderer.
    panel->setBackGroundImageScale9Enabled(true);
    EXPECT_TRUE(image->getContentSize().equals(Size(200, 100)));
    // A resize re-centres the image and, as a nine-slice, stretches it too.
    panel->setContentSize(Size(300, 150));
    EXPECT_EQ(image->getPosition(), Vec2(150, 75));
    EXPECT_TRUE(image->getContentSize().equals(Size(300, 150)));
    panel->setBackGroundImageScale9Enabled(false);
    EXPECT_TRUE(image->getContentSize().equals(Size(40, 20)));
}

TEST_F(LayoutBackgroundTest, TheColourTypeKeepsOneLayerOfItsKind) {
    Layout* panel = layout(Size(120, 80));
    struct Step {
        const char* name;
        BackGround type;
        std::vector<int> layers;  // solid, gradient
    };
    // The steps run on one panel, each starting from the layers the step before it left.
    // Reordering them would change what is tested: the second SOLID, for example, has to find a
    // solid layer already there.
    const Step steps[] = {
        {"none draws no layer", BackGround::NONE, {0, 0}},
        {"solid", BackGround::SOLID, {1, 0}},
        {"solid again changes nothing", BackGround::SOLID, {1, 0}},
        {"gradient replaces the solid layer", BackGround::GRADIENT, {0, 1}},
        {"solid replaces the gradient layer", BackGround::SOLID, {1, 0}},
        {"none removes it", BackGround::NONE, {0, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        panel->setBackGroundColorType(step.type);
        EXPECT_EQ(colourLayers(panel), step.layers);
    }
    // The layer takes the colour set before it was made, and follows resizes.
    panel->setBackGroundColor(Color3B(200, 10, 10));
    panel->setBackGroundColorType(BackGround::SOLID);
    panel->setContentSize(Size(60, 40));
    // The helper compares the layer's size with the layout's, now 60 x 40, so this line is also
    // the check that the layer followed the resize.
    EXPECT_EQ(colourLayers(panel), (std::vector<int>{1, 0}));
    for (Node* child : panel->getProtectedChildren()) {
        if (dynamic_cast<LayerColor*>(child) != nullptr) {
            EXPECT_EQ(child->getColor(), Color3B(200, 10, 10));
        }
    }
}

}  // namespace
