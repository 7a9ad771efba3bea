#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Node;
class Size;
}  // namespace engine

namespace engine::ui {

class LayoutManager;

// Space kept free around a widget inside a layout container.
struct Margin {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    bool equals(const Margin& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};

// What a layout manager sees of the container it arranges.
class LayoutProtocol {
public:
    virtual ~LayoutProtocol() = default;
    virtual LayoutManager* createLayoutManager() = 0;
    virtual Size getLayoutContentSize() const = 0;
    virtual const std::vector<Node*>& getLayoutElements() const = 0;
    virtual void doLayout() = 0;
};

// How a layout container places one widget. A widget keeps one parameter per
// type and answers the current one.
class LayoutParameter : public Ref {
public:
    enum class Type : int32_t { NONE = 0, LINEAR = 1, RELATIVE = 2 };

    // A parameter of type NONE with zero margins, autoreleased.
    static LayoutParameter* create();

    ~LayoutParameter() override = default;

    // An autoreleased copy of the same class with the same values.
    LayoutParameter* clone();
    // A new autoreleased parameter of the same class with default values.
    virtual LayoutParameter* newCloneInstance();
    virtual void copyPropertiesFrom(LayoutParameter* model);

    void setMargin(const Margin& margin) { margin_ = margin; }
    const Margin& getMargin() const { return margin_; }
    Type getParameterType() const { return type_; }

protected:
    LayoutParameter() = default;

    Margin margin_;
    Type type_ = Type::NONE;
};

// Placement along the axis of a linear (vertical or horizontal) layout.
class LinearLayoutParameter : public LayoutParameter {
public:
    enum class LinearGravity : int32_t {
        NONE = 0,
        LEFT = 1,
        TOP = 2,
        RIGHT = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
        CENTER_HORIZONTAL = 6,
    };

    static LinearLayoutParameter* create();

    void setGravity(LinearGravity gravity) { gravity_ = gravity; }
    LinearGravity getGravity() const { return gravity_; }

    LayoutParameter* newCloneInstance() override;
    // The margin from any parameter; the gravity only from a linear one.
    void copyPropertiesFrom(LayoutParameter* model) override;

protected:
    LinearLayoutParameter() { type_ = Type::LINEAR; }

    LinearGravity gravity_ = LinearGravity::NONE;
};

// Placement against the container or a named sibling in a relative layout.
class RelativeLayoutParameter : public LayoutParameter {
public:
    // The 22 placement codes of the relative layout (0 none, 1 to 9 inside
    // the parent, 10 to 21 beside a sibling).
    using Alignment = int32_t;

    static RelativeLayoutParameter* create();

    void setAlignment(Alignment alignment) { alignment_ = alignment; }
    Alignment getAlignment() const { return alignment_; }
    void setRelativeToWidgetName(const std::string& name) { relativeToName_ = name; }
    const std::string& getRelativeToName() const { return relativeToName_; }
    void setRelativeName(const std::string& name) { relativeName_ = name; }
    const std::string& getRelativeName() const { return relativeName_; }
    // Set during a relative layout pass once the widget has its position.
    void setPlaced(bool placed) { placed_ = placed; }
    bool isPlaced() const { return placed_; }

    LayoutParameter* newCloneInstance() override;
    // The margin from any parameter; alignment and both names from a
    // relative one. The placed flag belongs to a layout pass and stays.
    void copyPropertiesFrom(LayoutParameter* model) override;

protected:
    RelativeLayoutParameter() { type_ = Type::RELATIVE; }

    Alignment alignment_ = 0;
    std::string relativeToName_;
    std::string relativeName_;
    bool placed_ = false;
};

// Anything that carries a layout parameter.
class LayoutParameterProtocol {
public:
    virtual ~LayoutParameterProtocol() = default;
    virtual LayoutParameter* getLayoutParameter() const = 0;
};

}  // namespace engine::ui
