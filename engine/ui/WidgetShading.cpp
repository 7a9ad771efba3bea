/*
 * Gives a sprite one of four built-in shader programs, chosen by the look asked for and by whether
 * its texture carries a separate alpha texture. Both entry points share one helper, which replaces
 * the program state only when the program type differs.
 */
#include "engine/ui/WidgetShading.h"

#include "engine/2d/Sprite.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"

namespace engine::ui {

namespace {

// A sprite without a texture counts as having no separate alpha.
bool hasSeparateAlpha(const Sprite* sprite) {
    const Texture2D* texture = sprite->getTexture();
    return texture != nullptr && texture->hasAlphaTexture();
}

// The built-in programs are compiled once and shared; a sprite that already
// draws with the wanted one keeps its state (and its uniforms).
void useProgram(Sprite* sprite, backend::ProgramType type) {
    backend::ProgramState* current = sprite->getProgramState();
    if (current != nullptr && current->getProgram() != nullptr &&
        current->getProgram()->getProgramType() == type) {
        return;
    }
    backend::Program* program = backend::ProgramCache::getBuiltinProgram(type);
    // Without a program the sprite keeps the state it had.
    if (program == nullptr) return;
    auto* state = new backend::ProgramState(program);
    sprite->setProgramState(state);
    // Gives up the reference that new left here; otherwise each switch of look would leak a state.
    state->release();
}

}  // namespace

void useNormalShading(Sprite* sprite) {
    if (sprite == nullptr) return;
    useProgram(sprite, hasSeparateAlpha(sprite) ? backend::ProgramType::SEPARATE_ALPHA
                                                : backend::ProgramType::POSITION_TEXTURE_COLOR);
}

void useGreyShading(Sprite* sprite) {
    if (sprite == nullptr) return;
    useProgram(sprite, hasSeparateAlpha(sprite) ? backend::ProgramType::SEPARATE_ALPHA_GRAY
                                                : backend::ProgramType::GRAY_SCALE);
}

}  // namespace engine::ui
