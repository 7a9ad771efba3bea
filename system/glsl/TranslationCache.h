#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "system/glsl/Translation.h"

namespace xlat {

// Translations kept on disk, one file per source, named by the hash of the
// stage and the source text, so that a program that starts again does not
// parse the same shaders again. A file records the translator build that
// wrote it (the build id of the binary holding this code) and the whole
// source; a file of another build, another source or an unreadable one is a
// miss. Only successful translations are kept. Thread-safe.
class TranslationCache {
public:
    // Where the files go (made when first written); empty turns the cache off.
    static void setDirectory(const std::string& directory);

    // The translation and the warnings it gave, when a file has them.
    static std::optional<Translation> load(Stage stage, std::string_view source,
                                           std::string& warnings);
    static void store(Stage stage, std::string_view source, const Translation& translation,
                      const std::string& warnings);
};

}  // namespace xlat
