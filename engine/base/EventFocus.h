#pragma once

#include "engine/base/Event.h"

namespace engine {

namespace ui {
class Widget;
}

// A focus change between two widgets (either may be null). The event only
// carries them; widgets build and send it themselves.
class EventFocus : public Event {
public:
    EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus);

    ui::Widget* getWidgetGetFocus() const { return widgetGetFocus_; }
    ui::Widget* getWidgetLoseFocus() const { return widgetLoseFocus_; }

private:
    ui::Widget* widgetGetFocus_;
    ui::Widget* widgetLoseFocus_;
};

}  // namespace engine
