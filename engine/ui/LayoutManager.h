#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine::ui {

class LayoutProtocol;
class RelativeLayoutParameter;
class Widget;

// Places the widget children of a layout container. A container makes a
// fresh manager for every layout pass and drops it afterwards.
class LayoutManager : public Ref {
public:
    ~LayoutManager() override = default;
    virtual void layoutChildren(LayoutProtocol* layout) = 0;

protected:
    LayoutManager() = default;
};

// Stacks widgets with a linear parameter downwards from the container's top.
class LinearVerticalLayoutManager : public LayoutManager {
public:
    static LinearVerticalLayoutManager* create();
    void layoutChildren(LayoutProtocol* layout) override;
};

// Lines widgets with a linear parameter up from the container's left edge.
class LinearHorizontalLayoutManager : public LayoutManager {
public:
    static LinearHorizontalLayoutManager* create();
    void layoutChildren(LayoutProtocol* layout) override;
};

// Places each widget against an edge or the centre of the container, or
// beside a named sibling. A widget whose sibling has no place yet waits for a
// later pass; there are at most as many passes as widgets, so a cycle of
// references leaves its widgets where they were.
class RelativeLayoutManager : public LayoutManager {
public:
    static RelativeLayoutManager* create();
    ~RelativeLayoutManager() override;
    void layoutChildren(LayoutProtocol* layout) override;

private:
    void collectWidgets(LayoutProtocol* layout);
    void releaseWidgets();
    // False while the sibling the current widget is placed against has no
    // place yet.
    bool computeFinalPosition(LayoutProtocol* layout);
    void applyMargins();

    int64_t unplacedCount_ = 0;
    std::vector<Widget*> widgets_;
    Widget* current_ = nullptr;
    Vec2 finalPosition_;
    RelativeLayoutParameter* relativeParameter_ = nullptr;
};

}  // namespace engine::ui
