#include <cstdio>
#include <string>
#include <vector>

#include "game/main/CommandLine.h"
#include "system/foundation/Bundle.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto line = velmora::parseCommandLine(args, error);
    if (!line) {
        std::fprintf(stderr, "velmora: %s\n%s", error.c_str(), velmora::usage().c_str());
        return 2;
    }
    std::printf("velmora %s\n", VELMORA_VERSION);
    // The bundle given on the command line wins over $VELMORA_BUNDLE.
    if (!line->bundle.empty()) fnd::Bundle::setMainBundlePath(line->bundle);
    if (line->help) {
        std::fputs(velmora::usage().c_str(), stdout);
        return 0;
    }
    // The frame loop arrives with the Director; until then the program only
    // reports what it was asked to run.
    std::fputs(velmora::usage().c_str(), stdout);
    return 0;
}
