#pragma once

// The cards the first stage's lessons ask for, by id.
namespace tutorial_cards {

inline constexpr const char* kFirstTower = "tower_machinegunner";
inline constexpr const char* kSniper = "tower_sniper";
inline constexpr const char* kFirstTactic = "tactic_misfits";
inline constexpr const char* kKeg = "card_tactic_explosivekeg";
inline constexpr const char* kHeroCard = "card_epic_mad_marc";

}  // namespace tutorial_cards
