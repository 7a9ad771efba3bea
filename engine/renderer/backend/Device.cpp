#include "engine/renderer/backend/Device.h"

namespace engine::backend {

Device::~Device() {
    delete deviceInfo_;
}

}  // namespace engine::backend
