#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/SourceTree.h"

namespace test {

// Animation files loaded from the bundle as the screens' asset groups load
// them, for as long as this lives: the skeletons a screen asks for by key
// are then in the cache, with their animations.
class BundleAnimations {
public:
    explicit BundleAnimations(std::vector<std::string> files) : files_(std::move(files)) {
        GameSettings::getInstance();
        engine::FileUtils* fileUtils = engine::FileUtils::getInstance();
        const std::vector<std::string> paths = fileUtils->getSearchPathsAsGiven();
        fileUtils->addSearchPath(fnd::sourceTreePath() + "/bundle/animations/");
        for (const std::string& file : files_) GVUtils::loadAnimationFile(file);
        fileUtils->setSearchPaths(paths);
    }
    ~BundleAnimations() {
        for (const std::string& file : files_) GVUtils::unloadAnimationFile(file);
    }
    BundleAnimations(const BundleAnimations&) = delete;
    BundleAnimations& operator=(const BundleAnimations&) = delete;

private:
    std::vector<std::string> files_;
};

}  // namespace test
