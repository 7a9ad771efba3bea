// The kinds of skill the game makes by type key. The table sits above every
// folder of skills, so the factory below them names no skill class.
#include <vector>

#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillClusterStrikeSpread.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skillcore/GVSkillShield.h"
#include "game/skillcore/GVSkillUnitAnimation.h"
#include "game/skillcore/GVSkillUnitAnimationOneTime.h"
#include "game/skills/movement/GVAttackVariants.h"
#include "game/skills/movement/GVSkillUnitAnimationNecromancer.h"
#include "game/skills/movement/GVSkillUnitAnimationSpawnObjectOnTarget.h"
#include "game/skills/movement/GVSkillUnitBuried.h"
#include "game/skills/movement/GVSkillUnitChangeIdleAnim.h"
#include "game/skills/movement/GVSkillUnitCharge.h"
#include "game/skills/movement/GVSkillUnitDestroyOnTouch.h"
#include "game/skills/movement/GVSkillUnitFly.h"
#include "game/skills/movement/GVSkillUnitLaunch.h"
#include "game/skills/movement/GVSkillUnitLaunchWaves.h"
#include "game/skills/movement/GVSkillUnitMoveToUnit.h"
#include "game/skills/movement/GVSkillUnitRallyDelay.h"
#include "game/skills/movement/GVSkillUnitTaunt.h"
#include "game/skills/movement/GVSkillUnitWalkPatterns.h"
#include "game/skills/movement/SkillUnitTeleportSwapWithUnit.h"
#include "game/skills/movement/passive/GVDamageReactionSkills.h"
#include "game/skills/movement/passive/GVHeroAndBossPassives.h"
#include "game/skills/movement/passive/GVHeroPassives.h"
#include "game/skills/movement/passive/GVSimplePassiveSkills.h"
#include "game/skills/movement/passive/GVSkillUnitHouseToadController.h"
#include "game/skills/movement/passive/GVSkillUnitMainData.h"
#include "game/skills/movement/passive/GVSkillUnitPassiveAura.h"
#include "game/skills/movement/passive/GVSkillUnitPassiveSpawn.h"
#include "game/skills/movement/passive/GVTowerTargetingSkills.h"
#include "game/skills/movement/spawning/GVSkillSpawnProjectileOnDeath.h"
#include "game/skills/movement/spawning/GVSkillUnitObjectsSpawner.h"
#include "game/skills/movement/spawning/GVSkillUnitRespawnAwayFromPath.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawn.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawnObjectsOnDeath.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawnUnitOnDeath.h"
#include "game/skills/special/GVSkillHeroAsterBite.h"
#include "game/skills/special/SkillBrellaDrain.h"
#include "game/skills/special/SkillBrellaFight.h"
#include "game/skills/special/SkillBrellaSpawnBoss.h"
#include "game/skills/special/SkillChainerGrab.h"
#include "game/skills/special/SkillDallasSmoke.h"
#include "game/skills/special/SkillDelverGuy.h"
#include "game/skills/special/SkillFailedExperiment.h"
#include "game/skills/special/SkillFinalBoss.h"
#include "game/skills/special/SkillFinalBossThirdWave.h"
#include "game/skills/special/SkillHeroBladeRatGatling.h"
#include "game/skills/special/SkillHeroBladeRatScreenJumpAttack.h"
#include "game/skills/special/SkillHouseToadAndCactus.h"
#include "game/skills/special/SkillMarneSpecialAttack.h"
#include "game/skills/special/SkillMeleeWithShakeAndDecals.h"
#include "game/skills/special/SkillRatTutorial.h"
#include "game/skills/special/SkillRubbleThing.h"
#include "game/skills/special/SkillSaxoTowerUnitActive.h"
#include "game/skills/special/SkillSniperAssassinRange.h"
#include "game/skills/special/SkillSteampunkJoeFuelToTheBlade.h"
#include "game/skills/special/SkillTitanychtBloodSuck.h"
#include "game/skills/special/SkillTitanychtSpawner.h"
#include "game/skills/special/SkillUnitArachnidJump.h"
#include "game/skills/special/SkillWarlordNightmare.h"
#include "game/skills/tower/GVSkillTowerAttachUnit.h"
#include "game/skills/tower/GVSkillTowerBuild.h"
#include "game/skills/tower/GVSkillTowerDoor.h"
#include "game/skills/tower/GVSkillTowerDroneHive.h"
#include "game/skills/tower/GVSkillTowerIceBlock.h"
#include "game/skills/tower/GVSkillTowerInfranetSignal.h"
#include "game/skills/tower/GVSkillTowerMeltingFurnaceBurningFuel.h"
#include "game/skills/tower/GVSkillTowerNecromancer.h"
#include "game/skills/tower/GVSkillTowerOilSkills.h"
#include "game/skills/tower/GVSkillTowerPassive.h"
#include "game/skills/tower/GVSkillTowerRottenForestFog.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRange.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeDamage.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeLocked.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeModifier.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeObject.h"
#include "game/skills/tower/GVSkillTowerSpawnerController.h"
#include "game/skills/tower/GVSkillTowerSpiderNest.h"
#include "game/skills/tower/GVSkillTowerThunderstorm.h"
#include "game/skills/tower/GVSkillTowerUnitSpawner.h"
#include "game/skills/tower/GVSkillTowerWarmongerArcherSpecialRange.h"
#include "game/skills/tower/SkillTowerAirStrike.h"
#include "game/skills/tower/SkillTowerDoubleTrouble.h"
#include "game/skills/tower/SkillTowerDroneSpawn.h"
#include "game/skills/tower/SkillTowerMagnetronAttraction.h"
#include "game/skills/tower/SkillTowerMindControl.h"
#include "game/skills/tower/SkillTowerModifierOnSoldiers.h"
#include "game/skills/tower/SkillTowerNecromancerMiasma.h"
#include "game/skills/tower/SkillTowerRangeRallyOnUnit.h"
#include "game/skills/tower/SkillTowerSimpleAnimationMultipleRange.h"
#include "game/skills/tower/SkillTowerSpawnOnPath.h"
#include "game/skills/tower/SkillTowerSquadSpawn.h"
#include "game/skills/tower/SkillUnitDoubleTrouble.h"
#include "game/skills/tower/TowerEffectAbilities.h"
#include "game/skills/tower/TowerFiringAbilities.h"
#include "game/skills/tower/TowerPathAbilities.h"
#include "game/skills/tower/UnlockableSkill.h"
#include "game/skills/unit/GVSkillDefeatOnDeath.h"
#include "game/skills/unit/GVSkillExplosionDeath.h"
#include "game/skills/unit/GVSkillUnitAnimationControlUnit.h"
#include "game/skills/unit/GVSkillUnitAnimationDodge.h"
#include "game/skills/unit/GVSkillUnitAnimationMelee.h"
#include "game/skills/unit/GVSkillUnitAnimationModifierOnSelf.h"
#include "game/skills/unit/GVSkillUnitAnimationMultipleTargetOnArea.h"
#include "game/skills/unit/GVSkillUnitAnimationPreparation.h"
#include "game/skills/unit/GVSkillUnitAnimationRange.h"
#include "game/skills/unit/GVSkillUnitAnimationRangeAtPath.h"
#include "game/skills/unit/GVSkillUnitAnimationRangeVariants.h"
#include "game/skills/unit/GVSkillUnitAnimationRunSpawner.h"
#include "game/skills/unit/GVSkillUnitAnimationSpawnObjectLikeWave.h"
#include "game/skills/unit/GVSkillUnitAnimationSwapUnitByHealth.h"
#include "game/skills/unit/GVSkillUnitAttack.h"
#include "game/skills/unit/GVSkillUnitAttackFollowing.h"
#include "game/skills/unit/GVSkillUnitBossDeath.h"
#include "game/skills/unit/GVSkillUnitExplodeOnBlock.h"
#include "game/skills/unit/GVSkillUnitExplodeOnProximity.h"
#include "game/skills/unit/GVSkillUnitExtraGold.h"
#include "game/skills/unit/GVSkillUnitFindSwapTower.h"
#include "game/skills/unit/GVSkillUnitModifierOnDeath.h"
#include "game/skills/unit/GVSkillUnitMoveToTargetAndInstakill.h"
#include "game/skills/unit/GVSkillUnitOnStartFight.h"
#include "game/skills/unit/GVSkillUnitOverheat.h"
#include "game/skills/unit/GVSkillUnitPassiveLifetime.h"
#include "game/skills/unit/GVSkillUnitPet.h"
#include "game/skills/unit/GVSkillUnitPetDrons.h"
#include "game/skills/unit/GVSkillUnitRepair.h"
#include "game/skills/unit/GVSkillUnitRespawn.h"
#include "game/skills/unit/GVSkillUnitSpikedArmor.h"
#include "game/skills/unit/GVSkillUnitTeleport.h"
#include "game/skills/unit/GVSkillUnitTransformOnMelee.h"
#include "game/skills/unit/SkillUnitAnimationMultipleTargetOnAreaOnTarget.h"
#include "game/skills/unit/SkillUnitAnimationVolley.h"
#include "game/skills/unit/SkillUnitRollerDozerOnReceiveDamage.h"
#include "game/units/GVUnit.h"  // unit skill headers keep weak handles to units

namespace {

// Registration order. A row whose creator is null names a class that is not
// built yet; its key is known but builds nothing.
const std::vector<GVSkillFactory::Row> kSkillKinds = {
    {"dummy", "GVSkill", &createBasicInstance<GVSkill>},
    {"simple_animation", "GVSkillSimpleAnimation", &createBasicInstance<GVSkillSimpleAnimation>},
    {"unit_animation", "GVSkillUnitAnimation", &createBasicInstance<GVSkillUnitAnimation>},
    {"unit_animation_one_time", "GVSkillUnitAnimationOneTime",
     &createBasicInstance<GVSkillUnitAnimationOneTime>},
    {"range", "GVSkillTowerSimpleAnimationRange",
     &createBasicInstance<GVSkillTowerSimpleAnimationRange>},
    {"range_rally_on_unit", "SkillTowerRangeRallyOnUnit",
     &createBasicInstance<SkillTowerRangeRallyOnUnit>},
    {"multiple_range", "SkillTowerSimpleAnimationMultipleRange",
     &createBasicInstance<SkillTowerSimpleAnimationMultipleRange>},
    {"rally", "GVSkill", &createBasicInstance<GVSkill>},
    {"door", "GVSkillTowerDoor", &createBasicInstance<GVSkillTowerDoor>},
    {"build", "GVSkillTowerBuild", &createBasicInstance<GVSkillTowerBuild>},
    {"unit_attach", "GVSkillTowerAttachUnit", &createBasicInstance<GVSkillTowerAttachUnit>},
    {"unit_swap", "GVSkillTowerSwapUnit", &createBasicInstance<GVSkillTowerSwapUnit>},
    {"forward", "GVSkill", &createBasicInstance<GVSkill>},
    {"forward_necromancer", "GVSkill", &createBasicInstance<GVSkill>},
    {"idle_shooters", "GVSkillTowerShooterIdle", &createBasicInstance<GVSkillTowerShooterIdle>},
    {"range_object", "GVSkillTowerSimpleAnimationRangeObject",
     &createBasicInstance<GVSkillTowerSimpleAnimationRangeObject>},
    {"range_modifier", "GVSkillTowerSimpleAnimationRangeModifier",
     &createBasicInstance<GVSkillTowerSimpleAnimationRangeModifier>},
    {"range_on_unit", "GVSkill", &createBasicInstance<GVSkill>},
    {"range_damage", "GVSkillTowerSimpleAnimationRangeDamage",
     &createBasicInstance<GVSkillTowerSimpleAnimationRangeDamage>},
    {"melting_furnace_burning_fuel", "GVSkillTowerMeltingFurnaceBurningFuel",
     &createBasicInstance<GVSkillTowerMeltingFurnaceBurningFuel>},
    {"necromancer_tower", "GVSkillTowerNecromancer",
     &createBasicInstance<GVSkillTowerNecromancer>},
    {"passive_range_object", "GVSkillTowerRangeObject", &createBasicInstance<GVSkillTowerRangeObject>},
    {"unit_spawner", "GVSkillTowerUnitSpawner", &createBasicInstance<GVSkillTowerUnitSpawner>},
    {"spider_nest", "GVSkillTowerSpiderNest", &createBasicInstance<GVSkillTowerSpiderNest>},
    {"spider_nest_sticky_web", "GVSkillTowerSpiderNestStickyWeb", &createBasicInstance<GVSkillTowerSpiderNestStickyWeb>},
    {"spawn_unit_on_target", "GVSkillTowerSpawnUnitOnTarget",
     &createBasicInstance<GVSkillTowerSpawnUnitOnTarget>},
    {"range_modifier_passive", "GVSkillTowerRangeModifier", &createBasicInstance<GVSkillTowerRangeModifier>},
    {"rotten_forest_fog", "GVSkillTowerRottenForestFog", &createBasicInstance<GVSkillTowerRottenForestFog>},
    {"rotten_forest_swap", "GVSkillTowerSwapRottenForest", &createBasicInstance<GVSkillTowerSwapRottenForest>},
    {"spawner_controller", "GVSkillTowerSpawnerController",
     &createBasicInstance<GVSkillTowerSpawnerController>},
    {"spawn_pack", "GVSkillTowerCaravanSpawnPack", &createBasicInstance<GVSkillTowerCaravanSpawnPack>},
    {"warmonger_archer_special", "GVSkillTowerWarmongerArcherSpecialRange",
     &createBasicInstance<GVSkillTowerWarmongerArcherSpecialRange>},
    {"overcharge_crystal", "GVSkillTowerOverchargeCrystal", &createBasicInstance<GVSkillTowerOverchargeCrystal>},
    {"ice_block", "GVSkillTowerIceBlock", &createBasicInstance<GVSkillTowerIceBlock>},
    {"oil_extractor", "GVSkillTowerOilExtractor", &createBasicInstance<GVSkillTowerOilExtractor>},
    {"radioactive_fungi", "GVSkillTowerRadioactiveFungi", &createBasicInstance<GVSkillTowerRadioactiveFungi>},
    {"spawn_on_path", "SkillTowerSpawnOnPath", &createBasicInstance<SkillTowerSpawnOnPath>},
    {"multiple_spawn_on_path", "SkillTowerSpawnOnPathMultiple",
     &createBasicInstance<SkillTowerSpawnOnPathMultiple>},
    {"nuclear_spawn", "SkillTowerNuclearSpawn", &createBasicInstance<SkillTowerNuclearSpawn>},
    {"mouseketer_rat_spawn", "SkillTowerMouseketerRatsSpawn",
     &createBasicInstance<SkillTowerMouseketerRatsSpawn>},
    {"double_trouble", "SkillTowerDoubleTrouble",
     &createBasicInstance<SkillTowerDoubleTrouble>},
    {"drone_spawn", "SkillTowerDroneSpawn", &createBasicInstance<SkillTowerDroneSpawn>},
    {"oil_on_death", "GVSKillTowerPassiveOilOnDeath", &createBasicInstance<GVSKillTowerPassiveOilOnDeath>},
    {"tower_necromancer_miasma", "SkillTowerNecromancerMiasma",
     &createBasicInstance<SkillTowerNecromancerMiasma>},
    {"modifier_on_soldiers", "SkillTowerModifierOnSoldiers",
     &createBasicInstance<SkillTowerModifierOnSoldiers>},
    {"air_strike", "SkillTowerAirStrike", &createBasicInstance<SkillTowerAirStrike>},
    {"command_center_range", "SkillTowerCommandCenterRange", &createBasicInstance<SkillTowerCommandCenterRange>},
    {"magnetron_attraction", "SkillTowerMagnetronAttraction",
     &createBasicInstance<SkillTowerMagnetronAttraction>},
    {"range_unit", "GVSkillUnitAnimationRange", &createBasicInstance<GVSkillUnitAnimationRange>},
    {"range_unit_on_floor", "SkillUnitAnimationRangeOnFloor", &createBasicInstance<SkillUnitAnimationRangeOnFloor>},
    {"melee", "GVSkillUnitAnimationMelee", &createBasicInstance<GVSkillUnitAnimationMelee>},
    {"melee_combo", "SkillUnitAnimationMeleeCombo", &createBasicInstance<SkillUnitAnimationMeleeCombo>},
    {"regeneration", "GVSkillUnitPassiveIdleRegeneration",
     &createBasicInstance<GVSkillUnitPassiveIdleRegeneration>},
    {"respawn", "GVSkillUnitRespawn", &createBasicInstance<GVSkillUnitRespawn>},
    {"idle_flip", "GVSkillUnitPassiveIdleFlip",
     &createBasicInstance<GVSkillUnitPassiveIdleFlip>},
    {"level_up", "GVSkillSimpleAnimation", &createBasicInstance<GVSkillSimpleAnimation>},
    {"lifetime", "GVSkillUnitPassiveLifetime",
     &createBasicInstance<GVSkillUnitPassiveLifetime>},
    {"repair", "GVSkillUnitRepair", &createBasicInstance<GVSkillUnitRepair>},
    {"transform_on_melee", "GVSkillUnitTransformOnMelee",
     &createBasicInstance<GVSkillUnitTransformOnMelee>},
    {"overheat", "GVSkillUnitOverheat", &createBasicInstance<GVSkillUnitOverheat>},
    {"heal", "GVSkillUnitAnimationHeal", &createBasicInstance<GVSkillUnitAnimationHeal>},
    {"refresh_recently_damaged", "GVSkillUnitPassiveRefreshRecentlyDamaged",
     &createBasicInstance<GVSkillUnitPassiveRefreshRecentlyDamaged>},
    {"dodge", "GVSkillUnitAnimationDodge", &createBasicInstance<GVSkillUnitAnimationDodge>},
    {"buried", "GVSkillUnitBuried", &createBasicInstance<GVSkillUnitBuried>},
    {"stealth", "GVSkillUnitStealth", &createBasicInstance<GVSkillUnitStealth>},
    {"spawner", "GVSkillUnitObjectsSpawner",
     &createBasicInstance<GVSkillUnitObjectsSpawner>},
    {"spawner_replicant", "GVSkillUnitSpawnerReplicant",
     &createBasicInstance<GVSkillUnitSpawnerReplicant>},
    {"respawn_away_from_path", "GVSkillUnitRespawnAwayFromPath",
     &createBasicInstance<GVSkillUnitRespawnAwayFromPath>},
    {"spawn", "GVSkillUnitSpawn",
     &createBasicInstance<GVSkillUnitSpawn>},
    {"multiple_targets_on_area", "GVSkillUnitAnimationMultipleTargetOnArea", &createBasicInstance<GVSkillUnitAnimationMultipleTargetOnArea>},
    {"multiple_targets_on_area_all", "GVSkillUnitAnimationMultipleTargetOnAreaAll", &createBasicInstance<GVSkillUnitAnimationMultipleTargetOnAreaAll>},
    {"multiple_targets_on_area_on_target", "SkillUnitAnimationMultipleTargetOnAreaOnTarget",
     &createBasicInstance<SkillUnitAnimationMultipleTargetOnAreaOnTarget>},
    {"rally_delay", "GVSkillUnitRallyDelay",
     &createBasicInstance<GVSkillUnitRallyDelay>},
    {"modifier_on_melee", "GVSkillUnitPassiveAddModifierOnMelee",
     &createBasicInstance<GVSkillUnitPassiveAddModifierOnMelee>},
    {"aura", "GVSkillUnitPassiveAura", &createBasicInstance<GVSkillUnitPassiveAura>},
    {"melee_swap_by_health", "GVSkillUnitPassiveMeleeSkillSwapByHealth",
     &createBasicInstance<GVSkillUnitPassiveMeleeSkillSwapByHealth>},
    {"area_modifier_death", "GVSkillUnitModifierOnDeath", &createBasicInstance<GVSkillUnitModifierOnDeath>},
    {"area_spawn", "GVSkillUnitAnimationNecromancer",
     &createBasicInstance<GVSkillUnitAnimationNecromancer>},
    {"teleport_rally", "GVSkillUnitTeleport", &createBasicInstance<GVSkillUnitTeleport>},
    {"unit_main_data", "GVSkillUnitMainData",
     &createBasicInstance<GVSkillUnitMainData>},
    {"unit_data_on_damaged", "SkillUnitDataOnDamaged",
     &createBasicInstance<SkillUnitDataOnDamaged>},
    {"preparation", "GVSkillUnitAnimationPreparation", &createBasicInstance<GVSkillUnitAnimationPreparation>},
    {"swap_on_idle_block", "GVSkillUnitPassiveMovePositionsOnIdleBlock",
     &createBasicInstance<GVSkillUnitPassiveMovePositionsOnIdleBlock>},
    {"transform_unit", "GVSkillUnitAnimationSwapUnit",
     &createBasicInstance<GVSkillUnitAnimationSwapUnit>},
    {"object_on_target", "GVSkillUnitAnimationSpawnObjectOnTarget", &createBasicInstance<GVSkillUnitAnimationSpawnObjectOnTarget>},
    {"charge", "GVSkillUnitCharge", &createBasicInstance<GVSkillUnitCharge>},
    {"pet", "GVSkillUnitPet", &createBasicInstance<GVSkillUnitPet>},
    {"drons", "GVSkillUnitPetDrons", &createBasicInstance<GVSkillUnitPetDrons>},
    {"dron_follow", "GVSkillUnitAttackFollowing", &createBasicInstance<GVSkillUnitAttackFollowing>},
    {"move_to_kill", "GVSkillUnitMoveToTargetAndInstakill", &createBasicInstance<GVSkillUnitMoveToTargetAndInstakill>},
    {"follow", "GVSkillUnitFollowParent", &createBasicInstance<GVSkillUnitFollowParent>},
    {"unit_attack", "GVSkillUnitAttack", &createBasicInstance<GVSkillUnitAttack>},
    {"range_with_charge", "GVSkillUnitAnimationRangeWithCharge", &createBasicInstance<GVSkillUnitAnimationRangeWithCharge>},
    {"launch_waves", "GVSkillUnitLaunchWaves",
     &createBasicInstance<GVSkillUnitLaunchWaves>},
    {"respawn_partner", "GVSkillUnitRespawnToPartner", &createBasicInstance<GVSkillUnitRespawnToPartner>},
    {"deattach_on_death", "GVSkillUnitPassiveDettachFromTower",
     &createBasicInstance<GVSkillUnitPassiveDettachFromTower>},
    {"fly", "GVSkillUnitFly", &createBasicInstance<GVSkillUnitFly>},
    {"destroy_on_touch", "GVSkillUnitDestroyOnTouch",
     &createBasicInstance<GVSkillUnitDestroyOnTouch>},
    {"taunt", "GVSkillUnitTaunt",
     &createBasicInstance<GVSkillUnitTaunt>},
    {"spawn_unit_on_death", "GVSkillUnitSpawnUnitOnDeath",
     &createBasicInstance<GVSkillUnitSpawnUnitOnDeath>},
    {"spawn_on_death_with_effect", "GVSkillUnitSpawnUnitOnDeathWithEffect",
     &createBasicInstance<GVSkillUnitSpawnUnitOnDeathWithEffect>},
    {"spawn_projectile_on_death", "GVSkillSpawnProjectileOnDeath",
     &createBasicInstance<GVSkillSpawnProjectileOnDeath>},
    {"melee_instakill", "GVSkillUnitAnimationMeleeInstakill", &createBasicInstance<GVSkillUnitAnimationMeleeInstakill>},
    {"modifier_on_self", "GVSkillUnitAnimationModifierOnSelf",
     &createBasicInstance<GVSkillUnitAnimationModifierOnSelf>},
    {"modifier_on_self_no_anim", "SkillUnitModifierOnSelf",
     &createBasicInstance<SkillUnitModifierOnSelf>},
    {"spiked_armor", "GVSkillUnitSpikedArmor",
     &createBasicInstance<GVSkillUnitSpikedArmor>},
    {"launch_movement", "GVSkillUnitLaunch", &createBasicInstance<GVSkillUnitLaunch>},
    {"special_walk", "GVSKillUnitSpecialWalk", &createBasicInstance<GVSKillUnitSpecialWalk>},
    {"range_at_path", "GVSkillUnitAnimationRangeAtPath", &createBasicInstance<GVSkillUnitAnimationRangeAtPath>},
    {"control_unit", "GVSkillUnitAnimationControlUnit",
     &createBasicInstance<GVSkillUnitAnimationControlUnit>},
    {"walk_over_path", "GVSkillUnitWalkOverPath",
     &createBasicInstance<GVSkillUnitWalkOverPath>},
    {"walk_side_to_side", "GVSkillUnitWalkSideToSide",
     &createBasicInstance<GVSkillUnitWalkSideToSide>},
    {"damage_over_time", "GVSkillUnitSelfDamageOverTime",
     &createBasicInstance<GVSkillUnitSelfDamageOverTime>},
    {"boss_death", "GVSkillUnitBossDeath", &createBasicInstance<GVSkillUnitBossDeath>},
    {"find_swap_tower", "GVSkillUnitFindSwapTower", &createBasicInstance<GVSkillUnitFindSwapTower>},
    {"swap_unit_by_health", "GVSkillUnitAnimationSwapUnitByHealth",
     &createBasicInstance<GVSkillUnitAnimationSwapUnitByHealth>},
    {"range_unit_distances", "GVSkillUnitAnimationRangeOnDistances", &createBasicInstance<GVSkillUnitAnimationRangeOnDistances>},
    {"extra_gold", "GVSkillUnitExtraGold", &createBasicInstance<GVSkillUnitExtraGold>},
    {"reset_cooldowns", "GVSkillUnitPassiveResetSkillsCooldown",
     &createBasicInstance<GVSkillUnitPassiveResetSkillsCooldown>},
    {"range_unit_reverse", "GVSkillUnitAnimationRangeReverse", &createBasicInstance<GVSkillUnitAnimationRangeReverse>},
    {"spawn_on_death", "GVSkillUnitSpawnObjectsOnDeath",
     &createBasicInstance<GVSkillUnitSpawnObjectsOnDeath>},
    {"change_idle_anim", "GVSkillUnitChangeIdleAnim",
     &createBasicInstance<GVSkillUnitChangeIdleAnim>},
    {"explode_on_proximity", "GVSkillUnitExplodeOnProximity",
     &createBasicInstance<GVSkillUnitExplodeOnProximity>},
    {"explode_on_block", "GVSkillUnitExplodeOnBlock",
     &createBasicInstance<GVSkillUnitExplodeOnBlock>},
    {"defeat_on_death", "GVSkillDefeatOnDeath", &createBasicInstance<GVSkillDefeatOnDeath>},
    {"move_to_unit", "GVSkillUnitMoveToUnit", &createBasicInstance<GVSkillUnitMoveToUnit>},
    {"swap_modifiers", "GVSkillUnitSwapModifiers",
     &createBasicInstance<GVSkillUnitSwapModifiers>},
    {"unit_necromancer", "GVSkillUnitPassiveNecromancer",
     &createBasicInstance<GVSkillUnitPassiveNecromancer>},
    {"gold_on_death", "GVSKillUnitPassiveGoldOnDeath",
     &createBasicInstance<GVSKillUnitPassiveGoldOnDeath>},
    {"range_with_partner", "GVSkillUnitAnimationRangeWithPartner", &createBasicInstance<GVSkillUnitAnimationRangeWithPartner>},
    {"passive_sound", "SkillUnitPassiveSound",
     &createBasicInstance<SkillUnitPassiveSound>},
    {"chainer_grab", "SkillChainerGrab", &createBasicInstance<SkillChainerGrab>},
    {"bladerat_gatling", "SkillHeroBladeRatGatling", &createBasicInstance<SkillHeroBladeRatGatling>},
    {"bladerat_screen_jump_attack", "SkillHeroBladeRatScreenJumpAttack",
     &createBasicInstance<SkillHeroBladeRatScreenJumpAttack>},
    {"titanycht_blood_suck", "SkillTitanychtBloodSuck",
     &createBasicInstance<SkillTitanychtBloodSuck>},
    {"warlord_nightmare_level_up", "SkillWarlordNightmareLevelUp",
     &createBasicInstance<SkillWarlordNightmareLevelUp>},
    {"warlord_nightmare_summon", "SkillWarlordNightmareSummon",
     &createBasicInstance<SkillWarlordNightmareSummon>},
    {"dallas_smoke", "SkillDallasSmoke", &createBasicInstance<SkillDallasSmoke>},
    {"viper_range_attack", "SkillViperRangeAttack", &createBasicInstance<SkillViperRangeAttack>},
    {"marne_range_attack", "SkillMarneSpecialAttack", &createBasicInstance<SkillMarneSpecialAttack>},
    {"volley", "SkillUnitAnimationVolley", &createBasicInstance<SkillUnitAnimationVolley>},
    {"move_to_attack", "SkillMoveToTargetAndAttack", &createBasicInstance<SkillMoveToTargetAndAttack>},
    {"thunderstruck", "GVSkillTowerThunderstorm", &createBasicInstance<GVSkillTowerThunderstorm>},
    {"infranet_signal", "GVSkillTowerInfranetSignal", &createBasicInstance<GVSkillTowerInfranetSignal>},
    {"sniper_assassin_range", "SkillSniperAssassinRange", &createBasicInstance<SkillSniperAssassinRange>},
    {"hoverbike", "SkillHoverbike", &createBasicInstance<SkillHoverbike>},
    {"explosion_death", "GVSkillExplosionDeath", &createBasicInstance<GVSkillExplosionDeath>},
    {"dash", "GVSkillUnitMoveToUnitDash", &createBasicInstance<GVSkillUnitMoveToUnitDash>},
    {"aster_passive", "GVSkillHeroAsterPassive", &createBasicInstance<GVSkillHeroAsterPassive>},
    {"aster_bite", "GVSkillHeroAsterBite", &createBasicInstance<GVSkillHeroAsterBite>},
    {"wave_object", "GVSkillUnitAnimationSpawnObjectLikeWave", &createBasicInstance<GVSkillUnitAnimationSpawnObjectLikeWave>},
    {"melee_with_shake_decals", "SkillMeleeWithShakeAndDecals",
     &createBasicInstance<SkillMeleeWithShakeAndDecals>},
    {"unit_teleport_swap", "SkillUnitTeleportSwapWithUnit", &createBasicInstance<SkillUnitTeleportSwapWithUnit>},
    {"house_toad_controller", "GVSkillUnitHouseToadController",
     &createBasicInstance<GVSkillUnitHouseToadController>},
    {"house_toad_eat", "GVSkillUnitHouseToadEat",
     &createBasicInstance<GVSkillUnitHouseToadEat>},
    {"modifier_on_start_fight", "GVSkillUnitOnStartFight",
     &createBasicInstance<GVSkillUnitOnStartFight>},
    {"mind_control", "SkillTowerMindControl", &createBasicInstance<SkillTowerMindControl>},
    {"range_locked", "GVSkillTowerSimpleAnimationRangeLocked", &createBasicInstance<GVSkillTowerSimpleAnimationRangeLocked>},
    {"mayday", "GVSkillUnitMayday",
     &createBasicInstance<GVSkillUnitMayday>},
    {"dallas_burning_peel_out", "SkillDallasBurningPeelOut",
     &createBasicInstance<SkillDallasBurningPeelOut>},
    {"fuel_to_the_blade", "SkillSteampunkJoeFuelToTheBlade",
     &createBasicInstance<SkillSteampunkJoeFuelToTheBlade>},
    {"aerial_cactus_missile_ready", "SkillAerialCactusMissileReady",
     &createBasicInstance<SkillAerialCactusMissileReady>},
    {"aerial_cactus_missile_shoot", "SkillAerialCactusMissileShoot",
     &createBasicInstance<SkillAerialCactusMissileShoot>},
    {"unit_double_trouble", "SkillUnitDoubleTrouble",
     &createBasicInstance<SkillUnitDoubleTrouble>},
    {"passive_spawner", "GVSkillUnitPassiveSpawn",
     &createBasicInstance<GVSkillUnitPassiveSpawn>},
    {"arachnid_jump", "SkillUnitArachnidJump",
     &createBasicInstance<SkillUnitArachnidJump>},
    {"spawner_boss_brella", "SkillBrellaSpawnBoss",
     &createBasicInstance<SkillBrellaSpawnBoss>},
    {"spawner_skeletons_brella", "SkillBrellaSpawnSkeletons",
     &createBasicInstance<SkillBrellaSpawnSkeletons>},
    {"brella_drain", "SkillBrellaDrain",
     &createBasicInstance<SkillBrellaDrain>},
    {"brella_revive", "SkillBrellaBatRevive",
     &createBasicInstance<SkillBrellaBatRevive>},
    {"brella_movement", "SkillBrellaPassiveMovement",
     &createBasicInstance<SkillBrellaPassiveMovement>},
    {"brella_spawn_at_start_paths", "SkillBrellaSpawnStartPaths",
     &createBasicInstance<SkillBrellaSpawnStartPaths>},
    {"brella_area_healing", "SkillBrellaAreaHealing",
     &createBasicInstance<SkillBrellaAreaHealing>},
    {"dreadfur_melee_disengage", "SkillDreadfurMeleeDisengage",
     &createBasicInstance<SkillDreadfurMeleeDisengage>},
    {"dreadfur_on_brella_death", "SkillDreadfurOnBrellaDeath",
     &createBasicInstance<SkillDreadfurOnBrellaDeath>},
    {"underground_bosses_death_achievement", "SkillUndergroundBossesOnDeathAchievement",
     &createBasicInstance<SkillUndergroundBossesOnDeathAchievement>},
    {"titanycht_spawner", "SkillTitanychtSpawner",
     &createBasicInstance<SkillTitanychtSpawner>},
    {"titanycht_movement_with_clone", "SkillTitanychtMovementClone",
     &createBasicInstance<SkillTitanychtMovementClone>},
    {"skill_delver_guy", "SkillDelverGuy", &createBasicInstance<SkillDelverGuy>},
    {"cluster_spread", "GVSkillClusterStrikeSpread",
     &createBasicInstance<GVSkillClusterStrikeSpread>},
    {"medal_of_honor", "UnlockeableSkillMedalHonor",
     &createBasicInstance<UnlockeableSkillMedalHonor>},
    {"never_saw_it_comming", "UnlockablePowerUp",
     &createBasicInstance<UnlockablePowerUp>},
    {"never_saw_it_comming_upgraded", "UnlockablePowerUp",
     &createBasicInstance<UnlockablePowerUp>},
    {"unlockable_skill", "UnlockableSkill",
     &createBasicInstance<UnlockableSkill>},
    {"unlockable_powerup", "UnlockablePowerUp",
     &createBasicInstance<UnlockablePowerUp>},
    {"exploding_arrow_unlock", "UnlockableSkill",
     &createBasicInstance<UnlockableSkill>},
    {"exploding_arrow_unlock_upgraded", "UnlockableSkill",
     &createBasicInstance<UnlockableSkill>},
    {"splinter_cage_unlock", "UnlockableSkill",
     &createBasicInstance<UnlockableSkill>},
    {"fuel_production_unlock", "UnlockableSkill",
     &createBasicInstance<UnlockableSkill>},
    {"fuel_production_unlock_upgraded", "UnlockableSkill",
     &createBasicInstance<UnlockableSkill>},
    {"oil_rigging_unlock", "UnlockableSkill",
     &createBasicInstance<UnlockableSkill>},
    {"oil_rigging_unlock_upgraded", "UnlockableSkill",
     &createBasicInstance<UnlockableSkill>},
    {"skill_final_boss_second_wave", "SkillFinalBossSecondWave",
     &createBasicInstance<SkillFinalBossSecondWave>},
    {"skill_final_boss_third_wave", "SkillFinalBossThirdWave",
     &createBasicInstance<SkillFinalBossThirdWave>},
    {"skill_final_boss_fourth_wave", "SkillFinalBossFourthWave",
     &createBasicInstance<SkillFinalBossFourthWave>},
    {"skill_final_boss_mecha_teleport", "SkillFinalBossMechaTeleport",
     &createBasicInstance<SkillFinalBossMechaTeleport>},
    {"skill_co_final_boss_spawn", "SkillCOFinalBossSpawn",
     &createBasicInstance<SkillCOFinalBossSpawn>},
    {"skill_brella_bat_stage_boss_death", "SkillBrellaBatStageOnBossDeath",
     &createBasicInstance<SkillBrellaBatStageOnBossDeath>},
    {"marne_professional_tools_power_up", "UnlockablePowerUp",
     &createBasicInstance<UnlockablePowerUp>},
    {"marne_drain_net_unlock", "UnlockableSkill",
     &createBasicInstance<UnlockableSkill>},
    {"pet_meatball_unlock_upgraded", "UnlockablePowerUp",
     &createBasicInstance<UnlockablePowerUp>},
    {"pet_meatball_unlock_upgraded_2", "UnlockablePowerUp",
     &createBasicInstance<UnlockablePowerUp>},
    {"aura_with_towers", "GVSkillTargetTowerPasiveAura",
     &createBasicInstance<GVSkillTargetTowerPasiveAura>},
    {"tower_modifier", "GVSkillTargetTowerAnimationModifier",
     &createBasicInstance<GVSkillTargetTowerAnimationModifier>},
    {"shield", "GVSkillShield",
     &createBasicInstance<GVSkillShield>},
    {"shield_walk", "GVSkillShieldWalk",
     &createBasicInstance<GVSkillShieldWalk>},
    {"run_spawner", "GVSkillUnitAnimationRunSpawner",
     &createBasicInstance<GVSkillUnitAnimationRunSpawner>},
    {"rubble_thing_revive", "SkillRubbleThingUndead",
     &createBasicInstance<SkillRubbleThingUndead>},
    {"recycler_consume", "SkillUnitConsume",
     &createBasicInstance<SkillUnitConsume>},
    {"centinel", "SkillFlyingCentinel",
     &createBasicInstance<SkillFlyingCentinel>},
    {"ability_flame_cannon", "GVSkillTowerBaseAbilityFlameCannon",
     &createBasicInstance<GVSkillTowerBaseAbilityFlameCannon>},
    {"ability_machine_gunner", "GVSkillTowerBaseAbilityMachineGunner",
     &createBasicInstance<GVSkillTowerBaseAbilityMachineGunner>},
    {"ability_sniper", "GVSkillTowerBaseAbilitySniper",
     &createBasicInstance<GVSkillTowerBaseAbilitySniper>},
    {"ability_sniper_upgraded", "GVSkillTowerBaseAbilitySniper",
     &createBasicInstance<GVSkillTowerBaseAbilitySniper>},
    {"ability_sniper_upgraded_2", "GVSkillTowerBaseAbilitySniper",
     &createBasicInstance<GVSkillTowerBaseAbilitySniper>},
    {"ability_aerial_strike_base", "SkillTowerBaseAbilityAerialStrikeBase",
     &createBasicInstance<SkillTowerBaseAbilityAerialStrikeBase>},
    {"ability_aerial_strike_base_upgraded", "SkillTowerBaseAbilityAerialStrikeBase",
     &createBasicInstance<SkillTowerBaseAbilityAerialStrikeBase>},
    {"ability_aerial_strike_base_upgraded_2", "SkillTowerBaseAbilityAerialStrikeBase",
     &createBasicInstance<SkillTowerBaseAbilityAerialStrikeBase>},
    {"ability_nuclear_tower", "GVSkillTowerBaseAbilityNuclear",
     &createBasicInstance<GVSkillTowerBaseAbilityNuclear>},
    {"ability_mortal_mortar", "GVSkillTowerBaseAbilityMortar",
     &createBasicInstance<GVSkillTowerBaseAbilityMortar>},
    {"ability_farm_lab", "GVSkillTowerBaseAbilityFarmLab",
     &createBasicInstance<GVSkillTowerBaseAbilityFarmLab>},
    {"ability_command_center", "SkillTowerBaseAbilityCommandCenter",
     &createBasicInstance<SkillTowerBaseAbilityCommandCenter>},
    {"ability_rat_tower", "SkillTowerAbilityRatTower",
     &createBasicInstance<SkillTowerAbilityRatTower>},
    {"ability_wifi_babies", "SkillTowerAbilityWifiBabies",
     &createBasicInstance<SkillTowerAbilityWifiBabies>},
    {"ability_lumberjack_tower", "SkillTowerAbilityLumberjack",
     &createBasicInstance<SkillTowerAbilityLumberjack>},
    {"ability_blazing", "SkillTowerBaseAbilityBlazingWatcher",
     &createBasicInstance<SkillTowerBaseAbilityBlazingWatcher>},
    {"ability_drone_hive", "GVSkillTowerDroneHive",
     &createBasicInstance<GVSkillTowerDroneHive>},
    {"ability_ice_cooler", "SkillTowerBaseAbilityIceCooler",
     &createBasicInstance<SkillTowerBaseAbilityIceCooler>},
    {"ability_tremor_drill", "SkillTowerBaseAbilityTremorDrill",
     &createBasicInstance<SkillTowerBaseAbilityTremorDrill>},
    {"ability_plague_hospital", "SkillTowerAbilityPlagueHospital",
     &createBasicInstance<SkillTowerAbilityPlagueHospital>},
    {"ability_thermalblast", "SkillTowerAbilityThermalblast",
     &createBasicInstance<SkillTowerAbilityThermalblast>},
    {"ability_magnetron", "SkillTowerBaseAbilityMagnetron",
     &createBasicInstance<SkillTowerBaseAbilityMagnetron>},
    {"ability_magnetron_upgraded", "SkillTowerBaseAbilityMagnetron",
     &createBasicInstance<SkillTowerBaseAbilityMagnetron>},
    {"ability_magnetron_upgraded_2", "SkillTowerBaseAbilityMagnetron",
     &createBasicInstance<SkillTowerBaseAbilityMagnetron>},
    {"ability_magnetron_upgraded_3", "SkillTowerBaseAbilityMagnetron",
     &createBasicInstance<SkillTowerBaseAbilityMagnetron>},
    {"ability_mousekets", "SkillTowerAbilityMouseketer",
     &createBasicInstance<SkillTowerAbilityMouseketer>},
    {"ability_mousekets_unit", "SkillSaxoTowerUnitActive", &createBasicInstance<SkillSaxoTowerUnitActive>},
    {"roller_dozer_on_receive_damage", "SkillUnitRollerDozerOnReceiveDamage",
     &createBasicInstance<SkillUnitRollerDozerOnReceiveDamage>},
    {"passive_instakill", "SkillUnitPassiveInstakill",
     &createBasicInstance<SkillUnitPassiveInstakill>},
    {"spawn_parachute", "SkillUnitSpawnParachute",
     &createBasicInstance<SkillUnitSpawnParachute>},
    {"failed_experiment_spawn", "SkillFailedExperimentSpawn",
     &createBasicInstance<SkillFailedExperimentSpawn>},
    {"rat_tutorial", "SkillRatTutorial",
     &createBasicInstance<SkillRatTutorial>},
};

}  // namespace

// Hands out the whole table in registration order; matching a key to a row is left to the caller.
// Each row holds the type key, the class name as text, and the creator function. Class names are
// not unique, so a search by class name is ambiguous: "dummy", "rally", "forward",
// "forward_necromancer" and "range_on_unit" are five separate rows that all name GVSkill and share
// one creator. A new kind needs its own row in the table above, with the text in the second column
// kept in step with the template argument in the third, since the compiler does not compare them.
const std::vector<GVSkillFactory::Row>& GVSkillFactory::getTable() {
    // Returned by reference, so a call copies no rows. The vector is const and has static storage,
    // so it never grows or reallocates, and references to its rows stay good until the program's
    // statics are destroyed. It is filled during static initialisation, and the language sets no
    // order for that between separate source files, so a constructor of a global elsewhere must
    // not call this: it could run before the rows exist. Calls made once main has started see the
    // full table.
    return kSkillKinds;
}
