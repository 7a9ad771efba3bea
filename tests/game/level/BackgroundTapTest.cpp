/*
 * Sends a background layer a began, a moved and an ended touch and checks which gestures clear the
 * scene's selected object. One touch serves all three calls: its position is changed in place, so
 * the slide is the distance between its first and second position. Every case builds its own layer
 * and object and removes both at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameplayTestSupport.h"
#include "engine/base/Touch.h"
#include "game/level/GVStageLayers.h"

namespace {

using gameplay_test::ProbeObject;

class BackgroundTapTest : public gameplay_test::GameplayTest {};

TEST_F(BackgroundTapTest, OnlyAPlainTapClosesTheMenus) {
    struct Case {
        const char* name;
        float moveBy;
        bool cameraGesture;
        bool closes;
    };
    for (const Case& c : {Case{"tap", 0.0f, false, true}, Case{"short slide", 20.0f, false, true},
                          Case{"swipe", 40.0f, false, false},
                          Case{"camera gesture", 0.0f, true, false}}) {
        SCOPED_TRACE(c.name);
        GVLayerBackground* background = GVLayerBackground::create();
        scene->addChild(background);
        ProbeObject* selected = ProbeObject::make();
        scene->addChild(selected);
        scene->setSelectedObject(selected);

        engine::Touch touch;
        touch.setTouchInfo(0, 100.0f, 100.0f);
        std::vector<engine::Touch*> touches{&touch};
        background->onTouchesBegan(touches, nullptr);
        touch.setTouchInfo(0, 100.0f + c.moveBy, 100.0f);
        background->onTouchesMoved(touches, nullptr);
        // Set between the move and the end; this case slides by 0, so the flag alone keeps the
        // selection.
        if (c.cameraGesture) background->setIgnoreNextTouchEnd(true);
        background->onTouchesEnded(touches, nullptr);

        EXPECT_EQ(scene->getSelectedObject() == nullptr, c.closes);
        EXPECT_FALSE(background->isDragged());
        background->removeFromParent();
        selected->removeFromParent();
    }
}

}  // namespace
