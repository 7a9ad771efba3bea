#pragma once

#include <string>

// Which star skeletons a won stage shows: a star that also stands for a
// reward of the rewards list (cards, plutonium) carries that reward's badge.
namespace end_stage_stars {

struct Names {
    std::string left = "leftstar";
    std::string mid = "midstar";
    std::string right = "rightstar";
};

// `stars` won (0 to 3) with `entries` entries in the rewards list; with no
// entry every star is plain.
Names forRewards(int stars, int entries);

}  // namespace end_stage_stars
