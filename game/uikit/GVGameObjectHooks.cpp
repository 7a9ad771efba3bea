#include "game/uikit/GVGameObjectHooks.h"

#include <utility>

namespace {

struct Hooks {
    GVGameObjectHooks::BodyLookup bodyLookup;
    GVGameObjectHooks::ShaderFloatSetter shaderFloatSetter;
};

Hooks& hooks() {
    static Hooks installed;
    return installed;
}

}  // namespace

void GVGameObjectHooks::install(BodyLookup bodyLookup, ShaderFloatSetter shaderFloatSetter) {
    hooks().bodyLookup = std::move(bodyLookup);
    hooks().shaderFloatSetter = std::move(shaderFloatSetter);
}

bool GVGameObjectHooks::findBody(engine::Node* node, GVGameObjectBody* body) {
    if (node == nullptr || !hooks().bodyLookup) return false;
    GVGameObjectBody found;
    if (!hooks().bodyLookup(node, &found)) return false;
    if (body != nullptr) *body = found;
    return true;
}

void GVGameObjectHooks::setShaderFloat(engine::Node* gameObject, const std::string& name,
                                       float value) {
    if (gameObject != nullptr && hooks().shaderFloatSetter) {
        hooks().shaderFloatSetter(gameObject, name, value);
    }
}
