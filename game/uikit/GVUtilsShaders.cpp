/*
 * Makes program states for custom shaders that are already in the program cache, and builds new
 * programs from a fragment file paired with a built-in vertex shader. The state makers look a
 * program up by a fixed key. The program makers read the file and build again on each call and
 * keep nothing, so the caller has to hold on to the result. Both ways answer null when the program
 * cannot be had.
 */
#include <set>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/ProgramStates.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/BuiltinShaders.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "game/uikit/GVUtils.h"

namespace {

// Start-up creates the custom programs; a build without them draws
// everything ungraded and says so once.
engine::backend::ProgramState* newCustomState(const std::string& key) {
    engine::backend::ProgramCache* cache = engine::backend::ProgramCache::getInstance();
    engine::backend::Program* program = cache != nullptr ? cache->getCustomProgram(key) : nullptr;
    if (program == nullptr) {
        static std::set<std::string> reported;
        // Remembered per key: a missing "spotlight" is still logged after a missing
        // "colorGrading".
        if (reported.insert(key).second) {
            engine::log("GVUtils: no shader program \"%s\"", key.c_str());
        }
        return nullptr;
    }
    // Each call allocates a new state, so a texture set on one does not show on another.
    auto* state = new engine::backend::ProgramState(program);
    engine::setColoredTexturedVertexLayout(state, engine::texturedVertexFormat());
    return state;
}

engine::backend::Program* programFromFile(const char* vertexSource,
                                          const std::string& fragmentFile) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string source = files->getStringFromFile(files->fullPathForFilename(fragmentFile));
    // A file that exists but holds nothing counts as not found too.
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

engine::backend::ProgramState* GVUtils::createColorGradingState(engine::Sprite* lookUp) {
    if (lookUp == nullptr || lookUp->getTexture() == nullptr) return nullptr;
    engine::backend::ProgramState* state = newCustomState("colorGrading");
    if (state == nullptr) return nullptr;
    // The texture is taken from the sprite once, here; giving lookUp another texture later does
    // not change this state.
    state->setTexture(state->getUniformLocation(engine::backend::Uniform::TEXTURE1), 1,
                      lookUp->getTexture()->getBackendTexture());
    return state;
}

engine::backend::ProgramState* GVUtils::createSpotlightState() {
    return newCustomState("spotlight");
}

engine::backend::Program* GVUtils::createTexturedProgram(const std::string& fragmentFile) {
    return programFromFile(engine::backend::shaders::vsPositionTextureColor, fragmentFile);
}

engine::backend::Program* GVUtils::createColorProgram(const std::string& fragmentFile) {
    return programFromFile(engine::backend::shaders::vsPositionColor, fragmentFile);
}
