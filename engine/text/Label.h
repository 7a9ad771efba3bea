#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Protocols.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/backend/Types.h"
#include "engine/text/FontDefinition.h"
#include "engine/text/TrueTypeConfig.h"

namespace engine {

class EventListenerCustom;
class FontAtlas;
class LabelLetter;
class DrawNode;
class Sprite;
class SpriteBatchNode;
class Texture2D;
class TextureAtlas;
namespace backend {
class ProgramState;
}

// Only NORMAL, OUTLINE and GLOW are ever a label's colour effect; the other
// codes name what disableEffect takes away.
enum class TextEffect : int32_t {
    NORMAL = 0,
    OUTLINE = 1,
    SHADOW = 2,
    GLOW = 3,
    ITALIC = 4,
    BOLD = 5,
    UNDERLINE = 6,
    STRIKETHROUGH = 7,
    ALL = 8,
};

// A node that shows text in a TrueType, bitmap (.fnt), char-map or system
// font. The first three lay the text out letter by letter from a shared
// font atlas and draw one batch of quads per atlas page; a system font draws
// the whole text into one texture shown by a sprite.
//
// Setters only compare, store and mark the label dirty: the layout is
// rebuilt once, by rebuildContent, before the label is next drawn or
// measured.
class Label : public Node, public LabelProtocol, public BlendProtocol {
public:
    enum class FontKind : int32_t { TRUETYPE = 0, BITMAP_FONT = 1, CHAR_MAP = 2, SYSTEM_FONT = 3 };
    enum class Overflow : int32_t { NONE = 0, CLAMP = 1, SHRINK = 2, RESIZE_HEIGHT = 3 };

    // The direction code that lays text out right to left.
    static constexpr int32_t RIGHT_TO_LEFT = 2;
    // The engine-wide direction that labels whose own code is 0 follow.
    static int32_t defaultTextDirection;

    // One laid-out code point.
    struct LetterSlot {
        char32_t codePoint = 0;
        bool valid = false;  // drawn; false for newlines and letters the font lacks
        float x = 0;         // left edge from the line start, points
        float y = 0;         // top edge from the top of the first line, points
        int32_t quadIndex = -1;
        int32_t line = 0;
    };

    // The three passes of one atlas page, each with its own program state.
    struct PageCommands {
        PageCommands() = default;
        ~PageCommands();
        PageCommands(const PageCommands&) = delete;
        PageCommands& operator=(const PageCommands&) = delete;

        CustomCommand textCommand;
        CustomCommand outlineCommand;
        CustomCommand shadowCommand;
    };

    // A system-font label with the default font and no text.
    static Label* create();
    // Null only when the font file does not exist.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);

    ~Label() override;

    // False only when the font file does not exist; a font that exists but
    // gives no atlas leaves an empty label.
    virtual bool initWithTrueType(const std::string& text, const std::string& fontFile,
                                  float fontSize, const Size& dimensions);

    // Font selection: true when an atlas was obtained; false resets the label.
    virtual bool setTrueTypeConfig(const TrueTypeConfig& config);
    virtual const TrueTypeConfig& getTrueTypeConfig() const { return ttfConfig_; }
    virtual bool setBitmapFont(const std::string& fntFile, float fontSize = 0);
    // `imageRect` in pixels.
    virtual bool setBitmapFont(const std::string& fntFile, const Rect& imageRect, bool imageRotated,
                               float fontSize = 0);
    virtual bool setBitmapFont(const std::string& fntFile, const std::string& subTextureKey,
                               float fontSize = 0);
    virtual bool setBitmapFont(const std::string& fntFile, const Vec2& imageOffset,
                               float fontSize = 0);
    virtual bool setCharMapFont(const std::string& imageFile, int itemWidth, int itemHeight,
                                int startCharMap);
    virtual bool setCharMapFont(Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap);
    virtual bool setCharMapFont(const std::string& plistFile);
    virtual void setSystemFontName(const std::string& name);
    virtual const std::string& getSystemFontName() const { return systemFontName_; }
    virtual void setSystemFontSize(float size);
    virtual float getSystemFontSize() const { return systemFontSize_; }
    virtual void markSystemFontChanged() { systemFontChanged_ = true; }

    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }
    virtual void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    virtual void enableShadow(const Color4B& shadowColor = Color4B::BLACK,
                              const Size& offset = Size(2, -2), int blurRadius = 0);
    virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    virtual void enableGlow(const Color4B& glowColor);
    virtual void disableEffect();
    virtual void disableEffect(TextEffect effect);
    bool isShadowEnabled() const { return shadowEnabled_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    // The shadow colour with the opacity the shadow was given.
    Color4B getShadowColor() const {
        return Color4B(shadowRGB_.r, shadowRGB_.g, shadowRGB_.b, shadowAlpha_);
    }
    // The outline width in points of the font in use (0 without an outline).
    float getOutlineSize() const {
        return fontKind_ == FontKind::SYSTEM_FONT ? systemOutlineSize_
                                                  : float(ttfConfig_.outlineSize);
    }
    // The .fnt file of a bitmap-font label; empty for other kinds.
    const std::string& getBitmapFontFile() const { return bitmapFontFile_; }
    TextEffect getLabelEffectType() const { return colorEffect_; }
    const Color4F& getEffectColor() const { return effectColor_; }

    // Runs the pending layout; see the class comment.
    virtual void rebuildContent();
    // A sprite for one letter, drawn through the label's batch; null for a
    // system font, an index beyond the text, or a letter without a quad.
    virtual LabelLetter* getLetterSprite(int32_t letterIndex);

    const BlendFunc& getBlendFunc() const override { return blendFunc_; }
    void setBlendFunc(const BlendFunc& blendFunc) override;

    // Switches to `atlas` (null: none), holding one reference to it.
    virtual void useFontAtlas(FontAtlas* atlas, bool distanceField = false, bool a8Shader = false);
    FontAtlas* getFontAtlas() const { return fontAtlas_; }

    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setLineHeight(float height);
    float getLineHeight() const;
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return lineSpacing_; }
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return additionalKerning_; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return overflow_; }
    float getRenderingFontSize() const;
    FontKind getFontKind() const { return fontKind_; }
    int32_t countLetters();
    // The code of this label, or the engine-wide one when that is 0.
    int32_t getEffectiveTextDirection() const;

    std::string getDescription() const override;
    void setGlobalZOrder(float globalZOrder) override;
    const Size& getContentSize() const override;
    Rect getBoundingBox() const override;
    using Node::removeChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return opacityModifiesColor_; }
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void setProgramState(backend::ProgramState* programState) override;
    backend::ProgramState* getProgramState() const override { return programState_; }
    void updateColor() override;

protected:
    explicit Label(TextHAlignment hAlignment = TextHAlignment::LEFT,
                   TextVAlignment vAlignment = TextVAlignment::TOP);

    // --- setup and state (Label.cpp) ---
    void reset();
    bool applyTrueTypeConfig(const TrueTypeConfig& config);
    // The common tail of the setBitmapFont forms.
    bool finishBitmapFont(FontAtlas* atlas, const std::string& fntFile, float fontSize);
    // Takes a char map atlas made from `source` (named in the log line when
    // there is none).
    bool useCharMapAtlas(FontAtlas* atlas, const std::string& source);
    void applyFontSize(float fontSize);
    void restoreRequestedFontSize();
    // Reloads the label's font at `fontSize`, whatever kind it is; the
    // content is rebuilt later.
    void useFontSize(float fontSize);
    void applyDimensions(float width, float height);
    void releasePageBatches();
    void destroyPageCommands();
    void onPurgeAtlas(FontAtlas* atlas);
    void onResetAtlas(FontAtlas* atlas);

    // --- layout (LabelLayout.cpp) ---
    virtual bool layoutText();
    void updateBitmapFontScale();
    bool wrapLines(int32_t (Label::*tokenLength)(const std::u32string&, int32_t, int32_t));
    bool wrapLinesByWord() { return wrapLines(&Label::wordLengthAt); }
    bool wrapLinesByLetter() { return wrapLines(&Label::letterLengthAt); }
    int32_t wordLengthAt(const std::u32string& text, int32_t start, int32_t textLength);
    // `logicalOrder`: the text is in reading order, not in a right-to-left
    // line's visual order.
    int32_t wordLength(const std::u32string& text, int32_t start, int32_t textLength,
                       bool logicalOrder);
    // The additional kerning after the letter at `index`; none inside a
    // joined Arabic word.
    float spacingAfter(const std::u32string& text, size_t index, bool logicalOrder) const;
    int32_t letterLengthAt(const std::u32string&, int32_t, int32_t) { return 1; }
    void recordLetter(const Vec2& position, char32_t codePoint, int32_t letterIndex,
                      int32_t lineIndex);
    void recordPlaceholder(int32_t letterIndex, char32_t codePoint);
    void computeLineOffsets();
    bool overflowsVertically();
    bool overflowsHorizontally();
    void shrinkToFit(bool (Label::*test)());
    bool writeLetterQuads();
    std::string shapeRightToLeft(const std::string& text);
    // Wraps as layoutText chooses (by letter or by word).
    void wrapText();
    float letterScale() const;

    // --- drawing (LabelDrawing.cpp) ---
    virtual void chooseProgram();
    void applyBlendState();
    void drawPage(PageCommands& record, TextureAtlas* atlas, Renderer* renderer);
    void uploadPageQuads(TextureAtlas* atlas, CustomCommand& command);
    FontDefinition makeFontDefinition() const;
    void createTextSprite(const FontDefinition& definition);
    void createShadowSprite(const FontDefinition& definition);
    // Makes the draw node of the underline and strikethrough lines when
    // there is none, over the text.
    void ensureLineNode();
    void drawTextLines();
    void refreshLetterSprites();
    // Where a letter sprite of `slot` with letter `letter` stands.
    void placeLetterSprite(LabelLetter* sprite, const LetterSlot& slot, float width, float height);
    float quadScale() const;

    FontKind fontKind_ = FontKind::SYSTEM_FONT;
    bool layoutDirty_ = false;
    std::u32string codePoints_;
    std::string text_;
    int32_t lineCount_ = 0;
    std::string bitmapFontFile_;
    std::string bitmapFontFrameName_;
    Rect bitmapFontRect_;
    bool bitmapFontRotated_ = false;
    TrueTypeConfig ttfConfig_;
    float systemOutlineSize_ = 0;
    bool systemFontChanged_ = false;
    std::string systemFontName_ = "Helvetica";
    float systemFontSize_ = 12;
    Sprite* textSprite_ = nullptr;
    Sprite* shadowSprite_ = nullptr;
    FontAtlas* fontAtlas_ = nullptr;
    std::vector<SpriteBatchNode*> pageBatches_;
    std::vector<LetterSlot> letterSlots_;
    Sprite* quadWriter_ = nullptr;
    Rect quadWriterRect_;
    int32_t letterCount_ = 0;
    float lineHeight_ = 0;
    float lineSpacing_ = 0;
    float additionalKerning_ = 0;
    std::unique_ptr<int[]> kernings_;
    int32_t kerningCount_ = 0;  // entries of kernings_
    bool breakAnywhere_ = false;
    float maxLineWidth_ = 0;
    Size dimensions_;
    float fixedWidth_ = 0;
    float fixedHeight_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;

public:
    int32_t textDirection = 0;

protected:
    float textHeight_ = 0;
    std::vector<float> lineWidths_;
    std::vector<float> lineOffsets_;
    float verticalOffset_ = 0;
    float clipTopY_ = 0;
    float clipBottomY_ = 0;
    TextEffect colorEffect_ = TextEffect::NORMAL;
    Color4F effectColor_ = Color4F(0, 0, 0, 1);
    Color4B textColor_ = Color4B(255, 255, 255, 255);
    Color4F textColor4F_ = Color4F(1, 1, 1, 1);
    QuadCommand quadCommand_;
    std::vector<std::unique_ptr<PageCommands>> pageCommands_;
    Mat4 shadowModelView_;
    bool distanceFieldProgram_ = false;
    bool alphaOnlyProgram_ = false;
    bool shadowDirty_ = false;
    bool shadowEnabled_ = false;
    Size shadowOffset_;
    Color4F shadowColor_ = Color4F(0, 0, 0, 0);
    Color3B shadowRGB_ = Color3B(0, 0, 0);
    uint8_t shadowAlpha_ = 0;
    bool blendFuncSet_ = false;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool wasVisible_ = true;
    bool opacityModifiesColor_ = false;
    std::unordered_map<int32_t, LabelLetter*> letterSprites_;
    EventListenerCustom* purgeListener_ = nullptr;
    EventListenerCustom* resetListener_ = nullptr;
    bool wrapEnabled_ = true;
    float bitmapFontSize_ = -1;
    float bitmapFontScale_ = 1;
    Overflow overflow_ = Overflow::NONE;
    float requestedFontSize_ = 0;
    bool boldApplied_ = false;
    DrawNode* lineNode_ = nullptr;
    bool strikethroughOn_ = false;

    backend::ProgramState* programState_ = nullptr;
    backend::UniformLocation mvpLocation_;
    backend::UniformLocation textureLocation_;
    backend::UniformLocation alphaTextureLocation_;
    backend::UniformLocation textColorLocation_;
    backend::UniformLocation effectColorLocation_;
    backend::UniformLocation effectTypeLocation_;
};

}  // namespace engine
