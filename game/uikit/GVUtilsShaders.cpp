#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/backend/BuiltinShaders.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/uikit/GVUtils.h"

namespace {

engine::backend::Program* programFromFile(const char* vertexSource,
                                          const std::string& fragmentFile) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string source = files->getStringFromFile(files->fullPathForFilename(fragmentFile));
    if (source.empty()) {
        engine::log("GVUtils: shader \"%s\" not found", fragmentFile.c_str());
        return nullptr;
    }
    engine::backend::Device* device = engine::backend::Device::getInstance();
    engine::backend::Program* program =
        device != nullptr ? device->newProgram(vertexSource, source) : nullptr;
    if (program == nullptr) engine::log("GVUtils: shader \"%s\" does not build", fragmentFile.c_str());
    return program;
}

}  // namespace

engine::backend::Program* GVUtils::createTexturedProgram(const std::string& fragmentFile) {
    return programFromFile(engine::backend::shaders::vsPositionTextureColor, fragmentFile);
}

engine::backend::Program* GVUtils::createColorProgram(const std::string& fragmentFile) {
    return programFromFile(engine::backend::shaders::vsPositionColor, fragmentFile);
}

engine::backend::ProgramState* GVUtils::createSpotlightState() {
    engine::backend::ProgramCache* cache = engine::backend::ProgramCache::getInstance();
    engine::backend::Program* program =
        cache != nullptr ? cache->getCustomProgram("spotlight") : nullptr;
    if (program == nullptr) {
        engine::log("GVUtils: no \"spotlight\" program");
        return nullptr;
    }
    return new engine::backend::ProgramState(program);
}
