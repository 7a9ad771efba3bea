/*
 * Draws a game object through a chain of fragment-shader passes: the object's picture is rendered
 * into an off-screen texture, that texture feeds the next pass, and the last one is shown where
 * the object stood. The passes sit in a container ordered by key, and the key order is the drawing
 * order. createShaderTexture builds a pass and repeats it on the owner's attached units, and
 * uniforms and removals follow the same links, so linked objects keep matching effects. The
 * owner's own image is hidden while passes exist and is brought back once the chain is empty, when
 * the controller also detaches itself from its owner.
 */
#include "game/core/ShaderController.h"

#include <algorithm>

#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Mat4.h"
#include "engine/base/SaturatingCast.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/ProgramStates.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/BuiltinShaders.h"
#include "engine/renderer/backend/PixelFormat.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"

namespace {

// Put before every pass's own text. A file that may also be used on its
// own (without a controller) wraps its declarations in
// #ifndef VL_SHADER_PREAMBLE.
constexpr const char* kPreamble = R"(#ifdef GL_ES
precision highp float;
#endif
#define VL_SHADER_PREAMBLE 1
uniform float u_time;
uniform vec2 u_resolution;
uniform sampler2D u_texture;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
)";

// Hue in turns (between -1/6 and 5/6), saturation and value.
constexpr const char* kColourSpace = R"(
#define HSV_HUE 0
#define HSV_SATURATION 1
#define HSV_VALUE 2
#define PI 3.14159
vec4 customRGBtoHSV(vec4 rgb)
{
    float v = max(rgb.r, max(rgb.g, rgb.b));
    float chroma = v - min(rgb.r, min(rgb.g, rgb.b));
    float h = 0.0;
    float s = 0.0;
    if (chroma != 0.0) {
        if (v == rgb.r) h = (rgb.g - rgb.b) / chroma;
        else if (v == rgb.g) h = 2.0 + (rgb.b - rgb.r) / chroma;
        else h = 4.0 + (rgb.r - rgb.g) / chroma;
        h = h * (PI / 3.0) / (2.0 * PI);
    }
    if (v != 0.0) s = chroma / v;
    return vec4(h, s, v, rgb.a);
}
vec4 customHSVtoRGB(vec4 hsv)
{
    float angle = mod(hsv.x, 1.0) * 2.0 * PI;
    float h = angle / (PI / 3.0);
    float chroma = hsv.z * hsv.y;
    float x = chroma * (1.0 - abs(mod(h, 2.0) - 1.0));
    vec3 rgb;
    if (h < 1.0) rgb = vec3(chroma, x, 0.0);
    else if (h < 2.0) rgb = vec3(x, chroma, 0.0);
    else if (h < 3.0) rgb = vec3(0.0, chroma, x);
    else if (h < 4.0) rgb = vec3(0.0, x, chroma);
    else if (h < 5.0) rgb = vec3(x, 0.0, chroma);
    else rgb = vec3(chroma, 0.0, x);
    float m = hsv.z - chroma;
    return vec4(rgb + vec3(m), hsv.w);
}
)";

// Value noise: each whole cell corner gets a repeatable pseudo-random number, and a point blends
// its four corners, so neighbouring cells meet without a seam. For uv (0.25, 0.5) and pixelsAmount
// 10, p is (2.5, 5.0), i is (2, 5) and f is (0.5, 0.0); the result is halfway between random(2, 5)
// and random(3, 5).
constexpr const char* kNoise = R"(
float random(vec2 st)
{
    return fract(sin(dot(st, vec2(12.9898, 78.233))) * 43758.5453123);
}
float custom2DNoise(vec2 uv, float pixelsAmount)
{
    vec2 p = uv * pixelsAmount;
    vec2 i = floor(p);
    vec2 f = fract(p);
    float a = random(i);
    float b = random(i + vec2(1.0, 0.0));
    float c = random(i + vec2(0.0, 1.0));
    float d = random(i + vec2(1.0, 1.0));
    vec2 u = smoothstep(0.0, 1.0, f);
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}
)";

}  // namespace

ShaderController::ShaderController() {
    // The shader time runs with the simulation.
    joinsUpdate = true;
}

// Returns null for a null owner, so initWithOwner can use the owner without a test of its own.
ShaderController* ShaderController::create(GVGameObject* owner) {
    if (owner == nullptr) return nullptr;
    return engine::initAndAutorelease(new ShaderController(),
                                      [&](ShaderController* c) { return c->initWithOwner(owner); });
}

bool ShaderController::initWithOwner(GVGameObject* owner) {
    if (!GVGameObject::init()) return false;
    owner_ = owner;
    // The controller lives as a child of the object it draws. The very low order has it visited
    // before the owner's own image and the body nodes, so what visit() hides is already hidden
    // when their turn comes in the same frame.
    owner->addChild(this, -999);
    const AnimationKind kind = owner->getAnimationKind();
    if (kind != KindLayered && kind != KindExoSkeleton && owner->getTexture() != nullptr) {
        copySprite_ = engine::Sprite::createWithTexture(
            owner->getTexture(), owner->getTextureRect(), owner->isTextureRectRotated());
        if (copySprite_ != nullptr) {
            // Kept hidden except while visit() draws it into the first pass; preparePicture()
            // shows it for that moment.
            copySprite_->setVisible(false);
            addChild(copySprite_, 999);
        }
    }
    return true;
}

// Builds the program of one pass, or logs and returns null when the file is empty or missing or
// the source does not compile. The caller receives a reference of its own and has to release it,
// as createShaderTexture does on both its failure and its success path.
engine::backend::ProgramState* ShaderController::loadProgram(const std::string& fragmentFile) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string text = files->getStringFromFile(files->fullPathForFilename(fragmentFile));
    if (text.empty()) {
        engine::log("ShaderController: shader \"%s\" not found", fragmentFile.c_str());
        return nullptr;
    }
    // The order matters: the preamble sets the precision and declares the uniforms and varyings,
    // and GLSL wants functions declared before use, so the helpers have to stand ahead of the
    // pass's own text.
    const std::string source = std::string(kPreamble) + kColourSpace + kNoise + text;
    engine::backend::ProgramState* state = engine::newProgramStateFromSources(
        engine::backend::shaders::vsPositionTextureColor, source);
    if (state == nullptr) {
        engine::log("ShaderController: shader \"%s\" does not build", fragmentFile.c_str());
        return nullptr;
    }
    engine::setColoredTexturedVertexLayout(state, engine::texturedVertexFormat());
    return state;
}

// Adds one pass to the chain and returns its texture, or null. Everything that can fail comes
// before the texture is added as a child, so a failed call leaves the chain and the node tree as
// they were. The steps after that rely on their order: chain entry, program, uniforms, then the
// linked objects.
engine::RenderTexture* ShaderController::createShaderTexture(const std::string& fragmentFile,
                                                             int32_t key) {
    if (owner_ == nullptr) return nullptr;
    engine::Node* body = owner_;
    if (owner_->getAnimationKind() == KindLayered && owner_->getLayeredBody() != nullptr) {
        body = static_cast<engine::Node*>(owner_->getLayeredBody());
    } else if (owner_->getAnimationKind() == KindExoSkeleton && owner_->getExoSkeleton() != nullptr) {
        body = static_cast<engine::Node*>(owner_->getExoSkeleton());
    }
    engine::Size size = body->getContentSize();
    // A layered body node has no size of its own; its first part, which is
    // what the passes draw, gives it.
    engine::Sprite* layer = firstLayer();
    if (body != owner_ && layer != nullptr && (size.width <= 0.0f || size.height <= 0.0f)) {
        size = layer->getContentSize();
    }
    // The owner's data may enlarge or shrink the pass per axis, for effects that reach outside the
    // picture or need less of it. A missing axis keeps its size: 100 x 80 with only x = 1.5 gives
    // 150 x 80. A value that is not a map is ignored.
    const engine::ValueMap& data = owner_->getData();
    const auto scale = data.find("shader_scale");
    if (scale != data.end() && scale->second.getType() == engine::Value::Type::MAP) {
        const engine::ValueMap& s = scale->second.asValueMap();
        const auto x = s.find("x");
        const auto y = s.find("y");
        if (x != s.end()) size.width *= x->second.asFloat();
        if (y != s.end()) size.height *= y->second.asFloat();
    }
    // Fractions are cut off, so 33.7 becomes 33 and 0.9 becomes 0, which the next test refuses.
    // The uniform and the position below keep using the uncut size.
    const int width = engine::truncateSaturating<int>(size.width);
    const int height = engine::truncateSaturating<int>(size.height);
    if (width < 1 || height < 1) {
        engine::log("ShaderController: the object has no size to draw \"%s\"",
                    fragmentFile.c_str());
        return nullptr;
    }
    engine::backend::ProgramState* state = loadProgram(fragmentFile);
    if (state == nullptr) return nullptr;
    engine::RenderTexture* texture =
        engine::RenderTexture::create(width, height, engine::backend::PixelFormat::RGBA8888);
    if (texture == nullptr) {
        state->release();
        return nullptr;
    }
    addChild(texture, 1);
    // A skeleton is drawn around its origin, so its pass is centred there; other pictures fill a
    // box that starts at the origin, so the pass goes to the middle of the box. For a layered body
    // visit() sets the position again each time it draws.
    if (owner_->getAnimationKind() == KindExoSkeleton) {
        texture->setPosition(engine::Vec2::ZERO);
    } else {
        texture->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    }
    // Has to come before the uniform is set, because setUniformBytes skips textures that are not
    // in the chain.
    chain_.emplace(key, texture);
    texture->getSprite()->setProgramState(state);
    // Gives back the reference from loadProgram; from here on the pass's sprite keeps the program
    // alive.
    state->release();
    // No mirror of this texture is linked yet, so this size reaches just this pass. Each mirror
    // sets its own resolution from its own object's size when it is created.
    setShaderUniform("u_resolution", engine::Vec2(size.width, size.height), texture);
    // The copy's references go once every linked object has its pass.
    const GVRetainedList<GVGameObject> attached = owner_->getAttachedUnits();
    for (GVGameObject* object : attached) mirrorPass(object, fragmentFile, key, texture);
    return texture;
}

// Makes the same pass on an attached object through that object's own controller, which in turn
// mirrors it to the units attached there. The pair of textures is remembered so that later
// uniforms and the removal can find the mirror. An object whose pass could not be made is left
// out.
void ShaderController::mirrorPass(GVGameObject* object, const std::string& fragmentFile,
                                  int32_t key, engine::RenderTexture* texture) {
    if (object == nullptr || object == owner_) return;
    engine::RenderTexture* mirror = object->getShaderController()->createShaderTexture(fragmentFile, key);
    if (mirror == nullptr) return;
    auto entry = std::find_if(linked_.begin(), linked_.end(),
                              [object](const LinkedPasses& l) { return l.object.get() == object; });
    // One entry per object collects all its mirrors. The object is not null here, so an entry
    // whose object has left the game, and whose handle reads null, is not matched by mistake.
    if (entry == linked_.end()) entry = linked_.insert(linked_.end(), LinkedPasses{object, {}});
    entry->passes[texture] = mirror;
}

engine::RenderTexture* ShaderController::getLinkedPass(GVGameObject* object,
                                                       engine::RenderTexture* texture) const {
    for (const LinkedPasses& entry : linked_) {
        if (entry.object.get() != object) continue;
        const auto pass = entry.passes.find(texture);
        return pass == entry.passes.end() ? nullptr : pass->second;
    }
    return nullptr;
}

// Compares addresses without reading through the pointer, so it can also be asked about a texture
// that has already been destroyed.
bool ShaderController::holds(engine::RenderTexture* texture) const {
    for (const auto& [key, pass] : chain_) {
        if (pass == texture) return true;
    }
    return false;
}

// Takes one pass out of the chain, its mirrors first. With keep set, the texture survives its
// removal from the tree and the caller owns a reference to release; mirrors are not kept.
void ShaderController::removeShaderTexture(engine::RenderTexture* texture, int32_t key, bool keep) {
    // The linked objects' mirrors of the pass go with it. Fault mended: left
    // in place, they would hide a linked object behind the effect for ever.
    for (LinkedPasses& entry : linked_) {
        const auto pass = entry.passes.find(texture);
        if (pass == entry.passes.end()) continue;
        engine::RenderTexture* mirror = pass->second;
        // Erased before the call below, so the link is already gone while the other controller
        // takes its pass down.
        entry.passes.erase(pass);
        GVGameObject* object = entry.object.get();
        if (object != nullptr && object->hasShaderController()) {
            object->getShaderController()->removeShaderTexture(mirror, key, false);
        }
    }
    // Several passes may share a key, so the texture picks the right one among them. Erasing
    // invalidates the iterator, which is why the loop ends straight after the first match.
    const auto [first, last] = chain_.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (it->second != texture) continue;
        chain_.erase(it);
        // Must precede the removal from the parent, which may drop the last reference.
        if (keep) texture->retain();
        texture->removeFromParentAndCleanup(true);
        break;
    }
    if (!chain_.empty()) return;
    // Needs owner_, so it runs before the pointer is cleared. Clearing it ahead of
    // removeShaderController makes the methods that test owner_ return early from then on, and no
    // member is touched after that call, since it may let go of this controller.
    restoreOwnerImage();
    if (GVGameObject* owner = owner_) {
        owner_ = nullptr;
        owner->removeShaderController();
    }
}

void ShaderController::setUniformBytes(const std::string& name, const void* bytes, size_t size,
                                       engine::RenderTexture* texture) {
    // A pass that has gone (a linked object's, removed on its own) is skipped.
    if (texture == nullptr || !holds(texture) || texture->getSprite() == nullptr) return;
    engine::backend::ProgramState* state = texture->getSprite()->getProgramState();
    if (state == nullptr) return;
    state->setUniform(state->getUniformLocation(name), bytes, size);
}

template <typename T>
void ShaderController::setShaderUniform(const std::string& name, const T& value,
                                        engine::RenderTexture* texture) {
    if constexpr (std::is_same_v<T, float>) {
        setUniformBytes(name, &value, sizeof(float), texture);
    } else if constexpr (std::is_same_v<T, engine::Vec2>) {
        // Packed into a plain float array, so the bytes match a GLSL vec2 (8 bytes) or vec3 (12
        // bytes) whatever the layout of the engine's class.
        const float bytes[2] = {value.x, value.y};
        setUniformBytes(name, bytes, sizeof(bytes), texture);
    } else {
        const float bytes[3] = {value.x, value.y, value.z};
        setUniformBytes(name, bytes, sizeof(bytes), texture);
    }
    // Passes the value on to the mirrors, whose controllers do the same for their own links.
    // Objects that are gone or have lost their controller are skipped.
    for (const LinkedPasses& entry : linked_) {
        const auto pass = entry.passes.find(texture);
        GVGameObject* object = entry.object.get();
        if (pass == entry.passes.end() || object == nullptr || !object->hasShaderController()) continue;
        object->getShaderController()->setShaderUniform(name, value, pass->second);
    }
}

// The template's body is in this source file, so the types used elsewhere are instantiated here.
// Another type needs a line here too, and its own branch above unless it has float-like x, y and
// z.
template void ShaderController::setShaderUniform<float>(const std::string&, const float&,
                                                        engine::RenderTexture*);
template void ShaderController::setShaderUniform<engine::Vec2>(const std::string&,
                                                               const engine::Vec2&,
                                                               engine::RenderTexture*);
template void ShaderController::setShaderUniform<engine::Vec3>(const std::string&,
                                                               const engine::Vec3&,
                                                               engine::RenderTexture*);

void ShaderController::update(float dt) {
    // One clock serves the whole chain: a pass added later starts at the time reached so far, not
    // at zero.
    shaderTime_ += dt;
    for (const auto& [key, texture] : chain_) setShaderUniform("u_time", shaderTime_, texture);
}

// Chooses the node that is drawn into the first pass and makes it ready, or returns null when
// there is none. It reads owner_ without a test, so visit() checks that first.
engine::Node* ShaderController::preparePicture() {
    switch (owner_->getAnimationKind()) {
        case KindLayered:
            if (GVNodeAnimatedByLayers* body = owner_->getLayeredBody()) {
                static_cast<engine::Node*>(body)->setVisible(false);
            }
            return firstLayer();
        case KindExoSkeleton:
            if (auto* skeleton = static_cast<engine::Node*>(owner_->getExoSkeleton())) {
                // The previous visit() left the skeleton hidden; it has to be visible again to be
                // drawn into the pass.
                skeleton->setVisible(true);
                return skeleton;
            }
            return nullptr;
        default:
            if (copySprite_ == nullptr) return nullptr;
            // The owner may have moved to another animation frame since the last draw, so the copy
            // takes over texture, rectangle, flip and size afresh each time.
            if (owner_->getTexture() != copySprite_->getTexture()) {
                copySprite_->setTexture(owner_->getTexture());
            }
            copySprite_->setTextureRect(owner_->getTextureRect(), owner_->isTextureRectRotated(),
                                        owner_->getContentSize());
            copySprite_->setFlippedX(owner_->isFlippedX());
            copySprite_->setPosition(owner_->getContentSize().width / 2.0f,
                                     owner_->getContentSize().height / 2.0f);
            copySprite_->setVisible(true);
            return copySprite_;
    }
}

engine::Sprite* ShaderController::firstLayer() const {
    if (owner_ == nullptr || owner_->getAnimationKind() != KindLayered) return nullptr;
    const GVNodeAnimatedByLayers* body = owner_->getLayeredBody();
    if (body == nullptr || body->getLayerSprites().empty()) return nullptr;
    return body->getLayerSprites().front();
}

// How far a layered body's pass is raised above the body: a first layer 96 high gives 96 / 3 - 1 =
// 31. Both visit() and firstPassTransform() use it, with opposite signs, and the picture shifts if
// just one of them changes.
float ShaderController::layeredLift() const {
    const engine::Sprite* layer = firstLayer();
    return layer == nullptr ? 0.0f : layer->getContentSize().height / 3.0f - 1.0f;
}

// With a target 96 high and a lift of 31, a layered body's origin is drawn at 48 - 31 = 17, which
// is 31 below the centre; visit() puts that centre 31 above the body, so the two cancel out.
engine::Mat4 ShaderController::firstPassTransform(const engine::Size& target) const {
    // A pass maps the points from (0, 0) to its own size onto its texture.
    // A skeleton is drawn around its origin, so the origin goes to the
    // texture's centre, the point shown where the skeleton stands. A layered
    // body's origin goes as far below the centre as the pass is lifted
    // above the body, so the picture stays where the body stood. The copy
    // sprite is already placed within the owner's box.
    engine::Mat4 transform = engine::Mat4::IDENTITY;
    switch (owner_->getAnimationKind()) {
        case KindExoSkeleton:
            engine::Mat4::createTranslation(target.width / 2.0f, target.height / 2.0f, 0.0f,
                                            &transform);
            break;
        case KindLayered:
            engine::Mat4::createTranslation(target.width / 2.0f,
                                            target.height / 2.0f - layeredLift(), 0.0f,
                                            &transform);
            break;
        default:
            break;
    }
    return transform;
}

// Undoes the hiding done at the end of visit(), so the cases of the two switches have to match: a
// body hidden there must be shown here.
void ShaderController::restoreOwnerImage() {
    if (owner_ == nullptr) return;
    switch (owner_->getAnimationKind()) {
        case KindLayered:
            if (GVNodeAnimatedByLayers* body = owner_->getLayeredBody()) {
                static_cast<engine::Node*>(body)->setVisible(true);
            }
            // Drawing the passes set the owner transparent.
            owner_->setOpacity(255);
            break;
        case KindExoSkeleton:
            if (auto* skeleton = static_cast<engine::Node*>(owner_->getExoSkeleton())) {
                skeleton->setVisible(true);
            }
            break;
        default:
            owner_->setOpacity(255);
            break;
    }
}

void ShaderController::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                             uint32_t parentFlags) {
    if (chain_.empty() || owner_ == nullptr) {
        restoreOwnerImage();
        engine::Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    engine::Node* picture = preparePicture();
    if (picture != nullptr) {
        const bool sprite = picture == copySprite_;
        engine::Mat4 transform =
            firstPassTransform(chain_.begin()->second->getSprite()->getContentSize());
        const auto* body = static_cast<const engine::Node*>(owner_->getLayeredBody());
        const bool layered = owner_->getAnimationKind() == KindLayered && body != nullptr;
        size_t index = 0;
        for (const auto& [key, texture] : chain_) {
            if (layered) texture->setPosition(body->getPosition() + engine::Vec2(0.0f, layeredLift()));
            texture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
            // Dirty: the picture is placed afresh in each target.
            picture->visit(renderer, transform, engine::Node::FLAGS_TRANSFORM_DIRTY);
            texture->end();
            // Intermediate passes serve just as input and stay hidden; with three passes the index
            // reads 1, 2, 3 and only the third is shown.
            texture->setVisible(++index == chain_.size());
            // The next pass reads this one: its sprite sits at the texture's
            // origin, so it is moved to the centre of the next target.
            picture = texture->getSprite();
            const engine::Size size = texture->getSprite()->getContentSize();
            engine::Mat4::createTranslation(size.width / 2.0f, size.height / 2.0f, 0.0f,
                                            &transform);
        }
        // The copy is a child of this node with a higher order than the passes, so left visible it
        // would be drawn over the effect by the visit below.
        if (sprite) copySprite_->setVisible(false);
    }
    switch (owner_->getAnimationKind()) {
        case KindExoSkeleton:
            if (auto* skeleton = static_cast<engine::Node*>(owner_->getExoSkeleton())) {
                skeleton->setVisible(false);
            }
            break;
        case KindLayered:
            if (GVNodeAnimatedByLayers* body = owner_->getLayeredBody()) {
                static_cast<engine::Node*>(body)->setVisible(false);
            }
            // The owner is made transparent instead of invisible, because an invisible node would
            // not visit its children, and this controller is one of them.
            owner_->setOpacity(0);
            break;
        default:
            owner_->setOpacity(0);
            break;
    }
    // Draws this node's children into the scene as usual; of the passes, the one left visible by
    // the loop appears.
    engine::Node::visit(renderer, parentTransform, parentFlags);
}
