/*
 * Ties the engine to the platform. The constructor publishes the object through a pointer that
 * getInstance reads, run performs start-up and hands control to the frame driver, and the
 * remaining calls pass through to the system wrappers. Both language queries start from the same
 * preferred identifier, which is cut to a language code and then either mapped to an enum value or
 * copied into a static buffer.
 */
#include "engine/platform/Application.h"

#include <cstring>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Utils.h"
#include "engine/platform/EngineDirectorCaller.h"
#include "system/foundation/Bundle.h"
#include "system/foundation/Locale.h"
#include "system/foundation/UserDefaults.h"
#include "system/uikit/Application.h"

namespace engine {

namespace {

Application* sharedApplication = nullptr;

// The language code of the user's first preferred language.
std::string preferredLanguageCode() {
    std::string identifier;
    // The stored value can be of another type or empty, so the checks run from the outside in, and
    // the first element is read only after the array is known to have one.
    const auto stored = fnd::UserDefaults::standardUserDefaults().objectForKey("AppleLanguages");
    if (stored && stored->type() == fnd::Object::Type::Array && !stored->arrayValue().empty() &&
        stored->arrayValue()[0].type() == fnd::Object::Type::String) {
        identifier = stored->arrayValue()[0].stringValue();
    } else {
        identifier = fnd::Locale::preferredLanguages().front();
    }
    return fnd::Locale::languageCode(identifier);
}

}  // namespace

Application::Application() {
    sharedApplication = this;
}

Application::~Application() {
    // The pointer is cleared only if it still names this object, so destroying an earlier instance
    // leaves a later one registered.
    if (sharedApplication == this) sharedApplication = nullptr;
    PoolManager::destroyInstance();
}

Application* Application::getInstance() {
    return sharedApplication;
}

int Application::run() {
    if (applicationDidFinishLaunching()) {
        EngineDirectorCaller::sharedDirectorCaller()->startMainLoop();
    }
    return 0;
}

void Application::setAnimationInterval(float interval) {
    EngineDirectorCaller::sharedDirectorCaller()->setAnimationInterval(
        static_cast<double>(interval));
}

void Application::setAnimationInterval(float interval, int /*reason*/) {
    setAnimationInterval(interval);
}

LanguageType Application::getCurrentLanguage() {
    return utils::getLanguageTypeByISO2(preferredLanguageCode().c_str());
}

const char* Application::getCurrentLanguageCode() {
    // The buffer is shared by all calls, so a pointer kept from an earlier call shows the newest
    // code.
    static char code[3] = {0, 0, 0};
    const std::string language = preferredLanguageCode();
    // strncpy adds no terminator when the code has two or more letters, hence the explicit one
    // below; a shorter code is padded with zeros.
    std::strncpy(code, language.c_str(), 2);
    code[2] = '\0';
    return code;
}

ApplicationProtocol::Platform Application::getTargetPlatform() {
    return uik::Device::currentDevice().userInterfaceIdiom() == uik::UserInterfaceIdiom::Pad
               ? Platform::OS_IPAD
               : Platform::OS_IPHONE;
}

std::string Application::getVersion() {
    const auto version =
        fnd::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleShortVersionString");
    // A value that is not a string is treated like a missing one.
    if (!version || version->type() != fnd::Object::Type::String) return std::string();
    return version->stringValue();
}

bool Application::openURL(const std::string& url) {
    return uik::Application::sharedApplication().openURL(url);
}

void Application::applicationScreenSizeChanged(int /*newWidth*/, int /*newHeight*/) {}

}  // namespace engine
