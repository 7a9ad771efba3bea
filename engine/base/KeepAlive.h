#pragma once

#include "engine/base/Ref.h"

namespace engine {

// Holds a reference on an object while a call that may release it runs (a
// callback removing a widget, a child removing itself), so the code after
// the call still touches live memory.
class KeepAlive {
public:
    explicit KeepAlive(Ref* ref) : ref_(ref) { ref_->retain(); }
    ~KeepAlive() { ref_->release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    Ref* ref_;
};

}  // namespace engine
