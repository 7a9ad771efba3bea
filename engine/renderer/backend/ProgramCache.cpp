/*
 * Builds the built-in programs in one pass and keeps them, beside the custom ones, in two tables
 * at file scope. The first getInstance with a device makes the cache and runs through the build
 * order; for each id, sourcesOf picks two texts and a prefix, and addProgram joins them, has the
 * device make the program and files it under its id. Lookups then only read the tables and lend
 * out pointers. Destroying the cache empties the built-in table but leaves the custom one alone.
 */
#include "engine/renderer/backend/ProgramCache.h"

#include <cstdio>
#include <new>
#include <string>
#include <unordered_map>

#include "engine/renderer/backend/BuiltinShaders.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ShaderCache.h"

#if __has_include("engine/base/Configuration.h")
#include "engine/base/Configuration.h"
#define VELMORA_HAS_CONFIGURATION 1
#endif

namespace engine::backend {

namespace {

ProgramCache* sharedProgramCache = nullptr;

// Both tables outlive the cache object (the custom programs stay registered
// when the cache is destroyed and made again) and the process's static
// destruction: the programs they hold live to the end of the run.
template <class Table>
Table& makeTable() {
    auto* table = new Table();
    table->max_load_factor(1.0f);
    return *table;
}

// Keyed by the numeric value of the program id. Each entry owns the one reference that newProgram
// returned.
std::unordered_map<size_t, Program*>& builtinPrograms =
    makeTable<std::unordered_map<size_t, Program*>>();
std::unordered_map<std::string, Program*>& customPrograms =
    makeTable<std::unordered_map<std::string, Program*>>();

struct LightLimits {
    int directional = 0;
    int point = 0;
    int spot = 0;
};

// The numbers of lights the lit programs are built for, from the engine
// configuration (0 of each until it says otherwise).
LightLimits lightLimits() {
    // Read while the programs are being built, so a later change of the configuration reaches the
    // shaders only after destroyInstance and a new getInstance.
    LightLimits limits;
#ifdef VELMORA_HAS_CONFIGURATION
    const Configuration* configuration = Configuration::getInstance();
    limits.directional = configuration->getMaxDirectionalLightsInShader();
    limits.point = configuration->getMaxPointLightsInShader();
    limits.spot = configuration->getMaxSpotLightsInShader();
#endif
    return limits;
}

std::string lightPrefix() {
    const LightLimits limits = lightLimits();
    // The fixed text is 98 characters and an int prints as at most 11, so the result needs no more
    // than 132 bytes with its terminator. Limits of 1, 2 and 0 give the macros the values 1, 2 and
    // 0 in that order.
    char buffer[255];
    std::snprintf(buffer, sizeof(buffer),
                  "\n#define MAX_DIRECTIONAL_LIGHT_NUM %d \n"
                  "\n#define MAX_POINT_LIGHT_NUM %d \n"
                  "\n#define MAX_SPOT_LIGHT_NUM %d \n",
                  limits.directional, limits.point, limits.spot);
    return buffer;
}

// Starts with a line break so that the directive stands on a line of its own whatever precedes it.
constexpr const char* kNormalMapPrefix = "\n#define USE_NORMAL_MAPPING 1 \n";

// What goes in front of both source texts of a program.
enum class Prefix {
    NONE,
    LIGHTS,
    LIGHTS_AND_NORMAL_MAPPING,
    // Program 4 shares its fragment text with others but for one more line
    // break in front, so that it gets a module of its own.
    LINE_BREAK,
};

struct ProgramSources {
    const char* vertex = nullptr;
    const char* fragment = nullptr;
    Prefix prefix = Prefix::NONE;
};

// Maps an id to its two texts. Pairs overlap on purpose: a text that reaches the device unchanged
// for several programs can be served by one shader module, while a different prefix makes it a
// different source.
ProgramSources sourcesOf(ProgramType type) {
    using T = ProgramType;
    namespace s = shaders;
    switch (type) {
        case T::SCALED_COLOR_ROUND_EDGE:
            return {s::vsScaledColorTexture, s::fsRoundEdge};
        case T::SCALED_COLOR_POINT_SIZE:
            return {s::vsPointSize, s::fsVertexColor};
        case T::POSITION_COLOR:
            return {s::vsPositionColor, s::fsVertexColor};
        case T::POSITION_ONLY:
            return {s::vsPosition, s::fsVertexColor};
        // The one program with a LINE_BREAK prefix; POSITION_COLOR, POSITION_ONLY, LINE_3D and
        // SCALED_COLOR_POINT_SIZE use the same fragment text without it.
        case T::UNIFORM_COLOR:
            return {s::vsUniformColor, s::fsVertexColor, Prefix::LINE_BREAK};
        case T::POSITION_TEXTURE:
            return {s::vsPositionTexture, s::fsTexture};
        case T::POSITION_TEXTURE_COLOR:
            return {s::vsPositionTextureColor, s::fsTextureColor};
        case T::ALPHA_TEST:
            return {s::vsPositionTextureColor, s::fsAlphaTest};
        case T::TEXT_NORMAL:
            return {s::vsPositionTextureColor, s::fsTextNormal};
        case T::TEXT_OUTLINE:
            return {s::vsPositionTextureColor, s::fsTextOutline};
        case T::TEXT_DISTANCE_FIELD_GLOW:
            return {s::vsPositionTextureColor, s::fsTextDistanceFieldGlow};
        case T::TEXT_DISTANCE_FIELD:
            return {s::vsPositionTextureColor, s::fsTextDistanceField};
        case T::RADIAL_GRADIENT:
            return {s::vsPosition, s::fsRadialGradient};
        case T::SEPARATE_ALPHA:
            return {s::vsPositionTextureColor, s::fsSeparateAlpha};
        case T::SEPARATE_ALPHA_GRAY:
            return {s::vsPositionTextureColor, s::fsSeparateAlphaGray};
        case T::GRAY_SCALE:
            return {s::vsPositionTextureColor, s::fsGrayScale};
        case T::CAMERA_CLEAR:
            return {s::vsCameraClear, s::fsCameraClear};
        case T::TERRAIN_3D:
            return {s::vsTerrain, s::fsTerrain};
        case T::LINE_3D:
            return {s::vsLine3D, s::fsVertexColor};
        case T::SKYBOX_3D:
            return {s::vsSkybox, s::fsSkybox};
        case T::SKINNED_TEXTURE_3D:
            return {s::vsSkinnedTexture3D, s::fsTexture3D};
        case T::SKINNED_LIT_TEXTURE_3D:
            return {s::vsSkinnedLit3D, s::fsLitTexture3D, Prefix::LIGHTS};
        case T::LIT_TEXTURE_3D:
            return {s::vsLit3D, s::fsLitTexture3D, Prefix::LIGHTS};
        case T::LIT_COLOR_3D:
            return {s::vsLit3D, s::fsLitColor3D, Prefix::LIGHTS};
        case T::TEXTURE_3D:
            return {s::vsTexture3D, s::fsTexture3D};
        case T::COLOR_3D:
            return {s::vsTexture3D, s::fsColor3D};
        // Same two texts as LIT_TEXTURE_3D; only the extra macro in the prefix makes it another
        // program.
        case T::NORMAL_MAPPED_TEXTURE_3D:
            return {s::vsLit3D, s::fsLitTexture3D, Prefix::LIGHTS_AND_NORMAL_MAPPING};
        case T::SKINNED_NORMAL_MAPPED_TEXTURE_3D:
            return {s::vsSkinnedLit3D, s::fsLitTexture3D, Prefix::LIGHTS_AND_NORMAL_MAPPING};
        case T::PARTICLE_TEXTURE_3D:
            return {s::vsParticle3D, s::fsParticleTexture3D};
        case T::PARTICLE_COLOR_3D:
            return {s::vsParticle3D, s::fsParticleColor3D};
        // Null texts tell addProgram to skip the id. A new built-in program needs both a case here
        // and an entry in kBuildOrder: without the entry it is never built, without the case it is
        // passed over.
        default:
            return {};
    }
}

// The order in which the built-in programs are built; it decides which
// program compiles a shared module first.
constexpr ProgramType kBuildOrder[] = {
    ProgramType::POSITION_TEXTURE_COLOR,
    ProgramType::SEPARATE_ALPHA,
    ProgramType::TEXT_DISTANCE_FIELD,
    ProgramType::TEXT_NORMAL,
    ProgramType::TEXT_OUTLINE,
    ProgramType::TEXT_DISTANCE_FIELD_GLOW,
    ProgramType::SCALED_COLOR_ROUND_EDGE,
    ProgramType::SCALED_COLOR_POINT_SIZE,
    ProgramType::POSITION_COLOR,
    ProgramType::POSITION_ONLY,
    ProgramType::RADIAL_GRADIENT,
    ProgramType::POSITION_TEXTURE,
    ProgramType::ALPHA_TEST,
    ProgramType::UNIFORM_COLOR,
    ProgramType::SEPARATE_ALPHA_GRAY,
    ProgramType::GRAY_SCALE,
    ProgramType::LINE_3D,
    ProgramType::CAMERA_CLEAR,
    ProgramType::SKYBOX_3D,
    ProgramType::SKINNED_TEXTURE_3D,
    ProgramType::SKINNED_LIT_TEXTURE_3D,
    ProgramType::LIT_TEXTURE_3D,
    ProgramType::TEXTURE_3D,
    ProgramType::COLOR_3D,
    ProgramType::LIT_COLOR_3D,
    ProgramType::NORMAL_MAPPED_TEXTURE_3D,
    ProgramType::SKINNED_NORMAL_MAPPED_TEXTURE_3D,
    ProgramType::TERRAIN_3D,
    ProgramType::PARTICLE_TEXTURE_3D,
    ProgramType::PARTICLE_COLOR_3D,
};

}  // namespace

ProgramCache* ProgramCache::getInstance() {
    // Without a device nothing can be built; the cache waits for one.
    if (sharedProgramCache == nullptr && Device::getInstance() != nullptr) {
        // The pointer is set before the programs are built, so a getInstance call made during the
        // build finds this cache instead of starting another.
        sharedProgramCache = new (std::nothrow) ProgramCache();
        if (sharedProgramCache) sharedProgramCache->addBuiltinPrograms();
    }
    return sharedProgramCache;
}

void ProgramCache::destroyInstance() {
    ProgramCache* cache = sharedProgramCache;
    // Cleared before the release, so the pointer never names a cache that is being torn down.
    sharedProgramCache = nullptr;
    safeRelease(cache);
}

Program* ProgramCache::getBuiltinProgram(ProgramType type) {
    // Called for its side effect of building the programs on first use. Without a device the table
    // stays empty and the lookup below gives null.
    getInstance();
    const auto found = builtinPrograms.find(size_t(type));
    return found != builtinPrograms.end() ? found->second : nullptr;
}

// No retain happens here, as each call hands over one reference. Storing the same program again
// under its key therefore needs a second reference from the caller, because the first is released.
void ProgramCache::addCustomProgram(const std::string& key, Program* program) {
    const auto found = customPrograms.find(key);
    if (found != customPrograms.end()) {
        safeRelease(found->second);
        customPrograms.erase(found);
    }
    customPrograms.emplace(key, program);
}

// Lends the pointer without a retain. Replacing the entry under this key releases the program, so
// a caller that keeps it longer needs its own reference.
Program* ProgramCache::getCustomProgram(const std::string& key) const {
    const auto found = customPrograms.find(key);
    return found != customPrograms.end() ? found->second : nullptr;
}

ProgramCache::~ProgramCache() {
    for (auto& entry : builtinPrograms) safeRelease(entry.second);
    // The table outlives this object. Entries left in it would point at released programs, and
    // emplace in addProgram would refuse their successors when the cache is made again.
    builtinPrograms.clear();
    ShaderCache::destroyInstance();
}

void ProgramCache::addBuiltinPrograms() {
    for (ProgramType type : kBuildOrder) addProgram(type);
}

void ProgramCache::addProgram(ProgramType type) {
    // Leaves the table unchanged when the id has no texts, there is no device or the program
    // cannot be made; getBuiltinProgram then returns null for that id.
    const ProgramSources sources = sourcesOf(type);
    if (sources.vertex == nullptr) return;
    Device* device = Device::getInstance();
    if (device == nullptr) return;

    std::string prefix;
    std::string fragmentPrefix;
    switch (sources.prefix) {
        case Prefix::NONE:
            break;
        case Prefix::LIGHTS:
            prefix = lightPrefix();
            break;
        case Prefix::LIGHTS_AND_NORMAL_MAPPING:
            prefix = lightPrefix() + kNormalMapPrefix;
            break;
        case Prefix::LINE_BREAK:
            fragmentPrefix = "\n";
            break;
    }

    // The prefix comes first because a macro must be defined before the text that uses it. For
    // UNIFORM_COLOR the vertex text goes in unchanged and the fragment text gains one leading line
    // break.
    Program* program =
        device->newProgram(prefix + sources.vertex, prefix + fragmentPrefix + sources.fragment);
    if (program == nullptr) return;
    // Without this the program would keep the type CUSTOM that it starts with.
    program->setProgramType(type);
    // On success the table takes over the reference from newProgram. If the id is already filed,
    // emplace keeps the old program and the new one is released.
    if (!builtinPrograms.emplace(size_t(type), program).second) program->release();
}

}  // namespace engine::backend
