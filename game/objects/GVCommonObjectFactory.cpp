#include "game/objects/GVCommonObjectFactory.h"

#include "engine/base/ValueLookup.h"
#include "game/level/GVGenericSpawnerObject.h"
#include "game/level/GVVisiblePathController.h"
#include "game/objects/GVCOAddModifier.h"
#include "game/objects/GVCOCluster.h"
#include "game/objects/GVCOEruptionAndCloud.h"
#include "game/objects/GVCOFadeEffects.h"
#include "game/objects/GVCOMine.h"
#include "game/objects/GVCOMultipleObjects.h"
#include "game/objects/GVCOPathSegmentDeco.h"
#include "game/objects/GVCOPopAndSmoke.h"
#include "game/objects/GVCOSpawnOnPath.h"
#include "game/objects/GVCOSpawnOnRange.h"
#include "game/objects/GVCOTeleportPortal.h"
#include "game/objects/GVCOTouch.h"
#include "game/objects/GVCOTouchEvents.h"
#include "game/objects/GVCOTouchStages.h"
#include "game/objects/GVCOTouchWarmUp.h"
#include "game/objects/GVCOWaterWaves.h"
#include "game/objects/GVCOWithAreaDamage.h"
#include "game/objects/GVCOWithAnimation.h"
#include "game/objects/GVCOWithForeverAnimation.h"
#include "game/objects/GVCOWithLoopAnimation.h"
#include "game/objects/GVCOWithRainController.h"
#include "game/objects/GVCOWithRainControllerClusterStrike.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/stage/COAnomaliesController.h"
#include "game/objects/stage/COAssemblyLine.h"
#include "game/objects/stage/COBubbleMap.h"
#include "game/objects/stage/CODelver.h"
#include "game/objects/stage/COExplosiveDrone.h"
#include "game/objects/stage/COLumberjackSawblade.h"
#include "game/objects/stage/COMagnetronStone.h"
#include "game/objects/stage/COMapCarLaboratory.h"
#include "game/objects/stage/COMineController.h"
#include "game/objects/stage/COUndergroundRocks.h"
#include "game/objects/stage/COUndergroundScenery.h"
#include "game/objects/stage/COMapCloudsController.h"
#include "game/objects/stage/CORainThunder.h"
#include "game/objects/stage/COSandStormController.h"
#include "game/objects/stage/COSandstormCloud.h"
#include "game/objects/stage/COSimon.h"
#include "game/objects/stage/COSwampFog.h"
#include "game/objects/stage/COToxicRainController.h"
#include "game/objects/stage/COTwister.h"
#include "game/objects/stage/COFinalBossSpawner.h"
#include "game/powers/GVPowerControllerReinforcement.h"

GVCommonObjectFactory* GVCommonObjectFactory::getInstance() {
    static GVCommonObjectFactory* instance = [] {
        auto* factory = new GVCommonObjectFactory();
        factory->registerCreators();
        return factory;
    }();
    return instance;
}

void GVCommonObjectFactory::registerCreators() {
    const auto add = [this](const char* key, Creator creator) {
        creators_.emplace(key, std::move(creator));
    };

    add("power_reinforcement_melee", &createBasicInstance<GVPowerControllerReinforcementMelee>);
    add("power_reinforcement_support", &createBasicInstance<GVPowerControllerReinforcementSupport>);
    add("fx_with_animation", &createBasicInstance<GVCOWithAnimation>);
    add("fx_repeat_forever", &createBasicInstance<GVCOWithForeverAnimation>);
    add("fx_with_area_damage", &createBasicInstance<GVCOWithAreaDamage>);
    add("rain_controller", &createBasicInstance<GVCOWithRainController>);
    add("cluster_strike", &createBasicInstance<GVCOWithRainControllerClusterStrike>);
    add("fx_lopp_animation", &createBasicInstance<GVCOWithLoopAnimation>);
    add("fade_loop", &createBasicInstance<GVCOFadeLoop>);
    add("explosion_normal", &createBasicInstance<GVCOWithAnimation>);
    add("explosion_fragment", &createBasicInstance<GVCOWithAnimation>);
    add("decal_crater", &createBasicInstance<GVCOWithAnimationAndFadeOut>);
    add("decal_arrow", &createBasicInstance<GVCOWithAnimationAndFadeOut>);
    add("decal_arrow_hero", &createBasicInstance<GVCOWithAnimationAndFadeOut>);
    add("fx_blood", &createBasicInstance<GVCOWithAnimation>);
    add("rally_feedback", &createBasicInstance<GVCOWithAnimation>);
    add("error_feedback", &createBasicInstance<GVCOWithAnimation>);
    add("confirm_feedback", &createBasicInstance<GVCOWithAnimation>);
    add("fx_sell_tower", &createBasicInstance<GVCOWithAnimation>);
    add("fx_upgrade_tower", &createBasicInstance<GVCOWithAnimation>);
    add("decal_blood", &createBasicInstance<GVCOWithAnimationAndFadeOut>);
    add("fx_unit_explode_small", &createBasicInstance<GVCOWithAnimation>);
    add("fx_loop_floor", &createBasicInstance<GVCOWithLoopAnimation>);
    add("decal_hole", &createBasicInstance<GVCOWithAnimationAndFadeOut>);
    add("bolt_particle", &createBasicInstance<GVCOWithAnimationScaleFadeOut>);
    add("teleport", &createBasicInstance<GVCOWithAnimation>);
    add("fx_scale_fadeout", &createBasicInstance<GVCOWithAnimationScaleFadeOut>);
    add("touch", &createBasicInstance<GVCOTouchEvents>);
    add("touch_spawn_object", &createBasicInstance<COTouchSpawnUnit>);
    add("touch_on_event", &createBasicInstance<GVCOTouchOnEvents>);
    add("multi_object_event", &createBasicInstance<GVCOMultiObjectTouchOnEvents>);
    add("easteregg_breaking_bad", &createBasicInstance<GVCOTouchBreakingBad>);
    add("touch_with_stages", &createBasicInstance<GVCOTouchWithStages>);
    add("pop", &createBasicInstance<GVCOPop>);
    add("smoke", &createBasicInstance<GVCOSmoke>);
    add("mine", &createBasicInstance<GVCOMine>);
    add("trap", &createBasicInstance<GVCOTrap>);
    add("cluster", &createBasicInstance<GVCOCluster>);
    add("defense_point", &createBasicInstance<GVCODefensePoint>);
    add("spawn_on_path", &createBasicInstance<GVCOSpawnOnPath>);
    add("spawn_on_range", &createBasicInstance<GVCOSpawnOnRange>);
    add("teleport_portal", &createBasicInstance<GVCOTeleportPortal>);
    add("spawner", &createBasicInstance<GVGenericSpawnerObject>);
    add("water_waves", &createBasicInstance<GVCOWaterWaves>);
    add("numbers", &createBasicInstance<GVCONumbers>);
    add("path_arrow", &createBasicInstance<GVCOPathArrow>);
    add("multiple_objects", &createBasicInstance<GVCOMultipleObjectsController>);
    add("eruption", &createBasicInstance<GVCOEruption>);
    add("moving_cloud", &createBasicInstance<GVCOMovingCloud>);
    add("add_modifiers", &createBasicInstance<GVCOAddModifier>);
    add("path_segment_deco_anim", &createBasicInstance<GVCOPathSegmentDecoAnim>);
    add("path_segment_deco_glow", &createBasicInstance<GVCOPathSegmentDecoGlow>);
    add("gold_chest", &createBasicInstance<GVCOTouchGoldChest>);
    add("assembly_line", &createBasicInstance<COAssemblyLine>);
    add("delver_object", &createBasicInstance<CODelver>);
    add("simon_controller", &createBasicInstance<COSimonController>);
    add("simon_objects", &createBasicInstance<COSimonObjects>);
    add("explosive_drone", &createBasicInstance<COExplosiveDrone>);
    add("final_boss_spawner", &createBasicInstance<COFinalBossSpawner>);
    add("rain_thunder", &createBasicInstance<CORainThunder>);
    add("twister", &createBasicInstance<COTwister>);
    add("sand_storm_controller", &createBasicInstance<COSandStormController>);
    add("toxic_rain_controller", &createBasicInstance<COToxicRainController>);
    add("sand_storm_cloud", &createBasicInstance<COSandstormCloud>);
    add("swamp_fog", &createBasicInstance<COSwampFog>);
    add("map_clouds_controller", &createBasicInstance<COMapCloudsController>);
    add("anomalies_controller", &createBasicInstance<COAnomaliesController>);
    add("mine_controller", &createBasicInstance<COMineController>);
    add("underground_rocks", &createBasicInstance<COUndergroundRocks>);
    add("underground_rocks_controller", &createBasicInstance<COUndergroundRocksController>);
    add("magnetron_stone", &createBasicInstance<COMagnetronStone>);
    add("lumberjack_sawblade", &createBasicInstance<COLumberjackSawblade>);
    add("bubble_map", &createBasicInstance<COBubbleMap>);
    add("map_car_laboratory", &createBasicInstance<COMapCarLaboratory>);
    add("underground_brella_stage_bat", &createBasicInstance<COUndergroundBrellaStageBat>);
    add("underground_parallax_rat", &createBasicInstance<COUndergroundRatController>);
}

GVCommonObject* GVCommonObjectFactory::createObject(const engine::ValueMap& record,
                                                    const engine::Vec2& position, GVTarget* target,
                                                    GVGameObject* source) {
    const engine::Value& key = engine::valueAt(record, "key");
    const std::string name = engine::isPresent(key) ? key.asString() : std::string();
    const auto creator = creators_.find(name);
    if (creator == creators_.end()) {
        return GVCommonObject::create(record, position, target, source);
    }
    return creator->second(record, position, target, source);
}

void GVCommonObjectFactory::registerObject(const std::string& key, Creator creator) {
    if (creator) {
        creators_[key] = std::move(creator);
    } else {
        creators_.erase(key);
    }
}
