#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/ui/Widget.h"

namespace engine {
class DrawNode;
class LayerColor;
class LayerGradient;
class StencilStateManager;
}  // namespace engine

namespace engine::ui {

class LayoutManager;
class Scale9Sprite;

// The container widget. It holds child nodes, may paint a background (an
// image, a solid colour or a gradient), may clip what it draws to its own
// rectangle by stencil or scissor, and arranges its widget children through
// a layout manager chosen by its layout type. Arrangement is lazy: changes
// only mark the layout dirty, and the next visit lays the children out once.
class Layout : public Widget, public LayoutProtocol {
    friend class LayoutFocusAccess;

public:
    enum class Type : int32_t { ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2, RELATIVE = 3 };
    enum class ClippingType : int32_t { STENCIL = 0, SCISSOR = 1 };
    enum class BackGroundColorType : int32_t { NONE = 0, SOLID = 1, GRADIENT = 2 };
    // Where a background image comes from: 0 an image file, 1 a sprite frame.
    enum class TextureResType : int32_t { LOCAL = 0, PLIST = 1 };

    using PassFocusFunction = std::function<int(FocusDirection, Widget*)>;

    static Layout* create();
    static Ref* createForFactory();

    ~Layout() override;

    std::string getDescription() const override;
    bool init() override;

    // --- Children ---
    void setGlobalZOrder(float globalZOrder) override;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;
    using Widget::visit;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;

    Widget* findNextFocusTarget(FocusDirection direction, Widget* current) override;

    // --- Layout ---
    virtual void setClippingEnabled(bool enabled);
    virtual bool isClippingEnabled() const { return clippingEnabled_; }
    void setClippingType(ClippingType type);
    ClippingType getClippingType() const { return clippingType_; }
    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return layoutType_; }
    virtual void forceDoLayout();
    virtual void requestDoLayout();
    void doLayout() override;
    LayoutManager* createLayoutManager() override;
    Size getLayoutContentSize() const override;
    const std::vector<Node*>& getLayoutElements() const override;

    // The world-space rectangle scissor clipping draws into: this layout's
    // rectangle, cut by the nearest clipping layout above it (found again on
    // every recompute, so no pointer to it outlives the call).
    const Rect& getClippingRect();

    // --- Background ---
    void setBackGroundImage(const std::string& name, TextureResType source = TextureResType::LOCAL);
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return backGroundScale9Enabled_; }
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackGroundImageCapInsets() const { return backGroundImageCapInsets_; }
    const Size& getBackGroundImageSize() const { return backGroundImageTextureSize_; }
    void setBackGroundImageColor(const Color3B& color);
    void setBackGroundImageOpacity(uint8_t opacity);
    Scale9Sprite* getBackGroundImageRenderer() const { return backGroundImage_; }
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color);
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    void setBackGroundColorOpacity(uint8_t opacity);
    void setBackGroundColorVector(const Vec2& vector);

    // --- Focus ---
    void setLoopFocus(bool loop) { loopFocus_ = loop; }
    bool isLoopFocus() const { return loopFocus_; }
    void setPassFocusToChild(bool pass) { passFocusToChild_ = pass; }
    bool isPassFocusToChild() const { return passFocusToChild_; }

    PassFocusFunction onPassFocusToChild;

protected:
    Layout();

    void handleSizeChanged() override;
    Widget* newCloneInstance() override;
    void copyPropertiesFrom(Widget* model) override;

    // Gives a widget child the layout parameter kind this layout type uses.
    void supplyLayoutParameter(Node* child);

    // Set by the scroll view while it has taken a child's touch over.
    bool isInterceptTouch_ = false;
    bool doLayoutDirty_ = true;
    bool clippingRectDirty_ = true;

private:
    void stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform,
                              uint32_t parentFlags);
    void scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform,
                              uint32_t parentFlags);
    void visitChildrenInOrder(Renderer* renderer, uint32_t flags);
    void onBeforeScissor();
    void onAfterScissor();
    void drawStencilShape();
    void createBackGroundImage();
    void fitBackGroundImage();

    // Focus search helpers.
    Widget* passFocusToChild(FocusDirection direction, Widget* current);
    void chooseSearchFunction(FocusDirection direction, Widget* base);
    int findNearestChildIndex(FocusDirection direction, Widget* base);
    int findFarthestChildIndex(FocusDirection direction, Widget* base);
    Widget* getChildWidgetByIndex(int index) const;
    Widget* getPreviousFocusTarget(FocusDirection direction, Widget* current);
    Widget* getNextFocusTarget(FocusDirection direction, Widget* current);
    Widget* searchFrom(Widget* candidate, FocusDirection direction, Widget* current, bool next);
    bool isLastInDirection(Widget* widget, FocusDirection direction) const;
    bool ancestorLoopsFocus(Node* node, FocusDirection direction) const;
    bool hasFocusEnabledWidgetChild() const;
    int indexOfChild(Node* child) const;
    Size getAccumulatedSize() const;

    bool backGroundScale9Enabled_ = false;
    Scale9Sprite* backGroundImage_ = nullptr;
    std::string backGroundImageFileName_;
    Rect backGroundImageCapInsets_;
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    TextureResType backGroundImageTexType_ = TextureResType::LOCAL;
    Size backGroundImageTextureSize_;
    Color3B backGroundImageColor_ = Color3B::WHITE;
    uint8_t backGroundImageOpacity_ = 255;
    LayerColor* colorRender_ = nullptr;
    LayerGradient* gradientRender_ = nullptr;
    Color3B color_ = Color3B::WHITE;
    Color3B startColor_ = Color3B::WHITE;
    Color3B endColor_ = Color3B::WHITE;
    Vec2 alongVector_ = Vec2(0.0f, -1.0f);
    uint8_t colorOpacity_ = 255;
    bool clippingEnabled_ = false;
    Type layoutType_ = Type::ABSOLUTE;
    ClippingType clippingType_ = ClippingType::STENCIL;
    DrawNode* clippingStencil_ = nullptr;
    bool scissorOldState_ = false;
    Rect clippingOldRect_;
    Rect clippingRect_;
    std::unique_ptr<StencilStateManager> stencilStateManager_;
    GroupCommand groupCommand_;
    CallbackCommand afterDrawStencilCmd_;
    CallbackCommand afterVisitCmd_;
    CallbackCommand beforeVisitCmdScissor_;
    CallbackCommand afterVisitCmdScissor_;
    bool loopFocus_ = false;
    bool passFocusToChild_ = true;
    bool isFocusPassing_ = false;
};

}  // namespace engine::ui
