#include "game/uikit/GVPlatform.h"

#include <string>

#include "system/uikit/Application.h"

namespace {

int32_t deviceClass = 0;

}  // namespace

void GVPlatform::setupDeviceInfo() {
    const std::string model = uik::Device::currentDevice().model();
    deviceClass = model.find("iPad") != std::string::npos ? kTablet : kPhone;
}

int32_t GVPlatform::getDeviceClass() {
    return deviceClass;
}

bool GVPlatform::isPhone() {
    return deviceClass == kPhone;
}

bool GVPlatform::isTablet() {
    return deviceClass == kTablet;
}
