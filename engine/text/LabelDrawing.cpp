// How a label reaches the screen: its programs, the passes per atlas page,
// effects, system-font sprites, colours and letter sprites.

#include <algorithm>
#include <vector>

#include "engine/2d/Camera.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/ProgramStates.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/VertexLayout.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/Label.h"
#include "engine/text/LabelLetter.h"

namespace engine {

namespace {

constexpr auto kModelView = Director::MatrixStackType::MATRIX_STACK_MODELVIEW;
constexpr auto kProjection = Director::MatrixStackType::MATRIX_STACK_PROJECTION;

// A uniform counts as present when either of its two location slots is non-negative; both negative
// means the program lacks it.
bool hasLocation(const backend::UniformLocation& location) {
    return location.location[0] >= 0 || location.location[1] >= 0;
}

// Uniforms that the current program does not have are skipped, as is a null state, so draw and
// drawPage can set effect values without asking which program is in use.
void setUniform(backend::ProgramState* state, const backend::UniformLocation& location,
                const void* data, size_t size) {
    if (state && hasLocation(location)) state->setUniform(location, data, size);
}

// Binds the page to texture slot 0 and, where the page has a separate alpha texture, that one to
// slot 1. A page without a backend texture leaves the earlier binding in place.
void bindPageTexture(backend::ProgramState* state, const backend::UniformLocation& texture,
                     const backend::UniformLocation& alphaTexture, Texture2D* page) {
    if (!state || !page) return;
    if (page->getBackendTexture() && hasLocation(texture)) {
        state->setTexture(texture, 0, page->getBackendTexture());
    }
    Texture2D* alpha = page->getAlphaTexture();
    if (alpha && alpha->getBackendTexture() && hasLocation(alphaTexture)) {
        state->setTexture(alphaTexture, 1, alpha->getBackendTexture());
    }
}

}  // namespace

// --- programs ---

void Label::chooseProgram() {
    using backend::ProgramType;
    // The first page alone decides whether the separate-alpha program is needed; a label without
    // an atlas gets the plain textured one.
    Texture2D* firstPage = fontAtlas_ ? fontAtlas_->getTexture(0) : nullptr;
    const ProgramType textured = firstPage && firstPage->getAlphaTexture()
                                     ? ProgramType::SEPARATE_ALPHA
                                     : ProgramType::POSITION_TEXTURE_COLOR;
    ProgramType type = textured;
    // Bitmap fonts and character maps keep the textured program whatever the colour effect. For
    // the other kinds the effect picks it, and glow falls back to plain texturing when no distance
    // field is available.
    if (fontKind_ != FontKind::BITMAP_FONT && fontKind_ != FontKind::CHAR_MAP) {
        switch (colorEffect_) {
            case TextEffect::GLOW:
                type = distanceFieldProgram_ ? ProgramType::TEXT_DISTANCE_FIELD_GLOW
                                             : ProgramType::POSITION_TEXTURE_COLOR;
                break;
            case TextEffect::OUTLINE:
                type = ProgramType::TEXT_OUTLINE;
                break;
            case TextEffect::NORMAL:
                type = distanceFieldProgram_ ? ProgramType::TEXT_DISTANCE_FIELD
                       : alphaOnlyProgram_   ? ProgramType::TEXT_NORMAL
                                             : textured;
                break;
            default:
                // Any other effect value leaves the current program and its state untouched.
                return;
        }
    }
    backend::Program* program = backend::ProgramCache::getBuiltinProgram(type);
    if (!program) {
        log("Label: no built-in program %d", static_cast<int>(type));
        return;
    }
    // The old state is dropped only after a program was found, so a failed lookup leaves the label
    // with what it had. The new object's first reference belongs to the label; setProgramState
    // then sees the same pointer, takes no second one, and only refreshes the locations and the
    // per-pass copies.
    safeRelease(programState_);
    programState_ = new backend::ProgramState(program);
    setProgramState(programState_);
}

void Label::setProgramState(backend::ProgramState* programState) {
    if (programState != programState_) {
        // Retaining the new state before releasing the old one keeps it alive even if the old one
        // held the last other reference to it.
        if (programState) programState->retain();
        safeRelease(programState_);
        programState_ = programState;
    }
    if (!programState_) return;

    // The locations are looked up once here and reused at every draw. They also serve the clones
    // made below, which come from the same state, so a change of program has to pass through this
    // method.
    mvpLocation_ = programState_->getUniformLocation(backend::Uniform::MVP_MATRIX);
    textureLocation_ = programState_->getUniformLocation(backend::Uniform::TEXTURE);
    alphaTextureLocation_ = programState_->getUniformLocation(backend::Uniform::TEXTURE1);
    textColorLocation_ = programState_->getUniformLocation(backend::Uniform::TEXT_COLOR);
    effectColorLocation_ = programState_->getUniformLocation(backend::Uniform::EFFECT_COLOR);
    effectTypeLocation_ = programState_->getUniformLocation(backend::Uniform::EFFECT_TYPE);

    setColoredTexturedVertexLayout(programState_, texturedVertexFormat());

    // Each pass gets a state of its own, so that uniforms set for one pass or
    // one label never show in another.
    for (auto& record : pageCommands_) {
        for (CustomCommand* command :
             {&record->textCommand, &record->outlineCommand, &record->shadowCommand}) {
            auto& descriptor = command->getPipelineDescriptor();
            // Each pass owns its clone and releases it here before taking the next, so a repeated
            // call does not pile up states. Uniform values set earlier on the old clone go with
            // it; draw sets them again.
            safeRelease(descriptor.programState);
            descriptor.programState = programState_->clone();
        }
    }
    // The quad command borrows the label's own state without a reference, so it has to be pointed
    // at the new one whenever programState_ changes.
    quadCommand_.getPipelineDescriptor().programState = programState_;
}

// Brings vertex colours and blend factors into agreement. With straight alpha the colour stays
// unscaled and the source factor is SRC_ALPHA; with any other blend function the colour is treated
// as already multiplied by opacity and the source factor is ONE. Changing one side alone would
// apply opacity twice or not at all.
void Label::applyBlendState() {
    const bool straightAlpha = blendFunc_ == BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setOpacityModifyRGB(!straightAlpha);
    const auto source = straightAlpha ? backend::BlendFactor::SRC_ALPHA : backend::BlendFactor::ONE;
    const auto apply = [source](RenderCommand& command) {
        auto& blend = command.getPipelineDescriptor().blendDescriptor;
        blend.blendEnabled = true;
        blend.sourceRGBBlendFactor = source;
        blend.sourceAlphaBlendFactor = source;
        blend.destinationRGBBlendFactor = backend::BlendFactor::ONE_MINUS_SRC_ALPHA;
        blend.destinationAlphaBlendFactor = backend::BlendFactor::ONE_MINUS_SRC_ALPHA;
    };
    // Runs at each draw, after page commands may have been added, so new commands get their blend
    // factors before they are queued.
    for (auto& record : pageCommands_) {
        apply(record->textCommand);
        apply(record->outlineCommand);
        apply(record->shadowCommand);
    }
    apply(quadCommand_);
}

// --- drawing ---

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (pageBatches_.empty() || letterCount_ == 0) return;

    const Camera* visiting = Camera::getVisitingCamera();
    // The visibility test is repeated only when needed. Without a visiting camera the label counts
    // as visible; for the default camera with an unchanged transform and view the last answer in
    // wasVisible_ is reused; anything else, including another camera, tests the content box again.
    if (visiting == nullptr) {
        wasVisible_ = true;
    } else if (visiting == Camera::getDefaultCamera() && (flags & FLAGS_TRANSFORM_DIRTY) == 0 &&
               !visiting->isViewProjectionUpdated()) {
        if (!wasVisible_) return;
    } else {
        wasVisible_ = renderer->checkVisibility(transform, contentSize_);
    }
    if (!wasVisible_) return;

    const Mat4& projection = Director::getInstance()->getMatrix(kProjection);
    // Bitmap fonts and character maps without a shadow need one pass, so they go out as a single
    // quad command. A shadow sends them down the custom-command path, which has a command for each
    // pass.
    const bool plainPath =
        (fontKind_ == FontKind::BITMAP_FONT || fontKind_ == FontKind::CHAR_MAP) && !shadowEnabled_;

    if (plainPath) {
        applyBlendState();
        // Letter sprites write their moved or recoloured quads into the atlas, so this has to come
        // before the quads are handed to the command.
        for (auto& [index, letter] : letterSprites_) letter->updateTransform();
        SpriteBatchNode* batch = pageBatches_[0];
        TextureAtlas* atlas = batch->getTextureAtlas();
        if (atlas->getTotalQuads() == 0 || !programState_) return;
        // Here the matrix uniform holds the projection alone, because the transform is handed to
        // the quad command separately. The page path below multiplies both into one matrix
        // instead.
        setUniform(programState_, mvpLocation_, projection.m, sizeof(projection.m));
        bindPageTexture(programState_, textureLocation_, alphaTextureLocation_,
                        batch->getTexture());
        quadCommand_.init(globalZOrder_, batch->getTexture(), blendFunc_, atlas->getQuads(),
                          static_cast<int>(atlas->getTotalQuads()), transform, flags);
        renderer->addCommand(&quadCommand_);
        return;
    }

    const Mat4 modelView = projection * transform;
    for (auto& [index, letter] : letterSprites_) letter->updateTransform();
    // There must be one command record per page batch, since the loop below indexes both lists
    // with the same number. Records that are still needed are kept along with their buffers.
    if (pageCommands_.size() != pageBatches_.size()) {
        while (pageCommands_.size() > pageBatches_.size()) pageCommands_.pop_back();
        while (pageCommands_.size() < pageBatches_.size()) {
            pageCommands_.push_back(std::make_unique<PageCommands>());
        }
        // Fresh records have no program state. Choosing the program again ends in setProgramState,
        // which gives each pass its clone; without it their uniforms would be skipped.
        chooseProgram();
    }
    applyBlendState();

    for (size_t page = 0; page < pageBatches_.size(); ++page) {
        SpriteBatchNode* batch = pageBatches_[page];
        TextureAtlas* atlas = batch->getTextureAtlas();
        // A page without letters of this label is skipped; later pages may
        // still hold some (a label whose letters all sit on page 1 or later).
        if (atlas->getTotalQuads() == 0) continue;
        PageCommands& record = *pageCommands_[page];
        for (CustomCommand* command :
             {&record.textCommand, &record.outlineCommand, &record.shadowCommand}) {
            backend::ProgramState* state = command->getPipelineDescriptor().programState;
            // All three passes start with the text colour. drawPage runs afterwards and replaces
            // it for the shadow where the effect calls for that, so the order matters.
            setUniform(state, textColorLocation_, &textColor4F_, sizeof(textColor4F_));
            bindPageTexture(state, textureLocation_, alphaTextureLocation_, batch->getTexture());
        }
        // The shadow pass is left out because it has its own matrix, which drawPage builds from
        // shadowModelView_.
        setUniform(record.textCommand.getPipelineDescriptor().programState, mvpLocation_,
                   modelView.m, sizeof(modelView.m));
        setUniform(record.outlineCommand.getPipelineDescriptor().programState, mvpLocation_,
                   modelView.m, sizeof(modelView.m));
        drawPage(record, atlas, renderer);
    }
}

// Queues the passes of one page from back to front: shadow, outline, then text. All carry the same
// global z-order, so the order in which they are added is what layers them. TrueType labels colour
// their passes through uniforms, other kinds through the vertex colours.
void Label::drawPage(PageCommands& record, TextureAtlas* atlas, Renderer* renderer) {
    // The text quads are copied into their own buffer first, so recolouring the atlas for a shadow
    // further down does not reach the text pass.
    uploadPageQuads(atlas, record.textCommand);
    backend::ProgramState* shadowState = record.shadowCommand.getPipelineDescriptor().programState;
    backend::ProgramState* textState = record.textCommand.getPipelineDescriptor().programState;
    if (shadowEnabled_) {
        uploadPageQuads(atlas, record.shadowCommand);
        const Mat4& projection = Director::getInstance()->getMatrix(kProjection);
        // shadowModelView_ was computed in visit with the shadow offset already in the label's
        // position, so only the projection is added here.
        const Mat4 shadowMvp = projection * shadowModelView_;
        setUniform(shadowState, mvpLocation_, shadowMvp.m, sizeof(shadowMvp.m));
    }

    if (fontKind_ == FontKind::TRUETYPE) {
        switch (colorEffect_) {
            case TextEffect::NORMAL:
                if (shadowEnabled_) {
                    setUniform(shadowState, textColorLocation_, &shadowColor_,
                               sizeof(shadowColor_));
                    record.shadowCommand.init(globalZOrder_);
                    renderer->addCommand(&record.shadowCommand);
                }
                break;
            case TextEffect::GLOW:
                if (shadowEnabled_) {
                    setUniform(shadowState, textColorLocation_, &shadowColor_,
                               sizeof(shadowColor_));
                    // In the glow case the shadow gets its colour as both text and effect colour,
                    // so the letter and its halo come out in one tone.
                    setUniform(shadowState, effectColorLocation_, &shadowColor_,
                               sizeof(shadowColor_));
                    record.shadowCommand.init(globalZOrder_);
                    renderer->addCommand(&record.shadowCommand);
                }
                setUniform(textState, effectColorLocation_, &effectColor_, sizeof(effectColor_));
                break;
            case TextEffect::OUTLINE: {
                if (shadowEnabled_) {
                    // The outline program serves three passes and tells them apart by this effect
                    // type: 2 for the shadow, 1 for the outline, 0 for the text. Each value goes
                    // into the state of its own pass, so the queued commands do not overwrite one
                    // another.
                    const int32_t shadowType = 2;
                    setUniform(shadowState, effectColorLocation_, &shadowColor_,
                               sizeof(shadowColor_));
                    setUniform(shadowState, effectTypeLocation_, &shadowType, sizeof(shadowType));
                    record.shadowCommand.init(globalZOrder_);
                    renderer->addCommand(&record.shadowCommand);
                }
                uploadPageQuads(atlas, record.outlineCommand);
                backend::ProgramState* outlineState =
                    record.outlineCommand.getPipelineDescriptor().programState;
                const int32_t outlineType = 1;
                setUniform(outlineState, effectColorLocation_, &effectColor_,
                           sizeof(effectColor_));
                setUniform(outlineState, effectTypeLocation_, &outlineType, sizeof(outlineType));
                record.outlineCommand.init(globalZOrder_);
                renderer->addCommand(&record.outlineCommand);
                const int32_t textType = 0;
                setUniform(textState, effectColorLocation_, &effectColor_, sizeof(effectColor_));
                setUniform(textState, effectTypeLocation_, &textType, sizeof(textType));
                break;
            }
            default:
                break;
        }
    } else if (shadowEnabled_) {
        // The shadow pass takes the quads recoloured in the shadow colour;
        // the label's own colours come back right after.
        const Color3B keptColor = realColor_;
        const uint8_t keptOpacity = displayedOpacity_;
        // Combines the shadow's alpha, a fraction from 0 to 1, with the label's opacity from 0 to
        // 255. A shadow alpha of 0.5 on a label at 200 gives about 100.
        displayedOpacity_ = static_cast<uint8_t>(shadowColor_.a *
                                                 (static_cast<float>(keptOpacity) / 255.0f) *
                                                 255.0f);
        setColor(Color3B(shadowColor_));
        // uploadPageQuads filled this buffer with the normal colours, so the vertices are sent
        // again after the recolouring. The indices have not changed and stay.
        record.shadowCommand.updateVertexBuffer(atlas->getQuads(),
                                                atlas->getTotalQuads() * sizeof(TexturedQuad));
        record.shadowCommand.init(globalZOrder_);
        renderer->addCommand(&record.shadowCommand);
        displayedOpacity_ = keptOpacity;
        setColor(keptColor);
    }

    record.textCommand.init(globalZOrder_);
    renderer->addCommand(&record.textCommand);
}

// Copies a page's quads into a command's own buffers. Capacity is counted in quads, since one
// buffer element is a whole TexturedQuad, and the buffers are created anew only when the page has
// outgrown them.
void Label::uploadPageQuads(TextureAtlas* atlas, CustomCommand& command) {
    const size_t count = atlas->getTotalQuads();
    if (command.getVertexCapacity() < count) {
        command.createVertexBuffer(sizeof(TexturedQuad), count, backend::BufferUsage::DYNAMIC);
        command.createIndexBuffer(backend::IndexFormat::U_SHORT, count * 6,
                                  backend::BufferUsage::DYNAMIC);
    }
    command.updateVertexBuffer(atlas->getQuads(), count * sizeof(TexturedQuad));
    // Each quad is two triangles and takes six 16-bit indices, so 10 quads need 60 indices, or 120
    // bytes.
    command.updateIndexBuffer(atlas->getIndices(), count * 6 * sizeof(uint16_t));
    // The buffers may be larger than the present text, so the draw range is set at each upload and
    // leftovers of a longer text are not drawn.
    command.setIndexDrawInfo(0, count * 6);
}

// Brings the label up to date and then draws it among its children. An empty label is still
// visited while it has children.
void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_ || (text_.empty() && children_.empty())) return;
    // The layout is rebuilt before the transform flags are worked out, because a rebuild can
    // change the content size, and both the shadow matrix and the drawing below depend on the
    // result.
    if (systemFontChanged_ || layoutDirty_) rebuildContent();

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    // The shadow matrix is recomputed only when the shadow settings, the transform or the content
    // size changed; otherwise shadowModelView_ from an earlier visit still holds.
    if (!text_.empty() && shadowEnabled_ &&
        (shadowDirty_ || (flags & (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY)) != 0)) {
        // The label is moved for a moment so that the usual parent transform yields the shadow's
        // matrix. At position (10, 20) with offset (2, -2) the matrix is taken at (12, 18), then
        // the position goes back to (10, 20).
        position_.x += shadowOffset_.width;
        position_.y += shadowOffset_.height;
        markTransformDirty();
        shadowModelView_ = transformFromParent(parentTransform);
        position_.x -= shadowOffset_.width;
        position_.y -= shadowOffset_.height;
        // Marked dirty a second time so that no cached transform keeps the shifted position.
        markTransformDirty();
        shadowDirty_ = false;
    }

    const bool visibleByCamera = isVisitableByVisitingCamera();
    // Leaves before the matrix is pushed, so each push below meets its pop. A label with children
    // goes on even when this camera does not see it, because the children may still be visible.
    if (children_.empty() && !textSprite_ && !visibleByCamera) return;

    if (director_) {
        director_->pushMatrix(kModelView);
        director_->loadMatrix(kModelView, modelViewTransform_);
    }
    const auto drawSelf = [&]() {
        // A system-font label is drawn by its sprites, which are not in the child list and so have
        // to be visited here, shadow first. They are visited whatever visibleByCamera says and
        // carry their own camera mask, which setCameraMask passes on.
        if (textSprite_) {
            if (shadowSprite_) shadowSprite_->visit(renderer, modelViewTransform_, flags);
            textSprite_->visit(renderer, modelViewTransform_, flags);
        } else if (visibleByCamera && !text_.empty()) {
            draw(renderer, modelViewTransform_, flags);
        }
    };
    if (children_.empty()) {
        drawSelf();
    } else {
        // Children with a negative local z-order go behind the label's text and the rest in front,
        // which only works on a sorted list.
        sortAllChildren();
        size_t i = 0;
        for (; i < children_.size() && children_[i]->getLocalZOrder() < 0; ++i) {
            children_[i]->visit(renderer, modelViewTransform_, flags);
        }
        drawSelf();
        for (; i < children_.size(); ++i) children_[i]->visit(renderer, modelViewTransform_, flags);
    }
    if (director_) director_->popMatrix(kModelView);
}

// --- effects ---

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int) {
    shadowEnabled_ = true;
    shadowDirty_ = true;
    shadowOffset_ = offset;
    shadowRGB_ = Color3B(shadowColor);
    shadowAlpha_ = shadowColor.a;
    if (!systemFontChanged_ && !layoutDirty_ && textSprite_) {
        const FontDefinition definition = makeFontDefinition();
        if (!shadowSprite_) {
            // createShadowSprite reads shadowRGB_, shadowAlpha_ and shadowOffset_, so these are
            // assigned before this point.
            createShadowSprite(definition);
        } else if (shadowColor_ != shadowColor) {
            // A new colour may need a newly rendered texture, so the sprite is replaced; a change
            // of offset alone only moves it.
            shadowSprite_->release();
            shadowSprite_ = nullptr;
            createShadowSprite(definition);
        } else {
            shadowSprite_->setPosition(Vec2(offset.width, offset.height));
        }
    }
    // Stored last, because the comparison above needs the previous colour.
    shadowColor_ = Color4F(shadowColor);
    if (fontKind_ == FontKind::BITMAP_FONT || fontKind_ == FontKind::CHAR_MAP) chooseProgram();
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    // A size of zero or less is accepted only while an outline is already active; otherwise the
    // call does nothing.
    if (!(outlineSize > 0 || colorEffect_ == TextEffect::OUTLINE)) return;
    if (fontKind_ == FontKind::TRUETYPE) {
        effectColor_ = Color4F(outlineColor);
        // TrueType outlines are part of the font configuration, so a new size goes through
        // setTrueTypeConfig, while a change of colour alone only updates the uniform value read at
        // the next draw.
        if (outlineSize > 0 && outlineSize != ttfConfig_.outlineSize) {
            TrueTypeConfig config = ttfConfig_;
            config.outlineSize = outlineSize;
            setTrueTypeConfig(config);
        }
    } else if (effectColor_ != outlineColor ||
               static_cast<float>(outlineSize) != systemOutlineSize_) {
        effectColor_ = Color4F(outlineColor);
        colorEffect_ = TextEffect::OUTLINE;
        // Other kinds of label are rebuilt at the next visit, and only when the colour or the size
        // really differs.
        layoutDirty_ = true;
    }
    systemOutlineSize_ = static_cast<float>(outlineSize);
}

void Label::enableGlow(const Color4B& glowColor) {
    // Glow needs a distance field, which only the TrueType configuration offers, so other kinds of
    // label ignore the call.
    if (fontKind_ != FontKind::TRUETYPE) return;
    if (!ttfConfig_.distanceField) {
        TrueTypeConfig config = ttfConfig_;
        config.distanceField = true;
        setTrueTypeConfig(config);
        layoutDirty_ = true;
    }
    // Set after the configuration change and before chooseProgram, which reads this effect to pick
    // the glow program.
    colorEffect_ = TextEffect::GLOW;
    effectColor_ = Color4F(glowColor);
    chooseProgram();
}

void Label::disableEffect() { disableEffect(TextEffect::ALL); }

void Label::disableEffect(TextEffect effect) {
    switch (effect) {
        case TextEffect::NORMAL:
            break;
        case TextEffect::OUTLINE:
            if (colorEffect_ == TextEffect::OUTLINE) {
                if (fontKind_ == FontKind::TRUETYPE) {
                    TrueTypeConfig config = ttfConfig_;
                    config.outlineSize = 0;
                    setTrueTypeConfig(config);
                }
                // The effect is cleared for every font kind, while the outline size in the
                // configuration is reset for TrueType only. The dirty flag brings a rebuild at the
                // next visit.
                colorEffect_ = TextEffect::NORMAL;
                layoutDirty_ = true;
            }
            break;
        case TextEffect::SHADOW:
            if (shadowEnabled_) {
                shadowEnabled_ = false;
                safeRelease(shadowSprite_);
                shadowSprite_ = nullptr;
                chooseProgram();
            }
            break;
        case TextEffect::GLOW:
            if (colorEffect_ == TextEffect::GLOW) {
                colorEffect_ = TextEffect::NORMAL;
                chooseProgram();
            }
            break;
        case TextEffect::ITALIC:
            setRotationSkewX(0);
            break;
        case TextEffect::BOLD:
            // The flag makes the undo happen once: a second call would otherwise take another unit
            // off the kerning. Removing bold also switches the shadow off.
            if (boldApplied_) {
                boldApplied_ = false;
                setAdditionalKerning(additionalKerning_ - 1);
                disableEffect(TextEffect::SHADOW);
            }
            break;
        case TextEffect::UNDERLINE:
            if (lineNode_) removeChild(lineNode_, true);
            break;
        case TextEffect::STRIKETHROUGH:
            strikethroughOn_ = false;
            // Strikethrough and underline share the line node, so dropping one removes the node
            // for both.
            disableEffect(TextEffect::UNDERLINE);
            break;
        case TextEffect::ALL:
            for (TextEffect each : {TextEffect::SHADOW, TextEffect::GLOW, TextEffect::OUTLINE,
                                    TextEffect::ITALIC, TextEffect::BOLD, TextEffect::UNDERLINE,
                                    TextEffect::STRIKETHROUGH}) {
                disableEffect(each);
            }
            break;
    }
}

// Draws one line per text row, as an underline or, with strikethroughOn_, at half the row's
// height. Expects lineNode_ to exist and clears what it drew before.
void Label::drawTextLines() {
    lineNode_->clear();
    // No laid-out rows means the text may be a single system-font sprite; its size then stands in
    // for the row metrics, and one line spans the whole width.
    if (lineCount_ == 0) {
        if (!textSprite_) return;
        const Size size = textSprite_->getContentSize();
        lineNode_->setLineWidth(size.height / 6);
        const float y = strikethroughOn_ ? size.height * 0.5f : 0;
        const Color3B& color = textSprite_->getDisplayedColor();
        lineNode_->drawLine(Vec2(0, y), Vec2(size.width, y), Color4F(color, 1));
        return;
    }
    const float lineH = textHeight_ / static_cast<float>(lineCount_);
    lineNode_->setLineWidth(lineH / 6);
    for (int32_t i = 0; i < lineCount_; ++i) {
        // Rows are numbered from the top while y grows upwards. With a text height of 60 and 3
        // rows, row 0 gets y = 40 and row 2 gets y = 0; strikethrough adds 10 to each.
        float y = lineH * static_cast<float>(lineCount_ - 1 - i);
        if (strikethroughOn_) y += lineH * 0.5f;
        // Rows without a stored offset or width fall back to 0, which gives a line of no length
        // instead of a read past the end.
        const float offset = i < static_cast<int32_t>(lineOffsets_.size()) ? lineOffsets_[size_t(i)] : 0;
        const float width = i < static_cast<int32_t>(lineWidths_.size()) ? lineWidths_[size_t(i)] : 0;
        lineNode_->drawLine(Vec2(offset, y), Vec2(offset + width, y),
                            Color4F(displayedColor_, 1));
    }
}

// --- system fonts ---

FontDefinition Label::makeFontDefinition() const {
    FontDefinition definition;
    definition.fontName = systemFontName_;
    // The atlas's font name, when it has one, takes precedence over the system font name.
    if (fontAtlas_ && !fontAtlas_->getFontName().empty()) {
        definition.fontName = fontAtlas_->getFontName();
    }
    // The fraction is cut off, so a size of 12.8 becomes 12.
    definition.fontSize = static_cast<int32_t>(systemFontSize_);
    definition.alignment = hAlign_;
    definition.vertAlignment = vAlign_;
    definition.dimensions = Size(fixedWidth_, fixedHeight_);
    definition.fontFillColor = Color3B(textColor_);
    definition.fontAlpha = textColor_.a;
    // The shadow is left out of the rendered text, since createShadowSprite makes a separate
    // sprite for it.
    definition.shadow.shadowEnabled = false;
    definition.enableWrap = wrapEnabled_;
    definition.overflow = static_cast<int32_t>(overflow_);
    if (colorEffect_ == TextEffect::OUTLINE && systemOutlineSize_ > 0) {
        definition.stroke.strokeEnabled = true;
        // Effect colours are fractions and the definition wants bytes; the cast truncates, so 0.5
        // becomes 127.
        definition.stroke.strokeColor =
            Color3B(static_cast<uint8_t>(effectColor_.r * 255),
                    static_cast<uint8_t>(effectColor_.g * 255),
                    static_cast<uint8_t>(effectColor_.b * 255));
        definition.stroke.strokeSize = systemOutlineSize_;
        definition.stroke.strokeAlpha = static_cast<uint8_t>(effectColor_.a * 255);
    } else {
        definition.stroke.strokeEnabled = false;
    }
    return definition;
}

namespace {

// The text of `definition` drawn into a new texture (one reference, the
// caller's). A text that renders nothing gives an empty texture; only a
// text with letters is worth a word when that happens (a label is often
// made empty and filled later).
Texture2D* renderText(const std::string& text, const FontDefinition& definition) {
    auto* texture = new Texture2D();
    if (!texture->initWithString(text.c_str(), definition) && !text.empty()) {
        log("Label: the system font drew nothing for \"%s\"", text.c_str());
    }
    return texture;
}

}  // namespace

// Renders the whole text into one texture and shows it through a sprite that the label retains
// itself. As the sprite is not a child, the label has to hand it the camera mask, z-order, blend
// function, colour and opacity, here and on later changes.
void Label::createTextSprite(const FontDefinition& definition) {
    fontKind_ = FontKind::SYSTEM_FONT;
    Texture2D* texture = renderText(text_, definition);
    textSprite_ = Sprite::createWithTexture(texture);
    // Gives up the reference that came with renderText. It is done before the null check so that
    // the texture is released even when no sprite was made.
    texture->release();
    if (!textSprite_) return;
    textSprite_->retain();
    textSprite_->setCameraMask(getCameraMask(), true);
    textSprite_->setGlobalZOrder(globalZOrder_);
    textSprite_->setAnchorPoint(Vec2::ZERO);
    // The label takes its size from the rendered text.
    setContentSize(textSprite_->getContentSize());
    if (blendFuncSet_) textSprite_->setBlendFunc(blendFunc_);
    textSprite_->updateDisplayedColor(displayedColor_);
    textSprite_->updateDisplayedOpacity(displayedOpacity_);
}

void Label::createShadowSprite(const FontDefinition& definition) {
    if (!textSprite_) return;
    // When the shadow would look exactly like the text, it shares the text's texture and saves a
    // second rendering. A stroke rules this out, because the shadow rendering recolours the stroke
    // as well.
    const bool sameColours = !definition.stroke.strokeEnabled &&
                             definition.fontFillColor == shadowRGB_ &&
                             definition.fontAlpha == shadowAlpha_;
    if (sameColours) {
        shadowSprite_ = Sprite::createWithTexture(textSprite_->getTexture());
    } else {
        FontDefinition shadow = definition;
        shadow.fontFillColor = shadowRGB_;
        shadow.stroke.strokeColor = shadowRGB_;
        shadow.fontAlpha = shadowAlpha_;
        shadow.stroke.strokeAlpha = shadowAlpha_;
        Texture2D* texture = renderText(text_, shadow);
        shadowSprite_ = Sprite::createWithTexture(texture);
        texture->release();
    }
    if (!shadowSprite_) return;
    if (blendFuncSet_) shadowSprite_->setBlendFunc(blendFunc_);
    shadowSprite_->setCameraMask(getCameraMask(), true);
    shadowSprite_->setGlobalZOrder(globalZOrder_);
    shadowSprite_->setAnchorPoint(Vec2::ZERO);
    // The offset is the sprite's position relative to the label, since both sprites are visited
    // with the label's own transform.
    shadowSprite_->setPosition(Vec2(shadowOffset_.width, shadowOffset_.height));
    shadowSprite_->retain();
    shadowSprite_->updateDisplayedColor(displayedColor_);
    shadowSprite_->updateDisplayedOpacity(displayedOpacity_);
}

// --- colour and opacity ---

void Label::updateColor() {
    if (pageBatches_.empty()) return;
    Color4B color(displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_);
    // With premultiplied alpha the colour channels are scaled by the opacity: red 200 at opacity
    // 128 becomes 100. Otherwise only the alpha channel carries it.
    if (opacityModifiesColor_) {
        const float factor = static_cast<float>(displayedOpacity_) / 255.0f;
        color.r = static_cast<uint8_t>(factor * static_cast<float>(color.r));
        color.g = static_cast<uint8_t>(factor * static_cast<float>(color.g));
        color.b = static_cast<uint8_t>(factor * static_cast<float>(color.b));
    }
    for (SpriteBatchNode* batch : pageBatches_) {
        TextureAtlas* atlas = batch->getTextureAtlas();
        // Writes straight into the atlas memory. The change reaches the screen when draw next
        // uploads or queues these quads.
        TexturedQuad* quads = atlas->getQuads();
        for (size_t i = 0; i < atlas->getTotalQuads(); ++i) {
            quads[i].tl.colors = quads[i].bl.colors = quads[i].tr.colors = quads[i].br.colors =
                color;
        }
    }
}

void Label::updateDisplayedColor(const Color3B& parentColor) {
    // The base class works out displayedColor_ first; the sprites below are then given that result
    // and not the parent's colour.
    Node::updateDisplayedColor(parentColor);
    if (textSprite_) textSprite_->updateDisplayedColor(displayedColor_);
    if (shadowSprite_) shadowSprite_->updateDisplayedColor(displayedColor_);
    for (auto& [index, letter] : letterSprites_) letter->updateDisplayedColor(displayedColor_);
    // The lines have the displayed colour drawn into them, so they must be drawn again through a
    // rebuild.
    if (lineNode_) layoutDirty_ = true;
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    if (textSprite_) {
        textSprite_->updateDisplayedOpacity(displayedOpacity_);
        if (shadowSprite_) shadowSprite_->updateDisplayedOpacity(displayedOpacity_);
    }
    // Letter sprites own quads in the same atlas, so they follow the label's opacity too.
    for (auto& [index, letter] : letterSprites_) letter->updateDisplayedOpacity(displayedOpacity_);
}

void Label::setCameraMask(unsigned short mask, bool applyChildren) {
    // The base call covers the label and, on request, its children; the two system-font sprites
    // are in neither group and get the mask separately.
    Node::setCameraMask(mask, applyChildren);
    if (textSprite_) textSprite_->setCameraMask(mask, applyChildren);
    if (shadowSprite_) shadowSprite_->setCameraMask(mask, applyChildren);
}

// --- letter sprites ---

void Label::placeLetterSprite(LabelLetter* sprite, const LetterSlot& slot, float width,
                              float height) {
    const float scale = bitmapFontScale_;
    const float lineOffset =
        slot.line >= 0 && size_t(slot.line) < lineOffsets_.size() ? lineOffsets_[size_t(slot.line)]
                                                                  : 0.0f;
    // The slot gives the letter's upper left corner, the sprite wants its centre. With scale 1,
    // slot (10, 40), size 20 x 30, line offset 5 and no vertical offset, the centre is (25, 25).
    sprite->setPosition(Vec2(slot.x + scale * width * 0.5f + lineOffset,
                             verticalOffset_ + slot.y - scale * height * 0.5f));
    // The quad is rewritten at the next draw.
    sprite->setDirty(true);
}

// Returns the sprite that controls one letter, creating it on first request and handing out the
// same one afterwards. The result is null for system fonts, for indices outside the text, and for
// slots without a valid letter or quad.
LabelLetter* Label::getLetterSprite(int32_t letterIndex) {
    if (systemFontChanged_ || fontKind_ == FontKind::SYSTEM_FONT) return nullptr;
    // The slots are only meaningful after layout, so a pending rebuild is done before the index is
    // checked against them.
    if (layoutDirty_) rebuildContent();
    if (textSprite_ || !fontAtlas_ || letterIndex < 0 || letterIndex >= letterCount_ ||
        size_t(letterIndex) >= letterSlots_.size()) {
        return nullptr;
    }
    const LetterSlot& slot = letterSlots_[size_t(letterIndex)];
    if (!slot.valid || slot.quadIndex < 0) return nullptr;
    const auto found = letterSprites_.find(letterIndex);
    if (found != letterSprites_.end() && found->second) return found->second;

    LetterDefinition letter;
    fontAtlas_->getLetter(slot.codePoint, letter);
    LabelLetter* sprite = nullptr;
    if (letter.width <= 0 || letter.height <= 0) {
        // A letter without an area, such as a blank, still gets a node to hand out, but it has no
        // texture and no quad in the atlas.
        sprite = LabelLetter::create();
    } else {
        if (letter.pageIndex < 0 || size_t(letter.pageIndex) >= pageBatches_.size()) return nullptr;
        // placeLetterSprite uses the bitmap font scale, so it is refreshed first.
        updateBitmapFontScale();
        sprite = LabelLetter::createWithTexture(fontAtlas_->getTexture(letter.pageIndex),
                                                Rect(letter.u, letter.v, letter.width, letter.height),
                                                letter.rotated);
        if (!sprite) return nullptr;
        sprite->setTextureAtlas(pageBatches_[size_t(letter.pageIndex)]->getTextureAtlas());
        // The sprite takes over the quad that the layout already wrote for this letter, so moving
        // the sprite changes that quad and adds no second copy.
        sprite->setAtlasIndex(slot.quadIndex);
        placeLetterSprite(sprite, slot, letter.width, letter.height);
        sprite->setOpacity(displayedOpacity_);
        sprite->setScale(quadScale());
    }
    if (!sprite) return nullptr;
    // The child list and letterSprites_ both get the sprite; the map is what lets later layouts
    // and colour changes find it by letter index.
    addChild(sprite);
    letterSprites_[letterIndex] = sprite;
    return sprite;
}

// Fits the existing letter sprites to a new layout, so that a sprite handed out earlier goes on
// controlling the letter at its index, even if that is now a different character.
void Label::refreshLetterSprites() {
    const float scale = quadScale();
    for (auto it = letterSprites_.begin(); it != letterSprites_.end();) {
        const int32_t index = it->first;
        LabelLetter* sprite = it->second;
        if (index >= letterCount_ || size_t(index) >= letterSlots_.size()) {
            // When the text shrinks from 5 letters to 3, the sprites at 3 and 4 go. The entry is
            // erased before the sprite is removed, which may destroy it, and the base-class call
            // keeps an override of removeChild out of this loop.
            it = letterSprites_.erase(it);
            Node::removeChild(sprite, true);
            continue;
        }
        const LetterSlot& slot = letterSlots_[size_t(index)];
        LetterDefinition letter;
        if (!slot.valid || !fontAtlas_ || !fontAtlas_->getLetter(slot.codePoint, letter) ||
            letter.pageIndex < 0 || size_t(letter.pageIndex) >= pageBatches_.size()) {
            // Without a usable letter the sprite is cut off from the atlas; its old quad index may
            // now belong to another letter, which it would otherwise overwrite.
            sprite->setTextureAtlas(nullptr);
        } else {
            SpriteBatchNode* batch = pageBatches_[size_t(letter.pageIndex)];
            sprite->setTextureAtlas(batch->getTextureAtlas());
            // The letter may now sit on a different page, so atlas and texture are changed
            // together before the rectangle within that page is set.
            sprite->setTexture(batch->getTexture());
            if (letter.width > 0 && letter.height > 0 && slot.quadIndex >= 0) {
                sprite->setTextureRect(Rect(letter.u, letter.v, letter.width, letter.height),
                                       letter.rotated,
                                       Size(letter.width, letter.height));
                sprite->setAtlasIndex(slot.quadIndex);
            } else {
                // A letter without an area or quad stays as a child and is still placed below, but
                // writes nothing to the atlas.
                sprite->setTextureAtlas(nullptr);
            }
            placeLetterSprite(sprite, slot, letter.width, letter.height);
        }
        sprite->setScale(scale);
        ++it;
    }
}

}  // namespace engine
