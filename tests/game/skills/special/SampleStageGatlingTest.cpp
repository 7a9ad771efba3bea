// The gatling hero of the sample bundle on the sample stage, played
// headless: standing by the road, it streams arrows at the first wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "SampleStageSupport.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletServices.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/skills/special/SkillHeroBladeRatGatling.h"
#include "game/towers/GVTower.h"
#include "game/units/GVUnit.h"

namespace {

// Notes the sound names skills play and passes them on to the stage's own
// sound engine.
class NotingSoundPlayer : public GVSkillSoundPlayer {
public:
    NotingSoundPlayer() : next_(GVSkillServices::getSoundPlayer()) {
        GVSkillServices::setSoundPlayer(this);
    }
    ~NotingSoundPlayer() override { GVSkillServices::setSoundPlayer(next_); }
    int playSound(const std::string& name) override {
        played.push_back(name);
        if (onPlay) onPlay(name);
        return next_ ? next_->playSound(name) : -1;
    }
    void stopSound(int audioId) override {
        if (next_) next_->stopSound(audioId);
    }
    void stopMusic() override {
        if (next_) next_->stopMusic();
    }

    std::vector<std::string> played;
    std::function<void(const std::string&)> onPlay;

private:
    GVSkillSoundPlayer* next_;
};

class SampleStageGatling : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        sample_stage::loadStageArt();
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
    }

    // The hero's arrows now in the stage's tree.
    static void collectArrows(engine::Node* node, GVUnit* hero, std::vector<GVBullet*>& out) {
        for (engine::Node* child : node->getChildren()) {
            auto* bullet = dynamic_cast<GVBullet*>(child);
            if (bullet && bullet->getShooter() == hero) out.push_back(bullet);
            collectArrows(child, hero, out);
        }
    }

    GVLayerEntities* layer = nullptr;
};

TEST_F(SampleStageGatling, TheGatlingHeroStreamsArrowsAtTheFirstWave) {
    stage->launchNextWave();
    // Inside the hero's reach (its range of 360 is 180 to each side).
    GVTower* holder = sample_stage::holderBesideTheRoad(director, layer, 140.0f);
    ASSERT_NE(holder, nullptr) << "an enemy walks past a holder";
    const engine::Vec2 at = holder->getRangeCenter();
    GVUnit* hero = layer->spawnFreeUnit("hero_blade_rat", 1, false, 0, "", 1, at.x, at.y);
    ASSERT_NE(hero, nullptr);
    auto* gatling = dynamic_cast<SkillHeroBladeRatGatling*>(hero->getSkill("bladerat_gatling"));
    ASSERT_NE(gatling, nullptr);

    // Every rattle comes with the stream's count of arrows at that moment.
    NotingSoundPlayer sounds;
    std::vector<int> rattleCounts;
    sounds.onPlay = [&](const std::string& name) {
        if (name == "hero_gatling") rattleCounts.push_back(gatling->getShotsFired());
    };
    // Every blow passes the stage's services: keep the hero's kills.
    std::set<GVUnit*> killed;
    auto& services = GVBulletServices::get();
    const auto dealt = services.receiveDamage;
    ASSERT_TRUE(dealt);
    services.receiveDamage = [&, dealt, hero](GVUnit* unit, int amount, int type, int piercing,
                                              const GVBulletServices::DamageCallback& callback,
                                              GVGameObject* source, float penetration) {
        const bool hit = dealt(unit, amount, type, piercing, callback, source, penetration);
        if (source == hero && unit->isDead()) killed.insert(unit);
        return hit;
    };

    // Each arrow is kept until the end so that none is counted twice; the
    // streams' lengths give the rattles owed (one per three arrows).
    std::set<GVBullet*> arrows;
    int owed = 0;
    int streamShots = 0;
    for (int frame = 0; frame < 60 * 20 && (killed.size() < 2 || arrows.size() < 6); ++frame) {
        director->mainLoop(1.0f / 60.0f);
        std::vector<GVBullet*> now;
        collectArrows(stage, hero, now);
        for (GVBullet* arrow : now) {
            if (arrows.insert(arrow).second) arrow->retain();
        }
        const int fired = gatling->getShotsFired();
        if (fired < streamShots) owed += streamShots / 3;
        streamShots = fired;
    }
    owed += streamShots / 3;
    services.receiveDamage = dealt;
    const size_t shots = arrows.size();
    for (GVBullet* arrow : arrows) arrow->release();

    EXPECT_GE(shots, 6u) << "streams, not single arrows";
    EXPECT_GE(killed.size(), 2u);
    EXPECT_EQ(static_cast<int>(rattleCounts.size()), owed);
    EXPECT_GE(owed, static_cast<int>(shots / 3) - static_cast<int>(killed.size()))
        << "a stream that ends between two rattles owes at most two arrows";
    for (int count : rattleCounts) EXPECT_EQ(count % 3, 0) << "the rattle goes with every third arrow";
}

}  // namespace
