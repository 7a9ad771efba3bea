#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "RendererTestSupport.h"
#include "SampleStageSupport.h"
#include "game/core/GVStage.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletServices.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

using engine::Value;
using engine::ValueMap;

// The sample stage "testland" 1 played as the running scene, with its stage
// services installed; the tests watch the damage the services deal.
class SampleStageArcher : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        sample_stage::loadStageArt();
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
    }

    GVTower* buildOn(GVTower* spot, const std::string& type) {
        return sample_stage::buildOn(layer, spot, type);
    }
    GVTower* holderBesideTheRoad(float reach) {
        return sample_stage::holderBesideTheRoad(director, layer, reach);
    }

    // The archer's arrows flying now, anywhere in the stage's tree.
    static void collectBullets(engine::Node* node, std::vector<GVBullet*>& out) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* bullet = dynamic_cast<GVBullet*>(child)) out.push_back(bullet);
            collectBullets(child, out);
        }
    }

    GVLayerEntities* layer = nullptr;
};

// An archer tower beside the road shoots the first wave walking past: its
// arrows deal damage and kill.
TEST_F(SampleStageArcher, AnArcherTowerShootsTheFirstWave) {
    stage->launchNextWave();
    // Inside the reach of the archer's range of 320 (160 to each side).
    GVTower* holder = holderBesideTheRoad(140.0f);
    ASSERT_NE(holder, nullptr) << "an enemy walks past a holder";
    GVTower* archer = buildOn(holder, "archer_tower");
    ASSERT_NE(archer, nullptr);
    GVSkill* arrows = archer->getSkill("arrows");
    ASSERT_NE(arrows, nullptr);
    EXPECT_GT(arrows->getRange(), 0);

    // Every blow the stage deals passes its services: count the archer's.
    int damage = 0;
    std::set<GVUnit*> killed;
    auto& services = GVBulletServices::get();
    const auto dealt = services.receiveDamage;
    ASSERT_TRUE(dealt);
    services.receiveDamage = [&, dealt, archer](GVUnit* unit, int amount, int type, int piercing,
                                                const GVBulletServices::DamageCallback& callback,
                                                GVGameObject* source, float penetration) {
        const int before = unit->getHealth();
        const bool hit = dealt(unit, amount, type, piercing, callback, source, penetration);
        if (source == archer) {
            damage += before - unit->getHealth();
            if (unit->isDead()) killed.insert(unit);
        }
        return hit;
    };

    for (int frame = 0; frame < 60 * 20 && killed.empty(); ++frame) {
        director->mainLoop(1.0f / 60.0f);
    }
    services.receiveDamage = dealt;
    EXPECT_GT(damage, 0);
    EXPECT_GT(killed.size(), 0u);
}

// A frame of the stage while the archer shoots shows its arrows where they
// fly: the pale shaft colour of the arrow art near every arrow on screen.
TEST_F(SampleStageArcher, ItsArrowsAreSeenInFlight) {
    stage->launchNextWave();
    GVTower* holder = holderBesideTheRoad(140.0f);
    ASSERT_NE(holder, nullptr);
    GVTower* archer = buildOn(holder, "archer_tower");
    ASSERT_NE(archer, nullptr);
    // The holder is gone once the archer stands in its place.
    const engine::Vec2 towerAt = archer->getRangeCenter();

    // Screen coordinates of the arrows in flight, once at least one is past
    // the bow and away from the tower.
    std::vector<engine::Vec2> arrows;
    std::vector<engine::Vec2> everyArrow;
    for (int frame = 0; frame < 60 * 20 && arrows.empty(); ++frame) {
        director->mainLoop(1.0f / 60.0f);
        std::vector<GVBullet*> bullets;
        collectBullets(stage, bullets);
        everyArrow.clear();
        for (GVBullet* bullet : bullets) {
            if (!bullet->isVisible() || bullet->getParent() == nullptr) continue;
            const engine::Vec2 at =
                bullet->getParent()->convertToWorldSpace(bullet->getPosition());
            everyArrow.push_back(at);
            if (at.distance(towerAt) < 60.0f) continue;
            if (at.x < 12 || at.y < 12 || at.x > 1068 - 12 || at.y > 600 - 12) continue;
            arrows.push_back(at);
        }
    }
    ASSERT_FALSE(arrows.empty()) << "the archer shoots an arrow that leaves the tower";

    // Sprites outside the visible rectangle are not drawn: show the stage
    // on a screen of its design size for the frame.
    auto* view = test::CountingView::create(1068, 600);
    view->setDesignResolutionSize(1068, 600, engine::GLView::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    render_test::Canvas canvas(1068, 600);
    const render_test::Bytes pixels = canvas.frame(stage);
    director->setOpenGLView(nullptr);
    // The shaft is (250, 230, 140); the ground, road and enemies are far from it.
    const auto isShaft = [](const render_test::Pixel& p) {
        return std::abs(p[0] - 250) < 24 && std::abs(p[1] - 230) < 24 &&
               std::abs(p[2] - 140) < 30;
    };
    for (const engine::Vec2& at : arrows) {
        int shaft = 0;
        for (int dy = -12; dy <= 12; ++dy) {
            for (int dx = -12; dx <= 12; ++dx) {
                if (isShaft(canvas.at(pixels, int(at.x) + dx, int(at.y) + dy))) ++shaft;
            }
        }
        EXPECT_GE(shaft, 4) << "an arrow at (" << at.x << ", " << at.y << ")";
    }
    // Nothing else on the stage has the shaft's colour.
    int elsewhere = 0;
    for (int y = 0; y < 600; y += 2) {
        for (int x = 0; x < 1068; x += 2) {
            bool nearArrow = false;
            for (const engine::Vec2& at : everyArrow) {
                nearArrow |= at.distance(engine::Vec2(x, y)) < 40;
            }
            if (!nearArrow && isShaft(canvas.at(pixels, x, y))) ++elsewhere;
        }
    }
    EXPECT_LT(elsewhere, 40) << "shaft-coloured pixels away from the arrows";
}

// Each shot of the archer flashes at its bow, on the stage's top layer.
TEST_F(SampleStageArcher, ItsShotsFlashOnTheTopLayer) {
    stage->launchNextWave();
    GVTower* holder = holderBesideTheRoad(140.0f);
    ASSERT_NE(holder, nullptr);
    GVTower* archer = buildOn(holder, "archer_tower");
    ASSERT_NE(archer, nullptr);
    engine::Node* top = GVUtils::getLayerByName("top");
    ASSERT_NE(top, nullptr);
    // A flash fades and leaves soon after its shot: count each as it shows.
    std::set<GVGameObject*> shown;
    int flashes = 0;
    const auto countNewFlashes = [&] {
        std::set<GVGameObject*> now;
        for (engine::Node* child : top->getChildren()) {
            auto* object = dynamic_cast<GVGameObject*>(child);
            if (object && object->getData().count("type") &&
                object->getData().at("type").asString() == "bow_flash") {
                now.insert(object);
                if (shown.count(object) == 0) ++flashes;
            }
        }
        shown = now;
    };
    int shots = 0;
    for (int frame = 0; frame < 60 * 20 && shots < 2; ++frame) {
        GVSkill* arrows = archer->getSkill("arrows");
        const bool wasActive = archer->getActiveSkill() == arrows;
        director->mainLoop(1.0f / 60.0f);
        if (!wasActive && archer->getActiveSkill() == arrows) ++shots;
        countNewFlashes();
    }
    ASSERT_GE(shots, 1);
    EXPECT_GE(flashes, shots);
}

}  // namespace
