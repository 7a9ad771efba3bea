/*
 * Claims the shared instance pointer while it is null, and clears it only if it still points here.
 */
#include "engine/renderer/backend/Device.h"

namespace engine::backend {

Device::Device() {
    if (instance_ == nullptr) instance_ = this;
}

Device::~Device() {
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace engine::backend
