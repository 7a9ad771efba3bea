#include "engine/ui/Layout.h"

#include "engine/base/InitAndAutorelease.h"

namespace engine::ui {

Layout* Layout::create() {
    return initAndAutorelease(new Layout());
}

std::string Layout::getDescription() const {
    return "Layout";
}

Widget* Layout::newCloneInstance() {
    return create();
}

void Layout::copyPropertiesFrom(Widget* model) {
    if (auto* layout = dynamic_cast<Layout*>(model)) setClippingEnabled(layout->clippingEnabled_);
}

}  // namespace engine::ui
