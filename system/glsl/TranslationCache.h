#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "system/glsl/Translation.h"

namespace xlat {

// Translations kept on disk, so that a program that starts again does not
// parse the same shaders again. Each build of the translator (the build id of
// the binary holding this code) keeps its files in its own folder inside the
// cache directory, so builds that share the directory never overwrite each
// other; a file is named by the hash of the stage and the source text and
// records the build that wrote it and the whole source. A file of another
// build, another source or an unreadable one is a miss. Only successful
// translations are kept. When a build makes its folder, the folders of all
// but the few most recently used other builds are removed. Thread-safe.
class TranslationCache {
public:
    // How many build folders survive pruning, the new one included.
    static constexpr int kKeptBuilds = 4;

    // Where the files go (made when first written); empty turns the cache off.
    static void setDirectory(const std::string& directory);
    // Stands in for the binary's build id, so that one test program can play
    // several builds; empty goes back to the binary's own.
    static void setBuildIdForTesting(const std::string& buildId);

    // The translation and the warnings it gave, when a file has them.
    static std::optional<Translation> load(Stage stage, std::string_view source,
                                           std::string& warnings);
    static void store(Stage stage, std::string_view source, const Translation& translation,
                      const std::string& warnings);
};

}  // namespace xlat
