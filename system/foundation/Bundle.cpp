/*
 * Locates the bundle directory and looks up resources and Info.plist values in it. The chosen main
 * path is shared by the whole process under a mutex, while a Bundle object keeps its own
 * normalized path, so a later setMainBundlePath does not move it. Nothing else is cached: lookups
 * go back to the file system.
 */
#include "system/foundation/Bundle.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "system/foundation/FileManager.h"
#include "system/foundation/PropertyList.h"
#include "system/foundation/SourceTree.h"

namespace fnd {

namespace {

std::mutex mainPathMutex;
std::string mainPath;

std::string defaultBundlePath() {
    if (const char* fromEnvironment = std::getenv("VELMORA_BUNDLE");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    return fnd::sourceTreePath() + "/bundle";
}

}  // namespace

Bundle Bundle::mainBundle() {
    std::string path;
    {
        // Held just long enough to copy the string; the default path is worked out after the
        // release.
        std::lock_guard lock(mainPathMutex);
        path = mainPath;
    }
    return Bundle(path.empty() ? defaultBundlePath() : path);
}

void Bundle::setMainBundlePath(const std::string& directory) {
    std::lock_guard lock(mainPathMutex);
    mainPath = directory;
}

Bundle::Bundle(const std::string& directory) {
    std::error_code error;
    // Resolved against the working directory now, so a later change of that directory does not
    // matter. "/opt/x/../app/" normalizes to "/opt/app/", and the loop then leaves "/opt/app".
    auto absolute = std::filesystem::absolute(directory, error);
    resourcePath_ = error ? directory : absolute.lexically_normal().string();
    while (resourcePath_.size() > 1 && resourcePath_.back() == '/') resourcePath_.pop_back();
}

std::string Bundle::pathForResource(const std::string& name,
                                    const std::string& subdirectory) const {
    if (name.empty()) return {};
    std::string path = resourcePath_ + "/";
    if (!subdirectory.empty()) {
        path += subdirectory;
        // "img" and "img/" therefore lead to the same path.
        if (path.back() != '/') path += '/';
    }
    path += name;
    return FileManager::defaultManager().fileExistsAtPath(path) ? path : std::string();
}

std::optional<Object> Bundle::objectForInfoDictionaryKey(const std::string& key) const {
    // The file is read and parsed again for each key asked.
    const std::optional<Object> info = propertyListFromFile(resourcePath_ + "/Info.plist");
    if (!info || info->type() != Object::Type::Dictionary) return std::nullopt;
    const auto& dictionary = info->dictionaryValue();
    const auto found = dictionary.find(key);
    if (found == dictionary.end()) return std::nullopt;
    return found->second;
}

}  // namespace fnd
