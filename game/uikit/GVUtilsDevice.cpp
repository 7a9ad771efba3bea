#include <iterator>
#include <sys/utsname.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/UserDefault.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/Bundle.h"
#include "system/storekit/StoreReviewController.h"
#include "system/uikit/Application.h"

// The notch test is the screen-shape one: both read the phone idiom and the
// main screen's native height.
bool GVUtils::deviceHasNotch() { return isNotchedScreen(); }

std::string GVUtils::getMachineName() {
    // The device's own name for its hardware ("iPad8,3"), as the platform
    // reports it; the kernel's name when the platform has none.
    const std::string model = uik::Device::currentDevice().model();
    if (!model.empty()) return model;
    struct utsname name {};
    if (uname(&name) != 0) return {};
    return name.machine;
}

bool GVUtils::isRoundedCornerTabletName(const std::string& machine) {
    static const char* const kNames[] = {"iPad8,1", "iPad8,2", "iPad8,3", "iPad8,4",
                                         "iPad8,5", "iPad8,6", "iPad8,7", "iPad8,8"};
    for (const char* known : kNames) {
        if (machine == known) return true;
    }
    return false;
}

bool GVUtils::isRoundedCornerTablet() { return isRoundedCornerTabletName(getMachineName()); }

bool GVUtils::isTabletMachine() { return contains(getMachineName(), "iPad"); }

uint64_t GVUtils::getPhysicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

uint64_t GVUtils::getPhysicalMemoryMB() { return getPhysicalMemory() >> 20; }

void GVUtils::requestAppReview() { sk::StoreReviewController::requestReview(); }

std::string GVUtils::getPrivacyCulture(int language) {
    static const char* const kCodes[] = {"en", "en", "es", "de", "fr", "en", "en", "en",
                                         "pt", "ru", "ko", "ja", "zh-Hant", "zh-Hans"};
    if (language < 0 || language >= static_cast<int>(std::size(kCodes))) return "en";
    return kCodes[language];
}

namespace {

// The privacy page's address when the user defaults name none: the bundle's
// own, so that it is fixed with the game and not taken from outside.
constexpr const char* kPrivacyInfoKey = "VLPrivacyPolicyURL";

std::string builtInPrivacyAddress() {
    const auto value = fnd::Bundle::mainBundle().objectForInfoDictionaryKey(kPrivacyInfoKey);
    if (value && value->type() == fnd::Object::Type::String && !value->stringValue().empty()) {
        return value->stringValue();
    }
    return "https://www.velmora-game.com/PrivacyPolicy";
}

// Only a secure web address without spaces or control letters is handed to
// the desktop's opener.
bool isSafeWebAddress(const std::string& address) {
    if (address.rfind("https://", 0) != 0 || address.size() == 8) return false;
    for (const unsigned char c : address) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace

std::string GVUtils::openPrivacyPolicy() {
    std::string address = engine::UserDefault::getInstance()->getStringForKey("urlPrivacy", "");
    if (address.empty()) address = builtInPrivacyAddress();
    // A stored address that is no secure web address (the user defaults can
    // hold anything) is not opened: the desktop's opener would take it as a
    // file or a program to start.
    if (!isSafeWebAddress(address)) {
        engine::log("GVUtils: the privacy address \"%s\" is no secure web address; not opened",
                    address.c_str());
        return {};
    }
    address += "?culture=" + getPrivacyCulture(GameSave::getInstance()->getLanguage());
    engine::Application* app = engine::Application::getInstance();
    // Without a browser on the desktop the button cannot show the policy:
    // that is said, not passed over in silence.
    if (app == nullptr || !app->openURL(address)) {
        engine::log("GVUtils: the privacy policy %s could not be opened (no browser?)", address.c_str());
        return address;
    }
    return {};
}
