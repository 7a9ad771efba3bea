#pragma once

// The sample bundle's files as its tests read them: from the source tree's
// bundle folder, through the engine's file utilities.

#include <filesystem>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "system/foundation/SourceTree.h"

namespace sample_bundle {

inline std::filesystem::path bundlePath() { return std::filesystem::path(fnd::sourceTreePath()) / "bundle"; }

inline engine::ValueMap readMap(const std::filesystem::path& path) {
    return engine::FileUtils::getInstance()->getValueMapFromFile(path.string());
}

}  // namespace sample_bundle
