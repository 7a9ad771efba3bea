/*
 * Passes questions about game objects on to functions installed from outside, and answers as if no
 * game object existed while none are installed.
 */
#include "game/uikit/GVGameObjectHooks.h"

#include <utility>

namespace {

struct Hooks {
    GVGameObjectHooks::BodyLookup bodyLookup;
    GVGameObjectHooks::ShaderFloatSetter shaderFloatSetter;
    GVGameObjectHooks::NameLookup nameLookup;
};

Hooks& hooks() {
    // Built on first use, so installing works however early it is called.
    static Hooks installed;
    return installed;
}

}  // namespace

void GVGameObjectHooks::install(BodyLookup bodyLookup, ShaderFloatSetter shaderFloatSetter,
                                NameLookup nameLookup) {
    // All three are replaced together; leaving out nameLookup clears an earlier one.
    hooks().bodyLookup = std::move(bodyLookup);
    hooks().shaderFloatSetter = std::move(shaderFloatSetter);
    hooks().nameLookup = std::move(nameLookup);
}

bool GVGameObjectHooks::findBody(engine::Node* node, GVGameObjectBody* body) {
    if (node == nullptr || !hooks().bodyLookup) return false;
    // The look-up fills a local, so the caller's body stays untouched when the answer is no.
    GVGameObjectBody found;
    if (!hooks().bodyLookup(node, &found)) return false;
    if (body != nullptr) *body = found;
    return true;
}

bool GVGameObjectHooks::findBodyAndName(engine::Node* node, GVGameObjectBody* body) {
    GVGameObjectBody found;
    if (!findBody(node, &found)) return false;
    // Runs only once the node is known to be a game object.
    if (hooks().nameLookup) hooks().nameLookup(node, &found);
    if (body != nullptr) *body = std::move(found);
    return true;
}

void GVGameObjectHooks::setShaderFloat(engine::Node* gameObject, const std::string& name,
                                       float value) {
    if (gameObject != nullptr && hooks().shaderFloatSetter) {
        hooks().shaderFloatSetter(gameObject, name, value);
    }
}
