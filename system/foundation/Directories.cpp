/*
 * Works out per-user directory paths from environment variables, with fallbacks below the home
 * directory. Nothing is cached, so a changed variable shows in the next answer. The program's own
 * variables are looked at before the XDG ones, and those before the home directory.
 */
#include "system/foundation/Directories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace fnd {

namespace {

// An unset variable and an empty one look the same to the callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string homeDirectory() {
    std::string home = environment("HOME");
    if (home.empty()) {
        // getpwuid answers with storage that later calls may overwrite, so the directory is copied
        // at once.
        if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir) {
            home = entry->pw_dir;
        }
    }
    return home.empty() ? std::string("/tmp") : withoutTrailingSlashes(home);
}

// An XDG base directory: the variable when it holds an absolute path (the
// XDG rules say relative ones are to be ignored), else the fallback below
// the home directory.
std::string xdgDirectory(const char* variable, const char* fallback) {
    const std::string value = environment(variable);
    if (!value.empty() && value.front() == '/') return withoutTrailingSlashes(value);
    return homeDirectory() + "/" + fallback;
}

}  // namespace

std::string documentsDirectory() {
    return xdgDirectory("XDG_DATA_HOME", ".local/share");
}

std::string cachesDirectory() {
    return xdgDirectory("XDG_CACHE_HOME", ".cache") + "/velmora";
}

std::string userDefaultsDirectory() {
    const std::string overridden = environment("VELMORA_CONFIG_DIR");
    if (!overridden.empty()) return withoutTrailingSlashes(overridden);
    return xdgDirectory("XDG_CONFIG_HOME", ".config") + "/velmora";
}

std::string writableDirectory(const std::string& executableName) {
    // An override replaces the whole path, so the executable's name is not added to it. Without
    // one, XDG_DATA_HOME="/data/" and the name "velmora" give "/data/velmora/".
    std::string overridden = environment("VELMORA_WRITABLE_DIR");
    if (!overridden.empty()) {
        if (overridden.back() != '/') overridden += '/';
        return overridden;
    }
    return documentsDirectory() + "/" + executableName + "/";
}

}  // namespace fnd
