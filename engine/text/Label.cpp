/*
 * Keeps a label's text, font and style, and brings its drawn content up to date on demand. Most
 * setters only store a value and mark the layout dirty; rebuildContent then does the work, for
 * instance when the content size is asked for. Letters come from a shared font atlas, or the whole
 * text becomes one sprite when there is no atlas. Each atlas the label retains goes back through
 * FontAtlasCache, and a purge event followed by a reset event swaps a TrueType atlas while the
 * label lives.
 */
#include "engine/text/Label.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/FontFNT.h"
#include "engine/text/LabelLetter.h"
#include "engine/text/TextServices.h"

namespace engine {

int32_t Label::defaultTextDirection = 0;

namespace {

// The local z order of the underline node: above every letter.
constexpr int kLineNodeZOrder = 100000;

}  // namespace

// Each command's program state carries a reference held for these page commands, so clearing
// pageCommands_ gives them all back.
Label::PageCommands::~PageCommands() {
    for (CustomCommand* command : {&shadowCommand, &outlineCommand, &textCommand}) {
        if (auto* state = command->getPipelineDescriptor().programState) state->release();
    }
}

// --- creation and destruction ---

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    letterSprites_.max_load_factor(1.0f);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    reset();
    // Stored after reset, which sets the alignment to LEFT and TOP.
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;

    // The events carry the atlas concerned as user data, and each label hears them all, so it
    // reacts only to its own TrueType atlas.
    const auto isOurs = [this](EventCustom* event) {
        return fontKind_ == FontKind::TRUETYPE && fontAtlas_ != nullptr &&
               static_cast<FontAtlas*>(event->getUserData()) == fontAtlas_;
    };
    purgeListener_ = EventListenerCustom::create(
        FontAtlas::CMD_PURGE_FONTATLAS, [this, isOurs](EventCustom* event) {
            if (isOurs(event)) onPurgeAtlas(fontAtlas_);
        });
    resetListener_ = EventListenerCustom::create(
        FontAtlas::CMD_RESET_FONTATLAS, [this, isOurs](EventCustom* event) {
            if (isOurs(event)) onResetAtlas(fontAtlas_);
        });
    if (eventDispatcher_) {
        eventDispatcher_->addEventListenerWithFixedPriority(purgeListener_, 1);
        eventDispatcher_->addEventListenerWithFixedPriority(resetListener_, 2);
    }
}

// Children and page batches go before the atlas reference. Pointers released on the way are set to
// null, because the releases at the end run for labels with and without an atlas.
Label::~Label() {
    kernings_.reset();
    if (fontAtlas_) {
        removeAllChildrenWithCleanup(true);
        safeRelease(quadWriter_);
        quadWriter_ = nullptr;
        releasePageBatches();
        FontAtlasCache::releaseAtlas(fontAtlas_);
        fontAtlas_ = nullptr;
    }
    destroyPageCommands();
    // The listeners' callbacks hold this label's address, so they must not outlive it.
    if (eventDispatcher_) {
        eventDispatcher_->removeEventListener(purgeListener_);
        eventDispatcher_->removeEventListener(resetListener_);
    }
    safeRelease(textSprite_);
    safeRelease(shadowSprite_);
    safeRelease(quadWriter_);
    safeRelease(programState_);
}

Label* Label::create() {
    auto* label = new Label();
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    return initAndAutorelease(new Label(hAlignment, vAlignment), [&](Label* label) {
        return label->initWithTrueType(text, fontFile, fontSize, dimensions);
    });
}

// Answers false only for a missing file. When no atlas can be made, setTrueTypeConfig has already
// reset the label, so neither size nor text is applied.
bool Label::initWithTrueType(const std::string& text, const std::string& fontFile,
                             float fontSize, const Size& dimensions) {
    if (!FileUtils::getInstance()->isFileExist(fontFile)) {
        log("Label: font file %s does not exist", fontFile.c_str());
        return false;
    }
    TrueTypeConfig config;
    config.fontFile = fontFile;
    config.fontSize = fontSize;
    if (setTrueTypeConfig(config)) {
        applyDimensions(dimensions.width, dimensions.height);
        setString(text);
    }
    return true;
}

// Takes the label back to an empty system-font label. The constructor uses it for the starting
// values, and the font setters use it when they get no atlas, so a failed font change also loses
// text, colours and dimensions.
void Label::reset() {
    safeRelease(textSprite_);
    textSprite_ = nullptr;
    safeRelease(shadowSprite_);
    shadowSprite_ = nullptr;
    removeAllChildrenWithCleanup(true);
    safeRelease(quadWriter_);
    quadWriter_ = nullptr;

    letterSprites_.clear();
    releasePageBatches();
    destroyPageCommands();
    letterSlots_.clear();

    if (fontAtlas_) {
        FontAtlasCache::releaseAtlas(fontAtlas_);
        fontAtlas_ = nullptr;
    }

    fontKind_ = FontKind::SYSTEM_FONT;
    colorEffect_ = TextEffect::NORMAL;
    layoutDirty_ = false;
    lineCount_ = 0;
    letterCount_ = 0;
    codePoints_.clear();
    text_.clear();

    ttfConfig_ = TrueTypeConfig();
    systemOutlineSize_ = 0;
    bitmapFontFile_.clear();
    bitmapFontFrameName_.clear();
    bitmapFontRect_ = Rect::ZERO;
    bitmapFontRotated_ = false;
    systemFontChanged_ = false;
    systemFontName_ = "Helvetica";
    systemFontSize_ = 12;

    kernings_.reset();
    kerningCount_ = 0;
    lineHeight_ = 0;
    lineSpacing_ = 0;
    additionalKerning_ = 0;
    breakAnywhere_ = false;
    maxLineWidth_ = 0;
    dimensions_ = Size::ZERO;
    fixedWidth_ = 0;
    fixedHeight_ = 0;
    hAlign_ = TextHAlignment::LEFT;
    vAlign_ = TextVAlignment::TOP;

    effectColor_ = Color4F(0, 0, 0, 1);
    textColor_ = Color4B(255, 255, 255, 255);
    textColor4F_ = Color4F(1, 1, 1, 1);
    setColor(Color3B::WHITE);

    shadowEnabled_ = false;
    shadowDirty_ = false;
    distanceFieldProgram_ = false;
    alphaOnlyProgram_ = false;
    blendFuncSet_ = false;
    blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    wasVisible_ = true;
    opacityModifiesColor_ = false;
    wrapEnabled_ = true;
    // No bitmap font size has been chosen yet; finishBitmapFont replaces this.
    bitmapFontSize_ = -1;
    bitmapFontScale_ = 1;
    overflow_ = Overflow::NONE;
    requestedFontSize_ = 0;
    // additionalKerning_ went back to 0 above, so the next bold font has to add its pixel again.
    boldApplied_ = false;

    // The line node went with the other children above.
    lineNode_ = nullptr;
    strikethroughOn_ = false;
    // Takes back the slant of an italic font.
    setRotationSkewX(0);
}

void Label::releasePageBatches() {
    // Letter sprites point into the batches' atlases; they must not write
    // there once the batches are gone.
    for (auto& [index, letter] : letterSprites_) letter->setTextureAtlas(nullptr);
    for (SpriteBatchNode* batch : pageBatches_) batch->release();
    pageBatches_.clear();
}

void Label::destroyPageCommands() { pageCommands_.clear(); }

// --- fonts ---

bool Label::setTrueTypeConfig(const TrueTypeConfig& config) {
    // Remembers the size asked for, to which a shrunk label can return. Internal size changes call
    // applyTrueTypeConfig directly so that they do not overwrite it.
    requestedFontSize_ = config.fontSize;
    return applyTrueTypeConfig(config);
}

bool Label::applyTrueTypeConfig(const TrueTypeConfig& config) {
    FontAtlas* atlas = FontAtlasCache::getTTFAtlas(config);
    if (!atlas) {
        // Logged before the reset, because config may refer to ttfConfig_ itself, which reset
        // clears.
        log("Label: no font atlas for %s", config.fontFile.c_str());
        reset();
        return false;
    }
    // Set before useFontAtlas, which leaves the choice of program to this method only for TrueType
    // fonts.
    fontKind_ = FontKind::TRUETYPE;
    useFontAtlas(atlas, config.distanceField, true);

    ttfConfig_ = config;
    // An outline rules out a distance field here as it does in FontFreeType, so the flags that
    // useFontAtlas took from the config are corrected before the program is chosen.
    if (ttfConfig_.outlineSize > 0) {
        ttfConfig_.distanceField = false;
        distanceFieldProgram_ = false;
        alphaOnlyProgram_ = false;
    }
    colorEffect_ = ttfConfig_.outlineSize > 0 ? TextEffect::OUTLINE : TextEffect::NORMAL;
    chooseProgram();

    if (ttfConfig_.italic) setRotationSkewX(12);
    // Bold is a white copy shifted by 0.9 plus one pixel of kerning. This method runs again at
    // each size change; without boldApplied_ a kerning of 0 would grow to 1, 2, 3 and so on.
    if (ttfConfig_.bold && !boldApplied_) {
        enableShadow(Color4B::WHITE, Size(0.9f, 0), 0);
        if (fontKind_ != FontKind::SYSTEM_FONT) setAdditionalKerning(additionalKerning_ + 1);
        boldApplied_ = true;
    }
    if (ttfConfig_.underline) ensureLineNode();
    if (ttfConfig_.strikethrough && !strikethroughOn_) {
        ensureLineNode();
        strikethroughOn_ = true;
    }
    return true;
}

// Underline and strikethrough share one node. Marking the layout dirty makes the next rebuild draw
// the lines into it.
void Label::ensureLineNode() {
    if (lineNode_) return;
    lineNode_ = DrawNode::create(2);
    if (!lineNode_) return;
    addChild(lineNode_, kLineNodeZOrder);
    layoutDirty_ = true;
}

bool Label::setBitmapFont(const std::string& fntFile, float fontSize) {
    return finishBitmapFont(FontAtlasCache::getBitmapFontAtlas(fntFile), fntFile, fontSize);
}

bool Label::setBitmapFont(const std::string& fntFile, const Rect& imageRect, bool imageRotated,
                          float fontSize) {
    FontAtlas* atlas = FontAtlasCache::getBitmapFontAtlas(fntFile, imageRect, imageRotated);
    // Kept so that useFontSize can ask for the same image area again at another size.
    if (atlas) {
        bitmapFontRect_ = imageRect;
        bitmapFontRotated_ = imageRotated;
    }
    return finishBitmapFont(atlas, fntFile, fontSize);
}

bool Label::setBitmapFont(const std::string& fntFile, const std::string& subTextureKey,
                          float fontSize) {
    FontAtlas* atlas = FontAtlasCache::getBitmapFontAtlasInFrame(fntFile, subTextureKey);
    // A non-empty frame name is what makes useFontSize choose this overload again.
    if (atlas) bitmapFontFrameName_ = subTextureKey;
    return finishBitmapFont(atlas, fntFile, fontSize);
}

bool Label::setBitmapFont(const std::string& fntFile, const Vec2& imageOffset, float fontSize) {
    return setBitmapFont(fntFile, Rect(imageOffset.x, imageOffset.y, 0, 0), false, fontSize);
}

// The common end of the bitmap font setters. A size of 0 means the file's own, a positive size is
// taken as given, and a negative one leaves the present size alone.
bool Label::finishBitmapFont(FontAtlas* atlas, const std::string& fntFile, float fontSize) {
    if (!atlas) {
        log("Label: no bitmap font atlas for %s", fntFile.c_str());
        reset();
        return false;
    }
    auto* font = dynamic_cast<FontFNT*>(atlas->getFont());
    if (std::fabs(fontSize) < FLT_EPSILON && font) {
        // The file's size is in pixels: 32 at scale factor 2 becomes 16.
        bitmapFontSize_ =
            static_cast<float>(font->getFileFontSize()) / textServices::getContentScaleFactor();
    } else if (fontSize > 0) {
        bitmapFontSize_ = fontSize;
    }
    bitmapFontFile_ = fntFile;
    fontKind_ = FontKind::BITMAP_FONT;
    useFontAtlas(atlas, false, false);
    return true;
}

bool Label::setCharMapFont(const std::string& imageFile, int itemWidth, int itemHeight,
                           int startCharMap) {
    return useCharMapAtlas(
        FontAtlasCache::getCharMapAtlas(imageFile, itemWidth, itemHeight, startCharMap), imageFile);
}

bool Label::setCharMapFont(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    return useCharMapAtlas(
        FontAtlasCache::getCharMapAtlas(texture, itemWidth, itemHeight, startCharMap),
        "the texture");
}

bool Label::setCharMapFont(const std::string& plistFile) {
    return useCharMapAtlas(FontAtlasCache::getCharMapAtlas(plistFile), plistFile);
}

bool Label::useCharMapAtlas(FontAtlas* atlas, const std::string& source) {
    if (!atlas) {
        log("Label: no char map atlas for %s", source.c_str());
        reset();
        return false;
    }
    fontKind_ = FontKind::CHAR_MAP;
    useFontAtlas(atlas, false, false);
    return true;
}

// Only notes the change. The present atlas stays until rebuildContent sees systemFontChanged_ and
// releases it, unless another atlas font is set first, which cancels the change.
void Label::setSystemFontName(const std::string& name) {
    if (name == systemFontName_) return;
    systemFontName_ = name;
    fontKind_ = FontKind::SYSTEM_FONT;
    systemFontChanged_ = true;
}

void Label::setSystemFontSize(float size) {
    if (size == systemFontSize_) return;
    systemFontSize_ = size;
    requestedFontSize_ = size;
    fontKind_ = FontKind::SYSTEM_FONT;
    systemFontChanged_ = true;
}

// Swaps the label's atlas. The label takes a reference of its own, matched by a later
// releaseAtlas, and drops everything built on the old pages. A null atlas only drops the present
// one.
void Label::useFontAtlas(FontAtlas* atlas, bool distanceField, bool a8Shader) {
    if (atlas) {
        systemFontChanged_ = false;
        // Reached also when just the size of a bitmap font changes; nothing is marked dirty here,
        // so useFontSize does that itself.
        if (atlas == fontAtlas_) return;
        atlas->retain();
    } else if (!fontAtlas_) {
        return;
    }
    if (fontAtlas_) {
        // Batches and commands were made for the old atlas's pages and must go before it does.
        releasePageBatches();
        destroyPageCommands();
        FontAtlasCache::releaseAtlas(fontAtlas_);
    }
    fontAtlas_ = atlas;

    if (!quadWriter_) {
        quadWriter_ = Sprite::create();
        quadWriter_->setOpacityModifyRGB(opacityModifiesColor_);
        // Sprite::create hands out an autoreleased sprite, and this one is not added as a child,
        // so the label has to hold it.
        quadWriter_->retain();
        quadWriter_->setAnchorPoint(Vec2(0, 1));
    }
    if (fontAtlas_) {
        // Overwrites any height given to setLineHeight, which is why onResetAtlas saves and
        // restores it.
        lineHeight_ = fontAtlas_->getLineHeight();
        layoutDirty_ = true;
        systemFontChanged_ = false;
    }
    distanceFieldProgram_ = distanceField;
    alphaOnlyProgram_ = a8Shader;
    // For TrueType the effect depends on the outline size, so applyTrueTypeConfig chooses the
    // program afterwards.
    if (fontKind_ != FontKind::TRUETYPE) {
        colorEffect_ = TextEffect::NORMAL;
        chooseProgram();
    }
    layoutDirty_ = true;
}

// --- settings ---

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    std::u32string converted;
    // Text that is not valid UTF-8 leaves the former code points in place.
    if (StringUtils::UTF8ToUTF32(text_, converted)) codePoints_ = std::move(converted);
    layoutDirty_ = true;
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == hAlign_ && vAlignment == vAlign_) return;
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;
    layoutDirty_ = true;
}

void Label::applyDimensions(float width, float height) {
    // In this mode the height follows the text, so a fixed one is refused.
    if (overflow_ == Overflow::RESIZE_HEIGHT) height = 0;
    if (width == fixedWidth_ && height == fixedHeight_) return;
    fixedWidth_ = width;
    fixedHeight_ = height;
    dimensions_ = Size(width, height);
    // A fixed width is also the wrapping width, and setMaxLineWidth has no effect while it is set.
    maxLineWidth_ = width;
    layoutDirty_ = true;
    // The new box may have room for larger letters, so fitting starts again from the requested
    // size, not from the shrunk one.
    if (overflow_ == Overflow::SHRINK && requestedFontSize_ > 0) restoreRequestedFontSize();
}

void Label::setDimensions(float width, float height) { applyDimensions(width, height); }

void Label::setMaxLineWidth(float maxLineWidth) {
    if (fixedWidth_ != 0 || maxLineWidth == maxLineWidth_) return;
    maxLineWidth_ = maxLineWidth;
    layoutDirty_ = true;
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    if (breakWithoutSpace == breakAnywhere_) return;
    breakAnywhere_ = breakWithoutSpace;
    layoutDirty_ = true;
}

void Label::setLineHeight(float height) {
    if (height == lineHeight_) return;
    lineHeight_ = height;
    layoutDirty_ = true;
}

// Text drawn as one sprite has no line height of its own. For bitmap fonts the scale counts: 20 at
// scale 0.5 gives 10.
float Label::getLineHeight() const { return textSprite_ ? 0 : lineHeight_ * bitmapFontScale_; }

void Label::setLineSpacing(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    layoutDirty_ = true;
}

void Label::setAdditionalKerning(float space) {
    if (fontKind_ == FontKind::SYSTEM_FONT || space == additionalKerning_) return;
    additionalKerning_ = space;
    layoutDirty_ = true;
}

void Label::setTextColor(const Color4B& color) {
    const bool changed = color != textColor_;
    textColor_ = color;
    textColor4F_ = Color4F(color);
    // Only system text needs a new layout for a colour change; for atlas letters storing the
    // colour is enough here.
    if (fontKind_ == FontKind::SYSTEM_FONT && changed) layoutDirty_ = true;
}

void Label::setBlendFunc(const BlendFunc& blendFunc) {
    blendFunc_ = blendFunc;
    blendFuncSet_ = true;
    if (textSprite_) {
        textSprite_->setBlendFunc(blendFunc);
        if (shadowSprite_) shadowSprite_->setBlendFunc(blendFunc);
    }
}

void Label::setOpacityModifyRGB(bool modify) {
    if (modify == opacityModifiesColor_) return;
    opacityModifiesColor_ = modify;
    updateColor();
}

// Changing the mode undoes any shrinking done under the former one, so that the new mode starts
// from the requested size.
void Label::setOverflow(Overflow overflow) {
    if (overflow == overflow_) return;
    // Character maps cannot shrink, as useFontSize has no other size to offer them.
    if (overflow == Overflow::SHRINK && fontKind_ == FontKind::CHAR_MAP) return;
    if (overflow == Overflow::RESIZE_HEIGHT) {
        applyDimensions(dimensions_.width, 0);
        // A height that follows the text needs wrapping, so wrapping is forced on when the mode is
        // entered.
        if (!wrapEnabled_ && overflow_ != Overflow::RESIZE_HEIGHT) {
            wrapEnabled_ = true;
            if (requestedFontSize_ - getRenderingFontSize() >= 1) applyFontSize(requestedFontSize_);
            layoutDirty_ = true;
        }
    }
    // Stored before applyFontSize, which rebuilds at once and must already see the new mode.
    overflow_ = overflow;
    // Requested 24 and rendering 20 differ by 4, so 24 is restored; a difference below 1 is left
    // alone.
    if (requestedFontSize_ - getRenderingFontSize() >= 1) applyFontSize(requestedFontSize_);
    layoutDirty_ = true;
}

float Label::getRenderingFontSize() const {
    switch (fontKind_) {
        case FontKind::TRUETYPE:
            return ttfConfig_.fontSize;
        case FontKind::SYSTEM_FONT:
            return systemFontSize_;
        case FontKind::BITMAP_FONT:
            return bitmapFontSize_;
        case FontKind::CHAR_MAP:
            // A character map has no font size, so its scaled line height stands in for one.
            return textSprite_ ? 0 : lineHeight_ * bitmapFontScale_;
    }
    return 0;
}

// Changes the size and lays the text out at once, whereas restoreRequestedFontSize leaves the
// layout to the next rebuild.
void Label::applyFontSize(float fontSize) {
    bool rebuild = true;
    // A size of 0 would scale every bitmap letter away; draw them tiny
    // instead and stop shrinking.
    if (fontKind_ == FontKind::BITMAP_FONT && std::fabs(fontSize) < FLT_EPSILON) {
        fontSize = 0.1f;
        rebuild = false;
    }
    useFontSize(fontSize);
    if (rebuild) rebuildContent();
}

void Label::restoreRequestedFontSize() {
    useFontSize(requestedFontSize_);
}

// Goes through the setters of the present font kind, so a new size may bring a different atlas
// with it.
void Label::useFontSize(float fontSize) {
    switch (fontKind_) {
        case FontKind::SYSTEM_FONT:
            setSystemFontSize(fontSize);
            break;
        case FontKind::TRUETYPE: {
            // A copy, because applyTrueTypeConfig assigns ttfConfig_ and resets it on failure.
            // That method also leaves requestedFontSize_ alone.
            TrueTypeConfig config = ttfConfig_;
            config.fontSize = fontSize;
            applyTrueTypeConfig(config);
            break;
        }
        case FontKind::BITMAP_FONT:
            if (!bitmapFontFrameName_.empty()) {
                setBitmapFont(bitmapFontFile_, bitmapFontFrameName_, fontSize);
            } else {
                setBitmapFont(bitmapFontFile_, bitmapFontRect_, bitmapFontRotated_, fontSize);
            }
            // The atlas is often the same at the new size, and useFontAtlas then returns without
            // marking anything.
            layoutDirty_ = true;
            break;
        case FontKind::CHAR_MAP:
            break;
    }
}

int32_t Label::countLetters() {
    letterCount_ = static_cast<int32_t>(codePoints_.size());
    return letterCount_;
}

int32_t Label::getEffectiveTextDirection() const {
    // 0 means that the label has no direction of its own and follows the default shared by all
    // labels.
    return textDirection != 0 ? textDirection : defaultTextDirection;
}

// --- the update step ---

void Label::rebuildContent() {
    // A switch to a system font is completed here: without its atlas the label takes the sprite
    // branch below.
    if (systemFontChanged_) {
        if (fontAtlas_) {
            releasePageBatches();
            destroyPageCommands();
            safeRelease(quadWriter_);
            quadWriter_ = nullptr;
            FontAtlasCache::releaseAtlas(fontAtlas_);
            fontAtlas_ = nullptr;
        }
        systemFontChanged_ = false;
    }
    safeRelease(textSprite_);
    textSprite_ = nullptr;
    safeRelease(shadowSprite_);
    shadowSprite_ = nullptr;

    bool finished = true;
    if (!fontAtlas_) {
        const FontDefinition definition = makeFontDefinition();
        createTextSprite(definition);
        if (shadowEnabled_) createShadowSprite(definition);
    } else {
        std::u32string converted;
        // Converted anew each time, because an earlier right-to-left pass may have left shaped
        // characters in codePoints_.
        if (StringUtils::UTF8ToUTF32(text_, converted)) codePoints_ = std::move(converted);
        if (getEffectiveTextDirection() == RIGHT_TO_LEFT) {
            fontAtlas_->prepareLetters(codePoints_);
            std::u32string shaped;
            // Shaping starts from text_, never from characters that are already shaped; if the
            // result cannot be converted, the unshaped ones stay.
            if (StringUtils::UTF8ToUTF32(shapeRightToLeft(text_), shaped)) {
                codePoints_ = std::move(shaped);
            }
        }
        kernings_.reset();
        kerningCount_ = 0;
        if (Font* font = fontAtlas_->getFont()) {
            int letters = 0;
            // Computed after shaping, since the entries are matched to codePoints_ by index.
            kernings_ = font->getKerningsForText(codePoints_, letters);
            if (kernings_) {
                // A font that leaves the count at 0 is taken to have answered one entry per code
                // point.
                kerningCount_ = letters > 0 ? letters : static_cast<int32_t>(codePoints_.size());
            }
        }
        finished = layoutText();
    }
    // Drawn after the layout so that the lines match the new letters.
    if (lineNode_) drawTextLines();
    // An unfinished layout stays dirty, so the next request for the content size tries again.
    if (finished) layoutDirty_ = false;
}

// --- font-atlas purge and reset ---

void Label::onPurgeAtlas(FontAtlas* atlas) {
    // The letters stay in the map without a texture, and onResetAtlas uses their indexes to bring
    // them up to date.
    for (auto& [index, letter] : letterSprites_) letter->setTexture(static_cast<Texture2D*>(nullptr));
    releasePageBatches();
    destroyPageCommands();
    // The pointer stays, for the reset event to recognise; it is not used.
    FontAtlasCache::releaseAtlas(atlas);
}

void Label::onResetAtlas(FontAtlas*) {
    // onPurgeAtlas has already given this reference back; a pointer left here would make
    // useFontAtlas release it a second time.
    fontAtlas_ = nullptr;
    const float keptLineHeight = lineHeight_;
    setTrueTypeConfig(ttfConfig_);
    // If no atlas could be made, the label was reset to a system font and the old height no longer
    // applies.
    if (fontKind_ != FontKind::SYSTEM_FONT) setLineHeight(keptLineHeight);
    // The indexes are copied first, so the loop stays valid even if getLetterSprite changes the
    // map. After a failed reload the map is empty and nothing happens.
    std::vector<int32_t> indexes;
    for (const auto& [index, letter] : letterSprites_) indexes.push_back(index);
    for (int32_t index : indexes) getLetterSprite(index);
}

// --- node overrides ---

std::string Label::getDescription() const {
    // The fixed part takes at most 37 characters with the longest tag. The text is appended
    // outside the buffer, so its length does not matter.
    char buffer[50];
    std::snprintf(buffer, sizeof buffer, "<Label | Tag = %d, Label = >", tag_);
    return std::string(buffer) + text_;
}

void Label::setGlobalZOrder(float globalZOrder) {
    Node::setGlobalZOrder(globalZOrder);
    if (textSprite_) {
        textSprite_->setGlobalZOrder(globalZOrder);
        if (shadowSprite_) shadowSprite_->setGlobalZOrder(globalZOrder);
    }
}

const Size& Label::getContentSize() const {
    // The size depends on the layout, so pending changes are carried out here, inside a const
    // getter. The reference answered shows later sizes too.
    if (systemFontChanged_ || layoutDirty_) const_cast<Label*>(this)->rebuildContent();
    return contentSize_;
}

Rect Label::getBoundingBox() const {
    // Asked through the getter, so that a pending layout is finished before the box is computed.
    const Size& size = getContentSize();
    return AffineTransformApplyToRect(Rect(0, 0, size.width, size.height),
                                      getNodeToParentAffineTransform());
}

// Letters and the line node are also held as bare pointers, which must be forgotten before the
// base class may destroy the child.
void Label::removeChild(Node* child, bool cleanup) {
    if (child == lineNode_) lineNode_ = nullptr;
    for (auto it = letterSprites_.begin(); it != letterSprites_.end(); ++it) {
        if (it->second == child) {
            letterSprites_.erase(it);
            // The erased iterator must not be advanced, so the loop has to end here.
            break;
        }
    }
    Node::removeChild(child, cleanup);
}

void Label::removeAllChildrenWithCleanup(bool cleanup) {
    Node::removeAllChildrenWithCleanup(cleanup);
    letterSprites_.clear();
    // ensureLineNode can make a new node once this is null.
    lineNode_ = nullptr;
}

}  // namespace engine
