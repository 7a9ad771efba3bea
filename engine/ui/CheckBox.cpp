/*
 * Toggles a selected state when a highlighted touch ends and tells two listeners about it. The
 * touch handler lets the base class finish first, then flips the state and reports it, so
 * listeners already see the new value. Instances come from autoreleasing creators, which the
 * object factory and cloning use as well.
 */
#include "engine/ui/CheckBox.h"

#include "engine/base/InitAndAutorelease.h"
#include "engine/base/ObjectFactory.h"

namespace engine::ui {

namespace {
const ObjectFactory::TypeInfo kCheckBoxType("CheckBox", &CheckBox::createForFactory);
}  // namespace

CheckBox::~CheckBox() = default;

CheckBox* CheckBox::create() {
    return initAndAutorelease(new CheckBox());
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross,
                           TextureSource source) {
    // The short form leaves the selected background and both disabled images empty.
    return create(background, "", cross, "", "", source);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureSource source) {
    return initAndAutorelease(new CheckBox(), [&](CheckBox* box) {
        return box->init(background, backgroundSelected, cross, backgroundDisabled, crossDisabled,
                         source);
    });
}

Ref* CheckBox::createForFactory() {
    return create();
}

std::string CheckBox::getDescription() const {
    return "CheckBox";
}

void CheckBox::onTouchEnded(Touch* touch, Event* event) {
    // Kept alive: the release callbacks may remove the box from the scene.
    retain();
    // Read before the base handler runs, since that may end the highlight; a touch that ends
    // without one does not toggle.
    const bool wasHighlighted = highlighted_;
    AbstractCheckButton::onTouchEnded(touch, event);
    if (wasHighlighted) {
        setSelected(!selected_);
        notifySelectionChanged(selected_);
    }
    release();
}

void CheckBox::notifySelectionChanged(bool selected) {
    // The first listener may drop the last other reference, and the second call still reads this
    // object.
    retain();
    const EventType type = selected ? EventType::SELECTED : EventType::UNSELECTED;
    if (callback_) callback_(this, type);
    if (eventCallback_) eventCallback_(this, static_cast<int>(type));
    release();
}

Widget* CheckBox::newCloneInstance() {
    return create();
}

void CheckBox::copyPropertiesFrom(Widget* model) {
    AbstractCheckButton::copyPropertiesFrom(model);
    if (auto* other = dynamic_cast<CheckBox*>(model)) {
        callback_ = other->callback_;
        eventCallback_ = other->eventCallback_;
    }
}

}  // namespace engine::ui
