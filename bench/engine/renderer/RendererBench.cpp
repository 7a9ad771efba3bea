// Frames of N textured quads through the renderer and the Metal backend on
// the headless GPU (llvmpipe unless GALLIUM_DRIVER says otherwise): queueing,
// sorting, batching, the vertex transform and upload, and the draws. Every
// frame is committed and executed before the next begins.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/HeadlessGpu.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/ProgramStates.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"

namespace {

using namespace engine;

constexpr int kTargetSize = 256;

// The two triangles share the edge between vertices 1 and 2, so four vertices serve six indices.
// The indices count from the command's own first vertex, which lets every command point at this
// one array.
unsigned short kQuadIndices[6] = {0, 1, 2, 3, 2, 1};

// Makes a 1x1 opaque grey texture, enough for a quad of any size. The object comes straight from
// new, and framesOfQuads() keeps it in a static list for the life of the process.
Texture2D* solidTexture(uint8_t value) {
    const uint8_t pixel[4] = {value, value, value, 255};
    auto* texture = new Texture2D();
    texture->initWithData(pixel, 4, backend::PixelFormat::RGBA8888, backend::PixelFormat::RGBA8888,
                          1, 1, Size(1, 1));
    return texture;
}

backend::ProgramState* spriteState(Texture2D* texture) {
    using namespace backend;
    Program* program = ProgramCache::getBuiltinProgram(ProgramType::POSITION_TEXTURE_COLOR);
    auto* state = new ProgramState(program);
    setColoredTexturedVertexLayout(state, texturedVertexFormat());
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0, kTargetSize, 0, kTargetSize, -1, 1, &projection);
    // The projection spans 0 to 256 on both axes, the target's own size, so one unit of quad
    // position is one pixel.
    state->setUniform(state->getUniformLocation(Uniform::MVP_MATRIX), projection.m,
                      sizeof(projection.m));
    state->setTexture(state->getUniformLocation(Uniform::TEXTURE), 0, texture->getBackendTexture());
    return state;
}

// `materials` textures used in turn: 1 merges every quad into one draw,
// 2 makes every quad a draw of its own.
void framesOfQuads(benchmark::State& benchState, int materials) {
    if (!bench::startHeadlessGpu(kTargetSize, kTargetSize)) {
        benchState.SkipWithError("no headless GPU");
        return;
    }
    const int quadCount = int(benchState.range(0));
    // One renderer for every run, as the engine has one.
    static Renderer renderer;
    // A static initialiser runs once, on the first call that gets past the GPU check. Later calls,
    // one or more for each argument, find the renderer already set up.
    static const bool initialised = (renderer.init(), true);
    (void)initialised;

    // Made once: every run then measures frames of a warm pipeline.
    static std::vector<Texture2D*> textures;
    static std::vector<backend::ProgramState*> states;
    // Grows the lists only when this run needs more materials than earlier ones left behind. The
    // first texture has grey 100 and the second 200; a third would ask for 300, which wraps to 44
    // in a byte. Both lists grow together, so index m names a texture and the state bound to it.
    while (int(textures.size()) < materials) {
        textures.push_back(solidTexture(uint8_t(100 + 100 * textures.size())));
        states.push_back(spriteState(textures.back()));
    }

    // Sized in full before the loop and never resized: each command keeps a pointer into quads,
    // and the renderer is handed pointers into commands. Moving either vector's storage in
    // mid-frame would leave those pointers dangling.
    std::vector<TexturedQuad> quads(static_cast<size_t>(quadCount));
    std::vector<TrianglesCommand> commands(static_cast<size_t>(quadCount));
    for (int i = 0; i < quadCount; ++i) {
        // The modulus is 248, so x stays within 0 to 247 and the 8-wide quad ends at 255 at most.
        // For i = 40, x is 280 % 248 = 32 and y is 520 % 248 = 24. The half-unit translation below
        // still leaves the far edge at 255.5, inside the target.
        const float x = float((i * 7) % (kTargetSize - 8));
        const float y = float((i * 13) % (kTargetSize - 8));
        const Color4B color(255, uint8_t(i), uint8_t(i >> 8), 255);
        TexturedQuad& q = quads[size_t(i)];
        q.tl = {Vec3(x, y + 8, 0), color, 0, 0};
        q.bl = {Vec3(x, y, 0), color, 0, 1};
        q.tr = {Vec3(x + 8, y + 8, 0), color, 1, 0};
        q.br = {Vec3(x + 8, y, 0), color, 1, 1};
    }
    Mat4 transform;
    Mat4::createTranslation(0.5f, 0.5f, 0, &transform);

    for (auto _ : benchState) {
        renderer.beginFrame();
        renderer.setViewPort(0, 0, kTargetSize, kTargetSize);
        renderer.clearDrawStats();
        renderer.clear(uint32_t(ClearFlag::COLOR), Color4F(0, 0, 0, 1), 1.0f, 0, -10000.0f);
        for (int i = 0; i < quadCount; ++i) {
            // With two materials m runs 0, 1, 0, 1, so neighbouring commands never share a texture
            // or a state.
            const int m = i % materials;
            TrianglesCommand& command = commands[size_t(i)];
            command.getPipelineDescriptor().programState = states[size_t(m)];
            TrianglesCommand::Triangles triangles;
            // Passes the quad as an array of four vertices, which relies on tl being its first
            // member and the other three following without a gap.
            triangles.verts = &quads[size_t(i)].tl;
            triangles.indices = kQuadIndices;
            triangles.vertCount = 4;
            triangles.indexCount = 6;
            command.init(0, textures[size_t(m)], BlendFunc::ALPHA_PREMULTIPLIED, triangles,
                         transform, 0);
            renderer.addCommand(&command);
        }
        renderer.render();
        renderer.endFrame();
        // Autoreleased objects would otherwise pile up over the whole run, since no main loop
        // empties the pool here.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // The draw statistics are cleared at the start of each frame, so this is the count of the last
    // frame and not a sum over the run.
    benchState.counters["draws"] = double(renderer.getDrawnBatches());
    benchState.counters["quads/s"] = benchmark::Counter(
        double(quadCount) * double(benchState.iterations()), benchmark::Counter::kIsRate);
}

void BM_FramesOfQuadsOneMaterial(benchmark::State& state) {
    framesOfQuads(state, 1);
}

void BM_FramesOfQuadsAlternatingMaterials(benchmark::State& state) {
    framesOfQuads(state, 2);
}

BENCHMARK(BM_FramesOfQuadsOneMaterial)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesOfQuadsAlternatingMaterials)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
