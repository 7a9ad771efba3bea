#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Vec3.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVWeak.h"

namespace engine {
class RenderTexture;
class Renderer;
namespace backend {
class ProgramState;
}
}  // namespace engine

// Shows its owner through one or more fragment shaders. Every frame it draws
// the owner's picture into a chain of render textures, each through its own
// program, the next pass reading the previous one, and shows the last pass
// in place of the owner. Passes are kept under integer keys in ascending
// order; when the last one goes the owner's own image comes back and the
// controller leaves its owner.
//
// The objects attached to the owner get a parallel chain with the same
// shaders: every uniform set on one of the owner's passes is set on theirs,
// and removing the pass removes theirs.
//
// The controller is a child of its owner (the owner keeps a plain pointer
// that it clears when the controller leaves).
class ShaderController : public GVGameObject {
public:
    // Added to `owner` as a child at z -999; autoreleased, null on failure.
    static ShaderController* create(GVGameObject* owner);

    // A new pass drawn through the fragment shader file, kept under `key`
    // after the passes of lower or equal keys; null when the file does not
    // load or build.
    engine::RenderTexture* createShaderTexture(const std::string& fragmentFile, int32_t key);
    // Takes the pass of `key` whose texture is `texture` out of the chain;
    // with `keep` the caller gets a reference to the texture first. When no
    // pass is left the owner shows its own image again and the controller
    // leaves the owner.
    void removeShaderTexture(engine::RenderTexture* texture, int32_t key, bool keep);
    // Sets a uniform of a pass's program by name.
    template <typename T>
    void setShaderUniform(const std::string& name, const T& value, engine::RenderTexture* texture);

    // The program of a pass: the common preamble, colour-space and noise
    // functions followed by the file's text (one reference, the caller's).
    static engine::backend::ProgramState* loadProgram(const std::string& fragmentFile);

    // Advances the shader time and hands it to every pass as "u_time".
    void update(float dt) override;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;
    using engine::Node::visit;

    size_t getPassCount() const { return chain_.size(); }
    // The pass of a linked object that mirrors one of the owner's passes;
    // null when there is none.
    engine::RenderTexture* getLinkedPass(GVGameObject* object, engine::RenderTexture* texture) const;
    GVGameObject* getOwner() const { return owner_; }

protected:
    ShaderController();
    bool initWithOwner(GVGameObject* owner);

private:
    void setUniformBytes(const std::string& name, const void* bytes, size_t size,
                         engine::RenderTexture* texture);
    // The node whose drawing feeds the first pass.
    engine::Node* preparePicture();
    // A layered body's first part: it alone stands for the body in the passes.
    engine::Sprite* firstLayer() const;
    // How far above the layered body its passes sit: a third of the first
    // part's height, less one.
    float layeredLift() const;
    // Where the first pass draws the picture in a target of that size.
    engine::Mat4 firstPassTransform(const engine::Size& target) const;
    void restoreOwnerImage();
    bool holds(engine::RenderTexture* texture) const;
    void mirrorPass(GVGameObject* object, const std::string& fragmentFile, int32_t key,
                    engine::RenderTexture* texture);

    // The passes of one linked object, by the owner's pass they mirror.
    struct LinkedPasses {
        GVWeak<GVGameObject> object;
        std::map<engine::RenderTexture*, engine::RenderTexture*> passes;
    };

    engine::Sprite* copySprite_ = nullptr;                  // a child; sprite-bodied owners only
    std::multimap<int32_t, engine::RenderTexture*> chain_;  // children of the controller
    std::vector<LinkedPasses> linked_;
    GVGameObject* owner_ = nullptr;                         // the parent
    float shaderTime_ = 0.0f;
};

extern template void ShaderController::setShaderUniform<float>(const std::string&, const float&,
                                                               engine::RenderTexture*);
extern template void ShaderController::setShaderUniform<engine::Vec2>(const std::string&,
                                                                      const engine::Vec2&,
                                                                      engine::RenderTexture*);
extern template void ShaderController::setShaderUniform<engine::Vec3>(const std::string&,
                                                                      const engine::Vec3&,
                                                                      engine::RenderTexture*);
