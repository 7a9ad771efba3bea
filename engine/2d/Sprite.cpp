/*
 * Keeps a textured quad, or a mesh in its place, in step with the sprite's frame, size, flips and
 * colour, and hands it to the renderer. The render mode decides the path: plain quad, nine slices,
 * polygon, or a quad inside a batch. A new rectangle or size goes through updateStretchFactor()
 * and then updatePoly(), in this order because the vertices use the factor. Outside a batch draw()
 * queues a triangles command; inside one, changes mark the sprite dirty and updateTransform()
 * writes the quad into the atlas. Data for batches, slices and polygons sits in a block made on
 * first use.
 */
#include "engine/2d/Sprite.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/Camera.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/renderer/ProgramStates.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace engine {

namespace {

constexpr auto kProjection = Director::MatrixStackType::MATRIX_STACK_PROJECTION;

// A centre that covers the whole picture leaves no borders, so this value stands for "not sliced".
const Rect kPlainCenter(0.0f, 0.0f, 1.0f, 1.0f);

// Slot 0 holds the vertex stage's location and slot 1 the fragment stage's. A uniform used by both
// stages counts as found only when both slots are set.
bool locationValid(const backend::UniformLocation& location) {
    if (location.shaderStage == backend::ShaderStage::VERTEX_AND_FRAGMENT) {
        return location.location[0] >= 0 && location.location[1] >= 0;
    }
    const int stage = location.shaderStage == backend::ShaderStage::FRAGMENT ? 1 : 0;
    return location.location[stage] >= 0;
}

// The tolerance is absolute. From 2.0 upward neighbouring floats lie further apart than
// FLT_EPSILON, so larger coordinates have to match exactly, while normalised values near 1 may
// differ by one step.
bool rectsEqual(const Rect& a, const Rect& b) {
    return std::fabs(a.origin.x - b.origin.x) <= FLT_EPSILON &&
           std::fabs(a.origin.y - b.origin.y) <= FLT_EPSILON &&
           std::fabs(a.size.width - b.size.width) <= FLT_EPSILON &&
           std::fabs(a.size.height - b.size.height) <= FLT_EPSILON;
}

}  // namespace

// The factories reach the protected constructor through this subclass-free
// helper.
struct SpriteMaker : Sprite {
    static Sprite* make() { return new SpriteMaker(); }
};

Sprite* Sprite::create() {
    return initAndAutorelease(SpriteMaker::make(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return initAndAutorelease(SpriteMaker::make(),
                              [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return initAndAutorelease(SpriteMaker::make(),
                              [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return initAndAutorelease(
        SpriteMaker::make(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    // A null frame ends here before a sprite is allocated, which also covers an unknown name
    // passed on by createWithSpriteFrameName().
    if (frame == nullptr) return nullptr;
    return initAndAutorelease(SpriteMaker::make(),
                              [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return createWithSpriteFrame(frame);
}

Sprite::Sprite() {
    // The draw reads the texture, the projection check, the triangles' kind
    // and the blend, and fills the command (all of it but its vtable
    // pointer, which neither it nor the renderer reads).
    markVisitLines(&texture_, size_t(reinterpret_cast<const char*>(&blendFunc_ + 1) -
                                     reinterpret_cast<const char*>(&texture_)));
    const auto* command = reinterpret_cast<const char*>(&trianglesCommand_) + sizeof(void*);
    markVisitLines(command, sizeof(TrianglesCommand) - sizeof(void*));
}

Sprite::~Sprite() {
    if (spriteFrame_ != nullptr) spriteFrame_->release();
    if (texture_ != nullptr) texture_->release();
}

// The null texture makes setTexture() fall back to the shared white one; the empty rectangle gives
// the sprite no size.
bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture2D* texture) {
    Rect rect;
    if (texture != nullptr) rect.size = texture->getContentSize();
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithPolygon(const PolygonInfo& info) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(info.getFilename());
    if (texture == nullptr || !initWithTexture(texture)) return false;
    // Done before the polygon is replaced, because the grid is recognised by comparing its
    // vertices with the polygon's.
    freeSlice9Grid();
    polygon() = info;
    drawsQuad_ = false;
    renderMode_ = RenderMode::POLYGON;
    const float scale = Director::getInstance()->getContentScaleFactor();
    // The polygon's rectangle is in pixels and the content size in points: 200 pixels at a scale
    // of 2 become 100 points.
    Node::setContentSize(
        Size(info.getRect().size.width / scale, info.getRect().size.height / scale));
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    const bool result = Node::init();
    if (result) {
        if (batchAndSlices_) batchAndSlices_->batchNode = nullptr;
        recursiveDirty_ = false;
        setDirty(false);
        flippedX_ = flippedY_ = false;
        setAnchorPoint(Vec2(0.5f, 0.5f));
        offsetPosition_ = Vec2();
        quad_ = TexturedQuad();
        const Color4B white(255, 255, 255, 255);
        quad_.tl.colors = quad_.bl.colors = quad_.tr.colors = quad_.br.colors = white;
        // The texture comes before the rectangle, because the texture coordinates are fractions of
        // the texture's pixel size.
        setTexture(texture);
        setTextureRect(rect, rotated, rect.size);
        setBatchNode(nullptr);
    }
    // Marked after setBatchNode(nullptr), which clears both marks.
    recursiveDirty_ = true;
    setDirty(true);
    return result;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) return false;
    const bool result = initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    // The call above took the rectangle's own size as the untrimmed size. This one puts in the
    // frame's original size and offset, and keeps a reference to the frame.
    setSpriteFrame(frame);
    return result;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    if (name.empty()) return false;
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

bool Sprite::initWithFile(const std::string& file) {
    if (file.empty()) return false;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (texture == nullptr) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    if (file.empty()) return false;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (texture == nullptr) return false;
    return initWithTexture(texture, rect);
}

// --- Texture, program and blend ---

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    setTexture(texture);
    // The trim offset belonged to the earlier frame and would shift the new picture. It is cleared
    // before setTextureRect(), which works it into the vertices.
    unflippedOffsetPositionFromCenter_ = Vec2();
    Rect rect;
    // When the file gives no texture the rectangle stays empty, so the white fallback set above
    // covers no area.
    if (texture != nullptr) rect.size = texture->getContentSize();
    setTextureRect(rect);
}

void Sprite::setTexture(Texture2D* texture) {
    // A texture with a separate alpha texture needs a program that samples both, so the program is
    // chosen before the null case is replaced by the white texture.
    if (texture != nullptr && texture->hasAlphaTexture()) {
        setProgramStateForProgramType(backend::ProgramType::SEPARATE_ALPHA);
    } else {
        setProgramStateForProgramType(backend::ProgramType::POSITION_TEXTURE_COLOR);
    }
    if (texture == nullptr) {
        TextureCache* cache = Director::getInstance()->getTextureCache();
        texture = cache->getTextureForKey(WHITE_TEXTURE_KEY);
        if (texture == nullptr) {
            // Sixteen bytes are 2 x 2 pixels of four bytes, each fully white and opaque. The image
            // is cached under the key, so later sprites without a texture find it and skip this
            // step.
            unsigned char white[16];
            std::fill(std::begin(white), std::end(white), 0xFF);
            auto* image = new Image();
            if (image->initWithRawData(white, sizeof(white), 2, 2, 8)) {
                texture = cache->addImage(image, WHITE_TEXTURE_KEY);
            }
            image->release();
        }
    }
    // In a batch the atlas supplies the texture, so the sprite's own one is left alone. The new
    // texture is retained before the old one is released.
    if (renderMode_ != RenderMode::QUAD_BATCHNODE && texture != texture_) {
        if (texture != nullptr) texture->retain();
        if (texture_ != nullptr) texture_->release();
        texture_ = texture;
        updateBlendFunc();
    }
    // A program state made above was bound to the earlier texture, so the current one is bound
    // here, also when the program stayed the same.
    updateProgramStateTexture();
}

void Sprite::setProgramStateForProgramType(backend::ProgramType type) {
    // A state of the right type is kept, and with it the uniforms already written to it.
    if (programState_ != nullptr && programState_->getProgram() != nullptr &&
        programState_->getProgram()->getProgramType() == type) {
        return;
    }
    backend::Program* program = backend::ProgramCache::getBuiltinProgram(type);
    if (program == nullptr) {
        setProgramState(nullptr);
        return;
    }
    auto* state = new backend::ProgramState(program);
    setProgramState(state);
    // setProgramState() has taken its own reference, so the one from new is given back.
    state->release();
}

void Sprite::setProgramState(backend::ProgramState* programState) {
    if (programState != programState_) {
        if (programState != nullptr) programState->retain();
        if (programState_ != nullptr) programState_->release();
        programState_ = programState;
    }
    // Written also when the state is unchanged or null, so the pipeline never points at a state
    // that was released above.
    trianglesCommand_.getPipelineDescriptor().programState = programState_;
    if (programState_ == nullptr) return;
    setVertexLayout();
    updateProgramStateTexture();
    // Forgetting the last written version forces the write that follows, because the new state has
    // not received the projection from this sprite.
    writtenProjection_ = kNoProjectionWritten;
    writeProjection();
}

// Writes the projection uniform only when it may be out of date: either the Director's projection
// has a new version, or the state's contents have changed since this sprite wrote them, as can
// happen when another user writes to the same state.
void Sprite::writeProjection() {
    if (programState_ == nullptr) return;
    const backend::UniformLocation mvpMatrix =
        programState_->getUniformLocation(backend::Uniform::MVP_MATRIX);
    if (!locationValid(mvpMatrix)) return;
    const Director* director = Director::getInstance();
    const uint64_t version = director->getProjectionVersion();
    if (version == writtenProjection_ &&
        programState_->getContentsVersion() == writtenStateVersion_) {
        return;
    }
    const Mat4& projection = director->getMatrix(kProjection);
    programState_->setUniform(mvpMatrix, projection.m, sizeof(projection.m));
    writtenProjection_ = version;
    // Read after the write, since setting the uniform may itself change the contents version. An
    // older number would cause a new write on each draw.
    writtenStateVersion_ = programState_->getContentsVersion();
}

void Sprite::setProgramStateFromSources(const std::string& vertexSource,
                                        const std::string& fragmentSource) {
    backend::ProgramState* state = newProgramStateFromSources(vertexSource, fragmentSource);
    setProgramState(state);
    safeRelease(state);
}

void Sprite::setVertexLayout() {
    if (programState_ == nullptr) return;
    setColoredTexturedVertexLayout(programState_, texturedVertexFormat());
}

void Sprite::updateProgramStateTexture() {
    if (texture_ == nullptr || texture_->getBackendTexture() == nullptr) return;
    backend::ProgramState* state = trianglesCommand_.getPipelineDescriptor().programState;
    if (state == nullptr) return;
    // Unit 0 takes the colour texture and unit 1 the separate alpha texture, when there is one.
    state->setTexture(state->getUniformLocation(backend::Uniform::TEXTURE), 0,
                      texture_->getBackendTexture());
    Texture2D* alpha = texture_->getAlphaTexture();
    if (alpha != nullptr && alpha->getBackendTexture() != nullptr) {
        state->setTexture(state->getUniformLocation(backend::Uniform::TEXTURE1), 1,
                          alpha->getBackendTexture());
    }
}

// Runs when the texture changes and replaces the blend function in force, so a caller's own blend
// function has to be set after the texture, as RenderTexture::initWithSize() does.
void Sprite::updateBlendFunc() {
    trianglesCommand_.getPipelineDescriptor().blendDescriptor.blendEnabled = true;
    if (texture_ != nullptr) {
        const bool premultiplied = texture_->hasPremultipliedAlpha();
        blendFunc_ =
            premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
        // Premultiplied pixels are added without being scaled by alpha, so fading has to darken
        // the vertex colours too; updateColor() does this when the switch is on.
        setOpacityModifyRGB(premultiplied);
    } else {
        blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
    }
}

void Sprite::setOpacityModifyRGB(bool modify) {
    if (opacityModifyRGB_ == modify) return;
    opacityModifyRGB_ = modify;
    updateColor();
}

// --- Frames and rectangles ---

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rectRotated_ = rotated;
    // Node's setter is called directly, because the override would rebuild the quad before the new
    // rectangle is in place.
    Node::setContentSize(untrimmedSize);
    untrimmedContentSize_ = untrimmedSize;
    setVertexRect(rect);
    updateStretchFactor();
    updatePoly();
}

// The untrimmed size stays as it was, so a content size different from it stretches the picture:
// 150 points over an untrimmed 100 give a factor of 1.5.
void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    updateStretchFactor();
    updatePoly();
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (name.empty()) return;
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // An unknown frame leaves the sprite as it is.
    if (frame == nullptr) return;
    // The three lines a frame change reads, asked for together: read one
    // after the other, each would wait for the one before.
    const auto* lines = reinterpret_cast<const char*>(&quad_);
    __builtin_prefetch(lines);
    __builtin_prefetch(lines + 64);
    __builtin_prefetch(lines + 128);
    if (frame != spriteFrame_) {
        frame->retain();
        if (spriteFrame_ != nullptr) spriteFrame_->release();
        spriteFrame_ = frame;
    }
    // Set before any of the ways below, because setVertexCoords() reads it to place the trimmed
    // picture.
    unflippedOffsetPositionFromCenter_ = frame->getOffset();
    Texture2D* texture = frame->getTexture();
    if (texture != texture_) setTexture(texture);
    // The common change, a plain quad to a plain frame of its texture: the
    // steps below, with each test's answer known.
    if (renderMode_ == RenderMode::QUAD && stretchEnabled_ && !frame->hasPolygonInfo() &&
        !frame->hasAnchorPoint() && !frame->hasCenterRect()) {
        showFrameQuad(frame);
        return;
    }
    rectRotated_ = frame->isRotated();
    // A polygon left from an earlier frame would otherwise be drawn in place
    // of this frame's rectangle.
    if (renderMode_ == RenderMode::POLYGON && !frame->hasPolygonInfo()) {
        renderMode_ = RenderMode::QUAD;
    }
    if (renderMode_ == RenderMode::QUAD && stretchEnabled_ && !frame->hasPolygonInfo()) {
        showFrameQuad(frame);
    } else {
        setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    }
    if (frame->hasPolygonInfo()) {
        // The grid goes first, while the polygon may still point into it. After that the frame's
        // polygon takes the place of the quad.
        freeSlice9Grid();
        polygon() = frame->getPolygonInfo();
        drawsQuad_ = false;
        renderMode_ = RenderMode::POLYGON;
        // The vertices just taken over do not carry this sprite's flips and colour, so these are
        // applied again. Mirroring uses the content size, which setTextureRect() has set above.
        if (flippedX_) updateFlippedX();
        if (flippedY_) updateFlippedY();
        updateColor();
    }
    // These come last: setCenterRect() divides by the size of the rectangle set above, and it does
    // nothing while a polygon is drawn.
    if (frame->hasAnchorPoint()) setAnchorPoint(frame->getAnchorPoint());
    if (frame->hasCenterRect()) setCenterRect(frame->getCenterRect());
}

// Shows a frame as a plain quad and reuses the quad stored in the frame when it was worked out
// under the same conditions. Otherwise it computes the quad and stores it for the next sprite or
// the next turn of an animation.
void Sprite::showFrameQuad(SpriteFrame* frame) {
    rectRotated_ = frame->isRotated();
    const Size& size = frame->getOriginalSize();
    // A size equal to the bit is also equal within the setter's tolerance:
    // frames of one animation mostly share their size, and skip the call.
    if (size.width != contentSize_.width || size.height != contentSize_.height) {
        Node::setContentSize(size);
    }
    untrimmedContentSize_ = size;
    setVertexRect(frame->getRect());
    // Content and untrimmed size agree here, so both factors come out as 1, or as 0 for an empty
    // size.
    updateStretchFactor();
    // Without a texture there are no texture coordinates to work out, so the result must not be
    // stored in the frame.
    if (texture_ == nullptr) {
        updatePoly();
        return;
    }
    // The content is the frame's untrimmed size, so the quad is a function of
    // the frame, the flips, the texture's size and the content scale.
    const Director* director = director_ != nullptr ? director_ : Director::getInstance();
    const float scale = director->getContentScaleFactor();
    const int wide = texture_->getPixelsWide();
    const int high = texture_->getPixelsHigh();
    const uint8_t look = SpriteFrame::ShownQuad::lookOf(flippedX_, flippedY_);
    SpriteFrame::ShownQuad& shown = frame->shownQuad();
    // A frame keeps one stored quad. Two sprites that show it with different flips replace each
    // other's entry and compute anew each time, while sprites with equal flips share it. Any input
    // added to the quad's computation must also be compared here.
    if (shown.look != look || shown.pixelsWide != wide || shown.pixelsHigh != high ||
        shown.contentScale != scale) {
        updatePoly();
        shown = SpriteFrame::ShownQuad{look, wide, high, scale, offsetPosition_, quad_};
        return;
    }
    offsetPosition_ = shown.offsetPosition;
    // Positions and texture coordinates only: the colours are the sprite's.
    // One copy of the whole quad and the four colours put back is shorter
    // than copying the vertices' other parts one by one.
    const Color4B tl = quad_.tl.colors, bl = quad_.bl.colors, tr = quad_.tr.colors,
                  br = quad_.br.colors;
    quad_ = shown.quad;
    quad_.tl.colors = tl;
    quad_.bl.colors = bl;
    quad_.tr.colors = tr;
    quad_.br.colors = br;
    drawQuadTriangles();
}

// An unknown animation or an index outside its frames is logged and leaves the sprite as it is.
void Sprite::setDisplayFrameWithAnimationName(const std::string& name, int index) {
    if (name.empty()) return;
    Animation* animation = AnimationCache::getInstance()->getAnimation(name);
    if (animation == nullptr) {
        log("Sprite::setDisplayFrameWithAnimationName: no animation named \"%s\"", name.c_str());
        return;
    }
    const auto& frames = animation->getFrames();
    if (index < 0 || size_t(index) >= frames.size()) {
        log("Sprite::setDisplayFrameWithAnimationName: animation \"%s\" has no frame %d",
            name.c_str(), index);
        return;
    }
    setSpriteFrame(frames[size_t(index)]->getSpriteFrame());
}

// Compares what is shown, not the pointer: a different frame object with the same rectangle,
// texture and offset also counts as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (frame == nullptr) return false;
    const Vec2& offset = frame->getOffset();
    return rectsEqual(frame->getRect(), rect_) && frame->getTexture() == texture_ &&
           std::fabs(offset.x - unflippedOffsetPositionFromCenter_.x) <= FLT_EPSILON &&
           std::fabs(offset.y - unflippedOffsetPositionFromCenter_.y) <= FLT_EPSILON;
}

// Returns the frame that was set or, for a sprite made from a plain texture, builds one from its
// current rectangle. That frame is described in pixels, so 100 points at a scale of 2 are passed
// as 200, and it is not kept in spriteFrame_.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (spriteFrame_ != nullptr) return spriteFrame_;
    const float s = Director::getInstance()->getContentScaleFactor();
    return SpriteFrame::createWithTexture(
        texture_,
        Rect(rect_.origin.x * s, rect_.origin.y * s, rect_.size.width * s, rect_.size.height * s),
        rectRotated_,
        Vec2(unflippedOffsetPositionFromCenter_.x * s, unflippedOffsetPositionFromCenter_.y * s),
        Size(untrimmedContentSize_.width * s, untrimmedContentSize_.height * s));
}

void Sprite::updateStretchFactor() {
    // The other modes keep the factor they had, apart from the lower limit of 0 applied at the
    // end.
    if (renderMode_ == RenderMode::QUAD) {
        stretchFactor_ = Vec2(contentSize_.width / untrimmedContentSize_.width,
                              contentSize_.height / untrimmedContentSize_.height);
    } else if (renderMode_ == RenderMode::SLICE9) {
        // What is left of the content once the fixed borders (and the trim)
        // are taken off, over the centre's width in the texture.
        const float w = rect_.size.width;
        const float h = rect_.size.height;
        const Rect& c = centerRectNormalized();
        // For a picture 30 wide with a centre third and content of 90, the borders take 10 + 10
        // and 70 remain for a centre of 10, a factor of 7. With content of 15 the result is -0.5,
        // which the limit below turns into 0.
        const float x = (contentSize_.width - (untrimmedContentSize_.width - w) -
                         w * c.origin.x - w * (1.0f - c.origin.x - c.size.width)) /
                        (w * c.size.width);
        const float y = (contentSize_.height - (untrimmedContentSize_.height - h) -
                         h * c.origin.y - h * (1.0f - c.origin.y - c.size.height)) /
                        (h * c.size.height);
        stretchFactor_ = Vec2(x, y);
    }
    // max() also turns the NaN of an empty picture into 0.
    stretchFactor_ = Vec2(std::fmax(stretchFactor_.x, 0.0f), std::fmax(stretchFactor_.y, 0.0f));
}

// Rebuilds the geometry for the current mode. A polygon is left alone, because its vertices come
// from the frame or the polygon given at setup and not from the rectangle.
void Sprite::updatePoly() {
    if (renderMode_ == RenderMode::SLICE9) {
        populateTriangleSlice9();
        return;
    }
    if (renderMode_ != RenderMode::QUAD && renderMode_ != RenderMode::QUAD_BATCHNODE) return;
    Rect vertexRect;
    if (stretchEnabled_) {
        // Only the size is stretched here; setVertexCoords() scales the trim offset by the same
        // factor.
        vertexRect = Rect(0, 0, rect_.size.width * stretchFactor_.x,
                          rect_.size.height * stretchFactor_.y);
    } else {
        // Without stretching the picture keeps its size and sits in the middle of the content:
        // content of 200 over an untrimmed 100 starts it at 50.
        vertexRect = Rect((contentSize_.width - untrimmedContentSize_.width) * 0.5f,
                          (contentSize_.height - untrimmedContentSize_.height) * 0.5f,
                          rect_.size.width, rect_.size.height);
    }
    setTextureCoords(rect_, &quad_);
    setVertexCoords(vertexRect, &quad_);
    drawQuadTriangles();
}

void Sprite::populateTriangleSlice9() {
    // The grid is made when it is absent, so slice mode can be entered without it.
    if (!batchAndSlices_ || !batchAndSlices_->slice9Grid) allocateSlice9Grid();
    Slice9Grid& slices = *batchAndSlices_->slice9Grid;
    const float w = rect_.size.width;
    const float h = rect_.size.height;
    const Rect& c = centerRectNormalized();
    const float cx = c.origin.x, cy = c.origin.y, cw = c.size.width, ch = c.size.height;

    // Cell sizes in the texture.
    const float L = cx * w, M = ((cx + cw) - cx) * w, R = (1.0f - (cx + cw)) * w;
    // Rows count from the bottom: border, centre, top border. A 30 high picture with its centre in
    // the middle third gives 10, 10 and 10.
    const float B = cy * h, N = ((cy + ch) - cy) * h, T = (1.0f - (cy + ch)) * h;

    // Cell sizes on screen: the borders keep their size unless the content
    // is too small for both, when each gets half of it.
    float Lp = L, Rp = R, Bp = B, Tp = T;
    // Content 15 wide with borders of 10 and 10 gives each border 7.5. The stretch factor is 0 in
    // that case, so the middle column vanishes.
    if (contentSize_.width < L + R) Lp = Rp = contentSize_.width / 2.0f;
    if (contentSize_.height < B + T) Bp = Tp = contentSize_.height / 2.0f;
    const float Mp = stretchFactor_.x * M;
    const float Np = stretchFactor_.y * N;

    const float widths[3] = {L, M, R};
    const float heights[3] = {B, N, T};
    const float screenWidths[3] = {Lp, Mp, Rp};
    const float screenHeights[3] = {Bp, Np, Tp};
    float screenX[3] = {0.0f, Lp, Lp + Mp};
    float screenY[3] = {0.0f, Bp, Bp + Np};
    // A flip reverses the order of the columns but not their sizes. With 10, 70 and 10 on screen
    // the left column moves from 0 to 80 and the right one from 80 to 0.
    if (flippedX_) screenX[0] = Mp + Rp, screenX[1] = Rp, screenX[2] = 0.0f;
    if (flippedY_) screenY[0] = Np + Tp, screenY[1] = Tp, screenY[2] = 0.0f;

    // Starting from the sprite's quad carries its colours into every cell.
    TexturedQuad cell = quad_;
    for (int i = 0; i < 9; ++i) {
        const int row = i / 3;
        const int column = i % 3;
        Rect texture;
        if (rectRotated_) {
            // Picture rows run along the texture's x, columns along its y.
            const float x[3] = {rect_.origin.x, rect_.origin.x + B, rect_.origin.x + B + N};
            const float y[3] = {rect_.origin.y, rect_.origin.y + L, rect_.origin.y + L + M};
            texture = Rect(x[row], y[column], widths[column], heights[row]);
        } else {
            // Texture y runs downward, so the bottom row is the last one.
            const float x[3] = {rect_.origin.x, rect_.origin.x + L, rect_.origin.x + L + M};
            const float y[3] = {rect_.origin.y + T + N, rect_.origin.y + T, rect_.origin.y};
            texture = Rect(x[column], y[row], widths[column], heights[row]);
        }
        // This mirrors the picture inside a cell, while the positions above mirror the cells among
        // themselves; a correct flip needs both.
        setTextureCoords(texture, &cell);
        setVertexCoords(
            Rect(screenX[column], screenY[row], screenWidths[column], screenHeights[row]), &cell);

        // The corner cells hold all 16 grid vertices; edges and centre share
        // them. A flip puts each corner into the mirrored grid corner.
        if (i != 0 && i != 2 && i != 6 && i != 8) continue;
        int j = i;
        // Swaps left and right corners, 0 with 2 and 6 with 8; the next line does the same for
        // bottom and top, 0 with 6 and 2 with 8.
        if (flippedX_) j = j % 3 == 0 ? j + 2 : j - 2;
        if (flippedY_) j = j > 2 ? j - 6 : j + 6;
        // The integer division turns corner cells 0, 2, 6 and 8 into vertices 0, 2, 8 and 10, the
        // bottom-left vertex of each corner in rows of four. The vertex above lies four further
        // on.
        const int k = (4 * j) / 3;
        slices.vertices[k] = cell.bl;
        slices.vertices[k + 1] = cell.br;
        slices.vertices[k + 4] = cell.tl;
        slices.vertices[k + 5] = cell.tr;
    }
    TrianglesCommand::Triangles grid;
    // The triangles point into the grid's arrays, so the grid has to live as long as the polygon
    // uses them; freeSlice9Grid() sees to that. The counts are 4 x 4 vertices and nine cells of
    // six indices.
    grid.verts = slices.vertices;
    grid.indices = slices.indices;
    grid.vertCount = 16;
    grid.indexCount = 54;
    polygon().setTriangles(grid);
    drawsQuad_ = false;
}

// Lays down the indices, which depend on the grid's shape alone; populateTriangleSlice9() fills in
// the vertices at each update.
void Sprite::allocateSlice9Grid() {
    std::unique_ptr<Slice9Grid>& grid = batchAndSlices().slice9Grid;
    grid = std::make_unique<Slice9Grid>();
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Lower left vertex of the cell in rows of four. Row 1, column 2 gives 6, and its
            // triangles are 10, 6, 11 and 7, 11, 6.
            const auto b = static_cast<unsigned short>(4 * row + column);
            const unsigned short cellIndices[6] = {
                static_cast<unsigned short>(b + 4), b, static_cast<unsigned short>(b + 5),
                static_cast<unsigned short>(b + 1), static_cast<unsigned short>(b + 5), b};
            for (unsigned short index : cellIndices) grid->indices[n++] = index;
        }
    }
}

void Sprite::freeSlice9Grid() {
    // The polygon must not be left pointing at the freed grid.
    if (!batchAndSlices_ || !batchAndSlices_->slice9Grid) return;
    // A polygon that came from a frame has other vertices and is left as it is. The record can be
    // read without a test, because drawsQuad_ is cleared only after polygon() has made it.
    if (!drawsQuad_ && batchAndSlices_->polygon->getVertices() ==
                           batchAndSlices_->slice9Grid->vertices) {
        setQuadTriangles();
    }
    batchAndSlices_->slice9Grid.reset();
}

// Switches between plain quad and nine slices, depending on whether the centre leaves borders. A y
// of 0.1 with a height of 0.6 is kept as 0.3, counted from the bottom. Polygons and batched
// sprites ignore the call.
void Sprite::setCenterRectNormalized(const Rect& rect) {
    if (renderMode_ != RenderMode::QUAD && renderMode_ != RenderMode::SLICE9) return;
    // Given top-down, kept bottom-up like the grid.
    const Rect n(rect.origin.x, 1.0f - rect.origin.y - rect.size.height, rect.size.width,
                 rect.size.height);
    if (rectsEqual(n, centerRectNormalized())) return;
    batchAndSlices().centerRectNormalized = n;
    if (rectsEqual(n, kPlainCenter)) {
        renderMode_ = RenderMode::QUAD;
        // The mode is already back to plain quad, so updatePoly() below rebuilds the quad, not the
        // grid.
        freeSlice9Grid();
    } else if (renderMode_ != RenderMode::SLICE9) {
        renderMode_ = RenderMode::SLICE9;
        allocateSlice9Grid();
    }
    updateStretchFactor();
    updatePoly();
    updateColor();
}

// The same subtraction turns the kept value back: 1 - 0.3 - 0.6 gives the 0.1 that was set.
Rect Sprite::getCenterRectNormalized() const {
    const Rect& n = centerRectNormalized();
    return Rect(n.origin.x, 1.0f - n.origin.y - n.size.height, n.size.width, n.size.height);
}

void Sprite::setCenterRect(const Rect& rect) {
    if (renderMode_ != RenderMode::QUAD && renderMode_ != RenderMode::SLICE9) return;
    if (untrimmedContentSize_.width == 0.0f && untrimmedContentSize_.height == 0.0f) return;
    const float w = rect_.size.width;
    const float h = rect_.size.height;
    // The centre is given in points of the texture rectangle and becomes a fraction of it: 10 of
    // 40 points are 0.25.
    setCenterRectNormalized(Rect(rect.origin.x / w, rect.origin.y / h, rect.size.width / w,
                                 rect.size.height / h));
}

Rect Sprite::getCenterRect() const {
    const Rect n = getCenterRectNormalized();
    const float w = rect_.size.width;
    const float h = rect_.size.height;
    return Rect(n.origin.x * w, n.origin.y * h, n.size.width * w, n.size.height * h);
}

void Sprite::setTextureCoords(const Rect& rect) { setTextureCoords(rect, &quad_); }

// Turns a rectangle in points into fractions of the texture. Inside a batch the atlas's texture is
// the measure. Without a texture the quad keeps its old coordinates.
void Sprite::setTextureCoords(const Rect& rectInPoints, TexturedQuad* quad) {
    Texture2D* texture = renderMode_ == RenderMode::QUAD_BATCHNODE && textureAtlas() != nullptr
                             ? textureAtlas()->getTexture()
                             : texture_;
    if (texture == nullptr) return;
    const float s = Director::getInstance()->getContentScaleFactor();
    // At a scale of 2 in a texture 256 pixels wide, x = 32 and width = 64 become pixels 64 and
    // 128. The edges then lie at 0.25 and 0.75.
    const float x = rectInPoints.origin.x * s;
    const float y = rectInPoints.origin.y * s;
    const float w = rectInPoints.size.width * s;
    const float h = rectInPoints.size.height * s;
    const float W = float(texture->getPixelsWide());
    const float H = float(texture->getPixelsHigh());

    float left = x / W;
    float top = y / H;
    float right = 0;
    float bottom = 0;
    if (rectRotated_) {
        // A rotated picture lies in the texture turned a quarter clockwise, so its height runs
        // along the texture's x and its width along y.
        right = (x + h) / W;
        bottom = (y + w) / H;
        // Because of the turn, a vertical flip swaps the texture's left and right, and a
        // horizontal one its top and bottom.
        if (flippedY_) std::swap(left, right);
        if (flippedX_) std::swap(top, bottom);
        quad->tl.u = right, quad->tl.v = top;
        quad->bl.u = left, quad->bl.v = top;
        quad->tr.u = right, quad->tr.v = bottom;
        quad->br.u = left, quad->br.v = bottom;
    } else {
        right = (x + w) / W;
        bottom = (y + h) / H;
        if (flippedX_) std::swap(left, right);
        if (flippedY_) std::swap(top, bottom);
        quad->tl.u = left, quad->tl.v = top;
        quad->bl.u = left, quad->bl.v = bottom;
        quad->tr.u = right, quad->tr.v = top;
        quad->br.u = right, quad->br.v = bottom;
    }
}

// Places the trimmed picture inside the untrimmed area and writes the four corners. It also sets
// offsetPosition_, which the batch code reads, so it has to run in batch mode as well.
void Sprite::setVertexCoords(const Rect& rect, TexturedQuad* quad) {
    Vec2 offset = unflippedOffsetPositionFromCenter_;
    if (flippedX_) offset.x = -offset.x;
    if (flippedY_) offset.y = -offset.y;
    // With an untrimmed width of 100, a picture of 60 and an offset of 5, the left edge is at 5 +
    // 20 = 25. Flipped, it is at -5 + 20 = 15, the mirrored place.
    offsetPosition_ =
        Vec2(offset.x + (untrimmedContentSize_.width - rect_.size.width) * 0.5f,
             offset.y + (untrimmedContentSize_.height - rect_.size.height) * 0.5f);
    // In a batch the corners also need the transform, so they are left to updateTransform(), which
    // the mark asks for.
    if (renderMode_ == RenderMode::QUAD_BATCHNODE) {
        setDirty(true);
        return;
    }
    if (renderMode_ == RenderMode::QUAD) {
        // The offset grows with the picture: 25 becomes 37.5 at a factor of 1.5. Nine slices keep
        // it unscaled, since their borders are not stretched.
        offsetPosition_ = Vec2(offsetPosition_.x * stretchFactor_.x,
                               offsetPosition_.y * stretchFactor_.y);
    }
    const float x1 = rect.origin.x + offsetPosition_.x;
    const float y1 = rect.origin.y + offsetPosition_.y;
    const float x2 = x1 + rect.size.width;
    const float y2 = y1 + rect.size.height;
    quad->tl.vertices = Vec3(x1, y2, 0);
    quad->bl.vertices = Vec3(x1, y1, 0);
    quad->tr.vertices = Vec3(x2, y2, 0);
    quad->br.vertices = Vec3(x2, y1, 0);
}

void Sprite::setStretchEnabled(bool enabled) {
    if (stretchEnabled_ == enabled) return;
    stretchEnabled_ = enabled;
    // Nine slices depend on stretching, so the centre goes back to the whole picture and the
    // sprite to a plain quad.
    if (!enabled) setCenterRectNormalized(kPlainCenter);
    updateStretchFactor();
    updatePoly();
}

// --- Flags and dirtiness ---

void Sprite::setFlippedX(bool flippedX) {
    if (flippedX_ == flippedX) return;
    flippedX_ = flippedX;
    updateFlippedX();
}

void Sprite::setFlippedY(bool flippedY) {
    // For a render target the request is stored inverted: "not flipped" is kept as true, as its
    // rows run the other way up. The texture present at this call decides, and a texture set later
    // does not change the stored value.
    const bool stored = flippedY != (texture_ != nullptr && texture_->isRenderTarget());
    if (flippedY_ == stored) return;
    flippedY_ = stored;
    updateFlippedY();
}

void Sprite::updateFlippedX() {
    updateFlipped(&Vec3::x, contentSize_.width);
}

void Sprite::updateFlippedY() {
    updateFlipped(&Vec3::y, contentSize_.height);
}

// One routine for both axes, with the member pointer choosing x or y.
void Sprite::updateFlipped(float Vec3::*axis, float extent) {
    if (renderMode_ == RenderMode::QUAD_BATCHNODE) {
        setDirty(true);
    } else if (renderMode_ == RenderMode::POLYGON) {
        // A polygon's vertices are mirrored in place across the content.
        const TrianglesCommand::Triangles drawn = drawnTriangles();
        for (int i = 0; i < drawn.vertCount; ++i) {
            // With an extent of 100 a vertex at 30 moves to 70, and a second flip brings it back
            // to 30. This holds as long as the content size is the same for both flips.
            drawn.verts[i].vertices.*axis = extent - drawn.verts[i].vertices.*axis;
        }
    } else {
        updatePoly();
    }
}

void Sprite::setDirtyRecursively(bool dirty) {
    recursiveDirty_ = dirty;
    setDirty(dirty);
    for (Node* child : children_) {
        // Sprite children are marked with true whatever was passed in. A child that is not a
        // sprite is passed over, and with it whatever hangs below it.
        if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setDirtyRecursively(true);
    }
}

// Out of line, so that the setters that check the mark inline stay short.
__attribute__((noinline)) void Sprite::markDirtyRecursivelyOnce() {
    recursiveDirty_ = true;
    setDirty(true);
    if (!children_.empty()) setDirtyRecursively(true);
}

void Sprite::setReorderChildDirtyRecursively() {
    if (reorderChildDirty_) return;
    // sortAllChildren() returns at once where this mark is absent, so an unmarked ancestor would
    // keep a sort from reaching this level.
    reorderChildDirty_ = true;
    // Every ancestor up to the batch node is marked, also past one that was
    // marked already.
    for (Node* node = parent_; node != nullptr && node != batchNode(); node = node->getParent()) {
        if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setReorderChildDirtyRecursively();
    }
}

void Sprite::setScaleX(float scaleX) {
    Node::setScaleX(scaleX);
    // In a batch the transform is worked into the quad, and updateTransform() rebuilds only what
    // is marked. The setters that follow therefore mark the sprite after Node has taken the new
    // value.
    markDirtyAfterTransformChange();
}

void Sprite::setScaleY(float scaleY) {
    // A render target drops the sign of the vertical scale, so -2 becomes 2.
    if (texture_ != nullptr && texture_->isRenderTarget()) scaleY = std::fabs(scaleY);
    Node::setScaleY(scaleY);
    markDirtyAfterTransformChange();
}

void Sprite::setScale(float scale) {
    Node::setScale(scale);
    markDirtyAfterTransformChange();
}

void Sprite::setScale(float scaleX, float scaleY) {
    Node::setScale(scaleX, scaleY);
    markDirtyAfterTransformChange();
}

void Sprite::setPosition(const Vec2& position) {
    Node::setPosition(position);
    markDirtyAfterTransformChange();
}

void Sprite::setPosition(float x, float y) {
    Node::setPosition(x, y);
    markDirtyAfterTransformChange();
}

void Sprite::setPositionZ(float z) {
    Node::setPositionZ(z);
    markDirtyAfterTransformChange();
}

void Sprite::setSkewX(float skewX) {
    Node::setSkewX(skewX);
    markDirtyAfterTransformChange();
}

void Sprite::setSkewY(float skewY) {
    Node::setSkewY(skewY);
    markDirtyAfterTransformChange();
}

void Sprite::setAnchorPoint(const Vec2& anchorPoint) {
    Node::setAnchorPoint(anchorPoint);
    markDirtyAfterTransformChange();
}

void Sprite::setVisible(bool visible) {
    Node::setVisible(visible);
    // Visibility has to mark the sprite as well, because a hidden sprite in a batch is hidden by
    // collapsing its quad in updateTransform().
    markDirtyAfterTransformChange();
}

void Sprite::setRotation(float rotation) {
    Node::setRotation(rotation);
    markDirtyAfterTransformChange();
}

void Sprite::setRotationSkewX(float rotationX) {
    Node::setRotationSkewX(rotationX);
    markDirtyAfterTransformChange();
}

void Sprite::setRotationSkewY(float rotationY) {
    Node::setRotationSkewY(rotationY);
    markDirtyAfterTransformChange();
}

std::string Sprite::getDescription() const {
    Texture2D* texture = renderMode_ == RenderMode::QUAD_BATCHNODE && textureAtlas() != nullptr
                             ? textureAtlas()->getTexture()
                             : texture_;
    char text[128];
    std::snprintf(text, sizeof(text), "<Sprite | Tag = %d, TextureID = %p>", tag_,
                  static_cast<void*>(texture != nullptr ? texture->getBackendTexture() : nullptr));
    return text;
}

// --- Children ---

void Sprite::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr) return;
    if (renderMode_ == RenderMode::QUAD_BATCHNODE && batchNode() != nullptr) {
        // A sprite child also needs a place in the batch. Other nodes become plain children and
        // get no quad there.
        if (auto* sprite = dynamic_cast<Sprite*>(child)) batchNode()->appendChild(sprite);
        if (!reorderChildDirty_) setReorderChildDirtyRecursively();
    }
    Node::addChild(child, localZOrder, tag);
}

void Sprite::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child == nullptr) return;
    if (renderMode_ == RenderMode::QUAD_BATCHNODE && batchNode() != nullptr) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) batchNode()->appendChild(sprite);
        if (!reorderChildDirty_) setReorderChildDirtyRecursively();
    }
    Node::addChild(child, localZOrder, name);
}

void Sprite::reorderChild(Node* child, int localZOrder) {
    if (renderMode_ == RenderMode::QUAD_BATCHNODE && batchNode() != nullptr &&
        !reorderChildDirty_) {
        setReorderChildDirtyRecursively();
        batchNode()->reorderBatch(true);
    }
    Node::reorderChild(child, localZOrder);
}

void Sprite::removeChild(Node* child, bool cleanup) {
    if (renderMode_ == RenderMode::QUAD_BATCHNODE && batchNode() != nullptr) {
        // Taken out of the atlas first, because Node's removal may drop the last reference to the
        // child.
        if (auto* sprite = dynamic_cast<Sprite*>(child)) batchNode()->removeSpriteFromAtlas(sprite);
    }
    Node::removeChild(child, cleanup);
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (renderMode_ == RenderMode::QUAD_BATCHNODE && batchNode() != nullptr) {
        // Removing from the atlas changes no child list, so walking it is safe.
        for (Node* child : children_) {
            if (auto* sprite = dynamic_cast<Sprite*>(child)) {
                batchNode()->removeSpriteFromAtlas(sprite);
            }
        }
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Sprite::sortAllChildren() {
    if (!reorderChildDirty_) return;
    Node::sortAllChildren();
    if (renderMode_ == RenderMode::QUAD_BATCHNODE) {
        // A batch needs the order of the whole subtree, so the sort goes down at once; sprites
        // without the mark return immediately.
        for (Node* child : children_) child->sortAllChildren();
    }
}

// --- Batch mode ---

void Sprite::setBatchNode(SpriteBatchNode* batchNode) {
    // The block is not allocated just to store a null.
    if (batchNode != nullptr || batchAndSlices_) batchAndSlices().batchNode = batchNode;
    if (batchNode != nullptr) {
        renderMode_ = RenderMode::QUAD_BATCHNODE;
        transformToBatch() = Mat4::IDENTITY;
        batchAndSlices_->textureAtlas = batchNode->getTextureAtlas();
        // The corners are not written here; that waits for updateTransform(), once the transform
        // into the batch is known.
        return;
    }
    if (renderMode_ != RenderMode::SLICE9) renderMode_ = RenderMode::QUAD;
    if (batchAndSlices_) {
        batchAndSlices_->textureAtlas = nullptr;
        // -1 means no place in the atlas; updateTransform() and updateColor() test for it before
        // they write a quad.
        batchAndSlices_->atlasIndex = -1;
    }
    recursiveDirty_ = false;
    setDirty(false);
    // Inside the batch the corners were in the batch's space. They are put back into the sprite's
    // own space, without transform.
    const float x1 = offsetPosition_.x;
    const float y1 = offsetPosition_.y;
    const float x2 = x1 + rect_.size.width;
    const float y2 = y1 + rect_.size.height;
    quad_.bl.vertices = Vec3(x1, y1, 0);
    quad_.br.vertices = Vec3(x2, y1, 0);
    quad_.tl.vertices = Vec3(x1, y2, 0);
    quad_.tr.vertices = Vec3(x2, y2, 0);
}

Mat4& Sprite::transformToBatch() {
    std::unique_ptr<Mat4>& transform = batchAndSlices().transformToBatch;
    if (!transform) transform = std::make_unique<Mat4>();
    return *transform;
}

// Made on first use, so a plain sprite carries just a null pointer. Code that only reads tests the
// pointer instead of calling this.
Sprite::BatchAndSlices& Sprite::batchAndSlices() {
    if (!batchAndSlices_) batchAndSlices_ = std::make_unique<BatchAndSlices>();
    return *batchAndSlices_;
}

PolygonInfo& Sprite::polygon() {
    std::unique_ptr<PolygonInfo>& polygon = batchAndSlices().polygon;
    if (!polygon) {
        polygon = std::make_unique<PolygonInfo>();
        // A new record starts out pointing at the sprite's quad, which matches drawsQuad_ being
        // true until a caller puts in other triangles.
        polygon->setQuad(&quad_);
    }
    return *polygon;
}

void Sprite::setQuadTriangles() {
    // The flag is enough for a sprite without a polygon record; an existing record must be turned
    // back to the quad too, or it would keep naming the old vertices.
    drawsQuad_ = true;
    if (batchAndSlices_ && batchAndSlices_->polygon) batchAndSlices_->polygon->setQuad(&quad_);
}

const PolygonInfo& Sprite::getPolygonInfo() const {
    // While the quad is drawn, the record made here points at it.
    return const_cast<Sprite*>(this)->polygon();
}

const Rect& Sprite::centerRectNormalized() const {
    return batchAndSlices_ ? batchAndSlices_->centerRectNormalized : kPlainCenter;
}

void Sprite::setTextureAtlas(TextureAtlas* atlas) {
    if (atlas != nullptr || batchAndSlices_) batchAndSlices().textureAtlas = atlas;
}

// Applies the transform to the corners on the CPU, as the sprites of a batch share one draw. The
// corners come from the unstretched rectangle, and z is the sprite's own and not transformed.
void Sprite::placeQuadInBatch() {
    const float x1 = offsetPosition_.x;
    const float y1 = offsetPosition_.y;
    const float x2 = x1 + rect_.size.width;
    const float y2 = y1 + rect_.size.height;
    const float* m = transformToBatch().m;
    const float z = positionZ_;
    const auto at = [&](float x, float y) {
        // The matrix is stored by columns, with the translation in elements 12 and 13. A scale of
        // 2 and a translation of (100, 50) take the corner (10, 5) to (120, 60).
        return Vec3(m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13], z);
    };
    quad_.bl.vertices = at(x1, y1);
    quad_.br.vertices = at(x2, y1);
    quad_.tl.vertices = at(x1, y2);
    quad_.tr.vertices = at(x2, y2);
}

// Brings a batched sprite's quad up to date and copies it into the atlas. A parent has to be
// handled before its children, because they read its transform and its hidden mark.
void Sprite::updateTransform() {
    if (isDirty()) {
        auto* parentSprite = dynamic_cast<Sprite*>(parent_);
        const bool parentIsBatch = parent_ == nullptr || static_cast<Node*>(batchNode()) == parent_;
        if (!visible_ || (!parentIsBatch && parentSprite != nullptr &&
                          parentSprite->shouldBeHidden())) {
            // A quad with all corners in one point covers no pixels but keeps its place in the
            // atlas, so the other sprites' indices stay valid. The mark set next hides the sprite
            // children as well.
            quad_.bl.vertices = quad_.br.vertices = quad_.tl.vertices = quad_.tr.vertices = Vec3();
            batchAndSlices().shouldBeHidden = true;
        } else {
            batchAndSlices().shouldBeHidden = false;
            Mat4& toBatch = transformToBatch();
            if (parentIsBatch || parentSprite == nullptr) {
                // Directly below the batch the sprite's own transform already leads into the
                // batch's space.
                toBatch = getNodeToParentTransform();
            } else {
                const Mat4* parentToBatch =
                    parentSprite->batchAndSlices_
                        ? parentSprite->batchAndSlices_->transformToBatch.get()
                        : nullptr;
                // The parent's transform comes first and the sprite's own is multiplied onto it. A
                // parent that has stored none counts as the identity.
                toBatch = parentToBatch != nullptr ? *parentToBatch : Mat4::IDENTITY;
                toBatch.multiply(getNodeToParentTransform());
            }
            placeQuadInBatch();
            setTextureCoords(rect_);
        }
        if (textureAtlas() != nullptr && getAtlasIndex() >= 0) {
            textureAtlas()->updateQuad(quad_, size_t(getAtlasIndex()));
        }
        recursiveDirty_ = false;
        setDirty(false);
    }
    // Called for unmarked sprites too, since a child may be marked when its parent is not.
    Node::updateTransform();
}

// --- Colour and drawing ---

void Sprite::updateColor() {
    Color4B color(displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_);
    if (opacityModifyRGB_) {
        // An opacity of 128 gives a factor of about 0.502, so a red of 200 becomes 100; the
        // fraction is cut off.
        const float factor = float(displayedOpacity_) / 255.0f;
        color.r = uint8_t(factor * float(color.r));
        color.g = uint8_t(factor * float(color.g));
        color.b = uint8_t(factor * float(color.b));
    }
    if (!drawsQuad_) {
        const TrianglesCommand::Triangles drawn = drawnTriangles();
        for (int i = 0; i < drawn.vertCount; ++i) drawn.verts[i].colors = color;
    }
    // The quad takes the colour also while a mesh is drawn, because populateTriangleSlice9()
    // copies its cells' colours from here.
    quad_.tl.colors = quad_.bl.colors = quad_.tr.colors = quad_.br.colors = color;
    if (renderMode_ == RenderMode::QUAD_BATCHNODE) {
        if (getAtlasIndex() != -1 && textureAtlas() != nullptr) {
            textureAtlas()->updateQuad(quad_, size_t(getAtlasIndex()));
        } else {
            // Without a place in the atlas there is nothing to write to yet; the mark makes
            // updateTransform() take it up later.
            setDirty(true);
        }
    }
}

// Queues one triangles command when the sprite may be in view. The command is a member handed over
// by address, so the sprite must live until the frame has been rendered.
void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (texture_ == nullptr || texture_->getBackendTexture() == nullptr) return;
    // Mostly the projection written last is still in force: checked here, so
    // that a sprite's frame makes no call for it.
    if (programState_ == nullptr ||
        Director::getInstance()->getProjectionVersion() != writtenProjection_ ||
        programState_->getContentsVersion() != writtenStateVersion_) {
        writeProjection();
    }
    const Camera* visiting = Camera::getVisitingCamera();
    if (visiting == nullptr) {
        // Without a visiting camera there is no view to test against, so the sprite is drawn.
        insideBounds_ = true;
    } else if (visiting != Camera::getDefaultCamera() || (flags & FLAGS_TRANSFORM_DIRTY) != 0 ||
               visiting->isViewProjectionUpdated()) {
        // Tested again for a camera other than the default one, after a move, or after a change of
        // view. Otherwise the answer kept in insideBounds_ is used, which spares a resting sprite
        // the test.
        insideBounds_ = renderer->checkVisibility(transform, contentSize_);
    }
    if (!insideBounds_) return;
    trianglesCommand_.init(globalZOrder_, texture_, blendFunc_, drawnTriangles(), transform,
                           flags);
    renderer->addCommand(&trianglesCommand_);
}

}  // namespace engine
