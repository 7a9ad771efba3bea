/*
 * Turns the program's arguments into a settings record, checks a screenshot target and supplies
 * the help text. Parsing goes through the arguments once from left to right and stops at the first
 * bad one; options that depend on each other are compared only after the loop, so their order does
 * not matter. Problems come back as text for the caller to show, as nothing is printed here.
 */
#include "game/main/CommandLine.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <limits>

namespace velmora {

// An empty result comes with the reason in error; on success error is left as it was. An option
// given twice keeps its last value, and --help does not end the parsing, so a bad argument after
// it still fails.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the value, so the loop does not read it as an option. Whatever follows is
        // taken, even text that looks like an option: "--bundle --sample" names a bundle
        // "--sample".
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--sample") {
            line.sample = true;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--bundle") {
            const std::string* v = value("--bundle");
            if (!v) return std::nullopt;
            line.bundle = *v;
        } else if (arg == "--screenshot") {
            const std::string* v = value("--screenshot");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            line.screenshot = *v;
        } else if (arg == "--seed") {
            const std::string* v = value("--seed");
            if (!v) return std::nullopt;
            unsigned seed = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
            // from_chars stops at the first character it cannot use, so the end has to be checked
            // as well: "12x" reads 12 but is refused. An empty value, a minus sign or a number too
            // large for unsigned is refused too.
            if (ec != std::errc() || end != v->data() + v->size()) {
                error = "--seed needs a non-negative number, not \"" + *v + "\"";
                return std::nullopt;
            }
            line.seed = seed;
        } else if (arg == "--stage") {
            // Both values have to exist before either is read: with --stage at index 0, at least 3
            // arguments are needed.
            if (i + 2 >= args.size()) {
                error = "--stage needs a world and a stage number";
                return std::nullopt;
            }
            const std::string& world = args[++i];
            const std::string& number = args[++i];
            int stage = 0;
            auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), stage);
            if (world.empty() || ec != std::errc() || end != number.data() + number.size() ||
                stage < 1) {
                error = "--stage needs a world and a stage number from 1, not \"" + world + " " +
                        number + "\"";
                return std::nullopt;
            }
            line.stageWorld = world;
            line.stage = stage;
        } else if (arg == "--end-stage") {
            const std::string* v = value("--end-stage");
            if (!v) return std::nullopt;
            if (*v != "lose" && *v != "win") {
                error = "--end-stage needs \"lose\" or \"win\", not \"" + *v + "\"";
                return std::nullopt;
            }
            line.endStage = *v;
        } else if (arg == "--slot" || arg == "--frames" || arg == "--speed") {
            const std::string* v = value(arg.c_str());
            if (!v) return std::nullopt;
            const bool slot = arg == "--slot";
            const bool speed = arg == "--speed";
            // The three options share one parser and differ in their range. A slot starts at 1
            // because 0 stands for no slot in the check after the loop; --frames accepts 0.
            const int least = slot || speed ? 1 : 0;
            const int most = slot ? kSaveSlots : speed ? kMaxSpeed : std::numeric_limits<int>::max();
            int number = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), number);
            if (ec != std::errc() || end != v->data() + v->size() || number < least || number > most) {
                error = arg +
                        (slot    ? " needs a slot number from 1 to " + std::to_string(kSaveSlots)
                         : speed ? " needs a whole number from 1 to " + std::to_string(kMaxSpeed)
                                 : std::string(" needs a non-negative number")) +
                        ", not \"" + *v + "\"";
                return std::nullopt;
            }
            (slot ? line.slot : speed ? line.speed : line.frames) = number;
        } else if (arg.rfind("velmora://", 0) == 0 && line.url.empty()) {
            // A desktop file's URL handler opens the game with the link.
            line.url = arg;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return std::nullopt;
        }
    }
    if (line.slot != 0 && line.stageWorld.empty()) {
        error = "--slot chooses the save a stage is played on; give --stage too";
        return std::nullopt;
    }
    if (!line.endStage.empty() && line.stageWorld.empty()) {
        error = "--end-stage ends the stage --stage plays; give --stage too";
        return std::nullopt;
    }
    if (line.sample && !line.stageWorld.empty()) {
        error = "--sample and --stage each choose the first scene; give one of them";
        return std::nullopt;
    }
    return line;
}

// Returns an empty string when the file looks writable, otherwise the message to show. Nothing is
// created or opened. The checks that take an error code do not throw; a path that cannot be
// examined counts as no folder.
std::string screenshotPathError(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code failed;
    const fs::path file(path);
    if (fs::is_directory(file, failed)) return "--screenshot names a folder, not a file: " + path;
    // A bare name such as "shot.png" has no parent path and is checked against the current folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, failed)) {
        return "--screenshot: the folder " + folder.string() + " does not exist";
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        return "--screenshot: the folder " + folder.string() + " cannot be written";
    }
    // A file that does not exist yet needs only the writable folder; an existing one has to be
    // writable itself.
    if (fs::exists(file, failed) && ::access(file.c_str(), W_OK) != 0) {
        return "--screenshot: " + path + " cannot be written";
    }
    return {};
}

// The ranges "1 to 3" and "1 to 8" are plain text here, while the parser uses kSaveSlots and
// kMaxSpeed, so a change to either constant needs a change to this text.
std::string usage() {
    return "usage: velmora [--bundle DIR] [--headless] [--frames N] [--screenshot FILE]\n"
           "               [--stage WORLD N [--slot N] [--end-stage lose|win] | --sample]\n"
           "               [velmora://LINK]\n"
           "               [--seed N] [--speed N] [--help]\n"
           "  --bundle DIR       game data to run on (default: the sample bundle)\n"
           "  --headless         run without a window\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  write the last frame to FILE as PNG\n"
           "  --stage WORLD N    play stage N of WORLD (default: the splash, then the main menu)\n"
           "  --slot N           with --stage: play it on save slot N, 1 to 3 (its progress,\n"
           "                     cards and boosters), as a stage started from the map\n"
           "  --sample           show the engine's sample scene\n"
           "  --seed N           seed the game's random draws (a stage replays exactly)\n"
           "  --speed N          run the game's clock N times as fast as real time, 1 to 8\n"
           "  --end-stage R      every life is lost (lose) or the stage is won (win)\n"
           "                     1.5 s in, to show the end-of-stage screen: the stage\n"
           "                     of --stage, or each stage started from the map\n"
           "  velmora://LINK     open the game with a content-restore link\n"
           "  --help             print this text\n";
}

}  // namespace velmora
