/*
 * Sorts the machine into a device class and keeps the result in file-local variables that the
 * getters read. The profile comes from setDeviceProfile or else the environment, and
 * setupDeviceInfo turns it into the class and codes. Until that call the class is 0, so every
 * class test answers false. The named value table is separate and can be filled before or after.
 */
#include "game/uikit/GVPlatform.h"

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "game/uikit/GVUtils.h"

namespace {

int32_t deviceClass = 0;
int32_t platformCode = 0;
int32_t hostCode = 0;
int32_t layoutCode = 0;
GVPlatform::Profile chosenProfile = GVPlatform::Profile::Unset;

// A function-local static is built on first use, so registering from another file's static
// initializer works too.
std::map<std::string, std::map<int32_t, float>>& deviceValues() {
    static std::map<std::string, std::map<int32_t, float>> values;
    return values;
}

GVPlatform::Profile profileFromEnvironment() {
    const char* text = std::getenv("VELMORA_DEVICE_CLASS");
    // Unset or empty means desktop without a log line; matching is case-sensitive, so "Phone" is
    // logged and gives desktop.
    if (text == nullptr || *text == '\0') return GVPlatform::Profile::Desktop;
    const std::string name = text;
    if (name == "phone") return GVPlatform::Profile::Phone;
    if (name == "tablet") return GVPlatform::Profile::Tablet;
    if (name == "desktop") return GVPlatform::Profile::Desktop;
    engine::log("VELMORA_DEVICE_CLASS: unknown device class \"%s\", using desktop", text);
    return GVPlatform::Profile::Desktop;
}

}  // namespace

// A class already set stays until setupDeviceInfo runs again; passing Unset hands the choice back
// to the environment.
void GVPlatform::setDeviceProfile(Profile profile) {
    chosenProfile = profile;
}

GVPlatform::Profile GVPlatform::getDeviceProfile() {
    return chosenProfile != Profile::Unset ? chosenProfile : profileFromEnvironment();
}

void GVPlatform::setupDeviceInfo() {
    const Profile profile = getDeviceProfile();
    // The machine test comes first, so a tablet machine stays a tablet even under the Phone
    // profile.
    if (profile == Profile::Tablet || GVUtils::isTabletMachine()) {
        deviceClass = kTablet;
    } else if (profile == Profile::Phone) {
        deviceClass = kPhone;
    } else {
        deviceClass = kDesktop;
    }
    platformCode = 1;
    hostCode = 4;
    layoutCode = 2;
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

bool GVPlatform::isDeviceClass3() {
    return deviceClass == 3;
}

bool GVPlatform::isDeviceClass4() {
    return deviceClass == 4;
}

int32_t GVPlatform::getPlatformCode() {
    return platformCode;
}

int32_t GVPlatform::getHostCode() {
    return hostCode;
}

int32_t GVPlatform::getLayoutCode() {
    return layoutCode;
}

void GVPlatform::registerDeviceValues(const std::string& name, float phone, float tablet,
                                      float class3, float class4) {
    // The keys match the device class numbers; class 0 has no entry, so a lookup before
    // setupDeviceInfo finds nothing.
    deviceValues()[name] = {{1, phone}, {2, tablet}, {3, class3}, {4, class4}};
}

const std::map<std::string, std::map<int32_t, float>>& GVPlatform::getDeviceValues() {
    return deviceValues();
}
