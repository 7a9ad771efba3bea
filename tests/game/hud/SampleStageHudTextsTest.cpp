// The stage's counters in every language: each text stays inside the panel
// it is drawn on.
#include <gtest/gtest.h>

#include <string>

#include "GameplayTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Label.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/GVGameHud.h"
#include "game/hud/GVLayerGUI.h"
#include "tests/game/LabelFit.h"

namespace {

class SampleStageHudTextsTest : public gameplay_test::SampleStageTest {};

// The counter reads the language's word for a wave and the count; two-digit
// counts are the widest a stage shows. The Japanese word ran into the pill's
// right end.
TEST_F(SampleStageHudTextsTest, TheWaveCounterStaysInsideItsPillInEveryLanguage) {
    // The letters are measured at this art scale: an atlas another test
    // made at another one stays cached while any label holds an atlas.
    engine::FontAtlasCache::purge();
    test::forEachLanguage([&](const std::string& table) {
        SCOPED_TRACE(table);
        ASSERT_NO_FATAL_FAILURE(enterStage(2));
        GVGameHud* hud = stage->getLayerGUI()->getGameHud();
        ASSERT_NE(hud, nullptr);
        engine::Sprite* pill = hud->getWaveContainer();
        ASSERT_TRUE(pill != nullptr && hud->getWaveLabel() != nullptr);
        // Inside the pill's 2-point rim.
        const engine::Size size = pill->getContentSize();
        const engine::Rect face(2, 2, size.width - 4, size.height - 4);
        for (const char* count : {"1/4", "10/10"}) {
            stage->getLayerGUI()->setWaveCounterText(count);
            frames(1);
            EXPECT_EQ(test::lettersOutside(hud->getWaveLabel(), pill, face), "") << hud->getWaveLabel()->getString();
        }
        leaveStage();
    });
}

}  // namespace
