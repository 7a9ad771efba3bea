#pragma once

#include "engine/base/Ref.h"

namespace engine::ui {

// Holds a reference on a widget while a callback that may remove it runs,
// so the widget's own code after the call still touches live memory.
class KeepAlive {
public:
    explicit KeepAlive(Ref* ref) : ref_(ref) { ref_->retain(); }
    ~KeepAlive() { ref_->release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    Ref* ref_;
};

}  // namespace engine::ui
