/*
 * Creates and copies the parameters that tell a layout manager where a widget goes. clone() asks
 * the virtual newCloneInstance for an object of the same class and then lets the virtual
 * copyPropertiesFrom fill it, so a new parameter class with values of its own has to override
 * both.
 */
#include "engine/ui/LayoutParameter.h"

#include "engine/base/InitAndAutorelease.h"

namespace engine::ui {

namespace {
template <typename T>
T* autoreleased(T* parameter) {
    // Parameters need no set-up after construction, so the init step always reports success.
    return initAndAutorelease(parameter, [](T*) { return true; });
}
}  // namespace

LayoutParameter* LayoutParameter::create() {
    return autoreleased(new LayoutParameter());
}

LayoutParameter* LayoutParameter::clone() {
    LayoutParameter* copy = newCloneInstance();
    if (copy != nullptr) copy->copyPropertiesFrom(this);
    return copy;
}

LayoutParameter* LayoutParameter::newCloneInstance() {
    return create();
}

void LayoutParameter::copyPropertiesFrom(LayoutParameter* model) {
    if (model != nullptr) margin_ = model->margin_;
}

LinearLayoutParameter* LinearLayoutParameter::create() {
    return autoreleased(new LinearLayoutParameter());
}

LayoutParameter* LinearLayoutParameter::newCloneInstance() {
    return create();
}

void LinearLayoutParameter::copyPropertiesFrom(LayoutParameter* model) {
    LayoutParameter::copyPropertiesFrom(model);
    // A null or non-linear model fails the cast and leaves the gravity as it was.
    if (auto* linear = dynamic_cast<LinearLayoutParameter*>(model)) gravity_ = linear->gravity_;
}

RelativeLayoutParameter* RelativeLayoutParameter::create() {
    return autoreleased(new RelativeLayoutParameter());
}

LayoutParameter* RelativeLayoutParameter::newCloneInstance() {
    return create();
}

void RelativeLayoutParameter::copyPropertiesFrom(LayoutParameter* model) {
    LayoutParameter::copyPropertiesFrom(model);
    if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(model)) {
        alignment_ = relative->alignment_;
        relativeName_ = relative->relativeName_;
        relativeToName_ = relative->relativeToName_;
    }
}

}  // namespace engine::ui
