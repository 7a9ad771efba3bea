#include "game/skills/tower/GVSkillTowerBuild.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"

using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_animation::mapAt;

namespace {

// A sprite of the named frame; a plain one when the sheet lacks the frame,
// so that the bar still times the build.
engine::Sprite* barSprite(const char* frame) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) return sprite;
    return engine::Sprite::create();
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerBuild)

GVTower* GVSkillTowerBuild::getTower() const { return dynamic_cast<GVTower*>(getOwner()); }

bool GVSkillTowerBuild::canStart() {
    if (GVTower* tower = getTower()) tower->setTapReady(false);
    return true;
}

void GVSkillTowerBuild::start() {
    GVSkill::start();
    GVTower* tower = getTower();
    if (tower == nullptr) return;
    tower->stopAllActions();
    const std::string animation = get(data, "animation").asString();
    if (auto* loop = static_cast<engine::ActionInterval*>(tower->createAnimateAction(animation))) {
        tower->runAction(engine::RepeatForever::create(loop));
    }
    const float duration = skill_record::floatOr(data, "duration", 0.0f);
    tower->runAction(GVUtils::createDelayedCall(guardCall([this] { finish(); }), duration));

    if (buildBarBackground) buildBarBackground->removeFromParentAndCleanup(true);
    buildBarBackground = barSprite("buildbar_bg.png");
    engine::Sprite* bar = barSprite("buildbar.png");
    bar->setScaleX(0.0f);
    bar->setAnchorPoint(Vec2(0.0f, 0.0f));
    bar->setPosition(Vec2(2.0f, 2.0f));
    bar->runAction(engine::ScaleTo::create(duration, 1.0f, 1.0f));
    const Vec2 offset = GVUtils::vec2FromValueMap(mapAt(mapAt(data, "bar"), "position"));
    buildBarBackground->setPosition(GVUtils::offsetFromAnchor(tower, offset.x, offset.y));
    buildBarBackground->addChild(bar);
    tower->addChild(buildBarBackground);
}

void GVSkillTowerBuild::finish() {
    setDummy(true);
    if (buildBarBackground) {
        buildBarBackground->removeFromParentAndCleanup(true);
        buildBarBackground = nullptr;
    }
    GVTower* tower = getTower();
    if (tower == nullptr) return;
    tower->onBuildFinished();
    tower->setActiveSkill(nullptr);
    GVSkill::finish();
}
