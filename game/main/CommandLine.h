#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct CommandLine {
    std::string bundle;          // directory of the game data
    bool headless = false;       // run without a window
    int frames = -1;             // stop after this many frames; -1 runs until quit
    std::string screenshot;      // write the last frame as PNG here
    bool help = false;
    std::string stageWorld;      // play this world's stage instead of the main menu
    int stage = 0;
    bool sample = false;         // show the engine's sample scene instead of the main menu
    std::optional<unsigned> seed;  // seed of the game's random draws
    std::string endStage;        // "lose" or "win": the stage ends so, 1.5 s in
    int slot = 0;                // with a stage: the save slot it is played on; 0 none
    int speed = 1;               // seconds of game time a second of real time makes
    std::string url;             // a velmora:// link the game is opened with
};

// The game keeps this many save slots, numbered from 1.
inline constexpr int kSaveSlots = 3;
// The fastest the game's clock may run against real time (--speed).
inline constexpr int kMaxSpeed = 8;

// Parses the program's arguments. Answers nothing and fills `error` when an
// argument is unknown or malformed.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

// Why a screenshot could not be written to `path` (its folder is missing or
// read-only, or it is a folder); empty when it can. Checked before the first
// frame, so that a run does not play every frame for a picture it cannot keep.
std::string screenshotPathError(const std::string& path);

std::string usage();

}  // namespace velmora
