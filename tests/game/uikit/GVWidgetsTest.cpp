/*
 * Checks how GVSlider maps values to whole percents and reports its steps, and how GVRadioButton
 * changes its look with selection. The slider tests work through a probe that owns the slider and
 * counts its events, while the button test tells the images apart by their size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SkeletonTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Slider.h"
#include "game/uikit/GVRadioButton.h"
#include "game/uikit/GVSlider.h"

namespace {

using EventType = engine::ui::Slider::EventType;

// Keeps a slider alive for the test and counts its percentage reports.
struct SliderProbe {
    SliderProbe() : slider(GVSlider::create()) {
        slider->retain();
        // The listener captures this, so a probe must stay where it was built: a copy would count
        // into the wrong object and release the slider twice.
        slider->addEventListener([this](engine::Ref*, EventType type) {
            if (type == EventType::ON_PERCENTAGE_CHANGED) ++reports;
        });
    }
    ~SliderProbe() { slider->release(); }
    GVSlider* slider;
    int reports = 0;
};

TEST(GVSliderTest, ValuesMapOntoWholePercents) {
    struct Case {
        const char* name;
        float minimum, maximum, value;
        int percent;
        float readBack;
    };
    // Values are clamped, then cut to a whole percent, so reading back loses precision: 0.339
    // becomes 33 and returns as 0.33. A range of zero width gives 0 percent and reads back its
    // minimum.
    const Case cases[] = {
        {"truncates", 0, 1, 0.339f, 33, 0.33f},
        {"below the range", 0, 1, -3, 0, 0},
        {"above the range", 0, 1, 7, 100, 1},
        {"offset range", 10, 20, 15, 50, 15},
        {"empty range", 5, 5, 5, 0, 5},
        {"empty range, value outside", 5, 5, 9, 0, 5},
    };
    for (const Case& c : cases) {
        SliderProbe probe;
        // Starting at 60 makes the rows that expect 0 prove that the percent was really set.
        probe.slider->setPercent(60);
        probe.slider->setRange({c.minimum, c.maximum});
        probe.slider->setValue(c.value);
        EXPECT_EQ(probe.slider->getPercent(), c.percent) << c.name;
        EXPECT_FLOAT_EQ(probe.slider->getValue(), c.readBack) << c.name;
    }
}

TEST(GVSliderTest, StepsAlwaysReportAChange) {
    SliderProbe probe;
    probe.slider->setStep(10);
    probe.slider->setPercent(95);
    // Cleared because setting the percent may itself have been reported.
    probe.reports = 0;
    // 95 plus a step of 10 is held at 100, so the percent still moves.
    probe.slider->increase();
    EXPECT_EQ(probe.slider->getPercent(), 100);
    EXPECT_EQ(probe.reports, 2) << "the move and the step's own report";
    probe.reports = 0;
    probe.slider->increase();
    EXPECT_EQ(probe.slider->getPercent(), 100);
    EXPECT_EQ(probe.reports, 1) << "at the end only the step's own report";
    probe.slider->decrease();
    EXPECT_EQ(probe.slider->getPercent(), 90);
    EXPECT_EQ(probe.slider->getDescription(), "GVSlider");
}

class GVRadioButtonTest : public skeleton_test::SheetTest {};

TEST_F(GVRadioButtonTest, SelectionSwapsImagesAndShowsTheMark) {
    GVRadioButton* button = GVRadioButton::create("body.png", "arm.png", "", "", 0, 1, "dot.png");
    ASSERT_NE(button, nullptr);
    engine::Sprite* mark = button->getMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
    // The normal image measures 20 by 10 and the selected one 8 by 4, so the size shows which is
    // in use.
    EXPECT_TRUE(button->getNormalImageSize().equals(engine::Size(20, 10)));

    // With this set, hovering is off while the button is selected and returns once it is
    // deselected.
    button->setHoverBlockedWhenSelected(true);
    for (int i = 0; i < 2; ++i) {  // selecting twice keeps the state
        button->setSelected(true);
        EXPECT_TRUE(button->isSelected());
        EXPECT_TRUE(mark->isVisible());
        EXPECT_TRUE(button->getNormalImageSize().equals(engine::Size(8, 4)));
        EXPECT_FALSE(button->isHoverEnabled());
    }
    button->setSelected(false);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_TRUE(button->getNormalImageSize().equals(engine::Size(20, 10)));
    EXPECT_TRUE(button->isHoverEnabled());

    // An empty mark name creates no mark, and selecting must still swap the image without one.
    GVRadioButton* plain = GVRadioButton::create("body.png", "arm.png", "", "", 0, 1, "");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getMark(), nullptr);
    plain->setSelected(true);
    EXPECT_TRUE(plain->getNormalImageSize().equals(engine::Size(8, 4)));
}

}  // namespace
