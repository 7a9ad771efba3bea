#!/usr/bin/env python3
# Writes the sample gameplay settings property lists of bundle/.
#   python3 tools/gen-settings.py            (from the repository root)
#
# A small but coherent sample: a few enemies, a soldier, a hero, an archer
# tower and a barracks, with their skills, one power, the army defaults of
# the tower-defence mode and the smaller settings files. Output is stable
# (keys sorted), so a run without changes leaves the files as they are.

import copy
import os
import plistlib
import re
import sys

BUNDLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bundle")


def level_damage(damage):
    # A stat record's damage is one number, grown at each level by
    # "multiplier_damage_level". Damages given per level (each level adding
    # the same) become the first level's number and that growth.
    if not isinstance(damage, list):
        return {"damage": damage}
    base = damage[0]
    step = damage[1] - base if len(damage) > 1 else 0
    assert all(value == base + step * i for i, value in enumerate(damage)), damage
    return {"damage": base, "multiplier_damage_level": step / base}


def melee(skill_id, damage, cooldown, main=True, variation=0.25):
    return {
        "key": "melee",
        "id": skill_id,
        "main": main,
        "stats_data": {
            **level_damage(damage),
            "multiplier_damage_variation": variation,
            "cooldown": cooldown,
            "damage_title": "UI_INFO_DAMAGE",
            "damage_icon": "icon_damage.png",
            "cooldown_title": "UI_INFO_COOLDOWN",
            "cooldown_icon": "icon_cooldown.png",
        },
    }


# The animation files the figures' records name, by file name; every stage
# loads them (see figure_animation_files).
FIGURE_ANIMATIONS = {}


def figure_animations(name, entries):
    # The "animations_file" record of name_animations.plist, whose entries
    # map each short name to its frames: a stem numbered from 1, and a count.
    file_name = name + "_animations.plist"
    contents = {
        "animations": {
            name + "_" + short: {"prefix": stem, "fromIndex": 1, "toIndex": count}
            for short, (stem, count) in entries.items()
        }
    }
    if FIGURE_ANIMATIONS.setdefault(file_name, contents) != contents:
        raise ValueError("two figures write " + file_name)
    return {"animations_file": file_name}


def walk_animations(prefix, name=None, **extra):
    # A walking figure's idle, two-frame walk and death (and `extra` ones),
    # in the file `name` (the prefix when not given).
    entries = {"idle": (prefix + "_idle", 1), "walk": (prefix + "_walk", 2), "death": (prefix + "_death", 1)}
    entries.update(extra)
    return figure_animations(name or prefix, entries)


# The blast a bomb leaves: the explosion's four frames on the top layer.
BOMB_BLAST = {
    "key": "explosion_normal",
    "animations": {"animations_file": "explosion_animations.plist"},
    "layer": "top",
}


def bomb(key, skill_id, **extra):
    # A bomb skill: 20 to 30 damage to the soldiers around it, with its blast.
    entry = {"key": key, "id": skill_id, "damage": [20, 25, 30], "range_damage": 110, "fx": BOMB_BLAST}
    entry.update(extra)
    return entry


# A wave enemy's entrance (its skill "spawn"): a short walk in from the side.
WALK_IN = {"key": "spawn", "id": "spawn", "type": 2, "walk_effect": True, "not_sound_on_init": True}
# A flyer's entrance: it drops in from above, swinging, over a growing shadow.
DROP_IN = {
    "key": "spawn",
    "id": "spawn",
    "type": 2,
    "drop_in_effect": True,
    "height": 70,
    "duration": 0.6,
    "fade_in_time": 0.2,
    "shadow": "drop_shadow.png",
    "shadow_scale_init": 0.3,
    "shadow_scale_end": 1.0,
    "shadow_scale_y_mult": 0.5,
    "drop_in_swivel": 20,
    "drop_in_swivel_duration": 0.4,
}
# A soldier's long moves are jet-pack jumps: a puff of exhaust every tenth
# of a second on the way up, a scorch where it took off.
JETPACK_JUMP = {
    "key": "launch_movement",
    "id": "jetpack",
    "type": 2,
    "min_distance": 120,
    "animation_launch": "jumpStart",
    "animation_travel": "jump",
    "animation_land": "jumpEnd",
    "decal": {"type": "jetpack_scorch", "layer": "decals"},
    "jetpack": {
        "t_interval": 12.0,
        "t_min": 8.0,
        "t_max": 24.0,
        "g": -1.2,
        "step": 24.0,
        "particle": {"object": {"type": "jetpack_puff"}, "delay": 0.0, "cooldown": 0.1, "offset": 10},
    },
}
# The look of a shield bar: blue over a dark back, just above the health bar.
SHIELD_BAR = {"size": 1, "color": {"r": 70, "g": 150, "b": 255}, "color_back": {"r": 20, "g": 20, "b": 40}}
# The glow around a shielded unit.
SHIELD_EFFECT = {
    "key": "fade_loop",
    "single_frame": "brute_shield.png",
    "init_opacity": 120,
    "delay_start": 0.0,
    "duration_fade_start": 0.5,
    "opacity_start": 200,
    "delay_mid": 0.1,
    "duration_fade_mid": 0.5,
    "opacity_mid": 120,
    "delay_restart": 0.1,
}

# A hero's starting health is its health again: its cards list it once.
# A hero's panel: its own name and the hero's stats, no enemy pop-up. A new
# map for each hero: the enemies' defaults below must not reach the heroes.
def hero_info(name=None):
    info = {"type": "hero", "deck_info": {"not_show": ["initHealth"]}, "card_info": {"not_show": ["initHealth"]}}
    if name is not None:
        info["display_name"] = name
    return info


UNITS = {
    # Shared by every unit: the defaults a record may leave out.
    "default_config": {
        "rts_melee_range": 24.0,
        "speed_block": 40.0,
        # A priority target is pointed out at most this often.
        "alert_priority_cooldown": 4.0,
        "skills": [{"key": "rally", "id": "rally"}],
    },
    "xp": {"hero_levels": [0, 300, 800]},
    "settings": {"fade_time": 2.5},
    # Documentation for data authors; the store drops it.
    "examples": {
        "example_unit": {"health": 1, "speed": 1.0, "skills": []},
    },
    "enemies": {
        "grunt": {
            "health": [40, 55, 70],
            "armor": 0,
            "armor_type": 0,
            "speed": 28.0,
            "gold": 6,
            "skulls": 1,
            "life_bar": {"x": 0, "y": 34, "size": 1},
            "animations": {"animations_file": "grunt_animations.plist"},
            "skills": [melee("grunt_attack", 4, 1.2), dict(WALK_IN)],
            "blood_decal_type": "red",
            "health_title": "UI_INFO_HEALTH",
            "health_icon": "icon_health.png",
            "info": {
                "display_name": "Grunt",
                "display_bottom_image": "gui_bottom_info_picture_grunt.png",
                "type": "enemy",
                "deck_info": {"not_show": ["initHealth"]},
                "card_info": {"not_show": ["initHealth"]},
            },
            # The first grunt of a save is announced; its pop-up shows the
            # first polaroid.
            "notification": {"button_image": "notification_grunt.png", "polaroid_frame": 1},
        },
        # A tougher grunt with a heavier blow of its own and a stomp. It is
        # written out in full: a derived record would add the grunt's main
        # attack to its skills, and its info would show the grunt's damage.
        "grunt_brute": {
            "health": [90, 120, 150],
            "armor": [20, 25, 30],
            "armor_type": 0,
            "life_bar": {"x": 0, "y": 34, "size": 1},
            "health_title": "UI_INFO_HEALTH",
            "health_icon": "icon_health.png",
            "speed": 20.0,
            "gold": 15,
            "skulls": 2,
            "animations": {"animations_file": "brute_animations.plist"},
            # Towers aim at brutes first, and say so when they start.
            "target_priority": 1,
            "blood_decal_type": "dark",
            "info": {"display_name": "Brute", "display_bottom_image": "gui_bottom_info_picture_brute.png", "type": "enemy",
                     "icons": {"armor_0": "gui_bottom_info_icon_armor.png"}},
            "notification": {"button_image": "notification_brute.png", "polaroid_frame": 2},
            "skills": [
                melee("brute_attack", 9, 1.6),
                {
                    "key": "multiple_targets_on_area",
                    "id": "brute_stomp",
                    "main": False,
                    "stats_data": {"damage": 10, "cooldown": 6.0, "range": 60},
                },
                # Below half health, a brute left alone for a while heals.
                {
                    "key": "regeneration",
                    "id": "brute_regeneration",
                    "cooldown": 2.0,
                    "healing_points": [4, 5, 6],
                    "min_health_to_activate": 0.5,
                },
                {"key": "refresh_recently_damaged", "id": "brute_recently_damaged", "cooldown": 3.0},
                dict(WALK_IN),
                # Spent before its health; once broken the brute tires and
                # the shield comes back.
                {
                    "key": "shield",
                    "id": "shield",
                    "shield_points": [40, 50, 60],
                    # The tired phase starts once this has run out.
                    "cooldown": 0.5,
                    "life_bar": dict(SHIELD_BAR),
                    "tired_time": 3.0,
                    "effect": dict(SHIELD_EFFECT),
                },
            ],
        },
        # A grunt leader that taunts the player in a speech bubble: its
        # "text" lines before the battle, "text_battle" once it started.
        "grunt_chief": {
            "base_unit": "grunt",
            "health": [60, 80, 100],
            "gold": 10,
            "info": {"display_name": "Grunt chief", "display_bottom_image": "gui_bottom_info_picture_grunt.png"},
            "skills": [
                melee("grunt_chief_attack", 6, 1.2),
                dict(WALK_IN),
                {
                    "key": "taunt",
                    "id": "taunt",
                    "main": False,
                    # The bubble shows on the cast's second frame: the
                    # walk on after the cast stops what it still has pending.
                    "animation_start": "idle",
                    "action_time": 0.033,
                    "cooldown": 9.0,
                    "tooltip_taunt_config": "tooltip_taunt_config",
                    "taunt_sprite": "taunt_bubble",
                    "tooltip_size": {"x": 150, "y": 40},
                    "tooltip_anchor": {"x": 0.5, "y": 0.0},
                    "tooltip_arrow_offset": {"x": 0, "y": 30},
                    "position_unit_offset": {"x": 0, "y": 70},
                    "taunt_remove_delay": 2.0,
                    "text": ["TAUNT_CHIEF_1", "TAUNT_CHIEF_2", "TAUNT_CHIEF_3"],
                    "text_battle": ["TAUNT_CHIEF_BATTLE_1", "TAUNT_CHIEF_BATTLE_2"],
                },
            ],
        },
        # A grunt with a bomb on its back: it goes off once a soldier has
        # held it for a second and a half.
        "grunt_bomber": {
            "base_unit": "grunt",
            "health": [30, 40, 50],
            "gold": 8,
            "animations": {"animations_file": "bomber_animations.plist"},
            "info": {"display_name": "Bomber", "display_bottom_image": "gui_bottom_info_picture_bomber.png"},
            "skills": [bomb("explode_on_block", "bomber_fuse", fixed_time_min=1.5, fixed_time_max=1.5)],
        },
        # A grunt that blows up beside the first soldier it meets.
        "grunt_sapper": {
            "base_unit": "grunt",
            "health": [30, 40, 50],
            "gold": 8,
            "animations": {"animations_file": "sapper_animations.plist"},
            "info": {"display_name": "Sapper", "display_bottom_image": "gui_bottom_info_picture_sapper.png"},
            "skills": [bomb("explode_on_proximity", "sapper_fuse", range=70, min_time=1.0)],
        },
        # A grunt shaman that hastens up to three grunts around it: they walk
        # half again as fast while they keep close, and lose it once a
        # pulse finds them out of its reach.
        "shaman": {
            "base_unit": "grunt",
            "health": [50, 65, 80],
            "gold": 12,
            "animations": {"animations_file": "shaman_animations.plist"},
            "info": {"display_name": "Shaman", "display_bottom_image": "gui_bottom_info_picture_shaman.png"},
            "notification": {"button_image": "notification_shaman.png", "polaroid_frame": 4},
            "skills": [
                {
                    "key": "aura",
                    "id": "shaman_haste",
                    "target_army": 1,
                    "exclude_me": True,
                    "range": 160,
                    "cooldown": 0.5,
                    "max_units": 3,
                    "control_affected_units": True,
                    "modifier": {"key": "unit_extra_data", "id": "shaman_haste", "speed_factor": 1.5,
                                 "duration": 1.0},
                    "effects_on_start": {"type": "shaman_aura_fx", "layer": "parent"},
                },
            ],
        },
        # A grunt in black that vanishes, shows up beside a soldier in
        # reach, strikes it down and is back on the road a moment later.
        "stalker": {
            "base_unit": "grunt",
            "health": [40, 50, 60],
            "gold": 15,
            "animations": {"animations_file": "stalker_animations.plist"},
            "info": {"display_name": "Stalker", "display_bottom_image": "gui_bottom_info_picture_stalker.png",
                     "merge_unit_info": "grunt"},
            "notification": {"button_image": "notification_stalker.png", "polaroid_frame": 5},
            "skills": [
                {
                    "key": "move_to_kill",
                    "id": "stalker_strike",
                    "range": 140,
                    "cooldown": 10.0,
                    "delay_to_appear": 0.4,
                    "offset": 4,
                    "animation_appear": "strike",
                    "kill_time": 0.2,
                },
            ],
        },
        # A grunt with a spyglass that marks up to three soldiers around it,
        # a mark under each one half a second after the last.
        "marker": {
            "base_unit": "grunt",
            "health": [40, 50, 60],
            "gold": 12,
            "animations": {"animations_file": "marker_animations.plist"},
            "info": {"display_name": "Marker", "display_bottom_image": "gui_bottom_info_picture_marker.png"},
            "skills": [
                {
                    "key": "object_on_target",
                    "id": "marker_marks",
                    "max_targets": 3,
                    "delay": 0.5,
                    "range": 220,
                    "cooldown": 8.0,
                    "first_cooldown_clear": True,
                    "object": {"type": "soldier_mark", "layer": "decals"},
                },
            ],
        },
        # A grunt that looks for a house of its army near the road, goes in
        # and comes out as a brute.
        "house_visitor": {
            "base_unit": "grunt",
            "gold": 8,
            "animations": {"animations_file": "grunt_animations.plist"},
            "info": {"display_name": "Visitor", "display_bottom_image": "gui_bottom_info_picture_grunt.png"},
            "skills": [{"key": "find_swap_tower", "id": "find_house", "range": 300, "cooldown": 2.0}],
        },
        # A brute that doubles its health and hardens while it fights in
        # melee, and calms down 0.2 s after the fight.
        "brute_rager": {
            "base_unit": "grunt_brute",
            "gold": 20,
            "animations": {"animations_file": "rager_animations.plist"},
            "info": {"display_name": "Rager", "display_bottom_image": "gui_bottom_info_picture_brute.png"},
            "skills": [
                # Its base is the brute as written, without the grunt's
                # attack the brute inherits: it needs its own.
                melee("rager_attack", 6, 1.5),
                {
                    "key": "transform_on_melee",
                    "id": "rager_rage",
                    "life_factor": 2,
                    "gain_armor": 20,
                    "override_other_skill": True,
                },
                {"key": "unit_animation", "id": "transform_in", "type": 2, "animation_start": "rage"},
            ],
        },
        # The last unit of the third wave: the stage is won two seconds
        # after it dies, and its army dies with it.
        "warlord_boss": {
            "base_unit": "grunt_brute",
            "health": [400, 500, 600],
            "speed": 16.0,
            "gold": 60,
            "skulls": 5,
            "is_boss": True,
            "animations": {"animations_file": "warlord_animations.plist"},
            "info": {"display_name": "Warlord", "display_bottom_image": "gui_bottom_info_picture_warlord.png"},
            "skills": [melee("warlord_attack", 12, 1.5),
                       {"key": "boss_death", "id": "boss_death", "win_level_delay": 2.0}],
        },
        # A grunt in green that calls two grunts around itself every few
        # seconds.
        "summoner": {
            "base_unit": "grunt",
            "health": [60, 75, 90],
            "speed": 20.0,
            "gold": 12,
            "animations": {"animations_file": "summoner_animations.plist"},
            "info": {"display_name": "Summoner", "display_bottom_image": "gui_bottom_info_picture_summoner.png"},
            "skills": [
                {
                    "key": "spawner",
                    "id": "summon",
                    "main": True,
                    "cooldown": 6.0,
                    "animation_start": "summon",
                    # As the arms go up (the second of the cast's two
                    # frames): the walk on after the cast stops what the
                    # cast still has pending.
                    "action_time": 0.033,
                    "qty": 2,
                    "spawn_in_elipse": True,
                    "ratio": 50,
                    "probabilities": {"grunt_left": 1, "grunt_right": 1},
                    "objects": {
                        "grunt_left": {"is_unit": True, "type": "grunt"},
                        "grunt_right": {"is_unit": True, "type": "grunt"},
                    },
                    "fx": {"type": "fx_summoning"},
                },
            ],
        },
        # A swollen grunt that bursts into two splitlings when it dies.
        "splitter": {
            "base_unit": "grunt",
            "health": [50, 65, 80],
            "gold": 10,
            "animations": {"animations_file": "splitter_animations.plist"},
            "info": {"display_name": "Splitter", "display_bottom_image": "gui_bottom_info_picture_splitter.png"},
            "skills": [
                {
                    "key": "spawn_unit_on_death",
                    "id": "split",
                    "unit": "splitling",
                    "quantity": 2,
                    "use_relative_position": True,
                },
            ],
        },
        # What a splitter bursts into: small and quick; it hops out of the
        # burst instead of walking in.
        "splitling": {
            "base_unit": "grunt",
            "health": [12, 16, 20],
            "speed": 36.0,
            "gold": 2,
            "animations": {"animations_file": "splitling_animations.plist"},
            "info": {"display_name": "Splitling", "display_bottom_image": "gui_bottom_info_picture_splitling.png"},
            "skills": [
                melee("splitling_attack", 2, 1.0),
                dict(DROP_IN, height=30, duration=0.4, drop_in_swivel=10, drop_in_swivel_duration=0.3),
            ],
        },
        # A grunt that comes with two pups at its sides; they fall with it.
        "pack_leader": {
            "base_unit": "grunt",
            "health": [70, 85, 100],
            "speed": 24.0,
            "gold": 14,
            "animations": {"animations_file": "packleader_animations.plist"},
            "info": {"display_name": "Pack leader", "display_bottom_image": "gui_bottom_info_picture_packleader.png"},
            "skills": [
                {
                    "key": "pet",
                    "id": "pack",
                    "create_on_init": True,
                    "destroy_pet_on_death": True,
                    "pets": [
                        {"key": "pack_pup", "position": {"x": 0, "y": 14}},
                        {"key": "pack_pup", "position": {"x": 0, "y": -14}},
                    ],
                },
            ],
        },
        # A pack leader's pup: small and quick to bite. It keeps to the place
        # it was made at, and is hit where it stands, not where its leader
        # does.
        "pack_pup": {
            "walk_type": 0,
            "health": [16, 20, 24],
            "armor": 0,
            "speed": 24.0,
            "gold": 1,
            "scale": 0.9,
            "life_bar": {"x": 0, "y": 20, "size": 1},
            "animations": {"animations_file": "pup_animations.plist"},
            "info": {"display_name": "Pup", "display_bottom_image": "gui_bottom_info_picture_pup.png"},
            "skills": [
                melee("pup_bite", 2, 0.9),
                {
                    "key": "follow",
                    "id": "follow",
                    "use_parent_floor_position": False,
                    "use_parent_real_position": False,
                },
            ],
        },
        # A grunt whose stomp sends a crack running up the road ahead of it
        # when a soldier is near.
        "quake_grunt": {
            "base_unit": "grunt",
            "health": [60, 75, 90],
            "gold": 10,
            "animations": {"animations_file": "brute_animations.plist"},
            "info": {"display_name": "Quake grunt", "display_bottom_image": "gui_bottom_info_picture_brute.png"},
            "skills": [
                {
                    "key": "wave_object",
                    "id": "stomp_crack",
                    "cooldown": 8.0,
                    "range_distance": 140,
                    "step_distance": 3,
                    "desired_distance": 12,
                    "step_delay": 0.15,
                    "object": {"type": "crack_decal", "layer": "decals"},
                },
            ],
        },
        # A slow, heavy brute that lets splitlings out onto the side lanes.
        "brood_brute": {
            "base_unit": "grunt_brute",
            "speed": 12.0,
            "gold": 25,
            "info": {"display_name": "Brood brute", "display_bottom_image": "gui_bottom_info_picture_brute.png"},
            "skills": [
                melee("brood_brute_attack", 6, 1.5),
                {
                    "key": "passive_spawner",
                    "id": "brood",
                    "cooldown": 8.0,
                    "action_time": 0.2,
                    "use_node_position": True,
                    "random_sub_path": True,
                    "qty_max": 2,
                    "object": {"type": "splitling"},
                },
            ],
        },
        # A grunt that calls the stage's extra grunts while it walks.
        "herald": {
            "base_unit": "grunt",
            "gold": 10,
            "info": {"display_name": "Herald", "display_bottom_image": "gui_bottom_info_picture_grunt.png"},
            "skills": [
                {
                    "key": "launch_waves",
                    "id": "herald_call",
                    "cooldown": 12.0,
                    "tiers": [{"time_init": 0, "spawns": ["herald_call"]}],
                },
            ],
        },
        # Digs in where it meets the towers' fire, walks on under the road
        # for three seconds and digs out behind a hole.
        "burrower": {
            "base_unit": "grunt",
            "health": [50, 65, 80],
            "gold": 10,
            "animations": {"animations_file": "burrower_animations.plist"},
            "info": {"display_name": "Burrower", "display_bottom_image": "gui_bottom_info_picture_burrower.png"},
            "notification": {"button_image": "notification_burrower.png", "polaroid_frame": 2},
            "skills": [
                melee("grunt_attack", 4, 1.2),
                dict(WALK_IN),
                {
                    "key": "buried",
                    "id": "burrow",
                    "duration": 3.0,
                    "cooldown": 6.0,
                    "speed_factor": 1.2,
                    "decal_out": {"type": "burrow_hole", "layer": "decals"},
                },
            ],
        },
        # Charges down the road at twice its speed, knocking the soldiers it
        # starts beside; a soldier cannot stop the charge.
        "charger": {
            "base_unit": "grunt",
            "health": [60, 75, 90],
            "gold": 10,
            "animations": {"animations_file": "charger_animations.plist"},
            "info": {"display_name": "Charger", "display_bottom_image": "gui_bottom_info_picture_charger.png"},
            # No picture yet: the encyclopedia keeps it an unknown card.
            "notification": {"button_image": "notification_charger.png"},
            "skills": [
                melee("grunt_attack", 5, 1.2),
                dict(WALK_IN),
                {
                    "key": "charge",
                    "id": "charge",
                    "cooldown": 5.0,
                    "duration": 2.5,
                    "speed_multiplier": 2.0,
                    "damage_start": 6,
                    "range": 70,
                    "animation_start": "chargeStart",
                    "animation_prefix": "charge",
                    "can_start_while_blocked": True,
                },
            ],
        },
        # Takes off over the soldiers, glides fast and slows down to land.
        "glider": {
            "base_unit": "grunt",
            "health": [45, 60, 75],
            "gold": 10,
            "animations": {"animations_file": "glider_animations.plist"},
            "shadow": {"sprite": "unit_shadow.png", "start_invisible": True},
            "info": {"display_name": "Glider", "display_bottom_image": "gui_bottom_info_picture_glider.png"},
            "notification": {"button_image": "notification_glider.png", "polaroid_frame": 1},
            "skills": [
                melee("grunt_attack", 4, 1.2),
                dict(WALK_IN),
                {
                    "key": "fly",
                    "id": "glide",
                    "cooldown": 4.0,
                    "duration": 4.0,
                    "speed_factor": 2.0,
                    "ease_flight_speed": True,
                    "cast_blocked": True,
                    "has_facing_starts": False,
                    "shadow": {"fade": 0.3},
                    "hit_position": {"x": 0, "y": 40},
                    "head_position": {"x": 0, "y": 52},
                    "modifier_position": {"x": 0, "y": 40},
                    "life_bar": {"y": 62},
                },
            ],
        },
        "bat": {
            "health": 25,
            "speed": 45.0,
            "flying": True,
            "gold": 4,
            "skulls": 1,
            "animations": walk_animations("bat"),
            "info": {"display_name": "Bat", "display_bottom_image": "gui_bottom_info_picture_bat.png"},
            "notification": {"button_image": "notification_bat.png", "polaroid_frame": 3},
            "skills": [
                {
                    "key": "range",
                    "id": "bat_spit",
                    "main": True,
                    "stats_data": {"damage": 3, "cooldown": 1.5, "range": 90},
                },
                dict(DROP_IN),
            ],
        },
        # Rubble that falls to stone when it is killed and gets up again,
        # once: the stone is hard, the towers wear it down only slowly.
        "rubble_thing": {
            "base_unit": "grunt",
            "health": [40, 50, 60],
            "speed": 24.0,
            "gold": 10,
            "animations": {"animations_file": "rubble_animations.plist"},
            "info": {"display_name": "Rubble thing", "display_bottom_image": "gui_bottom_info_picture_rubble.png"},
            "skills": [
                melee("rubble_attack", 5, 1.3),
                dict(WALK_IN),
                {
                    "key": "rubble_thing_revive",
                    "id": "rubble_thing_revive",
                    "type": 2,
                    "deaths_counts": 1,
                    "petrified_health": 1000,
                    "animation_start": "petrify",
                    "animation_loop": "petrified",
                    "animation_end": "standup",
                    "loop_duration": 3.0,
                },
            ],
        },
        # Walks up to fallen rubble, draws it in with a ray and turns it
        # into a fresh grunt.
        "recycler": {
            "base_unit": "grunt",
            "health": [300, 350, 400],
            "speed": 30.0,
            "gold": 12,
            "animations": {"animations_file": "recycler_animations.plist"},
            "info": {"display_name": "Recycler", "display_bottom_image": "gui_bottom_info_picture_recycler.png"},
            "skills": [
                melee("recycler_attack", 4, 1.4),
                dict(WALK_IN),
                {
                    "key": "recycler_consume",
                    "id": "recycler_consume",
                    "target_army": 1,
                    "custom_fills": {"petrified": True, "isConsumed": False},
                    "range": 80,
                    "cooldown": 1.0,
                    "animation_start": "consume",
                    "animation_loop": "consume",
                    "loop_duration": 2.0,
                    "ray": {
                        "type": "ray",
                        "animations": {"fixed_frame": ["beam_ray.png"]},
                        "live_forever": True,
                        "damage": 0,
                    },
                    "ray_offset": {"x": 10, "y": 20},
                    "modifiers": {"key": "instant_damage", "id": "recycled", "damage": 5000, "damage_type": 3},
                },
                {
                    "key": "passive_spawner",
                    "id": "spawner",
                    "type": 2,
                    "use_node_position": True,
                    "object": {"type": "grunt"},
                },
            ],
        },
    },
    "allies": {
        "soldier": {
            "health": [60, 80, 100],
            "armor": [10, 15, 20],
            "speed": 60.0,
            "block_range": 60,
            "life_bar": {"x": 0, "y": 30, "size": 1},
            "animations": walk_animations(
                "soldier",
                name="soldier_jumper",
                jumpStart=("soldier_jumpStart", 1),
                jump=("soldier_jump", 2),
                jumpEnd=("soldier_jumpEnd", 1),
                teleportOut=("soldier_teleportOut", 2),
                teleportIn=("soldier_teleportIn", 2),
            ),
            "skills": [melee("soldier_attack", [5, 7, 9], 1.0), dict(JETPACK_JUMP)],
            "health_title": "UI_INFO_HEALTH",
            "health_icon": "icon_health.png",
        },
        # The barracks' soldier: a soldier that, some seconds after it falls,
        # comes back to play through its barracks' door.
        "barracks_soldier": {
            "base_unit": "soldier",
            "skills": [
                {"key": "respawn", "id": "respawn", "time": 8.0},
                # Two drones once it stands still; each goes for its own
                # grunt in range, and a new pair comes when both are gone.
                {
                    "key": "drons",
                    "id": "drones",
                    "cooldown": 12.0,
                    "cooldown_first_spawn": 0.5,
                    "range": 260,
                    "max_targets": 4,
                    "ratio": 30,
                    "destroy_pet_on_death": True,
                    "drons": [{"key": "drone", "amount": 2, "position": {"x": 0, "y": 20}}],
                },
                # Sent farther than 150, it fades out and comes back at
                # its new rally point instead of walking there.
                {
                    "key": "teleport_rally",
                    "id": "teleport_rally",
                    "min_distance": 150,
                    "fade_out": 0.3,
                    "teleport_duration": 0.3,
                    "animation_out": "teleportOut",
                    "animation_in": "teleportIn",
                },
            ],
        },
        # The barracks soldier's drone: it hovers by its soldier until handed
        # a grunt, then keeps station beside it, zapping it.
        "drone": {
            "health": 12,
            "armor": 0,
            "speed": 90.0,
            "block_type": 2,
            "life_bar": {"x": 0, "y": 18, "size": 1},
            "animations": {"animations_file": "drone_animations.plist"},
            "skills": [
                {
                    "key": "dron_follow",
                    "id": "dron_follow",
                    "ratio": 30,
                    "attack_skill": "drone_zap",
                    # A sting, not a weapon: the soldiers still do the
                    # fighting.
                    "attack_cooldown": 2.0,
                },
                {
                    "key": "range_unit",
                    "id": "drone_zap",
                    "type": 2,
                    "range": 200,
                    "cooldown": 0.5,
                    "proyectile": {
                        "type": "parabole",
                        "animations": {"fixed_frame": ["arrow_0001.png"]},
                        "towards_unit": True,
                        "t1": 6,
                        "step": 20,
                        "damage": 1,
                    },
                },
            ],
        },
        # A sentry that sets up its crossbow and then shoots from it while
        # anything is in range; moving it makes it pack up first.
        "watch_sentry": {
            "health": 60,
            "armor": 10,
            "speed": 40.0,
            "block_type": 2,
            "life_bar": {"x": 0, "y": 30, "size": 1},
            "animations": walk_animations("soldier"),
            "skills": [
                {
                    "key": "preparation",
                    "id": "sentry_aim",
                    "main": True,
                    "cooldown": 2.0,
                    "cooldown_shoot": 0.8,
                    "range": 180,
                    "animation_loop": "idle",
                    "proyectile": {
                        "type": "parabole",
                        "animations": {"fixed_frame": ["arrow_0001.png"]},
                        "towards_unit": True,
                        "t1": 12,
                        "step": 20,
                        "damage": 6,
                    },
                },
            ],
        },
        # A barracks soldier standing in a double-trouble row before the
        # road's exit.
        "aerial_strike_base_double_trouble_rally": {
            "base_unit": "barracks_soldier",
            "skills": [{"key": "unit_double_trouble", "id": "row"}],
        },
        # The farm lab's chickens: they run up the road at the enemies and
        # peck at what they meet.
        "chicken": {
            "health": 20,
            "armor": 0,
            "speed": 70.0,
            "block_range": 40,
            "scale": 0.6,
            "life_bar": {"x": 0, "y": 20, "size": 1},
            "animations": walk_animations("soldier"),
            "skills": [melee("chicken_peck", 2, 0.8)],
        },
        # The second soldier of the reinforcement card: sturdier, slower.
        "soldier_spear": {
            "health": [80, 100, 120],
            "armor": [15, 20, 25],
            "speed": 50.0,
            "block_range": 60,
            "life_bar": {"x": 0, "y": 30, "size": 1},
            "animations": walk_animations("soldier"),
            "skills": [melee("spear_attack", [4, 6, 8], 1.2)],
            "health_title": "UI_INFO_HEALTH",
            "health_icon": "icon_health.png",
        },
        "hero_captain": {
            # Heroes are the one unit the player drags to a new place, also
            # once chosen, while the tap-to-move it starts is pending.
            "can_be_moved": True,
            "rally_on_select": True,
            "health": [300, 360, 420],
            "armor": 25,
            "speed": 70.0,
            "block_range": 80,
            "life_bar": {"x": 0, "y": 40, "size": 2},
            "animations": {"animations_file": "captain_animations.plist"},
            "skills": [
                melee("captain_attack", [14, 18, 22], 1.1),
                # Smoke clouds around the captain when enemies come close; a
                # second after the cast, every enemy near it takes a hit.
                {
                    "key": "dallas_smoke",
                    "id": "captain_smoke",
                    "main": False,
                    "cooldown": 12.0,
                    "range": 110,
                    "damage": [8, 10, 12],
                    "action_time_damage": 1.0,
                    "qty": 3,
                    "spawn_in_elipse": True,
                    "ratio": 40,
                    "probabilities": {"cloud": 1},
                    "objects": {"cloud": {"type": "dallas_smoke_cloud"}},
                },
                {
                    "key": "heal",
                    "id": "captain_rally_cry",
                    "main": False,
                    "stats_data": {
                        "heal_points": [20, 30, 40],
                        "cooldown": 15.0,
                        "range": 120,
                        "heal_points_title": "UI_INFO_HEAL",
                        "heal_points_icon": "icon_heal.png",
                    },
                },
            ],
            "health_title": "UI_INFO_HEALTH",
            "health_icon": "icon_health.png",
            "info": hero_info("HERO_NAME_CAPTAIN"),
        },
        # The rat tower's squad: small and quick, they nibble at what they
        # hold on the road.
        "mouseketer_rat": {
            "health": 30,
            "armor": 0,
            "speed": 70.0,
            "block_range": 40,
            "life_bar": {"x": 0, "y": 22, "size": 1},
            "animations": walk_animations("rat"),
            "skills": [melee("rat_bite", 3, 0.8)],
        },
        # A sentry the hero can drop: fires a fixed number of shots, then
        # leaves.
        "sentry": {
            "health": 50,
            "has_ammo": True,
            "show_lifetime": 20.0,
            "lifetime_icon": "icon_lifetime.png",
            "skills": [
                {"key": "lifetime", "id": "sentry_lifetime", "shoots_limit": [5, 6, 7]},
                {
                    "key": "range",
                    "id": "sentry_shot",
                    "main": True,
                    # Each shot counts toward the lifetime's limit.
                    "advice_lifetime": True,
                    "stats_data": {"damage": 6, "cooldown": 0.8, "range": 140},
                },
            ],
        },
    },
}

# Heroes that shoot, drawn with the archer's figure. Their cast plays
# "shoot" once and then holds it ("on_loop_waiting") for as long as the skill
# keeps its volley going.
def hero_shooter_animations():
    still = ("archer_idle_down", 1)
    return figure_animations(
        "hero_shooter", {"idle": still, "walk": still, "death": still, "shoot": ("archer_shoot_down", 2)}
    )


def hero_arrow(damage, **extra):
    arrow = {
        "type": "parabole",
        "animation_travel": "arrow_travel",
        "animations": {"fixed_frame": ["arrow_0001.png"]},
        "rotation": {"type": 1},
        "towards_unit": True,
        "t1": 8,
        "step": 20,
        "damage": damage,
    }
    arrow.update(extra)
    return arrow


def hero_ranged_skill(key, skill_id, damage, cooldown, **extra):
    skill = {
        "key": key,
        "id": skill_id,
        "main": True,
        "targets_flying_units": True,
        "animation_start": "shoot",
        # The arrow leaves on the second of the shot's two frames: the idle
        # or walk after the shot stops what it still has pending.
        "action_time": 0.033,
        "proyectile": hero_arrow(damage),
        "stats_data": {
            **level_damage(damage),
            "cooldown": cooldown,
            "range": 360,
            "damage_title": "UI_INFO_DAMAGE",
            "damage_icon": "icon_damage.png",
            "range_title": "UI_INFO_RANGE",
            "cooldown_title": "UI_INFO_COOLDOWN",
        },
    }
    skill.update(extra)
    return skill


def ranged_hero(skill):
    return {
        "can_be_moved": True,
        "rally_on_select": True,
        "health": [220, 260, 300],
        "armor": 10,
        "speed": 70.0,
        "block_range": 60,
        "life_bar": {"x": 0, "y": 40, "size": 2},
        "animations": hero_shooter_animations(),
        "skills": [skill],
        "health_title": "UI_INFO_HEALTH",
        "health_icon": "icon_health.png",
        "info": hero_info(),
    }


UNITS["enemies"].update({
    # A stream of arrows at one enemy until it falls; the drum of the
    # gatling sounds every third arrow.
    "hero_blade_rat": ranged_hero(hero_ranged_skill(
        "bladerat_gatling", "bladerat_gatling", [3, 4, 5], 1.0,
        animation_loop="shoot",
        on_loop_waiting=True,
        extra_proyectiles=[0.15, 0.15],
        gatling_sound="hero_gatling",
        gatling_sound_bullets=3,
    )),
    # Now and then a special shot that pierces armour.
    "hero_viper": ranged_hero(hero_ranged_skill(
        "viper_range_attack", "viper_range_attack", [10, 13, 16], 1.2,
        special_chance=0.25,
        special_proyectile_adds={"ignore_armor_points": 20},
        animation_startSpecial="shoot",
        action_timeSpecial=0.033,
    )),
    # Now and then an arrow that bounces on to two more enemies.
    "hero_marne": ranged_hero(hero_ranged_skill(
        "marne_range_attack", "marne_range_attack", [9, 12, 15], 1.2,
        bounce_chance=0.3,
        bounce_proyectile=hero_arrow([9, 12, 15], bounce={
            "bounces_max": 2, "range_max": 140, "range_min": 0, "target_flying_units": True,
        }),
    )),
})


# The boss fights. The last stage's boss (testland 3) comes with its stage
# object on the first wave and leaves for its second form, "finalboss_hadron",
# on the fifth; the warlord's art stands in for both forms. Brella, Dreadfur
# and Titanycht are records for the boss skills' tests: no stage sends them.
FINAL_BOSS_DROP = {
    "type": "parabole",
    "t1": 12,
    "step": 10,
    "damage_min": 10,
    "damage_max": 20,
    "area_damage": 60,
    "decal": [{"fx": {"type": "quake_crater", "layer": "decals"}}],
}

UNITS["enemies"].update({
    "final_boss": {
        "base_unit": "grunt_brute",
        "health": [1500, 1800, 2100],
        "speed": 12.0,
        "gold": 100,
        "skulls": 5,
        "animations": {"animations_file": "warlord_animations.plist"},
        "info": {"display_name": "Final boss", "display_bottom_image": "gui_bottom_info_picture_warlord.png"},
        "skills": [
            dict(WALK_IN),
            # Started by the stage object on wave 5, as the boss leaves.
            {"key": "dummy", "id": "teleport_start", "type": 2},
            {
                "key": "skill_final_boss_mecha_teleport",
                "id": "mecha_teleport",
                "max_health_percentage": 0.6,
                "second_max_health_percentage": 0.3,
                "nodes_distance": 20,
                "teleport_duration": 1.0,
                "animation_hide": "idle",
                "animation_show": "idle",
            },
            {
                "key": "skill_final_boss_second_wave",
                "id": "final_boss_second_wave",
                "cooldown": 8.0,
                "range": 500,
                "max_towers": 2,
                "animation_start": "idle",
                # Within the two-frame cast: the walk on after it stops
                # what the cast still has pending.
                "action_time": 0.033,
                "modifier": {"key": "unit_extra_data", "id": "final_boss_slow", "cooldown_factor": 1.5,
                             "duration": 4.0},
            },
            {
                "key": "skill_final_boss_third_wave",
                "id": "final_boss_third_wave",
                "cooldown": 6.0,
                "cooldown_override": True,
                "unit_amount_at_wave_start": 4,
                "unit_amount_during_wave": 2,
                "launch_min_delay": 0.2,
                "launch_max_delay": 0.5,
                "spawnable_paths": [0, 1],
                "spawnable_sub_paths": [0, 1, 2],
                "spawn_minimum_node": 40,
                "spawn_maximum_node": 120,
                "preferable_distance_between_units_spawned": 80,
                "stop_after_last_enemy_launched": True,
                "proyectile": FINAL_BOSS_DROP,
            },
            {
                "key": "skill_final_boss_fourth_wave",
                "id": "final_boss_fourth_wave",
                "cooldown": 10.0,
                "cooldown_override": True,
                "unit": "grunt",
                "unit_amount": 2,
                "unit_paths": [0, 2],
                "max_spawns": 2,
            },
        ],
    },
    "finalboss_hadron": {
        "base_unit": "warlord_boss",
        "health": [2500, 3000, 3500],
        "info": {"display_name": "Hadron", "display_bottom_image": "gui_bottom_info_picture_warlord.png"},
        "skills": [dict(WALK_IN), {"key": "boss_death", "id": "boss_death", "win_level_delay": 2.0}],
    },
    "brella": {
        "base_unit": "grunt_brute",
        "health": 1200,
        "is_boss": True,
        "skills": [
            dict(WALK_IN),
            {
                "key": "spawner_boss_brella",
                "id": "spawner_boss_brella",
                "target_army": 1,
                "cooldown": 20.0,
                "delay": 1.0,
                "spawn_unit": {"type": "dreadfur_dead"},
            },
            {"key": "brella_movement", "id": "brella_movement", "minimum_nodes_to_dreadfur": 4,
             "speed_loss_nodes_start": 12, "initial_nodes_distance_wait": 8},
            {"key": "brella_drain", "id": "brella_drain", "cooldown": 7.0, "range": 220, "min_targets": 1,
             "drain_amount": 6, "drain_amount_after_dreadfur_dies": 12},
            {"key": "brella_area_healing", "id": "brella_area_healing", "cooldown": 9.0, "target_army": 1,
             "range": 200, "max_units": 6,
             "modifier": {"key": "unit_extra_data", "id": "brella_heal", "heal_points": 20, "duration": 0.5}},
            {"key": "brella_spawn_at_start_paths", "id": "brella_spawn_at_start_paths", "type": 2,
             "spawns": [{"path": 0, "subpath": 1, "delay": 0, "unit": "brella_bat"},
                        {"path": 0, "subpath": 2, "delay": 1.5, "unit": "brella_bat"}]},
        ],
    },
    "dreadfur": {
        "base_unit": "grunt_brute",
        "health": 900,
        "skills": [
            dict(WALK_IN),
            {"key": "dreadfur_melee_disengage", "id": "dreadfur_melee", "main": True, "cooldown": 1.5,
             "damage_min": 20, "damage_max": 30, "disengage_time": 2.0},
            {"key": "dreadfur_on_brella_death", "id": "dreadfur_on_brella_death", "type": 2,
             "spawns": [{"path": 0, "subpath": 0, "delay": 0, "unit": "whiskeleton"}]},
            {"key": "unlockable_skill", "id": "DESBLOQUEO_DE_SKILL"},
        ],
    },
    "dreadfur_dead": {"base_unit": "grunt_brute", "health": 600, "gold": 40, "skills": [dict(WALK_IN)]},
    "brella_bat": {
        "base_unit": "grunt",
        "health": 60,
        "skills": [
            dict(WALK_IN),
            {"key": "brella_revive", "id": "brella_revive", "cooldown": 5.0, "range": 160,
             "modifier_on_self": {"key": "unit_extra_data", "id": "bat_rage", "speed_factor": 1.5,
                                  "duration": 3.0}},
        ],
    },
    "whiskeleton": {"base_unit": "grunt", "health": 40, "gold": 0, "skills": [dict(WALK_IN)]},
    "titanycht": {
        "base_unit": "grunt_brute",
        "health": 1500,
        "is_boss": True,
        "skills": [
            dict(WALK_IN),
            {"key": "titanycht_blood_suck", "id": "titanycht_blood_suck", "cooldown": 12.0, "range": 300,
             "action_time": 0.4, "duration": 1.5, "modifiers_delay": 0.5,
             "proyectile": {"type": "parabole", "t1": 8, "step": 10, "damage_min": 15, "damage_max": 25},
             "modifiers": {"key": "unit_extra_data", "id": "titanycht_bleed", "speed_factor": 0.5,
                           "duration": 3.0}},
            {"key": "titanycht_spawner", "id": "titanycht_spawner", "cooldown": 15.0, "qty": 1,
             "probabilities": {"clone": 1}, "objects": {"clone": {"is_unit": True, "type": "grunt"}}},
            {"key": "titanycht_movement_with_clone", "id": "titanycht_movement_with_clone", "time_wait": 2.0},
        ],
    },
})


def close_in_hero(skills, animations, **extra):
    hero = {
        "can_be_moved": True,
        "rally_on_select": True,
        "health": [260, 300, 340],
        "armor": 15,
        "speed": 70.0,
        "block_range": 60,
        "block_x_position": 20,
        "life_bar": {"x": 0, "y": 44, "size": 2},
        "animations": animations,
        "skills": skills,
        "health_title": "UI_INFO_HEALTH",
        "health_icon": "icon_health.png",
        "info": hero_info(),
    }
    hero.update(extra)
    return hero


UNITS["allies"].update({
    # A flying hero that dives onto one enemy at a time: the bite kills
    # outright now and then, never a boss. It hovers 40 points up over its
    # shadow.
    "hero_aster": close_in_hero(
        [{
            "key": "aster_bite",
            "id": "aster_bite",
            "main": True,
            "cooldown": 1.2,
            "range": 160,
            "damage": [12, 16, 20],
            "instakill_chance": [0.2, 0.25, 0.3],
            # What the hero room shows of it: the bite's damage and pace, the
            # same numbers at each level (without a variation the stats keep
            # the one "damage" the bite reads).
            "stats_data": {key: value for key, value in melee("aster_bite", [12, 16, 20], 1.2)["stats_data"].items()
                           if key != "multiplier_damage_variation"},
            "animation_start": "biteStart",
            "animation_bite": "bite",
            "animation_end": "biteEnd",
            "fx": {"type": "fx_blood"},
        }],
        {"animations_file": "aster_animations.plist"},
        flying=True,
        # It bites from the air and blocks no one on the ground.
        block_range=0,
        y_position_adjust=40,
        height=40,
        shadow={"sprite": "unit_shadow.png"},
        life_bar={"x": 0, "y": 84, "size": 2},
    ),
    # A hero that hooks an enemy from afar, pulls it close and fights it.
    "hero_chainer": close_in_hero(
        [
            melee("chainer_attack", [10, 13, 16], 1.1),
            {
                "key": "chainer_grab",
                "id": "chainer_grab",
                "main": False,
                "cooldown": 8.0,
                "range": 360,
                "damage_min": 8,
                "damage_max": 12,
                "animation_start": "throw",
                "action_time": 0.2,
                "particle": {"type": "jetpack_puff"},
            },
        ],
        {"animations_file": "chainer_animations.plist"},
    ),
    # A hero whose blade whirls harder with the damage it has taken: half
    # its health taken sets the whirl's damage to twice that.
    "hero_steampunk_joe": close_in_hero(
        [
            {
                "key": "multiple_targets_on_area",
                "id": "blade_whirl",
                "main": False,
                "type": 2,
                "cooldown_override": True,
                "range": 90,
                "area_damage": {"damage": 10},
            },
            {
                "key": "fuel_to_the_blade",
                "id": "fuel_to_the_blade",
                "cooldown_override": True,
                "target_skill": "blade_whirl",
                "use_health_percentage": True,
                "damage_treshold": 0.5,
                "damage_multiplier": 2.0,
            },
        ],
        {"animations_file": "brute_animations.plist"},
    ),
})


def door_animations(prefix):
    # A barracks' construction loop, its door opening and closing, and its
    # resting look with the door shut.
    steps = (("build", 4), ("open", 2), ("close", 2), ("idle", 1))
    return {"animations": {prefix + "_" + short: {"prefix": prefix + "_" + short, "fromIndex": 1, "toIndex": count}
                           for short, count in steps}}


def shooter_animations(prefix):
    # Frame animations of a shooter figure: idle and shot, facing down (at
    # targets below it) and up.
    entries = {}
    for facing, suffix in (("Down", "down"), ("Up", "up")):
        entries["idle" + facing] = (prefix + "_idle_" + suffix, 1)
        entries["shoot" + facing] = (prefix + "_shoot_" + suffix, 2)
    return figure_animations(prefix + "_shooter", entries)


TOWERS = {
    # The empty build spot: its frame comes from "holder_types" by terrain.
    "holder": {"is_holder": True, "position_offset": {"x": 0, "y": -6}},
    "holder_types": {
        "wasteland": "tower_holder.png",
        "wasteland_blocked": "tower_holder_blocked.png",
        "swamp": "tower_holder.png",
        "swamp_blocked": "tower_holder_blocked.png",
    },
    # A tower sold in a later wave than it was built returns "sell_return"
    # of its price.
    "default_config": {
        "quickmenu": {"offset": {"x": 0, "y": -5}},
        "hold_move_time": 1.0,
        "sell_return": 0.6,
    },
    "archers": {
        "archer_tower": {
            "type": "archer_tower",
            "cost": 70,
            "position_offset": {"x": 0, "y": 4},
            "single_frame": "archer_tower.png",
            "power": {"cooldown": 20.0},
            "show_reload_cooldown": 20.0,
            "reload_cooldown_icon": "icon_reload.png",
            "info": {"skill_on_tower": "arrows", "display_name": "Archer tower", "type": "tower"},
            # The tower menu's oil power-ups: fire arrows on the left (type
            # 0), longer shots on the right.
            "power_ups": [
                {
                    "key": "fire_arrows",
                    "key_base": "fire_arrows",
                    "id": "POWERUP_FIRE_ARROWS",
                    "sprite": "powerup_fire_arrows.png",
                    "oil_price": 10,
                    "maxLevel": 1,
                    "skillLevel": 1,
                    "type": 0,
                },
                {
                    "key": "long_arrows",
                    "key_base": "long_arrows",
                    "id": "POWERUP_LONG_ARROWS",
                    "sprite": "powerup_long_arrows.png",
                    "oil_price": 15,
                    "maxLevel": 1,
                    "skillLevel": 1,
                    "range_upgrade": 360,
                    "type": 1,
                },
            ],
            # The archer on the roof; arrows leave its bow. The position is
            # the figure's centre from the tower's centre: the roof's top lies
            # 28% of the picture's height above that, the figure half its own
            # height above its feet.
            "shooters": [
                {
                    "position": {"x": 0, "y": 38},
                    "animations": shooter_animations("archer"),
                    "flip_on_shoot": True,
                    "shoot_position": {"x": 8, "y": 10},
                    "shoot_position_up": {"x": 8, "y": 18},
                }
            ],
            "skills": [
                {
                    "key": "range",
                    "id": "arrows",
                    "main": True,
                    "targets_flying_units": True,
                    "action_time": 0.2,
                    "animation_shooter": "shoot",
                    "animation_shooter_updown": True,
                    # A flash at the bow, over everything on the stage.
                    "cast_objects": [{"type": "bow_flash", "position": {"x": 0, "y": 0}, "layer": "top"}],
                    # The arrow carries its own damage: the shot sends a
                    # copy of this description.
                    "proyectile": {
                        "type": "parabole",
                        "animation_travel": "arrow_travel",
                        "animations": {"fixed_frame": ["arrow_0001.png"]},
                        # The arrow turns along its arc.
                        "rotation": {"type": 1},
                        "towards_unit": True,
                        # A flight of t1 / step = 0.6 s.
                        "t1": 12,
                        "step": 20,
                        "damage": [8, 11, 14],
                    },
                    # Wide enough for the sample stage's holders to reach
                    # its road (ranges are ellipses this wide). Without its
                    # power-ups the tower alone brings a first-level grunt
                    # down with the five arrows it gets off while one walks
                    # past.
                    "stats_data": {
                        **level_damage([8, 11, 14]),
                        "multiplier_damage_variation": 0.2,
                        "cooldown": [0.8, 0.7, 0.6],
                        "range": [320, 340, 360],
                        "damage_title": "UI_INFO_DAMAGE",
                        "damage_icon": "icon_damage.png",
                        "range_title": "UI_INFO_RANGE",
                        "cooldown_title": "UI_INFO_COOLDOWN",
                    },
                },
                # The fire-arrow shot waits, switched off, until its power-up
                # is bought.
                {
                    "key": "range",
                    "id": "fire_arrows_shot_1",
                    "dummy": True,
                    "main": False,
                    "animation_shooter": "shoot",
                    "animation_shooter_updown": True,
                    "proyectile": {
                        "type": "parabole",
                        "animation_travel": "fire_arrow_travel",
                        "rotation": {"type": 1},
                        "towards_unit": True,
                        # A flight of t1 / step = 0.6 s.
                        "t1": 12,
                        "step": 20,
                        "damage": 10,
                    },
                    "stats_data": {
                        "damage": 10,
                        "cooldown": 12.0,
                        "range": 290,
                        "show_duration": True,
                        "items": {"fire": {"damage": 6, "duration": 3.0, "tick_time": 0.5}},
                        "duration_title": "UI_INFO_DURATION",
                    },
                },
                # A lookout: the two nearest other towers reach a little
                # farther; the tower menu marks the towers it would reach.
                {
                    "key": "aura_with_towers",
                    "id": "archer_lookout",
                    "target_army": 1,
                    "exclude_me": True,
                    "not_on_ghost": True,
                    "max_towers": 2,
                    "cooldown": 2.0,
                    "range": [220, 240, 260],
                    "show_affected": True,
                    "modifier": {"key": "range_multiplier", "id": "archer_lookout", "multiplier": 1.1,
                                 "duration": 2.5, "effects": []},
                },
            ],
        },
        # The upgraded archer tower: the same skills plus a volley.
        "archer_tower_2": {
            "base_unit": "archer_tower",
            "type": "archer_tower_2",
            "single_frame": "archer_tower_2.png",
            "skills": [
                {
                    "key": "volley",
                    "id": "volley",
                    "main": False,
                    "stats_data": {"damage": 5, "cooldown": 8.0, "max_targets": 4},
                },
                # Its power lets chickens run onto the road toward the enemies.
                {
                    "key": "ability_farm_lab",
                    "id": "chickens",
                    "range": 320,
                    "units": ["chicken"],
                    "amount_chickens": 3,
                },
            ],
        },
    },
    # A garrison whose soldiers join it one per level of its "recruits"
    # skill: the first two step out of its two gates, the third at the
    # rally point.
    "garrison": {
        "garrison_tower": {
            "type": "garrison_tower",
            "cost": 70,
            "single_frame": "garrison_tower.png",
            "rally_to_center": 60,
            "skills": [
                {
                    "key": "unit_attach",
                    "id": "recruits",
                    "unit_type": "soldier",
                    "unit_max": 3,
                    "spawn_positions": [{"x": 20, "y": 10}, {"x": 68, "y": 10}],
                    "distribute_width": 50,
                    "unit_skill": "soldier_drill",
                }
            ],
        },
    },
    # A post that sends one guard to stand before the road's exit; a second
    # post's guard stands 4 nodes further back, and moves up when the first
    # post is sold.
    "rows": {
        "row_tower": {
            "type": "row_tower",
            "cost": 90,
            "single_frame": "garrison_tower.png",
            "skills": [{"key": "double_trouble", "id": "double_trouble", "unit": "aerial_strike_base_double_trouble_rally"}],
        },
    },
    # Rats kept on the road near the tower, three of them, refilled every
    # few seconds after losses.
    "rats": {
        "rat_tower": {
            "type": "rat_tower",
            "cost": 80,
            "single_frame": "rat_tower.png",
            "skills": [
                {
                    "key": "mouseketer_rat_spawn",
                    "id": "rats",
                    "unit": "mouseketer_rat",
                    "max_units": 3,
                    "cooldown": 6.0,
                    "range": 300,
                    "spawn_position_offset": [{"x": 0, "y": 0}, {"x": -10, "y": 6}, {"x": 10, "y": -6}],
                }
            ],
        },
    },
    # A watcher tower of the dark army: it locks a ray on every enemy in its
    # range and holds it while the enemy stays there, the rays growing
    # stronger every 2 s up to the third step.
    "beam": {
        "ray_tower": {
            "type": "ray_tower",
            "cost": 100,
            "position_offset": {"x": 0, "y": 4},
            "single_frame": "ray_tower.png",
            "info": {"skill_on_tower": "range_locked", "display_name": "Beam tower", "type": "tower"},
            "skills": [
                {
                    "key": "range_locked",
                    "id": "range_locked",
                    "main": True,
                    "cooldown": 1.0,
                    "range": 260,
                    "max_targets": 3,
                    "increment_max": 3,
                    "increment_cooldown": 2.0,
                    "shoot_position": {"x": 0, "y": 70},
                    "sparkles": {
                        "position": {"x": 0, "y": 78},
                        "animations": {"run": {"prefix": "beam_sparkles", "fromIndex": 1, "toIndex": 2}},
                    },
                    # A gentle ray: the sample's grunts still walk through.
                    "proyectile": {
                        "type": "ray",
                        "animations": {"fixed_frame": ["beam_ray.png"]},
                        "live_forever": True,
                        "damage_over_time": True,
                        "tick_time": 1.0,
                        "damage": 1,
                    },
                },
            ],
        },
    },
    # A storm tower: each cast calls lightning on up to three enemies one
    # after the other, and it pays oil for the enemies that die near it.
    "storm": {
        "storm_tower": {
            "type": "storm_tower",
            "cost": 110,
            "position_offset": {"x": 0, "y": 4},
            "single_frame": "storm_tower.png",
            "info": {"skill_on_tower": "thunderstruck", "display_name": "Storm tower", "type": "tower"},
            "skills": [
                {
                    "key": "thunderstruck",
                    "id": "thunderstruck",
                    "main": True,
                    "cooldown": 3.0,
                    "range": 320,
                    "max_targets": 3,
                    "thunder_count": 3,
                    "min_thunder_delay": 0.2,
                    "max_thunder_delay": 0.4,
                    "thunder": {
                        "key": "fx_with_animation",
                        "single_frame": "storm_bolt.png",
                        "fadeout": 0.4,
                        "layer": "top",
                    },
                    "decal": {"type": "storm_scorch", "layer": "decals"},
                    "damage_range": 40,
                    "damage_min": 1,
                    "damage_max": 1,
                },
                {
                    "key": "oil_on_death",
                    "id": "oil_on_death",
                    "range": 320,
                    "oil_reward": 5,
                    "deaths_to_reward": 3,
                },
            ],
        },
    },
    "houses": {
        # A house of the enemies' army: a grunt from the road walks in at
        # the door and a brute comes out of the side door a moment later.
        "house_tower": {
            "type": "house_tower",
            "cost": 0,
            "single_frame": "house_tower.png",
            "has_unit": False,
            "check_path": [{"path": 0, "node_limit": 150}],
            "skills": [
                {
                    "key": "dummy",
                    "id": "change_house",
                    "type": 2,
                    "door_in_position": {"x": 0, "y": -30},
                    "in_position": {"x": 0, "y": -10},
                    "door_out_position": {"x": 24, "y": -30},
                    "change_delay": 1.5,
                    "swap_type": "grunt_brute",
                    "force_path": {"path": 0, "node": 80},
                }
            ],
        },
    },
    "quake": {
        # A stone hammer on a squat tower: every blow shakes the whole range,
        # hits every enemy in it alike and cracks the road.
        "quake_tower": {
            "type": "quake_tower",
            "cost": 90,
            "position_offset": {"x": 0, "y": 4},
            "single_frame": "quake_tower.png",
            "info": {"skill_on_tower": "quake", "display_name": "Quake tower", "type": "tower"},
            # A tap once the power is ready fires a blow at once.
            "power": {"cooldown": 6.0},
            "shooters": [
                {
                    "position": {"x": 0, "y": 36},
                    "animations": shooter_animations("quaker"),
                    "shoot_position": {"x": 0, "y": 8},
                    "shoot_position_up": {"x": 0, "y": 12},
                }
            ],
            "skills": [
                {
                    "key": "range_damage",
                    "id": "quake",
                    "main": True,
                    "action_time": 0.3,
                    "animation_shooter": "shoot",
                    "animation_shooter_updown": True,
                    "decal": {"type": "quake_crater", "layer": "decals"},
                    "fx": {"type": "quake_dust", "layer": "top"},
                    # Marks on the rays that meet the road, whatever the
                    # random draws before.
                    "spawn_on_path_fx": True,
                    # Light blows: the sample's enemies still cross its range.
                    "stats_data": {
                        **level_damage([6, 8, 10]),
                        "cooldown": 3.0,
                        "range": 280,
                        "damage_title": "UI_INFO_DAMAGE",
                        "damage_icon": "icon_damage.png",
                        "range_title": "UI_INFO_RANGE",
                        "cooldown_title": "UI_INFO_COOLDOWN",
                    },
                },
                # The blow the player's power fires: kept idle (manual) so
                # that it is ready whenever the power is, with no marks of
                # its own to place.
                {
                    "key": "range_damage",
                    "id": "quake_barrage",
                    "type": 2,
                    "action_time": 0.3,
                    "animation_shooter": "shoot",
                    "animation_shooter_updown": True,
                    "stats_data": {**level_damage([12, 16, 20]), "cooldown": 3.0, "range": 280},
                },
                # The player's power: a heavy blow out of turn, fired by a tap
                # on the ready tower.
                {"key": "ability_mortal_mortar", "id": "quake_ability", "target_skill": "quake_barrage"},
                # Unlocked later: the same blow on a shorter power cooldown.
                {
                    "key": "ability_mortal_mortar",
                    "id": "quake_ability_upgraded",
                    "target_skill": "quake_barrage",
                    "cooldown": 4.0,
                },
                {"key": "unlockable_skill", "id": "quake_fast_barrage", "target_skill": "quake_ability_upgraded"},
                # Unlocked later: harder blows.
                {
                    "key": "unlockable_powerup",
                    "id": "quake_heavy_hammer",
                    "power_up": {"key": "damage_multiplier", "id": "quake_heavy_hammer", "multiplier": 1.25},
                },
                # The hammer is lowered again a while after the last blow.
                {"key": "idle_shooters", "id": "idle_shooters", "cooldown": 2.0},
                {"key": "level_up", "id": "level_up", "animation": ["level_up", "level_up_shine"]},
            ],
        },
    },
    "barracks": {
        # The outpost card's barracks: its card describes the soldier it
        # sends, and its power (a tap once ready) drills the crew at once.
        "outpost_tower": {
            "base_unit": "barracks_tower",
            "type": "outpost_tower",
            "cost": 80,
            "info": {"merge_unit_info": "barracks_soldier", "display_name": "CARD_NAME_OUTPOST"},
            "power": {"cooldown": 12.0, "ability_id": "drill", "ability_on_tower": True},
            # Its own palisade, built, opened and shut as the barracks is.
            "single_frame": "outpost_tower.png",
            "animations": {"animations_file": "outpost_animations.plist"},
        },
        # Three soldiers come out and hold the road at the rally point; they
        # fight with their own melee attack (units table).
        "barracks_tower": {
            "type": "barracks_tower",
            "cost": 60,
            # The finished barracks; the construction, door and resting
            # animations play over it.
            "single_frame": "barracks_tower.png",
            "animations": {"animations_file": "barracks_animations.plist"},
            "soldiers": {"max": 3, "type": "barracks_soldier", "position": {"x": 0, "y": -20}},
            "rally_to_center": 60,
            "quickmenu": {"items": [{"action_type": "move_rally"}]},
            "skills": [
                # Three seconds of building, the bar filling over the roof.
                {"key": "build", "id": "build", "animation": "build", "duration": 3.0,
                 "bar": {"position": {"x": -22, "y": 46}}},
                # Soldiers come out (and come back to life) through the door,
                # which is checked a few times a second.
                {"key": "door", "id": "door", "cooldown": 0.2, "animation_open": "open",
                 "animation_close": "close"},
                # Now and then the crew is drilled: a little health back.
                {
                    "key": "modifier_on_soldiers",
                    "id": "drill",
                    "cooldown": 8.0,
                    "modifier": {"key": "heal", "id": "barracks_drill", "duration": 0.1,
                                 "healing_points": 5},
                },
                {
                    "key": "rally",
                    "id": "rally",
                    "main": True,
                    "stats_data": {
                        "range": 150,
                        "health_icon": "icon_health.png",
                        "health_title": "UI_INFO_SOLDIER_HEALTH",
                        "show_unit": True,
                        "unit": "soldier",
                    },
                }
            ],
        },
    },
}

# The archer's two power-ups, raised with the card's skill points. Each tier
# the stage's power-up buys is an unlock skill named after the power-up and
# its tier ("fire_arrows", then "fire_arrows_upgraded", then
# "fire_arrows_upgraded_2"); buying a tier first takes the previous tier's
# unlock back. Fire arrows switch on a shot, hotter at each tier; long
# arrows stretch the main shot's range to the power-up's "range_upgrade"
# (360, 380, 400 from the first level's 320).
def _archer_power_up_tiers():
    archer = TOWERS["archers"]["archer_tower"]
    fire = next(skill for skill in archer["skills"] if skill["id"] == "fire_arrows_shot_1")
    reach = [1.125, 1.1875, 1.25]
    for tier, (damage, burn) in enumerate([(10, 6), (14, 8), (18, 10)], start=1):
        shot = "fire_arrows_shot_%d" % tier
        if tier > 1:
            hotter = dict(fire, id=shot)
            hotter["proyectile"] = dict(fire["proyectile"], damage=damage)
            hotter["stats_data"] = dict(fire["stats_data"], damage=damage,
                                        items={"fire": dict(fire["stats_data"]["items"]["fire"], damage=burn)})
            archer["skills"].append(hotter)
        suffix = "" if tier == 1 else "_upgraded" if tier == 2 else "_upgraded_%d" % (tier - 1)
        archer["skills"].append({"key": "unlockable_skill", "id": "fire_arrows" + suffix, "target_skill": shot})
        archer["skills"].append({
            "key": "unlockable_powerup",
            "id": "long_arrows" + suffix,
            "power_up": {"key": "range_multiplier", "id": "long_arrows", "multiplier": reach[tier - 1],
                         "effects": []},
        })


_archer_power_up_tiers()


def sky_drop(frame, area, damage_min, damage_max, **extra):
    # A projectile that flies from where its dropper starts it (above the
    # screen, or the centre of a cluster) onto its point and blows up there.
    return {
        "type": "point_to_point",
        "move_duration": 0.6,
        "damage_area": area,
        "damage_min": damage_min,
        "damage_max": damage_max,
        "damage_type": 0,
        "animations": {"fixed_frame": [frame]},
        "hit": {"type": "explosion_normal"},
        **extra,
    }


COMMONS = {
    "gold_chest": {"scale": 1.0, "hp": 10, "gold": 25},
    # The marker the tower menu's tooltip puts on the towers an aura would
    # reach; the aura fills in its effects.
    "modifier_show_affected": {"key": "modifier_show_affected", "id": "show_affected"},
    # The shield a unit record's "shield" value gives (its points are the
    # value).
    "skill_shield_units": {
        "key": "shield",
        "id": "shield",
        "life_bar": dict(SHIELD_BAR),
        "effect": dict(SHIELD_EFFECT),
    },
    # The marks of a refused and of an accepted point (tools/gen-hud.cpp).
    "error_feedback": {
        "key": "error_feedback",
        "single_frame": "feedback_error.png",
        "destroy_with_duration": 0.4,
        "fadeout": 0.2,
    },
    "confirm_feedback": {
        "key": "confirm_feedback",
        "single_frame": "feedback_confirm.png",
        "destroy_with_duration": 0.4,
        "fadeout": 0.2,
    },
    # The quake tower's marks: a crater on the road and a puff of dust.
    "quake_crater": {"key": "decal_crater", "single_frame": "quake_crater.png", "delay": 20.0, "fadeout": 2.0},
    # The crack a quake grunt's stomp runs up the road.
    # The mark a marker leaves under a soldier.
    "soldier_mark": {"key": "decal_crater", "single_frame": "soldier_mark.png", "delay": 3.0, "fadeout": 0.5},
    "crack_decal": {"key": "decal_crater", "single_frame": "crack_decal.png", "delay": 4.0, "fadeout": 1.0},
    "quake_dust": {"key": "fx_with_animation", "single_frame": "quake_flash.png", "fadeout": 0.5},
    # Where the storm tower's bolts struck.
    "storm_scorch": {"key": "decal_crater", "single_frame": "storm_scorch.png", "delay": 3.0, "fadeout": 1.0},
    # One cloud of the sample hero's smoke: it swells and thins out.
    "dallas_smoke_cloud": {
        "key": "fx_with_animation",
        "animations": {"animations_file": "dallas_smoke_animations.plist"},
        "layer": "entities",
    },
    # The ring a summoner's cast leaves on the ground around it.
    "fx_summoning": {"key": "fx_with_animation", "single_frame": "summoning_ring.png", "fadeout": 0.6, "layer": "decals"},
    # The haste aura a shaman's pulse switches on.
    "shaman_aura_fx": {"key": "fx_with_animation", "single_frame": "shaman_aura.png", "fadeout": 0.8},
    # The archer's bow flash.
    "bow_flash": {"key": "fx_with_animation", "single_frame": "quake_flash.png", "fadeout": 0.2},
    # The hole a burrower leaves where it digs out, and the scorch of a
    # soldier's jet-pack take-off.
    "burrow_hole": {"key": "decal_hole", "single_frame": "burrow_hole.png", "delay": 3.0, "fadeout": 1.0},
    "jetpack_scorch": {"key": "decal_crater", "single_frame": "burrow_hole.png", "delay": 1.0, "fadeout": 1.0},
    # One puff of a jet-pack's exhaust.
    "jetpack_puff": {"key": "fx_with_animation", "single_frame": "jetpack_puff.png", "fadeout": 0.4},
    # Shown over a priority target that a tower starts shooting at.
    "fx_alert_priority": {"key": "fx_with_animation", "single_frame": "quake_flash.png", "fadeout": 1.0},
    # What a dying unit leaves on the ground, by its "blood_decal_type"
    # (tools/gen-effects.cpp draws the frames).
    "decal_blood": {
        "key": "decal_blood",
        "layer": "decals",
        "multi_frame": {"red": "decal_blood_red.png", "dark": "decal_blood_dark.png"},
        "delay": 4.0,
        "fadeout": 1.0,
        "random_flipped_x": True,
    },
    "fx_blood": {"key": "fx_blood", "single_frame": "fx_blood_splash.png", "fadeout": 0.3, "layer": "top"},
    "explosion_normal": {
        "key": "explosion_normal",
        "animations": {"animations_file": "explosion_animations.plist"},
        "layer": "top",
        "fx": {"type": "smoke"},
    },
    # What a bomb leaves when it goes off.
    "fx_bomb_blast": BOMB_BLAST,
    "fx_scale_fadeout": {
        "key": "fx_scale_fadeout",
        "single_frame": "effect_glow.png",
        "scale": {"delay": 0.0, "duration": 0.4, "factor": 1.6, "initX": 0.6, "initY": 0.6, "ease_out": True},
        "fadeout": {"delay": 0.2, "duration": 0.4, "final": 0},
        "layer": "top",
    },
    "fade_loop": {
        "key": "fade_loop",
        "single_frame": "effect_glow.png",
        "init_opacity": 80,
        "delay_start": 0.0,
        "duration_fade_start": 0.6,
        "opacity_start": 255,
        "delay_mid": 0.2,
        "duration_fade_mid": 0.6,
        "opacity_mid": 80,
        "delay_restart": 0.2,
        "layer": "decals",
    },
    # The words over a melee blow; the large one for big fighters.
    "pop_melee": {
        "key": "pop",
        "layer": "pop",
        "text": ["POP_MELEE_1", "POP_MELEE_2"],
        "color_inside": [255, 236, 140],
        "color_outside": [90, 30, 10],
        "y_adjust": 6,
    },
    "pop_melee_large": {
        "key": "pop",
        "layer": "pop",
        "text": ["POP_MELEE_LARGE_1", "POP_MELEE_LARGE_2"],
        "color_inside": [255, 180, 90],
        "color_outside": [80, 10, 10],
        "y_adjust": 10,
    },
    "smoke": {"key": "smoke", "single_frame": "smoke_puff.png", "layer": "top"},
    # A floor that burns for a few seconds and scorches the enemies on it
    # every half second (tools/gen-effects.cpp draws its flames).
    "burning_floor": {
        "key": "fx_loop_floor",
        "animations": {"animations_file": "burning_floor_animations.plist"},
        "duration": [4.0, 5.0, 6.0],
        "fadein": 0.3,
        "fadeout": 0.6,
        "not_tick_on_fadeout": True,
        "tick_time": 0.5,
        "range": 90,
        "flying": False,
        "modifier_tick": {"key": "instant_damage", "damage": 4, "damage_type": 1},
        "layer": "decals",
    },
    # Rocks that fall one after another on a ring around the spot, each
    # announced by a shadow.
    "rock_shower": {
        "key": "rain_controller",
        "destination_type": 0,
        "width": 120,
        "max_effects": [5, 6, 7],
        "delay_min": 0.2,
        "delay_max": 0.45,
        "shadow_sprite": "drop_shadow.png",
        "shadow_opacity": 150,
        "shadow_fade_in_time": 0.3,
        "shadow_duration": 1.5,
        "shadow_fadeout_time": 0.5,
        "from_sky": True,
        "proyectile": sky_drop("rock_drop.png", 50, 14, 20),
        "layer": "top",
    },
    # A drone that homes in on its target, trailing puffs, and blows up.
    "explosive_drone": {
        "key": "explosive_drone",
        "single_frame": "explosive_drone.png",
        "movement_speed": 90,
        "init_delay_particle": 0.2,
        "delay_particle": 0.1,
        "damage_area": 60,
        "damage_area_multiplier": 1.25,
        "damage_min": 25,
        "damage_max": 35,
        "damage_type": 0,
        "particle": {"key": "fx_with_animation", "single_frame": "drone_trail.png", "fadeout": 0.4},
        "hit": {"type": "explosion_normal", "offset": {"x": 0, "y": 0}, "layer": "top"},
        "sfx": "explosion",
        "layer": "top",
    },
    # A mine on the road: the first enemy that steps near sets it off, and
    # the blast hurts every enemy close by (tools/gen-effects.cpp draws it).
    "road_mine": {
        "key": "mine",
        "single_frame": "road_mine.png",
        "damage_min": [6, 9, 12],
        "damage_max": [8, 12, 16],
        "find_area": 60,
        "damage_area": 90,
        "max_units": -1,
        "hit": {"type": "explosion_normal", "layer": "top"},
        "decal": {"type": "road_mine_scorch", "layer": "decals"},
    },
    "road_mine_scorch": {"key": "decal_crater", "single_frame": "road_mine_scorch.png", "delay": 6.0,
                         "fadeout": 1.0},
    # Jaws that bite the one enemy that steps in and slow it down.
    "spike_trap": {
        "key": "trap",
        "single_frame": "spike_trap.png",
        "damage_min": 8,
        "damage_max": 12,
        "damage_area": 50,
        "modifier": {"key": "unit_extra_data", "id": "spike_trap_slow", "speed_factor": 0.5, "duration": 2.0},
    },
    # A glowing patch that slows the enemies on it for a few seconds, and
    # lets them go when it fades.
    "slow_field": {
        "key": "add_modifiers",
        "single_frame": "effect_glow.png",
        "duration": [4.0, 5.0, 6.0],
        "tick_time": 0.5,
        "range": 120,
        "max_targets": 4,
        "modifiers": [{"key": "unit_extra_data", "id": "slow_field_slow", "speed_factor": 0.6, "duration": 1.0}],
        "modifiers_removed_by_object": True,
        "layer": "decals",
    },
    # A blast that hurts the enemies around it as its fireball swells.
    "fx_area_blast": {
        "key": "fx_with_area_damage",
        "animations": {"animations_file": "area_blast_animations.plist"},
        "action_time": 0.15,
        "area": 90,
        "damage": [10, 15, 20],
        "layer": "top",
    },
    # A camp fire beside the road: the enemies walking past it slow down
    # in its smoke, a little at every tick.
    "camp_fire": {
        "key": "fx_repeat_forever",
        "animations": {"animations_file": "camp_fire_animations.plist"},
        "tick_time": 1.0,
        "range": 180,
        "flying": False,
        "modifier_tick": {"key": "unit_extra_data", "id": "camp_fire_slow", "speed_factor": 0.7, "duration": 1.2},
    },
    # The boss of the first world on its campaign map: it runs about until
    # its stage is won, then lies beaten ("idle").
    "map_boss_wasteland": {
        "key": "fx_repeat_forever",
        "map_prop": True,
        "animations": {"animations_file": "map_boss_wasteland_animations.plist"},
    },
    # A portal on the road that throws the first two enemies to step in
    # back along it, one to each side lane.
    "road_portal": {
        "key": "teleport_portal",
        "animations": {"animations_file": "teleport_portal_animations.plist"},
        "animation_start": "start",
        "animation_end": "end",
        "duration": 600.0,
        "tick_time": 0.25,
        "range": 100,
        "max_units": 2,
        "teleport_config": {"delay_out": 0.2, "duration": 0.4, "delay_in": 0.2},
        "datapaths_iterate": [
            {"path": 0, "subpath": 1, "node": 150},
            {"path": 0, "subpath": 2, "node": 146},
        ],
    },
    # A row of spikes laid along the road from where it is dropped, both
    # ways, each row on another lane (tools/gen-props.cpp draws the props).
    "spawn_on_path": {
        "key": "spawn_on_path",
        "spawn_type": 2,
        "max_objects": [3, 4, 5],
        "nodes_between_objects": 4,
        "delay_between_objects": 0.15,
        "fade_out": 0.3,
        "object": {"key": "decal_crater", "single_frame": "spikes.png", "delay": 4.0, "fadeout": 0.5,
                   "layer": "decals"},
    },
    # Puffs of smoke thrown in a ring around where a target will be.
    "spawn_on_range": {
        "key": "spawn_on_range",
        "range": 120,
        "offset": 20,
        "amount": 5,
        "delay": 0.1,
        "max_delay": 1.0,
        "scale_object": 0.6,
        "flip_object": True,
        "object": {"key": "smoke", "single_frame": "smoke_puff.png", "layer": "top"},
    },
    # A blast that throws the ring of smoke out as it bursts.
    "eruption": {
        "key": "eruption",
        "animations": {"animations_file": "explosion_animations.plist"},
        "fadeout": 0.3,
        "delay_eruption": 0.3,
        "layer": "top",
    },
    # A cloud drifting over the stage from left to right, for ever.
    "moving_cloud": {
        "key": "moving_cloud",
        "single_frame": "cloud.png",
        "reset_position": {"x": -160, "y": 540},
        "end_position": {"x": 1240, "y": 540},
        "duration": 70.0,
        "layer": "top",
        "map_prop": True,
    },
    # A number popping over the stage, one gold digit per character.
    "numbers": {"key": "numbers", "asset": "number_", "xOffset": 14, "layer": "pop"},
    # The light and the sign beside the road's first straight, named by the
    # road's lit stretch (tools/gen-stage.cpp): on while enemies walk it.
    "path_segment_deco_glow": {
        "key": "path_segment_deco_glow",
        "name": "road_glow",
        "single_frame": "road_glow.png",
        "fade_min": 60,
        "fade_max": 255,
        "fade_time": 0.5,
        "map_prop": True,
    },
    "path_segment_deco_anim": {
        "key": "path_segment_deco_anim",
        "name": "road_sign",
        "animations": {"animations_file": "road_sign_animations.plist"},
        "animation_name": "on",
        "map_prop": True,
    },
    # Seven waves breaking one after another along a shore.
    "water_waves": {
        "key": "water_waves",
        "animations": {"animations_file": "water_wave_animations.plist"},
        "wave_start_index": 0,
        "map_prop": True,
    },
}
# The eruption's record is created as it stands (only its level is set), so
# it carries the whole ring of smoke, not a settings name to look up.
COMMONS["eruption"]["eruption"] = dict(copy.deepcopy(COMMONS["spawn_on_range"]), layer="top")

# The weather of the sand and swamp stages (tools/gen-weather.cpp draws
# it). A twister runs 60 nodes toward the start of its path, swallowing the
# enemies it meets, and lets them go over its last 15 nodes.
TWISTER = {
    "type": "twister",
    "key": "twister",
    "layer": "entities",
    "animations": {"animations_file": "twister_animations.plist"},
    "spawn_duration": 0.5,
    "speed": 1.5,
    "range": 80,
    "army_to_eat": 0,
    "max_nodes": 60,
    "nodes_to_release_units": 15,
    "damage_eaten": 2,
    "tick_time": 0.5,
}
RAIN_THUNDER = {
    "type": "rain_thunder",
    "key": "rain_thunder",
    "layer": "top",
    "delay_min": 3.0,
    "delay_max": 7.0,
    "layer_white_opacity": 200,
    "layer_color_grading": {"color": {"r": 90, "g": 160, "b": 40}, "z": 1, "opacity": 60},
}
COMMONS.update({
    "twister": TWISTER,
    "rain_thunder": RAIN_THUNDER,
    # Every 20 to 30 s of fight a 15 s sand storm: the screen turns sandy,
    # the clouds come in and a twister is sent at the enemies every 8 s.
    "sand_storm": {
        "key": "sand_storm_controller",
        "layer": "top",
        "cooldown_min": 20.0,
        "cooldown_max": 30.0,
        "duration": 15.0,
        "first_object_cooldown": 2.0,
        "object_cooldown": 8.0,
        "twister_nodes_to_target": 20,
        "safe_nodes": 5,
        "clouds_fade_in": 2.0,
        "clouds_fade_out": 2.0,
        "object": TWISTER,
    },
    # A toxic rain with lightning that leaves poisonous drops where the
    # enemies crowd.
    "toxic_rain": {
        "key": "toxic_rain_controller",
        "layer": "top",
        "cooldown_min": 25.0,
        "cooldown_max": 35.0,
        "duration": 12.0,
        "object_cooldown": 4.0,
        "rain_thunder": {"type": "rain_thunder"},
        "object": {
            "key": "fx_repeat_forever",
            "layer": "decals",
            "single_frame": "toxic_rain_drop.png",
            "tick_time": 1.0,
            "range": 60,
            "modifier_tick": {"key": "unit_extra_data", "id": "toxic_rain_slow", "speed_factor": 0.8, "duration": 1.2},
        },
    },
    "sand_storm_cloud": {"key": "sand_storm_cloud", "layer": "top", "single_frame": "sand_storm_cloud.png"},
    "swamp_fog": {"key": "swamp_fog", "layer": "top", "distance": 300, "duration": 40.0},
    "map_clouds": {
        "key": "map_clouds_controller",
        "layer": "top",
        "distance": 1068.0,
        "duration": 90.0,
        "rows": 3,
        "rows_distance": 90.0,
        "min_scale": 0.8,
        "max_scale": 1.2,
        "cloud_sprite": "map_cloud.png",
    },
})

POWERS = {
    "rain_of_fire": {
        "stats_data": {
            "damage": 30,
            "multiplier_damage_level": 0.1,
            "range": 80,
            "cooldown": [40.0, 35.0, 30.0],
            "multiplier_title": "UI_INFO_BURN",
            "multiplier_icon": "icon_burn.png",
            "items": {
                "burn": {"show_modifier_multiplier": True, "multiplier": 1.2, "duration": 3.0}
            },
        }
    },
}

GAME_MODES = {
    "tower_defense": {
        "army_settings": {
            # Enemies walk the paths and are blocked; the player's units walk
            # freely to their rally points and block.
            "valdren": {"walk_type": 1, "block_type": 1},
            "qorvath": {"walk_type": 0, "block_type": 0},
        }
    }
}

def frame_animations(prefix, extra=()):
    # An animation file of numbered frames: walk, idle and death, registered
    # on a unit under those short names, and two-frame `extra` ones.
    animations = {
        prefix + "_walk": {"prefix": prefix + "_walk", "fromIndex": 1, "toIndex": 4},
        prefix + "_idle": {"prefix": prefix + "_idle", "fromIndex": 1, "toIndex": 2},
        prefix + "_death": {"prefix": prefix + "_death", "fromIndex": 1, "toIndex": 4},
    }
    for name in extra:
        animations[prefix + "_" + name] = {"prefix": prefix + "_" + name, "fromIndex": 1, "toIndex": 2}
    return {"animations": animations}


def spawn(enemy, count, interval, next_spawn=0, lane=None):
    entry = {"enemy": enemy, "cant": count, "interval": interval, "interval_next_spawn": next_spawn}
    if lane is not None:
        entry["fixed_sub_path"] = lane
    return entry


# The sample stage "testland", stage 1. Its map, road (the paths file) and
# unit art come from tools/gen-stage.cpp; the holders here stand where that
# map's "holders" group marks them. Times are frames of a 30 Hz clock.
TESTLAND_DATA = {
    "terrain": 0,
    # The lit stretch's light and sign (the road's segment names them); they
    # must be among the data file's objects to be found.
    "objects": [
        {"type": "path_segment_deco_glow", "position": {"x": 470, "y": 240}},
        {"type": "path_segment_deco_anim", "position": {"x": 300, "y": 170}},
    ],
    "towers": [
        {"type": "holder", "position": {"x": 120, "y": 540}, "rally_point": {"x": 120, "y": 420}},
        {"type": "holder", "position": {"x": 480, "y": 340}, "rally_point": {"x": 480, "y": 240}},
        {"type": "holder", "position": {"x": 560, "y": 120}, "rally_point": {"x": 560, "y": 240}},
        # Beside the long straight of the road, past the first screen; the
        # campaign builds a quake tower on it.
        {
            "type": "holder",
            "position": {"x": 1250, "y": 720},
            "rally_point": {"x": 1250, "y": 820},
            "level": 1,
        },
    ],
    "gold_amount": 10,
    "gold_cooldown": 5.0,
    # A few drops of oil every 8 s: the tactics (10 to 25 oil) wait on it.
    "oil_amount": 5,
    "oil_cooldown": 8.0,
    "back_color": {"start": {"r": 40, "g": 70, "b": 40}, "end": {"r": 90, "g": 140, "b": 80}},
}

# The second stage adds two holders where the road slants down past the
# first screen; its campaign builds a beam tower above the road and a storm
# tower below it.
TESTLAND2_DATA = dict(
    TESTLAND_DATA,
    towers=TESTLAND_DATA["towers"]
    + [
        {"type": "holder", "position": {"x": 870, "y": 650}, "rally_point": {"x": 900, "y": 740}, "level": 1},
        {"type": "holder", "position": {"x": 1010, "y": 890}, "rally_point": {"x": 1010, "y": 820}, "level": 1},
    ],
)

TESTLAND_CAMPAIGN = {
    "gold": 300,
    "oil": 20,
    # The herald's call: two grunts from the road's start, a second apart.
    "custom_spawners": {
        "groups": {"herald": ["group1"]},
        "events": {
            "herald_call": [
                {
                    "group": "herald",
                    "config": {
                        "path": 0,
                        "spawns": [{"is_unit": True, "type": "grunt", "cant": 2, "interval": 1.0}],
                    },
                }
            ],
        },
    },
    "towers": [{"tag": 3, "type": "quake_tower"}],
    "pan_bounds": {"x": -540, "y": -300, "width": 2160, "height": 1200},
    # The camera starts at the lower-left corner of the map.
    "camera_position": {"x": 540, "y": 300},
    "waves": [
        {"subwaves": [{"path_index": 0, "spawns": [spawn("grunt", 6, 45)]}]},
        {
            "interval": 600,
            "gold": 40,
            "oil": 10,
            "subwaves": [
                {"path_index": 0, "spawns": [spawn("grunt", 4, 30, 60), spawn("grunt_brute", 2, 60)]},
                {"path_index": 0, "interval": 150, "spawns": [spawn("grunt", 4, 30, lane=1)]},
                # Late in the wave, the units that bring others in.
                {
                    "path_index": 0,
                    "interval": 390,
                    "spawns": [
                        spawn("summoner", 1, 60),
                        spawn("splitter", 2, 60),
                        spawn("brood_brute", 1, 60),
                        spawn("herald", 1, 60),
                    ],
                },
            ],
        },
        {
            "interval": 600,
            "gold": 60,
            "oil": 10,
            "subwaves": [
                # The movers come along the other lane while the main column
                # marches, so that the boss still closes the wave.
                {
                    "path_index": 0,
                    "interval": 300,
                    "spawns": [
                        spawn("burrower", 2, 40, lane=1),
                        spawn("charger", 2, 40, lane=1),
                        spawn("glider", 2, 40, lane=1),
                        spawn("pack_leader", 1, 40, lane=1),
                        spawn("quake_grunt", 1, 40, lane=1),
                        # A shaman follows the movers, behind the grunts of
                        # the main column.
                        spawn("shaman", 1, 40),
                        # Then the units that strike soldiers from afar and
                        # the one that looks for a house.
                        spawn("stalker", 1, 40, lane=2),
                        spawn("marker", 1, 40, lane=2),
                        spawn("house_visitor", 1, 40, lane=2),
                    ],
                },
                {
                    "path_index": 0,
                    "spawns": [
                        spawn("grunt_brute", 5, 60),
                        spawn("grunt", 8, 20),
                        spawn("grunt_bomber", 2, 40),
                        spawn("grunt_sapper", 1, 40),
                        spawn("brute_rager", 1, 60, 150),
                        # The boss comes last, after a pause.
                        spawn("warlord_boss", 1, 60),
                    ],
                },
            ],
        },
    ],
}

# The card collection: the deck the sample stage deals as its hand. Tower
# cards (types 5 to 7) place the sample towers and pay gold; the others pay
# oil: a soldier (type 0), a squad of guards (type 1), a rain of fire from
# the sky (type 3), a cluster strike (type 2), and the hero's card. The deck
# has eight slots, four for towers and four for tactics; the last two tower
# slots are free ("card_tower_locked"): the map's deck lesson after the
# second stage has the player equip the fire truck, which a free slot never
# takes by itself, into one of them, and a tower card unlocked later fills
# the other on its announcement. A free slot deals no card. The melee
# reinforcement joins the collection after the third stage.
HAND_CARDS = [
    "card_tower_archer",
    "card_tower_barracks",
    "card_unit_soldier",
    "card_squad_guards",
    "card_rain_of_fire",
    "card_tactic_cluster_strike",
]

CARDS = {
    "fh_new_card_cooldown": 10.0,
    "first_cooldown_multiplier": 0.5,
    "exclusion_zone": {"width": 400, "height": 120},
    "deck": HAND_CARDS[:2] + ["card_tower_locked", "card_tower_locked"] + HAND_CARDS[2:],
    # What a new player owns, and at which level it starts; the quake tower
    # is won on the first stage of the wasteland.
    "cards_init_collection": HAND_CARDS[:4] + ["card_reinforcement_melee"] + HAND_CARDS[4:] + ["card_epic_mad_marc"],
    "cards_init_level": {"tower": 1, "tactic": 1, "card_tower_barracks": 2},
    "pool_cards": [{"world": "wasteland", "stage": 1, "cards": ["card_tower_quake"]},
                   {"world": "swamp", "stage": 1, "cards": ["card_squad_veterans"]}],
    # The stage economy a level falls back to, the last wave's gold factor,
    # the gold chests and the price of a discard.
    "gold_amount": 250,
    "gold_cooldown": 5.0,
    "oil_cooldown": 8.0,
    "gold_amount_multiplier": 1.5,
    "gold_amount_multiplier_wave_offset": 1,
    # No wave of the sample carries chests.
    "gold_chest_time": 12.0,
    "gold_chest_amount": 60,
    "chests_per_wave": 0,
    "discard_cost": 5,
    "cards": {
        "card_tower_archer": {
            "type": 5,
            "on_tower": True,
            "part_key": "archer_tower",
            "cost": 70,
            "qty_limit": 2,
            "rarity": "common",
            "icon": "card_icon_archer.png",
            "icon_new": "card_icon_archer.png",
            "info": {"skill_on_tower": "arrows"},
            # Two skill points a level. Its skills are the tower menu's two
            # power-ups: bought and raised here, each tier then bought again
            # with oil in the stage up to the level reached here.
            "level_points": 2,
            "skills_upgrades_limit": 2,
            "base_skill": {"key": "steady_aim", "points": [2], "sprite": "powerup_long_arrows.png",
                           "id": "SKILL_STEADY_AIM"},
            "unlockable_skills": [
                {
                    "key": "fire_arrows",
                    "type": 0,
                    "points": [1, 2, 4],
                    "oil_price": 10,
                    "sprite": "powerup_fire_arrows.png",
                    "id": "POWERUP_FIRE_ARROWS",
                },
                {
                    "key": "long_arrows",
                    "type": 1,
                    "points": [2, 3, 5],
                    "oil_price": 15,
                    "sprite": "powerup_long_arrows.png",
                    "id": "POWERUP_LONG_ARROWS",
                    "range_upgrade": [360, 380, 400],
                },
            ],
        },
        "card_tower_barracks": {
            "type": 6,
            "on_tower": True,
            "part_key": "barracks_tower",
            "cost": 60,
            "qty_limit": 2,
            "rarity": "rare",
            "icon": "card_icon_barracks.png",
            "icon_new": "card_icon_barracks.png",
            # Skill points along a list: 1 at level 1, then 2, then 3 a level.
            "level_points": [1, 2, 3],
        },
        "card_tower_quake": {
            "type": 7,
            "on_tower": True,
            "part_key": "quake_tower",
            "cost": 90,
            "qty_limit": 1,
            "rarity": "epic",
            # Won on the first stage, or earned with the campaign's stars.
            "can_be_winned": True,
            "stars_needed": 9,
            "icon": "card_icon_archer.png",
            "icon_new": "card_icon_archer.png",
        },
        "card_unit_soldier": {
            "type": 0,
            "unit": "soldier",
            "cost": 10,
            "qty_limit": 2,
            "rarity": "common",
            "icon": "card_icon_soldier.png",
            "icon_new": "card_icon_soldier.png",
            "fh_cooldown": 8.0,
        },
        "card_squad_guards": {
            "type": 1,
            "unit": "soldier",
            "count": 3,
            "squad": {"squad_speed_variation": 0.1},
            "cost": 20,
            "rarity": "rare",
            "icon": "card_icon_squad.png",
            "icon_new": "card_icon_squad.png",
        },
        "card_reinforcement_melee": {
            "type": 2,
            "object": {
                "key": "power_reinforcement_melee",
                # Two different soldiers drawn from "units", then the fixed ones.
                "units": ["soldier", "soldier_spear"],
                "fixed_units": ["soldier"],
                "layer": "entities",
            },
            "cost": 15,
            "qty_limit": 1,
            "rarity": "common",
            "icon": "card_icon_reinforcement.png",
            "icon_new": "card_icon_reinforcement.png",
        },
        # A ball of fire dropped from above the screen onto the spot: the
        # cast starts a "from_sky" record a window's height up, so the
        # bullet itself is a straight drop that bursts over an area (a
        # strike-from-the-sky bullet would rise again and, with nothing to
        # drop, hit nobody).
        "card_rain_of_fire": {
            "type": 3,
            "on_path": False,
            "proyectile": sky_drop("fire_drop.png", 80, 30, 30, from_sky=True),
            "cost": 25,
            "rarity": "epic",
            "icon": "card_icon_fire.png",
            "icon_new": "card_icon_fire.png",
            "fh_cooldown": 20.0,
        },
        # Bombs rain on the spot the card is dropped on and burst into
        # clusters; every enemy that dies in the zone meanwhile takes
        # "time_to_deduct" seconds off the card's next wait.
        "card_tactic_cluster_strike": {
            "type": 2,
            "object": {
                "key": "cluster_strike",
                "60_seconds": True,
                "layer": "entities",
                "destination_type": 0,
                "width": 90,
                "max_effects": 3,
                "delay": 0.35,
                "from_sky": True,
                "proyectile": sky_drop("cluster_bomb.png", 70, 25, 35, warn_skill="going_bananas"),
                "skills": [
                    {
                        "key": "cluster_spread",
                        "id": "going_bananas",
                        "amount": 4,
                        "ratio": 35,
                        "proyectile": sky_drop("cluster_bomb.png", 45, 15, 20, warn_skill="going_bananas"),
                    }
                ],
            },
            "stats_data": {"time_to_deduct": [2.0, 3.0, 4.0]},
            "cost": 20,
            "rarity": "rare",
            "icon": "card_icon_fire.png",
            "icon_new": "card_icon_fire.png",
            "fh_cooldown": 30.0,
        },
        "card_epic_mad_marc": {
            "type": 4,
            "unit": "hero_captain",
            "portrait": "card_portrait_captain.png",
            "icon_new": "card_portrait_captain.png",
            "level_points": [0, 1, 1, 2],
            "rarity": "epic",
            "info": {"is_hero": True},
        },
    },
}

# The hero room's three heroes: the captain everyone starts with, a flyer
# earned with the campaign's stars and a chain fighter earned on the
# wasteland's fourth stage. Each has a base skill and two skills bought with
# the skill points its levels give, raised at most to level 3 here.
def hero_skills(prefix):
    # Each hero's skills have pictures of their own, in its colour
    # (tools/gen-hero-room.cpp); the screens add their "deck_builder_" prefix.
    def icon(kind):
        return "hero_%s_%s.png" % (prefix.lower(), kind)

    def skill(key, name, sprite, points):
        return {"key": key, "points": points, "sprite": sprite,
                "id": ["SKILL_%s_%s_%d" % (prefix, name, level) for level in (1, 2, 3)]}
    return {
        "skills_upgrades_limit": 2,
        "base_skill": dict(skill(prefix.lower() + "_presence", "PRESENCE", icon("presence"),
                                 [1]), id=["SKILL_%s_PRESENCE_1" % prefix]),
        "unlockable_skills": [
            skill(prefix.lower() + "_strike", "STRIKE", icon("strike"), [1, 2, 3]),
            skill(prefix.lower() + "_guard", "GUARD", icon("guard"), [1, 2, 3]),
        ],
    }


def hero_card(unit, number, name, sound, **extra):
    card = {
        "type": 4,
        "unit": unit,
        "rarity": "epic",
        "level_points": [0, 1, 1, 2],
        "small_icon_new": "small_portraits_heros%s.png" % number,
        "icon_new": "big_portraits_heros%s.png" % number,
        "sound_choose": sound,
        "info": {"is_hero": True, "merge_unit_info": unit, "display_name": "HERO_NAME_" + name,
                 "display_description": "HERO_DESC_" + name},
    }
    card.update(hero_skills(name))
    card.update(extra)
    return card


CARDS["cards"]["card_epic_mad_marc"].update(
    {key: value for key, value in hero_card("hero_captain", "0001", "CAPTAIN", "vl_sfx_equipcard").items()
     if key not in ("type", "rarity", "level_points")})
CARDS["cards"]["card_hero_aster"] = hero_card("hero_aster", "0002", "ASTER", "vl_sfx_equipcard", stars_needed=30)
# The chain fighter joins with the spearman after the fifth stage, so that
# the fourth stage's arrival announces nothing and can play its dialogue.
CARDS["cards"]["card_hero_chainer"] = hero_card("hero_chainer", "0003", "CHAINER", "vl_sfx_equipcard",
                                                world_needed="wasteland", stage_needed=5)
CARDS["cards_init_collection"] += ["card_hero_aster", "card_hero_chainer"]

# A squad that joins the collection once the swamp's first stage is won.
CARDS["cards"]["card_squad_veterans"] = dict(CARDS["cards"]["card_squad_guards"], world_needed="swamp",
                                             stage_needed=1)

# The deck screen's catalogue: an outpost (a barracks) whose card describes its soldier
# and whose power rallies the crew, earned with the campaign's stars; a
# spearman earned on the wasteland's fifth stage. Both join the starting
# collection locked.
CARDS["cards"]["card_tower_outpost"] = {
    "type": 6,
    "on_tower": True,
    "part_key": "outpost_tower",
    "cost": 80,
    "qty_limit": 1,
    "rarity": "rare",
    "stars_needed": 30,
    "card_role_type": "DEFENDER",
    "icon": "card_icon_outpost.png",
    "icon_new": "big_portraits_cards_outpost.png",
    "small_icon_new": "card_small_icon_outpost.png",
    "info": {"display_name": "CARD_NAME_OUTPOST", "display_description": "CARD_DESC_OUTPOST"},
}
CARDS["cards"]["card_unit_spearman"] = {
    "type": 0,
    "unit": "soldier_spear",
    "cost": 15,
    "qty_limit": 2,
    "rarity": "rare",
    "world_needed": "wasteland",
    "stage_needed": 5,
    "card_role_type": "STRIKER",
    "icon": "card_icon_spearman.png",
    "icon_new": "big_portraits_cards_spearman.png",
    "small_icon_new": "card_small_icon_spearman.png",
    "fh_cooldown": 10.0,
    "info": {"merge_unit_info": "soldier_spear", "display_name": "CARD_NAME_SPEARMAN",
             "display_description": "CARD_DESC_SPEARMAN"},
}
CARDS["cards_init_collection"] += ["card_tower_outpost", "card_unit_spearman"]

# A new collection owns nothing bought: the starting hand and the first
# hero stay playable after they leave the deck through a condition that
# holds from the first stage on (no stars needed).
for _card in HAND_CARDS + ["card_epic_mad_marc"]:
    _record = CARDS["cards"][_card]
    if "world_needed" not in _record:
        _record.setdefault("stars_needed", 0)

# What the deck screen and the card pop-up show of every card: its name and
# description, its pictures in the deck row ("small_icon_new") and in the
# collection ("icon_new", the card hand's sheet's portrait), and where its
# statistics come from.
CARD_TEXTS = {
    "card_tower_archer": ("ARCHER", "archer", "STRIKER"),
    "card_tower_barracks": ("BARRACKS", "barracks", "DEFENDER"),
    "card_tower_quake": ("QUAKE", "quake", "ARTILLERY"),
    "card_unit_soldier": ("SOLDIER", "soldier", "STRIKER"),
    "card_squad_guards": ("GUARDS", "squad", "DEFENDER"),
    "card_reinforcement_melee": ("REINFORCEMENT", "reinforcement", "DEFENDER"),
    "card_rain_of_fire": ("RAIN_OF_FIRE", "fire", "ARTILLERY"),
    "card_tactic_cluster_strike": ("CLUSTER_STRIKE", "cluster", "ARTILLERY"),
    "card_squad_veterans": ("VETERANS", "veterans", "DEFENDER"),
}
for _card, (_text, _picture, _role) in CARD_TEXTS.items():
    _record = CARDS["cards"][_card]
    _info = _record.setdefault("info", {})
    _info.setdefault("display_name", "CARD_NAME_" + _text)
    _info.setdefault("display_description", "CARD_DESC_" + _text)
    _record["icon"] = "card_icon_%s.png" % _picture
    _record["icon_new"] = "big_portraits_cards_%s.png" % _picture
    _record["small_icon_new"] = "card_small_icon_%s.png" % _picture
    _record.setdefault("card_role_type", _role)
CARDS["cards"]["card_squad_veterans"]["info"] = dict(CARDS["cards"]["card_squad_guards"]["info"],
                                                     display_name="CARD_NAME_VETERANS",
                                                     display_description="CARD_DESC_VETERANS")
CARDS["cards"]["card_unit_soldier"]["info"]["merge_unit_info"] = "soldier"
CARDS["cards"]["card_tactic_cluster_strike"]["info"]["merge_object_info"] = True

# What the card hand reads besides the cards: how a dragged card slows the
# game, and the size of the cards in play.
# Card levels: copies needed for each level (a level table per rarity
# counts the levels, one per kind gives their costs), and the coins a copy
# past the last level is worth. A won stage shares 120 to 240 XP among the
# eight cards it was played with: the copies a level takes are five times
# its step, so that the wasteland's six first wins leave every card of the
# starting deck short of its last level, and each of them still shows its
# XP and moves the card bars.
XP_PER_STEP = 5


def level_table(*steps):
    return {str(level): {"xp": step * XP_PER_STEP, "coins": step * 5}
            for level, step in enumerate(steps, start=2)}


CARDS.update({
    "cards_rarity_progression": {
        "common": level_table(4, 8, 16, 32),
        "rare": level_table(3, 6, 12),
        "epic": level_table(2, 4, 8),
        "tower": level_table(4, 8, 16, 32),
        "tactic": level_table(3, 6, 12, 24),
        "hero": level_table(2, 4, 8, 16),
    },
    # The hero climbs a longer road of its own.
    "cards_progression": {"card_epic_mad_marc": level_table(2, 4, 8, 16, 32, 64)},
    "cards_rarity_prices": {"common": 2, "rare": 5, "epic": 10},
    # A tower's base skill rises a tier at card levels 3 and 6.
    "cards_base_skill_progression": {"tower": {"3": 1, "6": 1}},
    # The decks played that the shop's deals look back on.
    "max_deck_cache": 3,
    # Reward picks: how often one favours the cards with the fewest copies,
    # how often that offers a card not yet unlocked, and the chances down
    # the line of fewest copies.
    "chance_less_xp_card": 60,
    "chance_new_card": 20,
    "less_amount_card_chance": [50, 30],
})

METAGAME = {
    "drag_cards": {"time_scale": 0.5, "slow_cooldown": 1.0},
    # The encyclopedia's enemies of each world, in its order.
    "enemies_by_world": [
        {"key": "testland", "enemies": ["grunt", "grunt_brute"]},
        {"key": "wasteland", "enemies": ["grunt", "grunt_brute", "bat", "shaman", "stalker", "charger"]},
        {"key": "swamp", "enemies": ["glider", "burrower"]},
    ],
    "scale_cards_ingame": 1.0,
    # Energy, the player's levels (the XP totals at which levels 2, 3 and 4
    # begin) and the rewards every 150 XP.
    "currency": {
        "max_energy": 20,
        "energy_seconds_update": 600,
        "energy_per_update": 1,
        "default_energy_cost": 5,
        "default_retry_energy_cost": 3,
        "energy_plutonium_cost": {"1": 5, "5": 20},
        "hour_cost_speed_up": 10,
        "xp_to_plutonium": 0.1,
        "levels_xp": [100, 250, 500],
        "analytics_no_more_energy": 5,
    },
    "xp_rewards_reward_threshold": 150,
    "xp_rewards": [
        {"reward": {"coins": 100}},
        {"reward": {"card": "card_tower_quake", "blocked_until_claim": True}},
        {"reward": {"plutonium": 20}},
    ],
}

# On the sample stage only, two mines and a camp fire wait for the enemies
# near the road's end, and a portal at its middle throws the first two back.
TESTLAND_OBJECTS = [
    {"type": "road_portal", "position": {"x": 943, "y": 781}},
    {"type": "camp_fire", "position": {"x": 1883, "y": 640}},
    {"type": "road_mine", "position": {"x": 2043, "y": 600}},
    {"type": "road_mine", "position": {"x": 2123, "y": 600}},
    # A cloud drifting over the first screen, and waves along the map's
    # lower edge below the road's long straight.
    {"type": "moving_cloud", "position": {"x": 300, "y": 540}},
    {"type": "water_waves", "position": {"x": 600, "y": -280}},
]

# "testland" 3, the final boss's stage: two roads of three lanes, five
# waves, and the boss's stage object where the second road enters.
BOSS_STAGE_DATA = dict(TESTLAND_DATA, objects=[])

BOSS_STAGE_CAMPAIGN = {
    "gold": 400,
    "oil": 20,
    "custom_spawners": {"groups": {}, "events": {}},
    "towers": [],
    "pan_bounds": {"x": -540, "y": -300, "width": 2160, "height": 1200},
    "camera_position": {"x": 540, "y": 300},
    "waves": [
        {"subwaves": [{"path_index": 0, "spawns": [spawn("grunt", 4, 45)]}]},
        {"interval": 600, "subwaves": [{"path_index": 1, "spawns": [spawn("grunt", 4, 45)]}]},
        {"interval": 600, "subwaves": [{"path_index": 0, "spawns": [spawn("grunt_brute", 3, 60)]}]},
        {"interval": 600, "subwaves": [{"path_index": 1, "spawns": [spawn("grunt", 6, 30)]}]},
        {"interval": 600, "subwaves": [{"path_index": 0, "spawns": [spawn("grunt_brute", 4, 60)]}]},
    ],
    "objects": [{"type": "final_boss_spawner", "position": {"x": 200, "y": 100}, "run_on_waves": True}],
}

COMMONS["final_boss_spawner"] = {
    "key": "final_boss_spawner",
    "skills": [
        {
            "key": "skill_co_final_boss_spawn",
            "id": "final_boss_spawn",
            "type": 2,
            "level": 1,
            "unit": "final_boss",
            "run_on_events": ["on_wave"],
        }
    ],
}

LEVELS = {
    "testland_level1_data.plist": TESTLAND_DATA,
    "testland_level1_campaign.plist": dict(TESTLAND_CAMPAIGN, objects=TESTLAND_OBJECTS),
    # No grid cells: the path-finding grid is made from the map and the road.
    "testland_level1_grid.plist": {"grid": []},
    # The same stage again as stage 2: past the first stage, a lost stage
    # offers its boosters before a retry.
    "testland_level2_data.plist": TESTLAND2_DATA,
    "testland_level2_campaign.plist": dict(
        TESTLAND_CAMPAIGN,
        towers=TESTLAND_CAMPAIGN["towers"] + [{"tag": 4, "type": "ray_tower"}, {"tag": 5, "type": "storm_tower"}],
    ),
    "testland_level2_grid.plist": {"grid": []},
    "testland_level3_data.plist": BOSS_STAGE_DATA,
    "testland_level3_campaign.plist": BOSS_STAGE_CAMPAIGN,
    "testland_level3_grid.plist": {"grid": []},
}

ANIMATIONS = {
    "grunt_animations.plist": frame_animations("grunt"),
    "brute_animations.plist": frame_animations("brute"),
    "bomber_animations.plist": frame_animations("bomber"),
    "sapper_animations.plist": frame_animations("sapper"),
    "warlord_animations.plist": frame_animations("warlord"),
    "summoner_animations.plist": frame_animations("summoner", extra=("summon",)),
    "splitter_animations.plist": frame_animations("splitter"),
    "shaman_animations.plist": frame_animations("shaman"),
    "stalker_animations.plist": frame_animations("stalker", extra=("strike",)),
    "rubble_animations.plist": frame_animations("rubble", extra=("petrify", "petrified", "standup")),
    "recycler_animations.plist": frame_animations("recycler", extra=("consume",)),
    "marker_animations.plist": frame_animations("marker"),
    "splitling_animations.plist": frame_animations("splitling"),
    "packleader_animations.plist": frame_animations("packleader"),
    "pup_animations.plist": frame_animations("pup"),
    "drone_animations.plist": frame_animations("drone"),
    # The rager walks as a brute; "rage" shows its transformed look.
    "burrower_animations.plist": frame_animations("burrower", extra=("buriedIn", "buriedOut")),
    "charger_animations.plist": frame_animations("charger", extra=("chargeStart", "chargeWalk")),
    # The flying hero hovers on its idle frames; its bite is a long beat of
    # the wings, so the body is back up before the cast ends.
    "aster_animations.plist": {
        "animations": {
            "aster_" + name: {"prefix": "aster_" + frames, "fromIndex": 1, "toIndex": count}
            for name, frames, count in (("idle", "idle", 2), ("walk", "idle", 2), ("death", "death", 2),
                                        ("biteStart", "biteStart", 2), ("bite", "bite", 8),
                                        ("biteEnd", "biteEnd", 6))
        }
    },
    "captain_animations.plist": frame_animations("captain"),
    # The chain hero's throw lasts while its chain flies and pulls.
    "chainer_animations.plist": {
        "animations": dict(
            frame_animations("chainer")["animations"],
            chainer_throw={"prefix": "chainer_throw", "fromIndex": 1, "toIndex": 24},
        )
    },
    # The chain itself (tools/gen-effects.cpp): flying out, then hooking.
    "chainer_chain_animations.plist": {
        "animations": {
            "chainer_chain_" + name: {"prefix": "chainer_chain_" + name, "fromIndex": 1, "toIndex": 2}
            for name in ("run", "hook")
        }
    },
    "dallas_smoke_animations.plist": {
        "animations": {"dallas_smoke_run": {"prefix": "dallas_smoke_run", "fromIndex": 1, "toIndex": 4}}
    },
    "glider_animations.plist": frame_animations(
        "glider", extra=("flyInit", "flyWalk", "flyEnd", "flyDeath")
    ),
    "rager_animations.plist": {
        "animations": dict(
            {
                "rager_" + name: {"prefix": "brute_" + name, "fromIndex": 1, "toIndex": count}
                for name, count in (("walk", 4), ("idle", 2), ("death", 4))
            },
            rager_rage={"prefix": "rager_rage", "fromIndex": 1, "toIndex": 4},
        )
    },
    "brute_animations.plist": frame_animations("brute", extra=("toTired", "tired", "toIdle")),
    # The barracks and the outpost's palisade (tools/gen-stage.cpp).
    "barracks_animations.plist": door_animations("barracks"),
    "outpost_animations.plist": door_animations("outpost"),
    # The explosion's four frames (tools/gen-effects.cpp), played as "run".
    "explosion_animations.plist": {
        "animations": {"explosion_run": {"prefix": "explosion_run", "fromIndex": 1, "toIndex": 4}}
    },
    # The burning floor's four frames (tools/gen-effects.cpp), looped as "run".
    "burning_floor_animations.plist": {
        "animations": {"burning_floor_run": {"prefix": "burning_floor_run", "fromIndex": 1, "toIndex": 4}}
    },
    # The machine gunner's burst: its ripple on the ground, looped as "run"
    # (tools/gen-effects.cpp).
    "machinegunner_ripple_fx_animations.plist": {
        "animations": {"machinegunner_ripple_fx_run": {"prefix": "machinegunner_ripple_fx_run",
                                                       "fromIndex": 1, "toIndex": 4}}
    },
    # The snow golem bomb's icy burst, played once as "run".
    "snow_golem_bomb_explotion_animations.plist": {
        "animations": {"snow_golem_bomb_explotion_run": {"prefix": "snow_golem_bomb_explotion_run",
                                                         "fromIndex": 1, "toIndex": 4}}
    },
    # The spider nest's mother: she comes down, lays toward one of three
    # eggs and climbs away.
    "special_spider_tower_motherspider_animations.plist": {
        "animations": {
            "special_spider_tower_motherspider_" + name: {
                "prefix": "special_spider_tower_motherspider_" + name, "fromIndex": 1, "toIndex": 3}
            for name in ("spawn", "layFrontLeft", "layFrontRight", "layBackLeft", "out")
        }
    },
    # The area blast is the explosion's frames played as "explode".
    "area_blast_animations.plist": {
        "animations": {"area_blast_explode": {"prefix": "explosion_run", "fromIndex": 1, "toIndex": 4}}
    },
    # The camp fire's and the portal's frames (tools/gen-effects.cpp).
    "camp_fire_animations.plist": {
        "animations": {"camp_fire_run": {"prefix": "camp_fire_run", "fromIndex": 1, "toIndex": 4}}
    },
    # The props' frames (tools/gen-props.cpp): the road sign idle and lit,
    # and a breaking wave.
    "road_sign_animations.plist": {
        "animations": {
            "road_sign_" + name: {"prefix": "road_sign_" + name, "fromIndex": 1, "toIndex": 2}
            for name in ("idle", "on")
        }
    },
    "water_wave_animations.plist": {
        "animations": {"water_wave_run": {"prefix": "water_wave_run", "fromIndex": 1, "toIndex": 4}}
    },
    "teleport_portal_animations.plist": {
        "animations": {
            "teleport_portal_" + name: {"prefix": "teleport_portal_" + name, "fromIndex": 1, "toIndex": count}
            for name, count in (("start", 3), ("run", 4), ("end", 3))
        }
    },
    # The twister's frames (tools/gen-weather.cpp): it grows while it spawns
    # and starts, turns while it runs and shrinks at its end.
    "twister_animations.plist": {
        "animations": {
            "twister_" + name: {"prefix": "twister_" + frames, "fromIndex": 1, "toIndex": count}
            for name, frames, count in (("spawnLoop", "spawn", 3), ("init", "spawn", 3),
                                        ("loop", "loop", 4), ("end", "end", 3))
        }
    },
}

# The stage controllers' objects (tools/gen-stage-objects.cpp draws them).
ANIMATIONS.update({
    "rock_pile_animations.plist": {
        "animations": {"rock_pile_" + name: {"prefix": "rock_pile_" + name, "fromIndex": 1, "toIndex": count}
                       for name, count in (("idle", 2), ("run", 4))}
    },
    "sawblade_animations.plist": {
        "animations": {"sawblade_" + name: {"prefix": "sawblade_" + frames, "fromIndex": 1, "toIndex": count}
                       for name, frames, count in (("smallSawbladeIdle", "idle", 2), ("sawbladeIn", "in", 3),
                                                   ("sawbladeRun", "run", 2), ("sawbladeOut", "out", 3))}
    },
})
COMMONS.update({
    # Every 6 to 10 s of fight a burning floor lands a little ahead of the
    # thickest crowd of each path, at most two a time and 120 points apart.
    "anomalies_controller": {
        "key": "anomalies_controller",
        "layer": "top",
        "cooldown_min": 6.0,
        "cooldown_max": 10.0,
        "anomalie_nodes_to_target": 8,
        "safe_nodes": 12,
        "max_spawns": 2,
        "distance_between_objects": 120.0,
        "object": COMMONS["burning_floor"],
    },
    # Four to six road mines laid across and along the nearest path.
    "mine_controller": {
        "key": "mine_controller",
        "layer": "top",
        "amount": [4, 5, 6],
        "nodes_between_objects": 6,
        "mine": dict(COMMONS["road_mine"], layer="entities"),
    },
    # Piles of rock that close path 1 until the third wave has been fought
    # for 4 s; the path opens 1 s later.
    "underground_rocks_controller": {
        "key": "underground_rocks_controller",
        "layer": "top",
        "explode_wave": 3,
        "delay_to_explode": 4.0,
        "activate_paths": [1],
        "delay_activate_paths": 1.0,
    },
    "underground_rocks": {
        "key": "underground_rocks",
        "layer": "entities",
        "animations": {"animations_file": "rock_pile_animations.plist"},
        "subtype": "idle",
        "path": 1,
        "explode_sound": "explosion",
    },
    # The magnetron's stone pulls two enemies to its sides and slows them.
    "magnetron_stone": {
        "key": "magnetron_stone",
        "layer": "entities",
        "single_frame": "magnetron_stone.png",
        "duration": 2.0,
        "fadeout": 0.3,
        "slots_pos": [{"x": -30, "y": 0}, {"x": 30, "y": 0}],
        "proyectile": {"type": "parabole", "t1": 8, "step": 10},
        "proyectile_offset": {"x": 0, "y": 20},
        "modifier": {"key": "unit_extra_data", "id": "magnetron_slow", "speed_factor": 0.6, "duration": 2.0},
    },
    # The lumberjack's saw blade: a cut every half second for 3 s.
    "lumberjack_sawblade": {
        "key": "lumberjack_sawblade",
        "layer": "entities",
        "animations": {"animations_file": "sawblade_animations.plist"},
        "speed": 220,
        "range": 70,
        "tick_time": 0.5,
        "duration": 3.0,
        "damage_min": [4, 6, 8],
        "damage_max": [6, 9, 12],
        "max_units": 3,
        "flying": False,
        "in_sound": {"id": "explosion"},
        "loop_sound": {},
        "end_sound": {},
    },
    "bubble_map": {"key": "bubble_map", "single_frame": "bubbling_pool.png", "cooldown_min": 2.0,
                   "cooldown_max": 5.0, "map_prop": True},
    # The laboratory's van drives across the scenery now and then.
    "map_car_laboratory": {
        "key": "map_car_laboratory",
        "map_prop": True,
        "speed": 60.0,
        "cooldown_min": 15.0,
        "cooldown_max": 30.0,
        "moves": [{"position": {"x": 240, "y": 0}}, {"position": {"x": -240, "y": 0}, "flip": True}],
    },
    "underground_parallax_rat": {"key": "underground_parallax_rat", "cooldown_min": 20.0,
                                 "cooldown_max": 40.0, "rat_animation": "parallax_rat"},
})

# The tooltips of the menus around a tower: a power-up's or a mercenary's
# ("tooltip_tower_skills"), and the ring quick menu's by action.
TOOLTIP_TEXT = {
    "font": {"name": "DejaVuSans-Bold.ttf", "size": 13, "color": {"r": 40, "g": 30, "b": 20}},
    "horizontal_alignment": 0,
}

TOOLTIP_TITLE = {
    "font": {"name": "DejaVuSans-Bold.ttf", "size": 15, "color": {"r": 120, "g": 30, "b": 20}},
    "horizontal_alignment": 0,
}
TOWER_TOOLTIPS = {
    name: {"title_text": dict(TOOLTIP_TITLE), "main_text": dict(TOOLTIP_TEXT, size=13)}
    for name in (
        "tooltip_tower_skills",
        "tooltip_tower_sell",
        "tooltip_tower_skill",
        "tooltip_tower_change_power",
        "tooltip_tower_unblock_pay",
    )
}
# A power-up's tooltip puts its title in the box's top margin (30 points)
# without a flow of its own: moved 7 points down, the 18-point line stands
# clear of the rim and above the description.
TOWER_TOOLTIPS["tooltip_tower_skills"]["title_text"]["offset_y"] = 7
TOWER_TOOLTIPS["tooltip_tower"] = {
    "title_text": dict(TOOLTIP_TITLE),
    "main_text": dict(TOOLTIP_TEXT),
    # The style of the values in the ring tooltip's bottom line.
    "bottom_text": {
        "font": {"name": "DejaVuSans-Bold.ttf", "size": 12, "color": {"r": 40, "g": 30, "b": 20}},
        "anchor": {"x": 0, "y": 0.5},
        "horizontal_alignment": 0,
    },
}



# The end of a stage: the boosters a retry can take along (a "price" of 0
# is never offered), the stage's
# prize, the challenges' rewards and the XP bonus offered for plutonium.
def booster(price, **effects):
    return dict({"price": price}, **effects)


def main_booster(name, price, **effects):
    icon = "booster_icon_%s.png" % name
    return dict(booster(price, **effects), icon=icon, actived_icon="booster_icon_%s_on.png" % name, only_icon=icon)


# The timed boosters come from the daily gifts, never from a panel (price 0);
# none runs longer than two hours.
def timed_booster(**effects):
    return dict(booster(0, **effects), max_time=7200)


BOOSTERS = {
    "types": {
        "power": main_booster("power", 50, enemies_damage_multiplier=0.8),
        "lives": main_booster("lives", 40, lives_multiplier=1.5),
        "xp": main_booster("xp", 60, xp_multiplier=2.0),
        "resources": main_booster("resources", 30, gold_multiplier=1.25, extra_oil=20),
        "pp": dict(booster(0, xp_multiplier=1.0), icon="booster_icon_pp.png", actived_icon="booster_icon_pp_on.png"),
        "units_hp": timed_booster(allies_hp_multiplier=1.2),
        "tactics_cooldown": timed_booster(tactics_cooldown_multiplier=0.75),
        "tower_extra_spawn": timed_booster(),
        "hero_respawn_cooldown": timed_booster(hero_respawn_cooldown_multiplier=0.5),
    },
    # What the tutorial hands a new player.
    "tutorial_gift": {"power": 1, "lives": 1, "xp": 0, "resources": 1},
}


# The daily gifts: timed boosters (global, or bound to a card or hero drawn
# with the gift) and card copies by reward tier. A gift offered waits
# "cooldown" draws before it comes back; "shared_cooldown" holds other gifts
# back with it.
def daily_gift(key, time, cooldown, weight, **extra):
    return dict({"gift_key": key, "time": time, "cooldown": cooldown, "weight": weight,
                 "description_key": "UI_DAILY_GIFT_%s_DESC" % key.upper()}, **extra)


DAILY_GIFTS = {
    "gifts": [
        daily_gift("units_hp", 3600, 2, 2, booster_type="booster_units_extra_hp"),
        daily_gift("tactics_cooldown", 3600, 2, 2, booster_type="booster_tactics_cooldown",
                   shared_cooldown=["towers_spawn"]),
        daily_gift("towers_spawn", 3600, 2, 2, booster_type="booster_towers_spawn",
                   shared_cooldown=["tactics_cooldown"]),
        daily_gift("hero_respawn", 7200, 3, 1, booster_type="booster_hero_respawn"),
        daily_gift("xp_small", 0, 1, 3, xp_amount=[3, 5, 8, 12, 20], first_time_gift=True),
        daily_gift("xp_big", 0, 4, 1, xp_amount=[10, 15, 20, 30, 40]),
    ],
    "reward_multiplier": [1.0, 1.5, 2.0],
    "cooldown_first_time": 3,
    "use_speedup_cost_by_hour": True,
    "speedup_cost_by_hour": 30,
    "speedup_cost": 20,
    # The map shows the daily gifts from the first visit on.
    "unlock_stage": 0,
    "booster_gifts_keys": {
        "booster_units_extra_hp": "units_hp",
        "booster_tactics_cooldown": "tactics_cooldown",
        "booster_towers_spawn": "tower_extra_spawn",
        "booster_hero_respawn": "hero_respawn_cooldown",
    },
}

# "missions": each world's missions in the order the missions menu lists
# them: the stage a mission replays, its special rule ("mode", which the
# stage reads in lower case) and the challenge data handed to the stage.
# The save-slot cards count them for the total a slot's completed missions
# are shown against. The trophy road pays at 2 and 5 won missions.
def trophy_steps(missions):
    return [
        {"missions": missions, "type": "random_card_xp", "card_type": "tower", "xp": 3},
        {"missions": missions, "type": "unlock_card", "card": "card_tower_quake"},
        {"missions": missions, "type": "random_card_level"},
        {"missions": missions, "type": "random_booster_pack", "qty": 2},
    ]


def mission(mission_id, stage, mode, world="wasteland", **extra):
    record = {"id": mission_id, "world": world, "stage": stage, "mode": mode,
              "data": {"cap_level": 5, "cap_skills": 1}}
    record.update(extra)
    return record


CHALLENGES = {
    "lives_default": 10,
    "plutonium_default": 25,
    "retry_multiplier": 0.5,
    "missions": {"wasteland": [
        mission(1, 1, "hard_mode", plutonium=30),
        mission(2, 2, "inverted_paths", lives=5),
        mission(3, 3, "only_towers", plutonium=40),
        mission(4, 4, "one_tower", reward={"xp": 20}),
        mission(5, 5, "fixed_deck"),
        mission(6, 6, "only_tactics", plutonium=60),
    ],
        # The swamp's two stages have a mission each, so its missions menu
        # lists them and its trophy road has steps to reach.
        "swamp": [
            mission(7, 1, "hard_mode", world="swamp", plutonium=40),
            mission(8, 2, "only_towers", world="swamp", plutonium=50),
        ]},
    "trophy_road": {"wasteland": {"rewards": trophy_steps(2) + trophy_steps(5)},
                    "swamp": {"rewards": trophy_steps(1) + trophy_steps(2)}},
    "trophy_road_default_reward": {"type": "random_booster_pack", "qty": 1},
}

# The chests a stage's stars open: coins (a fixed amount or a range),
# plutonium and cards, fixed or drawn by rarity. Tier N is the N-th entry.
# Their names are rows of the rewards screen's chest table, which gives the
# chest its picture and rattle: a name it lacks opens with no chest at all.
CHANCES = {"common": 0.7, "rare": 0.25, "epic": 0.05}
REWARDS = {
    "chests_increment_level_default": 1,
    "chests": {
        "wood": {
            "chances": CHANCES,
            "tiers": [
                {"coins": {"min": 30, "max": 30}, "plutonium": 2,
                 "cards": {"type": "card_tower_archer", "amount": 3}},
                {"coins": {"min": 40, "max": 60}, "plutonium": 3,
                 "cards": [{"type": "card_tower_archer", "amount": 4}, {"rarity": "rare", "amount": 1}]},
            ],
        },
        "silver": {
            "chances": CHANCES,
            "tiers": [
                {"coins": {"min": 50, "max": 50}, "plutonium": 5, "random_pull": {"total_cards": 4}},
                {"coins": {"min": 80, "max": 120}, "plutonium": 8,
                 "random_pull": {"total_cards": {"min": 5, "max": 7}}},
            ],
        },
    },
}

# The rewarded-ad balloon on the map and the victory bonus: how often each
# is offered (percent), the seconds between two offers, and what it gives.
BALLOON = {"roll_chance": 30, "cooldown": 3600, "rewards": [{"type": "coins", "amount": [50, 80]}]}
VICTORY_BONUS = {"roll_chance": 50, "cooldown": 600, "rewards": [{"type": "chest", "chest_type": "wood"}]}

# The campaign map: its camera (scales relative to the one at which the map
# image just covers the screen, divided by "map_zoom") and the worlds, each
# with its stage flags and props, in points of the 1068 x 600 map. The flags
# stand on the flag spots drawn by tools/gen-frontend.cpp.
WASTELAND_FLAG_SPOTS = [(173, 200), (347, 280), (507, 220), (653, 313), (813, 253), (947, 373)]


WASTELAND_DIFFICULTIES = {1: "TUTORIAL", 2: "EASY", 4: "NORMAL", 5: "HARD", 6: "BRUTAL"}


# What each stage pays, as the briefing previews it: odd stages pay
# plutonium too; a replay pays half the XP. The first stage's stars open
# two wooden chests and a silver (military) one.
def wasteland_level_rewards():
    return [{"chests": ["wood", "wood", "silver"] if stage == 1 else [], "prizes": {"xp": 100 + 20 * stage, "extra_xp": 20, "prize_factor_xp": 0.5,
                                      **({"plutonium": 5} if stage % 2 else {})}}
            for stage in range(1, len(WASTELAND_FLAG_SPOTS) + 1)]


def wasteland_flags():
    flags = []
    for stage, (x, y) in enumerate(WASTELAND_FLAG_SPOTS, start=1):
        flag = {"position": {"x": x, "y": y}, "text_title": "STAGE_%d_TITLE" % stage, "stage_number": stage,
                "text_description": "STAGE_%d_DESC" % stage}
        # Stage 3 leaves the difficulty out: the briefing shows it as normal.
        if stage in WASTELAND_DIFFICULTIES:
            flag["difficulty"] = "UI_BRIEFING_DIFFICULTY_TYPE_" + WASTELAND_DIFFICULTIES[stage]
        # The map opened from the main menu centres on the furthest stage
        # reached, the next one to play.
        flag["zoom_position"] = {"x": x, "y": y}
        if stage < len(WASTELAND_FLAG_SPOTS):
            flag["unlock_levels"] = [stage + 1]
        else:
            # Winning the boss stage opens the next world.
            flag["unlock_world"] = "swamp"
        flags.append(flag)
    return flags


# The second world: two stages, the first opening the second.
SWAMP_FLAGS = [
    {"position": {"x": 200, "y": 213}, "zoom_position": {"x": 200, "y": 213}, "stage_number": 1,
     "unlock_levels": [2], "text_title": "STAGE_1_TITLE", "text_description": "STAGE_1_DESC"},
    {"position": {"x": 427, "y": 280}, "zoom_position": {"x": 427, "y": 280}, "stage_number": 2,
     "text_title": "STAGE_2_TITLE", "text_description": "STAGE_2_DESC"},
]


# What the world selector shows of each world: its name, its picture lit
# and greyed (tools/gen-map-selector.cpp) and how a locked one is opened;
# and the portrait its opening is announced with on the map (the save
# slots' picture of the world, whose sheet the map always holds).
WORLD_CARDS = {
    "wasteland": {"name": "UI_MAP_SELECTION_WASTELAND", "image": "map_selector_maps_0001.png",
                  "image_disabled": "map_selector_maps_0001_off.png", "unlock_text": "UI_MAP_SELECTION_UNLOCK_WASTELAND",
                  "portrait": "save_slot_ALL_PORTRAIT0001.png"},
    "swamp": {"name": "UI_MAP_SELECTION_SWAMP", "image": "map_selector_maps_0002.png",
              "image_disabled": "map_selector_maps_0002_off.png", "unlock_text": "UI_MAP_SELECTION_UNLOCK_SWAMP",
              "portrait": "save_slot_ALL_PORTRAIT0002.png"},
}


METAGAME.update({
    "map_zoom": 0.75,
    "init_map_zoom": 1.0,
    "min_map_zoom": 0.75,
    "init_map_position": {"x": 333, "y": 267},
    "worlds": [
        {
            "key": "wasteland",
            **WORLD_CARDS["wasteland"],
            "boss_stage": 6,
            "init_map_position": {"x": 320, "y": 253},
            "level_rewards": wasteland_level_rewards(),
            "map": {
                "flags": wasteland_flags(),
                # The boss's horned skull stands beside the last flag, below the
                # band of the HUD's corner buttons (it stood under them at the
                # top right).
                "props": [{"type": "map_boss_wasteland", "position": {"x": 860, "y": 453},
                           "is_boss_prop": True}],
            },
        },
        {"key": "swamp", **WORLD_CARDS["swamp"], "level_rewards": [], "map": {"flags": SWAMP_FLAGS, "props": []}},
        # The world selector's placeholder for worlds still to come.
        {"key": "coming_soon", "name": "UI_MAP_SELECTION_COMING_SOON"},
    ],
    # The lives a won stage needs for three and for two stars.
    "stars_config": {"lives_three_stars": 10, "lives_two_stars": 6},
    # How many random cards of those that played a stage share its extra copies.
    "extra_xp_cards": 2,
})

# The difficulty levels' multipliers (a unit's own, a world's, else the
# defaults) and the easing of a stage lost again and again: from the third
# loss its multipliers move toward the next lower level's over four losses.
DIFFICULTY_LEVELS = ("EASY", "NORMAL", "HARD", "IMPOSSIBLE")
METAGAME["difficulty"] = {
    "health_modifier": {
        "defaults": dict(zip(DIFFICULTY_LEVELS, (0.75, 1.0, 1.5, 2.0))),
        "terrains": {"wasteland": dict(zip(DIFFICULTY_LEVELS, (0.7, 1.0, 1.4, 1.9)))},
        "enemies": {"grunt_brute": dict(zip(DIFFICULTY_LEVELS, (0.8, 1.0, 1.6, 2.2)))},
    },
    "damage_modifier": {"defaults": dict(zip(DIFFICULTY_LEVELS, (1.25, 1.0, 0.9, 0.8)))},
    "dynamic_difficulty": {
        "use_interpolation": True,
        "difficulty_interpolation_levels": 4,
        "losses_first_threshold": 3,
        "losses_second_threshold": 5,
        "first_threshold_lerp_value": 0.5,
        "second_threshold_lerp_value": 1.0,
        "adjust_if_already_win": False,
        "dynamic_difficulty_wasteland_minimum_stage": 3,
        "popup_increase_wasteland_minimum_stage": 3,
        "increase_popup": {"stages_to_complete": 3, "reset_counter_after_missed_stars": 4},
    },
}

METAGAME.update({
    # How close to a screen edge (points) the tower menu's power-ups move aside.
    "position_to_border_for_reposition_quickmenu": 40,
    # The x2 bonus is offered on every win that can pay for it, the x3 one
    # on three in ten.
    "xp_plutonium_bonus": [
        {"chance": 0.3, "plutonium": {"testland": 20, "wasteland": 20}, "asset": "xp_bonus_x3.png",
         "xp_factor": 3},
        {"chance": 1.0, "plutonium": {"testland": 10, "wasteland": 10}, "asset": "xp_bonus_x2.png",
         "xp_factor": 2},
    ],
})

# The tower catalogue: the tower menu's groups and specials, by text key;
# "ui" -> "positions" is rebuilt from the groups when the game reads it.
METAGAME["towers"] = {
    "tower_groups": [
        {"type": "GV4_TOWER_SHADOW_ARCHERS", "towers": ["archer_tower"]},
        {"type": "GV4_TOWER_ORC_DENTS", "towers": ["barracks_tower"]},
        {"type": "GV4_TOWER_ROCKET_RIDERS", "towers": ["quake_tower"]},
    ],
    "tower_specials": [
        {"type": "GV4_TOWER_ICE_BLOCK", "action_key": "upgrade_tower"},
    ],
    "ui": {"positions": []},
}

# The reminders planned when the game goes to the background: one a day
# after the player left, and one on a fixed date.
NOTIFICATIONS = {
    "arcade_local_push_settings": {
        "local_push_enabled": True,
        "push_message_configurations": [
            {"identifier": "come_back_daily", "title": "PUSH_COME_BACK_TITLE", "body": "PUSH_COME_BACK_BODY",
             "interval_seconds": 86400},
            {"identifier": "new_year_2031", "title": "PUSH_NEW_YEAR_TITLE", "body": "PUSH_NEW_YEAR_BODY",
             "date": "2031-01-01_10:00:00"},
        ],
    },
    # The progress reminder the campaign map hands to the native side: of
    # those whose condition holds, the one of highest priority (type 5 always
    # goes out). Types: 0 free chest, 1 full energy, 2 daily gift, 3 and 7
    # never, 4 new shop deals, 5 plain reminder, 6 any time.
    "local_push_settings": {
        "local_push_enabled": True,
        "push_message_configurations": [
            {"type": 0, "title_options": ["PUSH_FREE_CHEST_TITLE"], "text_options": ["PUSH_FREE_CHEST_TEXT"],
             "priority": 6, "min_cooldown": 3600},
            {"type": 1, "title_options": ["PUSH_ENERGY_TITLE"], "text_options": ["PUSH_ENERGY_TEXT"],
             "priority": 5, "min_cooldown": 1800, "energy_threshold": 10},
            {"type": 2, "title_options": ["PUSH_DAILY_GIFT_TITLE"], "text_options": ["PUSH_DAILY_GIFT_TEXT"],
             "priority": 7, "min_cooldown": 3600},
            {"type": 3, "title_options": ["PUSH_COME_BACK_TITLE"], "text_options": ["PUSH_COME_BACK_BODY"],
             "priority": 1, "min_cooldown": 86400},
            {"type": 4, "title_options": ["PUSH_SHOP_TITLE"], "text_options": ["PUSH_SHOP_TEXT"],
             "priority": 4, "min_cooldown": 3600},
            {"type": 5, "title_options": ["PUSH_COME_BACK_TITLE"], "text_options": ["PUSH_COME_BACK_BODY"],
             "priority": 2, "min_cooldown": 172800},
            {"type": 6, "title_options": ["PUSH_COME_BACK_TITLE"], "text_options": ["PUSH_COME_BACK_BODY"],
             "priority": 3, "min_cooldown": 86400},
            {"type": 7, "title_options": ["PUSH_COME_BACK_TITLE"], "text_options": ["PUSH_COME_BACK_BODY"],
             "priority": 1, "min_cooldown": 86400},
        ],
    },
    # Completed "wasteland" stages from which the map registers for remote
    # pushes, and from which wins earn rate points; the points the prompt needs.
    "unlock_fcm_stage": 3,
    "rate_app_unlock_stage": 2,
    "ratemepopup_firstwin_points": 2,
    "ratemepopup_replay_points": 1,
    "ratemepopup_points_needed": 4,
}

# The player's quests: kills of the sample grunt, the junk left at wins, the
# stars of "wasteland", distinct cards levelled up, missions won in three
# steps, towers built in two, and a long grunt hunt: ten in all. Every one
# pays plutonium: the quests menu shows one reward icon for all, and
# plutonium is the currency the map's bar counts (coins show nowhere).
QUESTS = {
    "default_reward": 10,
    "quests": [
        {"title": "QUEST_GRUNT_HUNTER", "description": "QUEST_INFO_7", "event": "gv_event_unit_death",
         "unit_name": "grunt", "vars": [3], "reward_type": "plutonium", "reward_amount": 50,
         "icon": "quest_icon_001"},
        {"title": "QUEST_JUNK_SAVER", "description": "QUEST_INFO_3", "event": "vl_event_spare_junk",
         "vars": [500], "reward_type": "plutonium", "reward_amount": 15, "spread": 0.2},
        {"title": "QUEST_WASTELAND_STARS", "description": "QUEST_INFO_39", "event": "new_stars_wasteland",
         "vars": [0], "reward_type": "plutonium", "reward_amount": 25},
        {"title": "QUEST_CARD_COLLECTOR", "description": "QUEST_INFO_90", "event": "level_up_card",
         "vars": [3], "reward_type": "plutonium", "reward_amount": 100},
        {"title": "QUEST_MISSION_WINNER", "description": "QUEST_INFO_37", "event": "win_mission",
         "vars": [10, 50, 100], "reward_type": "plutonium"},
        {"title": "QUEST_BUILDER", "description": "QUEST_INFO_BUILD", "event": "on_build",
         "vars": [5, 15], "reward_type": "plutonium", "reward_amount": 30, "icon": "quest_icon_002"},
        {"title": "QUEST_GRUNT_SLAYER", "description": "QUEST_INFO_8", "event": "gv_event_unit_death",
         "unit_name": "grunt", "vars": [25], "reward_type": "plutonium", "reward_amount": 20,
         "icon": "quest_icon_001"},
    ],
}


# ---- What the stage tells the player: the info panel, the announcements ----

def _xy(x, y):
    return {"x": x, "y": y}


def _stat(icon, empty="NONE", **extra):
    return {"icon": "gui_bottom_info_icon_%s.png" % icon, "emptyValue": empty, **extra}


# The info panel of the selected object and the stat rows of the enemy
# pop-up: per kind of object, its look and stat keys; per stat, its icon.
BOTTOM_INFO = {
    "types": {
        "enemy": {"back_image": "top_info_units_background.png", "has_life_bar": True,
                  "name_position": _xy(58, 28), "has_description": False,
                  "data": ["damage", "armor_0", "skulls"], "show_button_notification": True,
                  # The info button stands past the three stats.
                  "extra_width": 160},
        "soldier": {"back_image": "top_info_units_background.png", "has_life_bar": True,
                    "name_position": _xy(58, 28), "has_description": False,
                    "data": ["damage", "armor_0", "respawn"]},
        "tower": {"back_image": "top_info_towers_background.png", "has_life_bar": False,
                  "name_position": _xy(58, 20), "has_description": False,
                  "data": ["damage", "range", "cooldown"]},
        "card": {"back_image": "top_info_units_background.png", "has_life_bar": False,
                 "name_position": _xy(58, 28), "has_description": False,
                 "data": ["card_cooldown"]},
        "hero": {"back_image": "top_info_units_background.png", "has_life_bar": True,
                 "name_position": _xy(58, 28), "has_description": False,
                 "data": ["damage", "armor_0", "respawn"]},
        "enemy_notification": {"data": ["damage", "armor_0"]},
    },
    "data": {
        "damage": _stat("damage"),
        "armor_0": _stat("armor", armorIcon="gui_bottom_info_armor_0001.png"),
        "armor_1": _stat("armor", armorIcon="gui_bottom_info_armor_0001.png"),
        "skulls": _stat("skulls"),
        "respawn": _stat("cooldown"),
        "range": _stat("range"),
        "cooldown": _stat("cooldown"),
        "card_cooldown": _stat("cooldown"),
        "health": _stat("health"),
    },
    # The stats start right of the life bar (58 to 178) on a unit's panel
    # and right of the name's room (58 to 178) on a tower's; each slot
    # leaves room for the armour pips drawn beside its icon.
    "data_positions": {"first_position": _xy(196, 12), "distance_icon_text": 16, "distance_stats": 54},
    "data_positions_without_lifebar": {"first_position": _xy(196, 20), "distance_icon_text": 16,
                                       "distance_stats": 54},
    "data_positions_notification": [
        {"text_position": _xy(250, 40), "icon_position": _xy(226, 40)},
        {"text_position": _xy(420, 40), "icon_position": _xy(396, 40)},
    ],
    "health_life_bar_position": _xy(58, 12),
    "health_life_bar_text_position": _xy(62, 12),
    "name_text_max_width": 140,
    "description_text_max_width": 200,
    "description_position": _xy(58, 12),
    "description_position_with_image": _xy(90, 12),
}


def _tip(animation):
    """A tip's button and pop-up: its loop with a caption over it."""
    return {
        "container": {"image": "notification_tip_panel.png", "cap": {"x": 12, "y": 12, "width": 24, "height": 24},
                      "width": 460, "height": 280},
        "close_position": _xy(24, 24),
        "animation_file": animation,
        "animation_file_game_controller": animation + "_controller",
        "animation_position": _xy(230, 130),
        "attachs": [{
            "ap_name": "text",
            "id": "caption",
            "z": 1,
            "text_config": {"text": "TIP_RELOCATE_TOWER", "font": "Freeroad Bold.ttf", "font_size": 18,
                            "size": {"width": 380, "height": 40}, "font_color": {"r": 255, "g": 244, "b": 200}},
            "fixed_frame": "notification_tip_text_frame.png",
            "cap": {"x": 6, "y": 6, "width": 12, "height": 12},
        }],
    }


NOTIFICATION_TIPS = {
    "tutorial_relocate_tower": {"button_image": "notification_tip_relocate_tower.png",
                                "notification": _tip("tip_relocate_tower")},
}

# The shop: its sections by position, and three daily card deals drawn from
# every card: slot 1 at random, slot 2 the highest level first, slot 3 the
# card most played in decks first.
SHOP = {
    "UI_ITEMS": {
        "deals": {"position": 0, "items": [{"id": "deal_slot1"}, {"id": "deal_slot2"}, {"id": "deal_slot3"}]},
        "chests": {"position": 1, "items": [{"id": "free_chest"}, {"id": "chest_rare"}]},
        "plutonium": {"position": 2, "items": [{"id": "plutonium_pack_small"}]},
    },
    "deals_pools_card_rarity": {"all": sorted(CARDS["cards"])},
    "deals_tiers_card_rarity_amount": {"common": [10, 20, 30, 40, 50], "rare": [5, 10, 15, 20, 25],
                                       "epic": [1, 2, 3, 4, 5]},
    "smart_deals": {"slots": [{"slot": "slot1", "deal_type": 0}, {"slot": "slot2", "deal_type": 1},
                              {"slot": "slot3", "deal_type": 2}]},
}

FILES = {
    # The build's version: the map compares it with the oldest version
    # allowed to play, and a build without one counts as older than any.
    # The content-restore service's base URL: links opened with the game ask
    # it what to restore. No such service runs for the sample bundle, so the
    # name is one that never resolves and a link ends in the error alert.
    "Info.plist": {"CFBundleShortVersionString": "1.0.0", "CFBundleVersion": "1",
                   "VLRestoreContentEndpoint": "https://restore.velmora.invalid/",
                   # The privacy button's page, fixed with the game.
                   "VLPrivacyPolicyURL": "https://www.velmora-game.com/PrivacyPolicy"},
    "boosters_settings.plist": BOOSTERS,
    "daily_gift_settings.plist": DAILY_GIFTS,
    "shop_settings.plist": SHOP,
    "challenges_settings.plist": CHALLENGES,
    "rewards_settings.plist": REWARDS,
    "map_rewarded_ad_balloon_settings.plist": BALLOON,
    "victory_bonus_settings.plist": VICTORY_BONUS,
    "metagame_settings.plist": METAGAME,
    "units_settings.plist": UNITS,
    "towers_settings.plist": TOWERS,
    "commons_settings.plist": COMMONS,
    "power_settings.plist": POWERS,
    "debug_settings.plist": {"show_fps": False, "unlock_all": False},
    "tooltip_settings.plist": {
        "grunt": {"title": "TOOLTIP_GRUNT_TITLE", "text": "TOOLTIP_GRUNT_TEXT"},
        **NOTIFICATION_TIPS,
        # The boosters panel's explanation of a booster, and the first win's
        # explanations of stars and experience.
        "tooltip_briefing_booster": {"title_text": dict(TOOLTIP_TITLE), "main_text": dict(TOOLTIP_TEXT)},
        # The card pop-up's stat and role explanations, its skill
        # descriptions and the unlock explanation on a locked card's equip
        # button.
        "tooltip_deck_stats": {"title_text": dict(TOOLTIP_TITLE), "main_text": dict(TOOLTIP_TEXT)},
        "tooltip_deck_power_up_description": {"title_text": dict(TOOLTIP_TITLE),
                                              "main_text": dict(TOOLTIP_TEXT)},
        # The hero room's stat explanations, and its skill descriptions and
        # locked hero's hint.
        "tooltip_hero_stats": {"title_text": dict(TOOLTIP_TITLE), "main_text": dict(TOOLTIP_TEXT)},
        "tooltip_hero_power_up_description": {"title_text": dict(TOOLTIP_TITLE),
                                              "main_text": dict(TOOLTIP_TEXT)},
        "tooltip_tutorial": {"main_text": dict(TOOLTIP_TEXT)},
        # Why the go-to-missions alert's button is locked.
        "tooltip_boosters_unlock_missions": {"title_text": dict(TOOLTIP_TITLE), "main_text": dict(TOOLTIP_TEXT)},
        # A mission card's explanation of its mode or medal.
        "tooltip_missions": {"main_text": dict(TOOLTIP_TEXT)},
        # The speech bubble of a taunting unit.
        "tooltip_taunt_config": {
            "main_text": {
                "font": {"name": "Comic_Book.ttf", "size": 15, "color": {"r": 67, "g": 61, "b": 56}},
                "horizontal_alignment": 1,
            }
        },
        # The briefing's weather and extra-waves indicators.
        "tooltip_briefing_extra_waves": {"title_text": dict(TOOLTIP_TITLE, text="TOOLTIP_BRIEFING_EXTRA_WAVES_TITLE"),
                                         "main_text": dict(TOOLTIP_TEXT, text="TOOLTIP_BRIEFING_EXTRA_WAVES_TITLE_DESC")},
        "tooltip_briefing_wasteland_storm": {"title_text": dict(TOOLTIP_TITLE, text="TOOLTIP_BRIEFING_STORM_TITLE"),
                                             "main_text": dict(TOOLTIP_TEXT, text="TOOLTIP_BRIEFING_STORM_TITLE_DESC")},
        "tooltip_briefing_swamp_rain": {"title_text": dict(TOOLTIP_TITLE, text="TOOLTIP_BRIEFING_RAIN_TITLE"),
                                        "main_text": dict(TOOLTIP_TEXT, text="TOOLTIP_BRIEFING_RAIN_TITLE_DESC")},
        # The wave flag's list of the coming units: a title over one row per
        # unit type (its picture, name and count).
        "tooltip_wave": {
            "title_text": {
                "text": "UI_WAVE_NEXT_TITLE",
                "font": {"name": "DejaVuSans-Bold.ttf", "size": 15, "color": {"r": 120, "g": 30, "b": 20}},
                "horizontal_alignment": 1,
            },
            "main_text": {
                "font": {"name": "DejaVuSans-Bold.ttf", "size": 13, "color": {"r": 40, "g": 30, "b": 20}},
                "horizontal_alignment": 0,
            },
            "images_scale": 0.6,
        },
        **TOWER_TOOLTIPS,
    },
    "game_modes_settings.plist": GAME_MODES,
    "gui_ingame_settings.plist": {
        "hud": {"lives": 20, "gold": 250},
        "bottom_info": BOTTOM_INFO,
        # Tips by world, stage, wave and moment.
        # The campaign teaches moving towers on its second stage, the first
        # after the lessons: until then holding a tower does not lift it.
        "notification_tips": {"testland": {"1": {"2": {"onBases": ["tutorial_relocate_tower"]}}},
                              "wasteland": {"2": {"1": {"onBases": ["tutorial_relocate_tower"]}}}},
    },
    "stats_loc_settings.plist": {
        "damage": "UI_INFO_DAMAGE",
        "range": "UI_INFO_RANGE",
        "cooldown": "UI_INFO_COOLDOWN",
        "health": "UI_INFO_HEALTH",
        # The card pop-up's stat titles; "_DESC" after a title names its
        # explanation.
        "stat_loc_key": {
            "damage": "UI_INFO_DAMAGE",
            "range": "UI_INFO_RANGE",
            "cooldown": "UI_INFO_COOLDOWN",
            "reload_cooldown": "UI_INFO_RELOAD_COOLDOWN",
            "health": "UI_INFO_HEALTH",
            "duration": "UI_INFO_DURATION",
            "max_targets": "UI_INFO_MAX_TARGETS",
            "time_to_deduct": "UI_INFO_TIME_TO_DEDUCT",
            "cost": "UI_INFO_COST",
        },
    },
    "pvp_settings.plist": {
        "enabled": False,
        # The automatic player of bot mode: a card every 2 to 4 s of a fight,
        # a second after an attempt that found nobody to aim at.
        "bot": {
            "deal_card_cooldown_min": 2.0,
            "deal_card_cooldown_max": 4.0,
            "deal_retarget_card_cooldown": 1.0,
            "card_settings": {
                "card_rain_of_fire": {"future_position_multiplier": 2.0},
                "card_reinforcement_melee": {"close_towers": "middle", "not_use_crowds": True},
            },
            "future_position_multiplier": 1.0,
            "crowd_range": 160.0,
            "search_type": 0,
        },
    },
    "card_settings.plist": CARDS,
    "notification_settings.plist": NOTIFICATIONS,
    "quest_settings.plist": QUESTS,
}

# ---- The front end ----
# The campaign's first world's stages, "wasteland" 1 to 6, are made of the
# sample stage (their maps and roads come from tools/gen-stage.cpp), in a
# stage folder of the game's search paths.
# Their roads lie whole on the first screen, so stages 2 to 6 leave out the
# sample stage's pan bounds: the camera's own bounds keep it there, and the
# player sees where the enemies enter and leave without panning.
# Stages 2 to 6 have waves of their own, a campaign that ramps up: the
# second stage's few light waves are the first stage's grunts with the
# brute (announced before its second wave), and each stage after it adds
# one or two of the world's kinds, in the encyclopedia's order: the bat on
# the third (where brutes lead the grunts), the shaman on the fourth, the
# stalker and the charger on the fifth; the warlord closes the sixth and
# last. A player who builds nothing loses each of them.
def wave(interval, gold, oil, *subwaves):
    return {"interval": interval, "gold": gold, "oil": oil, "subwaves": list(subwaves)}


def subwave(*spawns, delay=0):
    record = {"path_index": 0, "spawns": list(spawns)}
    if delay:
        record["interval"] = delay
    return record


WASTELAND_WAVES = {
    2: [
        {"subwaves": [subwave(spawn("grunt", 6, 45))]},
        wave(600, 40, 10, subwave(spawn("grunt", 6, 40, 60), spawn("grunt_brute", 1, 60))),
        wave(600, 50, 10, subwave(spawn("grunt", 6, 35, 60), spawn("grunt_brute", 1, 60)),
             subwave(spawn("grunt", 4, 30, lane=1), delay=150)),
        wave(600, 60, 10, subwave(spawn("grunt", 8, 30, 60), spawn("grunt_brute", 2, 90)),
             subwave(spawn("grunt", 4, 30, lane=2), delay=240)),
    ],
    3: [
        {"subwaves": [subwave(spawn("grunt_brute", 1, 60, 30), spawn("grunt", 6, 40))]},
        wave(600, 40, 10, subwave(spawn("grunt_brute", 1, 60, 30), spawn("grunt", 6, 35)),
             subwave(spawn("bat", 3, 40), delay=200)),
        wave(600, 50, 10, subwave(spawn("grunt_brute", 2, 60, 30), spawn("grunt", 8, 30)),
             subwave(spawn("bat", 4, 30, lane=1), delay=150)),
        wave(600, 60, 15, subwave(spawn("grunt_brute", 2, 60, 30), spawn("grunt", 10, 25)),
             subwave(spawn("bat", 5, 30, 60), spawn("grunt_brute", 1, 60), delay=240)),
    ],
    4: [
        {"subwaves": [subwave(spawn("grunt", 8, 40), spawn("grunt_brute", 1, 60))]},
        wave(600, 40, 10, subwave(spawn("grunt", 6, 30, 30), spawn("shaman", 1, 60, 30), spawn("grunt", 4, 30))),
        wave(600, 50, 10, subwave(spawn("grunt_brute", 2, 60, 30), spawn("grunt", 6, 30)),
             subwave(spawn("bat", 4, 30), delay=200)),
        wave(600, 60, 15, subwave(spawn("shaman", 1, 60), spawn("grunt", 8, 25, 60), spawn("grunt_brute", 2, 60)),
             subwave(spawn("bat", 4, 30, lane=1), delay=150),
             subwave(spawn("shaman", 1, 60), spawn("grunt", 6, 25, lane=2), delay=300)),
        wave(600, 70, 15, subwave(spawn("grunt_brute", 3, 60, 30), spawn("shaman", 1, 60), spawn("grunt", 10, 25)),
             subwave(spawn("bat", 6, 25), delay=240)),
    ],
    # The first wave's brutes come last, behind the grunts; the cluster
    # strike the stage hands over before the second wave is for them.
    5: [
        {"subwaves": [subwave(spawn("grunt", 9, 40), spawn("grunt_brute", 2, 60))]},
        wave(600, 40, 10, subwave(spawn("grunt", 8, 30, 60), spawn("charger", 2, 60)),
             subwave(spawn("grunt", 4, 30, lane=1), delay=200)),
        wave(600, 50, 10, subwave(spawn("grunt_brute", 2, 60, 30), spawn("grunt", 8, 25), spawn("stalker", 1, 60)),
             subwave(spawn("charger", 3, 40, 60), spawn("bat", 4, 30), delay=150)),
        wave(600, 60, 15, subwave(spawn("shaman", 1, 60), spawn("grunt", 10, 25, 60), spawn("grunt_brute", 3, 60)),
             subwave(spawn("stalker", 2, 60, 30), spawn("charger", 3, 40), delay=200),
             subwave(spawn("bat", 6, 25), delay=300)),
        wave(600, 70, 15, subwave(spawn("grunt_brute", 3, 60, 30), spawn("grunt", 12, 20), spawn("shaman", 1, 60)),
             subwave(spawn("charger", 4, 40, 60), spawn("stalker", 2, 60), delay=150),
             subwave(spawn("bat", 6, 25, lane=2), delay=300)),
    ],
    # Every kind of the world, and the warlord after a pause at the end of
    # the last wave: its fall wins the stage.
    6: [
        {"subwaves": [subwave(spawn("grunt", 10, 35), spawn("grunt_brute", 3, 60))]},
        wave(600, 40, 10, subwave(spawn("grunt", 8, 30, 30), spawn("shaman", 1, 60), spawn("charger", 2, 60)),
             subwave(spawn("bat", 5, 30), delay=200)),
        wave(600, 50, 10, subwave(spawn("grunt_brute", 3, 60, 30), spawn("grunt", 10, 25)),
             subwave(spawn("stalker", 2, 60, 30), spawn("bat", 6, 25), delay=150)),
        wave(600, 60, 15, subwave(spawn("shaman", 2, 60), spawn("grunt", 12, 20, 60), spawn("grunt_brute", 3, 60)),
             subwave(spawn("charger", 4, 40, 60), spawn("stalker", 2, 60), delay=200),
             subwave(spawn("bat", 6, 25, lane=1), delay=300)),
        wave(600, 80, 20, subwave(spawn("grunt", 12, 20, 60), spawn("grunt_brute", 4, 60, 150),
                                  spawn("warlord_boss", 1, 60)),
             subwave(spawn("shaman", 1, 60), spawn("charger", 3, 40, 60), spawn("stalker", 2, 60), delay=150),
             subwave(spawn("bat", 8, 25), delay=300)),
    ],
}


def wasteland_campaign(stage):
    if stage == 1:
        return TESTLAND_CAMPAIGN
    campaign = dict(TESTLAND_CAMPAIGN, waves=WASTELAND_WAVES[stage])
    del campaign["pan_bounds"]
    return campaign


# Each stage's level data (its road's holders) follows below.
WASTELAND_LEVELS = {}
for _stage in range(1, len(WASTELAND_FLAG_SPOTS) + 1):
    WASTELAND_LEVELS.update({
        "wasteland_level%d_campaign.plist" % _stage: wasteland_campaign(_stage),
        "wasteland_level%d_grid.plist" % _stage: {"grid": []},
    })


# A stage with a road of its own (tools/gen-stage.cpp draws it and marks the
# same holders): its holders, (place, rally point on the road) pairs in tag
# order, the fourth for the campaign's quake tower; the lit stretch and its
# light and sign belong to the sample road alone. Every holder past the
# third stands at level 1, as a card's towers do. The holders keep clear of
# the counters at the top left, of the hand along the bottom (a card
# dragged there is still over the hand) and of the new enemies' buttons
# down the right edge.
# The tower grid of a stage whose towers stand on its holders only: one
# column of cells a list, ten map units a cell, over the 2160 x 1200 of the
# stage's map. Without it every grass cell, the road's edges too, would take
# a tower beside the holders. Each holder's cell and one cell round the
# tower's 70 x 30 foot stay buildable, so that a tower sold there is built
# on its place again. With a `reach`, every point that close to a holder
# takes a tower too (the cell it falls in, with the same slack round it).
TOWER_GRID_COLUMNS, TOWER_GRID_ROWS = 216, 120
TOWER_FOOT_COLUMNS, TOWER_FOOT_ROWS = 7, 3


def holders_only_tower_grid(points, reach=0):
    cells = [[False] * TOWER_GRID_ROWS for _ in range(TOWER_GRID_COLUMNS)]
    for x, y in points:
        centres = set()
        for dx in range(-reach, reach + 1):
            for dy in range(-reach, reach + 1):
                if dx * dx + dy * dy <= reach * reach:
                    centres.add((int((x + dx) // 10), int((y + dy) // 10)))
        for cx, cy in centres:
            half_columns, half_rows = TOWER_FOOT_COLUMNS // 2 + 1, TOWER_FOOT_ROWS // 2 + 1
            for column in range(max(cx - half_columns, 0), min(cx + half_columns + 1, TOWER_GRID_COLUMNS)):
                for row in range(max(cy - half_rows, 0), min(cy + half_rows + 1, TOWER_GRID_ROWS)):
                    cells[column][row] = True
    return cells


def own_road_data(holders):
    towers = []
    for index, ((x, y), (rx, ry)) in enumerate(holders):
        tower = {"type": "holder", "position": {"x": x, "y": y}, "rally_point": {"x": rx, "y": ry}}
        if index >= 3:
            tower["level"] = 1
        towers.append(tower)
    grid = holders_only_tower_grid([position for position, _ in holders])
    return dict(TESTLAND_DATA, towers=towers, objects=[], tower_grid=grid)


# The second stage's road crosses the first screen in an S and climbs out
# at the top right; the fifth's runs in low, turns back at a hairpin and
# leaves by the top.
WASTELAND_LEVELS["wasteland_level2_data.plist"] = own_road_data(
    [((200, 350), (200, 440)), ((560, 360), (560, 260)), ((900, 300), (840, 380)),
     ((780, 520), (870, 520)), ((660, 170), (660, 260))])
WASTELAND_LEVELS["wasteland_level5_data.plist"] = own_road_data(
    [((300, 300), (300, 200)), ((600, 300), (600, 200)), ((380, 540), (480, 500)),
     ((740, 540), (700, 450)), ((140, 300), (140, 200))])

# The sixth stage enters low on the left, zigzags across the first screen
# and leaves by the bottom, right of the hand.
WASTELAND_LEVELS["wasteland_level6_data.plist"] = own_road_data(
    [((160, 312), (160, 220)), ((520, 338), (520, 430)), ((800, 130), (900, 130)),
     ((600, 520), (600, 430))])


# ---- The necromancer and the pike post ----
# Skeletons the necromancer raises from enemies that fell in its range;
# pikemen the pike post puts on the road before it. Both fight where they
# stand (tools/gen-stage.cpp draws them and the two towers).
UNITS["allies"].update({
    "skeleton_soldier": {
        "health": 45,
        "armor": 0,
        "speed": 45.0,
        "block_range": 60,
        "life_bar": {"x": 0, "y": 30, "size": 1},
        "animations": walk_animations("skeleton"),
        "skills": [melee("skeleton_slash", 5, 1.0)],
    },
    "pikeman": {
        "health": 60,
        "armor": 5,
        "speed": 50.0,
        "block_range": 60,
        "life_bar": {"x": 0, "y": 30, "size": 1},
        "animations": walk_animations("pikeman"),
        "skills": [melee("pike_thrust", 9, 1.0)],
    },
})

# The raise: every body of an enemy that died in range, half a second after
# it fell, as long as fewer than three skeletons stand.
NECROMANCER_RAISE = {
    "key": "necromancer_tower",
    "id": "raise_dead",
    "main": True,
    "targets_dead_units": True,
    "max_targets": 3,
    "spawn_type": "skeleton_soldier",
    "spawn_delay": 0.5,
    "cooldown": 1.0,
    "range": 360,
    # The same figures as a stat record, which the info panel reads.
    "stats_data": {"cooldown": 1.0, "range": 360},
}

# The miasma's field: a pale mist and green bubbles where its two rings
# cross the road.
COMMONS.update({
    "miasma_mist": dict(COMMONS["fade_loop"], single_frame="miasma_mist.png", init_opacity=60,
                        opacity_start=160, opacity_mid=60),
    "miasma_bubbles": dict(COMMONS["fade_loop"], single_frame="miasma_bubbles.png", init_opacity=120,
                           opacity_start=255, opacity_mid=120, duration_fade_start=0.9),
})

TOWERS.update({
    "necromancers": {
        "necromancer_tower": {
            "type": "necromancer_tower",
            "cost": 90,
            "single_frame": "necromancer_tower.png",
            "info": {"skill_on_tower": "raise_dead", "display_name": "Necromancer", "type": "tower",
                     "merge_soldier_info": "skeleton_soldier"},
            "skills": [dict(NECROMANCER_RAISE)],
        },
        # The upgrade raises as the necromancer does and breathes a miasma
        # that slows the living enemies in its range every two seconds.
        "necromancer_tower_2": {
            "type": "necromancer_tower_2",
            "cost": 150,
            "single_frame": "necromancer_tower_2.png",
            "info": {"skill_on_tower": "raise_dead", "display_name": "Necromancer", "type": "tower",
                     "merge_soldier_info": "skeleton_soldier"},
            "skills": [
                dict(
                    NECROMANCER_RAISE,
                    key="tower_necromancer_miasma",
                    miasma_cooldown=2.0,
                    decals=[{"type": "miasma_mist"}, {"type": "miasma_bubbles"}],
                    modifier={"key": "unit_extra_data", "id": "necromancer_miasma", "speed_factor": 0.7,
                              "duration": 1.5},
                ),
            ],
        },
    },
    "pikes": {
        # The mercenaries' bar: a tap on it offers pikemen or soldiers for
        # gold, two at a time and four at most, put on the road three
        # quarters of the way along the stretch it reaches. Its spawner acts
        # only when the player hires, whatever its cooldown.
        "junk_bar": {
            "type": "junk_bar",
            "cost": 80,
            "single_frame": "pike_tower.png",
            "info": {"skill_on_tower": "mercenaries_spawner", "display_name": "Pike post", "type": "tower",
                     "merge_soldier_info": "pikeman"},
            "max_mercenaries": 4,
            "mercenaries": [
                {"id": "MERCENARY_PIKEMEN", "unit": "pikeman", "price": 40, "sprite": "card_icon_spearman.png",
                 "offset": {"x": -44, "y": 96}},
                {"id": "MERCENARY_SOLDIERS", "unit": "soldier", "price": 30, "sprite": "card_icon_soldier.png",
                 "offset": {"x": 44, "y": 96}},
            ],
            "skills": [
                {
                    "key": "spawn_on_path",
                    "id": "mercenaries_spawner",
                    "main": True,
                    "unit": "pikeman",
                    "amount": 2,
                    "max_units": 4,
                    "delay_units": 0.3,
                    "cooldown_override": True,
                    # A plist real reads as a double, which the skill does
                    # not take as a point: a range of one value places it.
                    "node_interpolation_value": {"min": 0.75, "max": 0.75},
                    "spawn_position_offset": {"x": 0, "y": -20},
                    # The pace the info panel shows: one hire's batch every
                    # four seconds at most is what the player can keep up.
                    "cooldown": 4.0,
                    "range": 320,
                    "stats_data": {"cooldown": 4.0, "range": 320},
                },
            ],
        },
    },
})

# The campaign's third stage builds both beside the road's first straight,
# on two holders of its own: the pike post (the mercenaries' bar) above it, the necromancer below,
# with the pikemen's stand inside the necromancer's range. Their skills
# stand at level 1, as a card's towers do, so that the info panel shows
# their figures.
WASTELAND_LEVELS["wasteland_level3_data.plist"] = own_road_data(
    [((560, 392), (560, 300)), ((960, 388), (960, 480)), ((420, 210), (420, 300)),
     ((650, 210), (650, 300)), ((60, 500), (60, 420)), ((160, 320), (160, 420))])
WASTELAND_LEVELS["wasteland_level3_campaign.plist"] = dict(
    wasteland_campaign(3),
    towers=TESTLAND_CAMPAIGN["towers"] + [{"tag": 4, "type": "junk_bar"}, {"tag": 5, "type": "necromancer_tower"}],
)


# ---- The stage props the player taps ----
# Their art is tools/gen-touch-props.cpp: frame animations below, and the
# skeletons of the assembly line's lights, the pointing hand and the
# warm-up barrel.
def _frames(prefix, *names_and_counts):
    return {"animations": {prefix + "_" + name: {"prefix": prefix + "_" + name, "fromIndex": 1,
                                                 "toIndex": count}
                           for name, count in names_and_counts}}


ANIMATIONS.update({
    "gold_chest_animations.plist": _frames("gold_chest", ("run", 4)),
    "tap_crate_animations.plist": _frames("tap_crate", ("idle", 2), ("tap", 2), ("end", 3)),
    "popup_mole_animations.plist": _frames("popup_mole", ("pop", 4), ("hit", 2), ("miss", 2)),
    "stage_lamp_animations.plist": _frames("stage_lamp", ("stage1", 2), ("stage2", 2), ("stage3", 2)),
    "assembly_line_animations.plist": _frames(
        "assembly_line", *((name, 2) for name in ("disabled", "enabledstart", "enabledloop", "spawnstart",
                                                  "spawnloop", "spawnstop", "cancel"))),
    "delver_spot_animations.plist": _frames("delver_spot", ("idle", 1)),
})
TOUCH_SKELETONS = ["factorylights_animations.plist", "tutorial_hand_animations.plist",
                   "warm_barrel_animations.plist"]


def _simon_pad(x, y, flip=False):
    return {"position": {"x": x, "y": y},
            "object": {"key": "simon_objects", "layer": "entities", "sprite": "simon_pad.png",
                       "sprite_light": "simon_pad_light.png", "sprite_fail": "simon_pad_fail.png",
                       "touch_sound": "tower_build", "flip": flip}}


# A chest pays its gold at a tap, or by itself after the cards'
# "gold_chest_time"; the number that pops over it is "wave_gold_feedback".
COMMONS["gold_chest"].update({
    "key": "gold_chest",
    "animations": {"animations_file": "gold_chest_animations.plist"},
    "layer": "entities",
})
COMMONS.update({
    "wave_gold_feedback": dict(COMMONS["numbers"]),
    # A crate that wobbles at each tap and bursts at the third.
    "touch_crate": {
        "key": "touch",
        "animations": {"animations_file": "tap_crate_animations.plist"},
        "touches_for_event": 3,
        "animation_on_touch": "tap",
        "animation_on_end": "end",
        "animation_idle": "idle",
        "remove_on_end": True,
    },
    # A mole that pops out of its hole now and then: tapped, it ducks dazed.
    "popup_mole": {
        "key": "touch_on_event",
        "animations": {"animations_file": "popup_mole_animations.plist"},
        "animation_on_event": "pop",
        "animation_end": "hit",
        "animation_not_touch": "miss",
        "min_cooldown": 3.0,
        "max_cooldown": 6.0,
        "random_flip": True,
        "set_first_frame_on_event": True,
    },
    # A barrel that warms up over two taps and blows steam at the third.
    "warmup_barrel": {
        "key": "multi_object_event",
        "animation_exoskeleton": "warm_barrel",
        "idle_animation_name": "idle",
        "start_on_loop": True,
        "touches_treshold": 3,
        "warming_up_animation_name": "warm",
        "run_animation_name": "run",
        "cooldown": 3.0,
    },
    # A lamp that a tap turns dim, a second tap bright (blinking a few
    # times), and that goes dark again by itself.
    "staged_lamp": {
        "key": "touch_with_stages",
        "animations": {"animations_file": "stage_lamp_animations.plist"},
        "touch_stages": [
            {"animation_name": "stage1", "is_loop": True, "cooldown": 0.2},
            {"animation_name": "stage2", "is_loop": True, "cooldown": 0.5},
            {"animation_name": "stage3", "limited_loop": True, "loop_times": 3, "cooldown": 2.0,
             "auto_finish": False},
        ],
    },
    # A factory line the wave-tied spawner starts: a tap in its armed
    # window cancels the spawn it announces.
    "assembly_line": {
        "key": "assembly_line",
        "animations": {"animations_file": "assembly_line_animations.plist"},
        "show_tutorial_hand": True,
        "wait": 4.0,
    },
    # Four pads of the memory game around the controller's anchor.
    "simon_memory_game": {
        "key": "simon_controller",
        "sequence_start_level": 3,
        "achievement_level": 6,
        "achievement_event": "simon_achievement",
        "no_play_time_warning": 10,
        "simon_objects": [_simon_pad(-40, 40), _simon_pad(40, 40, True), _simon_pad(-40, -40),
                          _simon_pad(40, -40, True)],
    },
    # The guest character's spot; a touch sends the guest down the road.
    "delver_guest": {
        "key": "delver_object",
        "unit": "delver",
        "animations": {"animations_file": "delver_spot_animations.plist"},
    },
})
UNITS["allies"].update({
    "delver": dict(UNITS["enemies"]["grunt"], health=60, gold=0,
                   skills=[{"key": "skill_delver_guy", "id": "on_touch_skill"}]),
})

# The fourth stage has a road of its own: low and straight across the first
# screen and up its climb, out by the top. It shows the props on
# the grass above the straight. Its holders keep clear of the counters, the
# hand and the props: above the straight and right of the climb.
WASTELAND_LEVELS["wasteland_level4_data.plist"] = dict(own_road_data(
    [((100, 330), (100, 230)), ((480, 320), (480, 230)), ((790, 410), (672, 410)),
     ((820, 520), (705, 520))]), objects=[
    {"type": "touch_crate", "position": {"x": 260, "y": 470}},
    {"type": "staged_lamp", "position": {"x": 380, "y": 500}},
    {"type": "warmup_barrel", "position": {"x": 680, "y": 470}},
    {"type": "popup_mole", "position": {"x": 820, "y": 300}},
])

# The options screens: the language screen offers only the languages whose
# texts the bundle has (English and Arabic, the files of
# bundle/localization) and shows the others grey; and the credits roll, one
# label per entry stacked down the page, each entry's "y_position" below the
# one before.
# Every language of the language screen has its table, so none is greyed.
METAGAME["languages_disabled"] = {}

CREDITS_ROLE = {"font": "Freeroad Bold.ttf", "font_size": 30, "color": {"r": 236, "g": 196, "b": 84}}
CREDITS_NAMES = {"font": "Freeroad Regular.ttf", "font_size": 22, "color": {"r": 240, "g": 232, "b": 214}}
# Each part of the roll: its heading's key (CREDITS_GAP points below the
# part before) and the key of the names under it (12 points below the
# heading), one name a line. One file serves every language, while the page
# is 3600 points tall in most languages, 4500 in Turkish, Russian, Korean,
# Japanese and Chinese and 6300 in Arabic: their fonts stand taller, and
# each language's own edition (the next to last part, its text in that
# language's table) names as many people as fill its page. So the thanks
# come into view last on every page, in its last screen, and no entry runs
# past its end, where it would never be seen (UIMapOptionsCreditsTest holds
# every language to that). The CJK fonts keep only the letters of the
# tables: run tools/gen-fonts.py after changing these texts.
CREDITS_GAP = 40
CREDITS_PARTS = (
    ("CREDITS_DESIGN_TITLE", "CREDITS_DESIGN_NAMES"),
    ("CREDITS_PROGRAMMING_TITLE", "CREDITS_PROGRAMMING_NAMES"),
    ("CREDITS_ART_TITLE", "CREDITS_ART_NAMES"),
    ("CREDITS_ANIMATION_TITLE", "CREDITS_ANIMATION_NAMES"),
    ("CREDITS_SOUND_TITLE", "CREDITS_SOUND_NAMES"),
    ("CREDITS_WRITING_TITLE", "CREDITS_WRITING_NAMES"),
    ("CREDITS_PRODUCTION_TITLE", "CREDITS_PRODUCTION_NAMES"),
    ("CREDITS_TESTING_TITLE", "CREDITS_TESTING_NAMES"),
    ("CREDITS_LOCALISATION_TITLE", "CREDITS_LOCALISATION_NAMES"),
    ("CREDITS_FONTS_TITLE", "CREDITS_FONTS_NAMES"),
    ("CREDITS_EDITION_TITLE", "CREDITS_EDITION_NAMES"),
    ("CREDITS_THANKS_TITLE", "CREDITS_THANKS_TEXT"),
)
CREDITS = {
    "credits": {
        "texts": [
            entry
            for heading, names in CREDITS_PARTS
            for entry in (dict(CREDITS_ROLE, y_position=CREDITS_GAP, text=heading),
                          dict(CREDITS_NAMES, y_position=12, text=names))
        ]
    }
}
FILES["credits_settings.plist"] = CREDITS


def asset_entry(textures=(), animations=(), sounds=()):
    """One asset group: sprite sheets, animation files and sound lists."""
    entry = {}
    if textures:
        entry["textures"] = {name: {"pixelFormat": "RGBA8888"} for name in textures}
    if animations:
        entry["animations"] = {name: True for name in animations}
    if sounds:
        entry["sounds"] = {name: True for name in sounds}
    return entry


# The asset lists each scene change unloads and loads. The doors and their
# bar are in a sheet of their own that stays loaded; the title screen's art
# (tools/gen-frontend.cpp) goes when the title screen is left.
ASSET_LISTS = {
    "loadingScene.assets.plist": {
        "common": asset_entry(["loading-doors.plist"], ["loadingScreen_animations.plist"]),
    },
    "mainScreenScene.assets.plist": {
        "splash": asset_entry(["frontend.plist"],
                              ["SplashQMLogo_animations.plist", "SplashQMGlow_animations.plist"]),
        "main_menu": asset_entry(["frontend.plist", "save-slots.plist", "map-popups.plist", "options.plist"],
                                 ["main_menu_back_animations.plist", "main_menu_front_animations.plist",
                                  "menulogo_animations.plist"]),
    },
    "gameScene.common.assets.plist": {
        # The cloud-save alerts may show over a stage; every tower carries
        # the arrow that marks its ability ready; the boosters' show opens
        # the stage. The HUD's sheet comes first: the skeletons of the arrow
        # and the show are made of its pictures.
        "common": asset_entry(["save-slots.plist", "map-popups.plist", "ingame-hud.plist"],
                              ["ability_arrow_animations.plist", "booster_anim_animations.plist",
                               "booster_energy_animations.plist", "booster_life_animations.plist",
                               "booster_power_animations.plist", "booster_resouce_animations.plist",
                               "ingame_hud_wave_animations.plist"]),
        # The stage's sounds are decoded while it loads, and dropped with it.
        "common_wasteland": asset_entry(["testland-units.plist", "testland-effects.plist", "weather.plist",
                                         "testland-props.plist", "stage-objects.plist", "touch-props.plist"],
                                        sorted(ANIMATIONS) + TOUCH_SKELETONS, ["sounds_stage.plist"]),
        **{"wasteland_level_%d" % stage: {} for stage in range(1, len(WASTELAND_FLAG_SPOTS) + 1)},
        "cards": {"card_epic_mad_marc": {}},
    },
    # The campaign map's groups: the HUD and flags for every world, each
    # world's map and props in its own group (tools/gen-frontend.cpp).
    "mapScene.assets.plist": dict(
        {
            key: {}
            for key in ("map", "deck_builder", "challenges", "quests", "briefing", "map_selection", "news",
                        "encyclopedia", "new_card_screen", "difficulty")
        },
        # The end-stage sheet lends the briefing's boosters their icons and
        # the bar its plutonium counter; the title's sheet, loaded after it,
        # keeps its own close button.
        common=asset_entry(["end-stage.plist", "map-hud.plist", "frontend.plist", "save-slots.plist",
                            "map-popups.plist", "options.plist", "quests.plist", "missions.plist"],
                           ["stage_flag_animations.plist", "bonus_stage_flag_animations.plist",
                            "boss_flag_animations.plist", "flag_star_animations.plist",
                            "map_flag_bottom_animations.plist", "map_alert_icon_animations.plist",
                            "map_alert_newcard_animations.plist", "MapAlertAnimRed_animations.plist",
                            "MapAlertAnimGreen_animations.plist", "booster_sparks_animations.plist",
                            "questbox_animations.plist", "questboxglow_animations.plist",
                            "Missionprogressbarmax_animations.plist", "mission_lvl_xp_animations.plist"]),
        # The world's map alone on its sheet, and its props; the boss prop's
        # fall is drawn from the props' sheet.
        map_wasteland=asset_entry(["map-wasteland.plist", "map-wasteland-props.plist"],
                                  ["map_boss_wasteland_animations.plist", "bossflag_wasteland_defeat_animations.plist"]),
        map_swamp=asset_entry(["map-swamp.plist"],
                              ["stage_flag_swamp_animations.plist", "bonus_stage_flag_swamp_animations.plist"]),
        # The deck screen: its own sheet and skeletons, and the card hand's
        # pictures that the collection shows (tools/gen-deck-builder.cpp,
        # tools/gen-cards.cpp), and the end-of-stage sheet for its tooltip box
        # (tools/gen-end-stage.cpp).
        deck_builder=asset_entry(["ingame-cards.plist", "deck-builder.plist", "end-stage.plist"],
                                 ["lvlupfx_animations.plist", "skill_fx_animations.plist",
                                  "card_info_skill_Alert_animations.plist",
                                  "card_info_skill_MaxLvL_animations.plist",
                                  "card_info_skill_MaxLvL_small_animations.plist",
                                  "daily_gift_relojfire_animations.plist", "glowwthite_animations.plist",
                                  "heartstatbooster1_animations.plist", "arrow_animations.plist",
                                  "card_info_stats_animations.plist"]),
        # The world selector and the difficulty screens (tools/gen-map-selector.cpp).
        map_selection=asset_entry(["map-selector.plist"],
                                  ["newUnlockMapLock_animations.plist", "newUnlockMapPapiro_animations.plist",
                                   "newUnlockMapFuego_animations.plist", "newUnlockMapFx_animations.plist",
                                   "map_selection_item_fx_animations.plist"]),
        difficulty=asset_entry(["difficulty.plist"], ["difficulty_effect_animations.plist"]),
        # The daily gifts' cards and clock (tools/gen-daily-gift.cpp); the
        # rewards sheet lends the light behind a card's amount, the end-stage
        # sheet (common) the level bar and the level-up effects' pictures.
        daily_rewards=asset_entry(["daily-gift.plist", "rewards.plist"],
                                  ["daily_gift_reloj_animations.plist", "daily_gift_shinecard_animations.plist",
                                   "RewardDailyAnim_animations.plist", "card_boost_anim_animations.plist",
                                   "cardlvlup_effect_animations.plist", "bolt_currency_animations.plist",
                                   "lvlupfx_animations.plist"]),
        # The hero room's portraits, stat slots and bars (tools/gen-hero-room.cpp);
        # the deck screen's sheet lends the badges, the button and the skills.
        hero_room=asset_entry(["hero-room.plist"],
                              ["chargedbar_animations.plist", "charged_bar_stripes_animations.plist"]),
        # The encyclopedia's cards, tabs and polaroids (tools/gen-encyclopedia.cpp);
        # the stage's unit sheet lends the enemies' frames, and the stage's
        # notifications sheet each enemy's 50x35 strip picture.
        encyclopedia=asset_entry(["encyclopedia.plist", "testland-units.plist", "notifications.plist"],
                                 ["encyclopedia_polaroids_wasteland_animations.plist",
                                  "encyclopedia_polaroids_swamp_animations.plist",
                                  "encyclopedia_polaroids_unknown_animations.plist"]),
    ),
}


# ---- Dialogues and comics of the wasteland's second stage ----
# The captain (the hero card's dialogue image) talks with the scout before
# the stage and before its second wave; the intro comic has two pages of 3
# and 2 panels (tools/gen-dialogues.cpp draws them), the outro one page.
CARDS["cards"]["card_epic_mad_marc"]["dialogue_image"] = "dialogue_portrait_captain.png"
CARDS["cards"]["card_epic_mad_marc"]["info"]["display_name"] = "HERO_CAPTAIN_NAME"


def dialogue_line(focus, texts, speaker, **extra):
    return dict({"focus": focus, "left_portrait": "equipped_hero",
                 "right_portrait": "dialogue_portrait_scout.png", "speaker_name": speaker,
                 "texts": texts}, **extra)


WASTELAND_LEVELS["wasteland_level2_campaign.plist"]["dialogues"] = {
    "start_level": [
        dialogue_line("right", ["DIALOGUE_W2_START_1"], "DIALOGUE_SCOUT_NAME"),
        dialogue_line("left", ["DIALOGUE_W2_START_2"], "equipped_hero"),
        dialogue_line("right", ["DIALOGUE_W2_START_3"], "DIALOGUE_SCOUT_NAME"),
    ],
    "start_level_delay": 0.5,
    "pre_wave2": [
        dialogue_line("right", ["DIALOGUE_W2_WAVE2_1"], "DIALOGUE_SCOUT_NAME"),
        dialogue_line("left", ["DIALOGUE_W2_WAVE2_2"], "equipped_hero"),
    ],
    "pre_wave2_delay": 1.0,
}
# The wasteland's fifth stage hands the player the cluster strike before
# its second wave: the card's announcement holds the stage until it closes.
WASTELAND_LEVELS["wasteland_level5_campaign.plist"]["ingame_new_cards"] = {
    "pre_wave2": "card_tactic_cluster_strike",
}
# A won stage's dialogue holds back that arrival's map lessons and
# announcements until the next arrival (a card left waiting holds the flags
# back too): after the fourth stage nothing is due, where after the first
# (the next-stage lesson) or the second (the deck lesson, which ends at the
# third flag) the lesson would point at a flag already won.
METAGAME["dialogues"] = {
    "wasteland": {
        "complete_stage4": [
            dialogue_line("right", ["DIALOGUE_W4_COMPLETE_1"], "DIALOGUE_SCOUT_NAME"),
            dialogue_line("left", ["DIALOGUE_W4_COMPLETE_2"], "equipped_hero"),
        ],
        "complete_stage4_delay": 0.5,
    },
}


# A comic text's box fits inside its panel's balloon (tools/gen-dialogues.cpp):
# panels 1 to 3 are narrow, 4 and 5 wide.
def comic_text(key, point):
    width = 170 if point <= 3 else 270
    return {"id": key, "attachPointName": "text%d" % point, "size": 18, "color": {"r": 20, "g": 20, "b": 20},
            "content_size": {"width": width, "height": 60}}


def comic_page(frames, texts):
    return {"cant_frames": frames, "frame_delay": [0.6] * frames,
            "text": [comic_text(key, point) for key, point in texts]}


FILES["comics_settings.plist"] = {
    "wasteland_level2": {
        "intro": {
            "animations_key": "comic_wasteland2",
            "fix_scale": True,
            "pages": [
                comic_page(3, [("COMIC_W2_INTRO_1", 1), ("COMIC_W2_INTRO_2", 2), ("COMIC_W2_INTRO_3", 3)]),
                comic_page(2, [("COMIC_W2_INTRO_4", 4), ("COMIC_W2_INTRO_5", 5)]),
            ],
        },
        "outro": {
            "animations_key": "comic_wasteland2",
            "pages": [comic_page(3, [("COMIC_W2_OUTRO_1", 1), ("COMIC_W2_OUTRO_2", 2), ("COMIC_W2_OUTRO_3", 3)])],
        },
    },
}
ASSET_LISTS["gameScene.common.assets.plist"]["wasteland_level_2"] = asset_entry(
    ["dialogue.plist"], ["comic_wasteland2_animations.plist"])
ASSET_LISTS["mapScene.assets.plist"]["common"]["textures"]["dialogue.plist"] = {"pixelFormat": "RGBA8888"}

# The map's arrival and lessons: the first visit's clouds, the new world's
# portrait and the lessons' glows (tools/gen-map-arrival.cpp), the pointing
# hand (the touch props' sheet), the swamp's opening and the sparks at the
# maps button.
for sheet in ("touch-props.plist", "map-arrival.plist"):
    ASSET_LISTS["mapScene.assets.plist"]["common"]["textures"][sheet] = {"pixelFormat": "RGBA8888"}
for skeleton in ("tutorial_hand_animations.plist", "lvlupfx_animations.plist", "swamp_clouds_map_animations.plist"):
    ASSET_LISTS["mapScene.assets.plist"]["common"]["animations"][skeleton] = True


# ---- The teaching stage ----
# "wasteland" 1 teaches the game step by step (its road and holders come
# from tools/gen-stage.cpp): a first tower on the holder at (460, 250), the
# hero sent to (460, 175), a sniper on the holder at (380, 360), a squad
# near (543, 283) and a keg on (229, 232). Its hand is the lessons' own
# deck: the first tower and the sniper are the archer and the quake tower
# under other names, the misfits a squad of guards, the keg a rain of fire
# with its own name and pictures.
def own_shooter(figure, position):
    # The archer tower's shooter as another figure (`figure`_idle_down_0001.png
    # and the rest, tools/gen-stage.cpp), standing at `position` on its own
    # body: a derived tower that names its own shooters replaces the base's.
    return [dict(TOWERS["archers"]["archer_tower"]["shooters"][0], position=position,
                 animations=shooter_animations(figure))]


TOWERS["archers"]["machinegunner"] = {
    "base_unit": "archer_tower",
    "type": "machinegunner",
    "info": {"skill_on_tower": "arrows", "display_name": "Machine gunner", "type": "tower"},
    # Its own keep and gunner, as its card shows them.
    "single_frame": "machinegunner_tower.png",
    "shooters": own_shooter("machinegunner", {"x": 0, "y": 40}),
}
# The sniper reaches far: from its holder below the road it covers the bend
# above, where the ability lesson's rat stops (a quake tower's reach would
# leave every node of the road outside its ring). Its own definition rather
# than a derived one: derived skills are added to the base's, not laid over
# them.
TOWERS["quake"]["sniper"] = copy.deepcopy(TOWERS["quake"]["quake_tower"])
TOWERS["quake"]["sniper"].update({
    "type": "sniper",
    "info": {"skill_on_tower": "quake", "display_name": "Sniper", "type": "tower"},
    # Its own tall tower and rifleman, as its card shows them.
    "single_frame": "sniper_tower.png",
})
TOWERS["quake"]["sniper"]["shooters"][0].update(position={"x": 0, "y": 44}, animations=shooter_animations("sniper"))
for skill in TOWERS["quake"]["sniper"]["skills"]:
    if "range" in skill.get("stats_data", {}):
        skill["stats_data"]["range"] = 600
def lesson_info(original, text):
    return dict(CARDS["cards"][original]["info"], display_name="CARD_NAME_" + text,
                display_description="CARD_DESC_" + text)


# A lesson card's pictures: its own, in the hand, the deck row and the
# collection.
def lesson_pictures(picture):
    return {"icon": "card_icon_%s.png" % picture, "icon_new": "big_portraits_cards_%s.png" % picture,
            "small_icon_new": "card_small_icon_%s.png" % picture}


CARDS["cards"].update({
    "tower_machinegunner": dict(CARDS["cards"]["card_tower_archer"], part_key="machinegunner", qty_limit=1,
                                info=lesson_info("card_tower_archer", "MACHINE_GUNNER"),
                                **lesson_pictures("machinegunner")),
    "tower_sniper": dict(CARDS["cards"]["card_tower_quake"], part_key="sniper", cost=80,
                         info=lesson_info("card_tower_quake", "SNIPER"), **lesson_pictures("sniper")),
    "tactic_misfits": dict(CARDS["cards"]["card_squad_guards"], cost=10,
                           info=lesson_info("card_squad_guards", "MISFITS"), **lesson_pictures("misfits")),
    "card_tactic_explosivekeg": dict(CARDS["cards"]["card_rain_of_fire"], cost=15, fh_cooldown=5.0,
                                     proyectile=sky_drop("keg_drop.png", 80, 30, 30, from_sky=True),
                                     icon="card_icon_keg.png", icon_new="big_portraits_cards_keg.png",
                                     small_icon_new="card_small_icon_keg.png",
                                     info=lesson_info("card_rain_of_fire", "EXPLOSIVE_KEG")),
})
# The harpooners the wasteland's third stage lends the hand at its second
# wave: a squad of three spearmen, the player's to keep once the stage is
# won. Not among the shop's deals: the stage gives them.
CARDS["cards"]["tactic_harpooners"] = dict(
    copy.deepcopy(CARDS["cards"]["card_squad_guards"]), unit="soldier_spear", cost=15,
    icon="card_icon_harpooners.png", icon_new="big_portraits_cards_harpooners.png",
    small_icon_new="card_small_icon_harpooners.png",
    info={"display_name": "CARD_NAME_HARPOONERS", "display_description": "CARD_DESC_HARPOONERS"})
CARDS["tutorial_deck"] = ["tower_machinegunner", "tower_sniper", "tactic_misfits", "card_tactic_explosivekeg"]

# The melee reinforcement joins the collection once the wasteland's third
# stage is won.
CARDS["cards"]["card_reinforcement_melee"].update({"world_needed": "wasteland", "stage_needed": 3})

# The deck lesson's card: the fire truck, a tower of quick shooters that
# joins the collection once the wasteland's second stage is won. Its
# announcement never puts it into a free slot (that is the rule for the
# card of this name), so the lesson that follows on the map has the player
# equip it into one of the deck's free tower slots.
TOWERS["archers"]["fire_truck"] = {
    "base_unit": "archer_tower",
    "type": "fire_truck",
    "info": {"skill_on_tower": "arrows", "display_name": "Fire truck", "type": "tower"},
    # Its own wagon, and its hose man on the wagon's bed behind the cab.
    "single_frame": "firetruck_tower.png",
    "shooters": own_shooter("firetrucker", {"x": -16, "y": 20}),
}
CARDS["cards"]["tower_firetrucker"] = dict(
    {key: value for key, value in CARDS["cards"]["card_tower_archer"].items() if key != "stars_needed"},
    part_key="fire_truck", cost=80, qty_limit=1, world_needed="wasteland", stage_needed=2,
    info=lesson_info("card_tower_archer", "FIRE_TRUCK"), **lesson_pictures("firetruck"))
CARDS["cards_init_collection"].append("tower_firetrucker")

# The rat the ability lesson is about: it walks to the road's node 60, below
# the sniper's holder, where the lesson stops play around it. Its health
# carries it past the lessons' towers to that node; outside the lessons its
# skill brings it down to a plain rat's.
UNITS["enemies"]["rat_tutorial"] = {
    "health": 1000,
    "armor": 0,
    "speed": 30.0,
    "gold": 10,
    "skulls": 1,
    "life_bar": {"x": 0, "y": 22, "size": 1},
    "animations": walk_animations("rat"),
    # A skill without a cooldown never counts down to its start: the short
    # one lets the lesson's skill start on the step the rat reaches its node.
    "skills": [melee("rat_bite", 3, 0.8),
               {"key": "rat_tutorial", "id": "rat_tutorial", "road_node": 60, "cooldown": 0.1}],
    "info": {"display_name": "Rat", "display_bottom_image": "gui_bottom_info_picture_rat.png", "type": "enemy"},
}

LESSON_DATA = {
    "terrain": 0,
    "tutorial": True,
    # No build spots: a spot is a tower that takes its footprint of the build
    # grid, and the lessons' cards are dropped exactly on the holders of the
    # map, which must stay free for them.
    "towers": [],
    "gold_amount": 10,
    "gold_cooldown": 5.0,
    # The hero waits on the road beside the first tower's holder, where the
    # lessons' hero drag starts, close enough to its circle for one
    # spotlight to show both.
    "hero_position": {"x": 545, "y": 285},
    "oil_amount": TESTLAND_DATA["oil_amount"],
    "oil_cooldown": 8.0,
    "back_color": TESTLAND_DATA["back_color"],
    # Towers stand on the map's two holders only, the first tower's and the
    # sniper's; anywhere inside the lesson's green circle round either (25
    # map units) the card's ghost shows its place and the drop builds.
    "tower_grid": holders_only_tower_grid([(460, 250), (380, 360)], reach=25),
}
# Three waves, each called by the player as a lesson asks: grunts, then
# grunts with the rat, then the grunts the keg is for. The long intervals
# leave the calls to the lessons.
LESSON_CAMPAIGN = dict(
    TESTLAND_CAMPAIGN,
    oil=40,
    towers=[],
    waves=[
        {"subwaves": [{"path_index": 0, "spawns": [spawn("grunt", 3, 60)]}]},
        {"interval": 9000, "gold": 40, "oil": 10,
         "subwaves": [{"path_index": 0, "spawns": [spawn("grunt", 3, 60, 150), spawn("rat_tutorial", 1, 30)]}]},
        {"interval": 9000, "gold": 40, "oil": 10,
         "subwaves": [{"path_index": 0, "spawns": [spawn("grunt", 6, 30)]}]},
    ],
)
# Before the third wave the scout warns the captain: a player on a game
# controller learns the pointer and the zoom once this dialogue closes, and
# the next-wave button waits for its end either way.
LESSON_CAMPAIGN["dialogues"] = {
    "pre_wave3": [
        dialogue_line("right", ["DIALOGUE_W1_WAVE3_1"], "DIALOGUE_SCOUT_NAME"),
        dialogue_line("left", ["DIALOGUE_W1_WAVE3_2"], "equipped_hero"),
        dialogue_line("right", ["DIALOGUE_W1_WAVE3_3"], "DIALOGUE_SCOUT_NAME"),
    ],
    "pre_wave3_delay": 1.0,
}
WASTELAND_LEVELS["wasteland_level1_data.plist"] = LESSON_DATA
WASTELAND_LEVELS["wasteland_level1_campaign.plist"] = LESSON_CAMPAIGN
ASSET_LISTS["gameScene.common.assets.plist"]["wasteland_level_1"] = asset_entry(["dialogue.plist"], [])

# The lessons' hand, circles and dashed line (tools/gen-tutorial.cpp).
ANIMATIONS.update({
    "tutorial_circle_animations.plist": _frames("tutorial_circle", ("run", 4)),
    "tutorial_circle_green_animations.plist": _frames("tutorial_circle_green", ("run", 4)),
})
_stage_common = ASSET_LISTS["gameScene.common.assets.plist"]["common_wasteland"]
_stage_common["textures"]["tutorial.plist"] = {"pixelFormat": "RGBA8888"}
# The lessons' tooltip box is the end screen's tooltip box.
_stage_common["textures"]["end-stage.plist"] = {"pixelFormat": "RGBA8888"}
_stage_common["animations"].update({"tutorial_circle_animations.plist": True,
                                    "tutorial_circle_green_animations.plist": True})
# The sample world's stages are made of the wasteland's art, and load it
# as one of its own stages does.
ASSET_LISTS["gameScene.common.assets.plist"]["common_testland"] = _stage_common
# The tower-skill lesson runs on any stage: its tooltip box (the end
# screen's) and its pointing hand (the touch props' sheet) load with every
# stage.
_every_stage = ASSET_LISTS["gameScene.common.assets.plist"]["common"]
for sheet in ("end-stage.plist", "touch-props.plist"):
    _every_stage["textures"][sheet] = {"pixelFormat": "RGBA8888"}
_every_stage["animations"]["tutorial_hand_animations.plist"] = True
# The boosters' sparks a stage greets its chosen boosters with: the loading
# scene forgets the map's animation files, so the stage lists its own.
_every_stage["animations"]["lvlupfx_animations.plist"] = True
# The lessons' controller prompt (tools/gen-controller-prompt.cpp).
_stage_common["textures"]["controller-prompt.plist"] = {"pixelFormat": "RGBA8888"}
_stage_common["animations"]["tutorial_game_controller_animations.plist"] = True
_stage_common["animations"]["tutorial_siri_animations.plist"] = True
# Every stage draws the drag line of the lessons' sheet and the shine of the
# tower menu's relocation bar (tools/gen-tutorial.cpp, tools/gen-tower-menu.cpp).
for sheet in ("tutorial.plist", "tower-menu.plist"):
    _every_stage["textures"][sheet] = {"pixelFormat": "RGBA8888"}
_every_stage["animations"]["tower_relocation_shine_animations.plist"] = True
# A card a booster improves wears the daily gifts' ring (tools/gen-daily-gift.cpp).
_every_stage["textures"]["daily-gift.plist"] = {"pixelFormat": "RGBA8888"}
_every_stage["animations"]["card_boost_anim_animations.plist"] = True
# The notifications' buttons wear the map's red alert badge (its pictures
# are in the map pop-ups' sheet).
_every_stage["animations"]["MapAlertAnimRed_animations.plist"] = True


# Each card of the collection has its group, loaded when it is in the
# player's deck, and so do the harpooners the third stage lends the hand
# and the deck's two empty slots; the cards draw from the stage's common
# sheets.
ASSET_LISTS["gameScene.common.assets.plist"]["cards"] = {
    card: {} for card in list(CARDS["cards"]) + ["tactic_harpooners", "card_tower_locked", "card_tactic_locked"]}
# A hero's card shows its big portrait, the hero room's (tools/gen-hero-room.cpp),
# in the victory's row of cards.
for card, definition in CARDS["cards"].items():
    if definition.get("info", {}).get("is_hero"):
        ASSET_LISTS["gameScene.common.assets.plist"]["cards"][card] = asset_entry(["hero-room.plist"])


# The info panel lays an object out by its info's "type": every enemy is
# an "enemy" (a derived enemy's own info replaces its base's whole), every
# card that is not a tower a "card", and the reinforcement's soldiers, which
# a player may tap, "soldier"s.
def type_infos():
    for enemy in UNITS["enemies"].values():
        if "info" in enemy:
            enemy["info"].setdefault("type", "enemy")
    for card in CARDS["cards"].values():
        if card.get("type") not in TOWER_CARD_TYPES and "info" in card:
            card["info"].setdefault("type", "card")
    # The heroes a player can field show their names.
    for hero in ("hero_aster", "hero_chainer"):
        UNITS["allies"][hero]["info"].setdefault("display_name", "HERO_NAME_" + hero[len("hero_"):].upper())
    for soldier, name in (("soldier", "Soldier"), ("soldier_spear", "Spearman")):
        UNITS["allies"][soldier].setdefault("info", {"display_name": name, "type": "soldier"})
    # A unit's starting health is a line of its card info for the game's
    # own use: no panel has a title for it, so none shows it.
    for group in ("allies", "enemies"):
        for unit in UNITS[group].values():
            # A unit without its own info shows its base's, or none.
            info = unit.get("info")
            if info is None:
                continue
            for panel in ("deck_info", "card_info"):
                hidden = info.setdefault(panel, {}).setdefault("not_show", [])
                if "initHealth" not in hidden:
                    hidden.append("initHealth")


# Card types that build a tower: their info is the tower's own.
TOWER_CARD_TYPES = (5, 6, 7)


# Every enemy's name is a text of the language tables ("ENEMY_NAME_" and
# the key of the enemy the name was written for), so the info panel, the
# encyclopedia, the wave tooltips and the quests show it in the player's
# language. Derived enemies that share their base's info share its name.
ENEMY_NAMES = {
    "Grunt": "grunt", "Brute": "grunt_brute", "Grunt chief": "grunt_chief", "Bomber": "grunt_bomber",
    "Sapper": "grunt_sapper", "Shaman": "shaman", "Stalker": "stalker", "Marker": "marker",
    "Visitor": "house_visitor", "Rager": "brute_rager", "Warlord": "warlord_boss", "Summoner": "summoner",
    "Splitter": "splitter", "Splitling": "splitling", "Pack leader": "pack_leader", "Pup": "pack_pup",
    "Quake grunt": "quake_grunt", "Brood brute": "brood_brute", "Herald": "herald", "Burrower": "burrower",
    "Charger": "charger", "Glider": "glider", "Bat": "bat", "Rubble thing": "rubble_thing",
    "Recycler": "recycler", "Final boss": "final_boss", "Hadron": "finalboss_hadron", "Rat": "rat_tutorial",
}


def enemy_name_keys():
    for key, enemy in UNITS["enemies"].items():
        info = enemy.get("info")
        name = info.get("display_name") if info else None
        if name is None or name.startswith("ENEMY_NAME_"):
            continue
        if name not in ENEMY_NAMES:
            sys.exit("gen-settings: the enemy %s's name %r has no text key" % (key, name))
        info["display_name"] = "ENEMY_NAME_" + ENEMY_NAMES[name].upper()


# The towers' and soldiers' names are texts of the language tables too, so
# the info panel shows them in the player's language: a name a card already
# words uses the card's text, the others a "TOWER_NAME_" text of their own.
UNIT_NAME_KEYS = {
    "Archer tower": "TOWER_NAME_ARCHER", "Beam tower": "TOWER_NAME_BEAM", "Storm tower": "TOWER_NAME_STORM",
    "Necromancer": "TOWER_NAME_NECROMANCER", "Pike post": "TOWER_NAME_PIKE_POST",
    "Sniper": "CARD_NAME_SNIPER", "Machine gunner": "CARD_NAME_MACHINE_GUNNER", "Fire truck": "CARD_NAME_FIRE_TRUCK",
    "Quake tower": "CARD_NAME_QUAKE", "Soldier": "CARD_NAME_SOLDIER", "Spearman": "CARD_NAME_SPEARMAN",
}


def tower_and_soldier_name_keys():
    records = [tower for group in TOWERS.values() if isinstance(group, dict) for tower in group.values()]
    records += list(UNITS["allies"].values())
    for record in records:
        info = record.get("info") if isinstance(record, dict) else None
        name = info.get("display_name") if isinstance(info, dict) else None
        if name is None or re.fullmatch(r"[A-Z0-9_]+", name):
            continue
        if name not in UNIT_NAME_KEYS:
            sys.exit("gen-settings: the name %r has no text key" % name)
        info["display_name"] = UNIT_NAME_KEYS[name]


# The flare that sweeps along the banner an alert badge sits on
# (tools/gen-map-popups.cpp): nine frames as "run", resting on the last as
# "idle". The map loads it with its badges.
ANIMATIONS["level_container_flare_animation.plist"] = {
    "animations": {
        "level_container_flare_run": {"prefix": "map_gui_top_level_container_flare_loop", "fromIndex": 1,
                                      "toIndex": 9},
        "level_container_flare_idle": {"prefix": "map_gui_top_level_container_flare_loop_0009.png",
                                       "fromIndex": 0, "toIndex": 0},
    }
}
ASSET_LISTS["mapScene.assets.plist"]["common"]["animations"]["level_container_flare_animation.plist"] = True


def figure_animation_files():
    # The figures walk and shoot on every stage: their files load with the
    # stages' units.
    for name, contents in FIGURE_ANIMATIONS.items():
        ANIMATIONS[name] = contents
        _stage_common["animations"][name] = True


def write_front_end():
    for folder, files in ((os.path.join("stages", "wasteland"), WASTELAND_LEVELS), ("", ASSET_LISTS)):
        os.makedirs(os.path.join(BUNDLE, folder), exist_ok=True)
        for name, contents in files.items():
            with open(os.path.join(BUNDLE, folder, name), "wb") as out:
                plistlib.dump(contents, out, fmt=plistlib.FMT_XML, sort_keys=True)


def derive_unit(base, record):
    # A record on a base, as the game derives it: the base's skills before
    # the record's own, its animations with the record's replacing theirs.
    derived = copy.deepcopy(base)
    derived.pop("base_unit", None)
    for key, value in record.items():
        if key == "base_unit":
            continue
        if key == "skills":
            derived["skills"] = base.get("skills", []) + copy.deepcopy(value)
        elif key == "animations":
            derived["animations"] = {**base.get("animations", {}), **copy.deepcopy(value)}
        else:
            derived[key] = copy.deepcopy(value)
    return derived


def announced_with_own_picture():
    # An enemy built on an announced one is announced too; its button shows
    # its own figure (the one its info panel pictures), not its base's.
    enemies = UNITS["enemies"]
    prefix = "gui_bottom_info_picture_"
    for name, record in enemies.items():
        if not isinstance(record, dict) or "notification" in record or "base_unit" not in record:
            continue
        base = enemies.get(record["base_unit"])
        if not isinstance(base, dict) or "notification" not in base:
            continue
        picture = record.get("info", {}).get("display_bottom_image") or base["info"]["display_bottom_image"]
        figure = picture[len(prefix):-len(".png")]
        record["notification"] = {**base["notification"], "button_image": "notification_%s.png" % figure}


def brute_kin_keep_their_skills():
    # The enemies built on the brute were made when the brute had no blow
    # of its own; a base's skills come before a record's own, so each would
    # now gain the brute's blow beside its own attack. They are written out
    # from the brute without it, and those built on them from them as they
    # stand here, as the game would derive each.
    enemies = UNITS["enemies"]
    written = copy.deepcopy(enemies)
    base = copy.deepcopy(written["grunt_brute"])
    base["skills"] = [skill for skill in base["skills"] if skill.get("id") != "brute_attack"]
    for key in ("armor_type", "life_bar", "health_title", "health_icon"):
        base.pop(key)
    for name, record in written.items():
        if not isinstance(record, dict) or "base_unit" not in record:
            continue
        parent = written.get(record["base_unit"])
        if record["base_unit"] == "grunt_brute":
            enemies[name] = derive_unit(base, record)
        elif isinstance(parent, dict) and parent.get("base_unit") == "grunt_brute":
            enemies[name] = derive_unit(parent, record)


def main():
    type_infos()
    enemy_name_keys()
    tower_and_soldier_name_keys()
    figure_animation_files()
    announced_with_own_picture()
    brute_kin_keep_their_skills()
    for folder, files in (("", FILES), ("levels", LEVELS), ("animations", ANIMATIONS)):
        os.makedirs(os.path.join(BUNDLE, folder), exist_ok=True)
        for name, contents in files.items():
            with open(os.path.join(BUNDLE, folder, name), "wb") as out:
                plistlib.dump(contents, out, fmt=plistlib.FMT_XML, sort_keys=True)
    write_front_end()


if __name__ == "__main__":
    main()
