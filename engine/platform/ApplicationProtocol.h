#pragma once

#include <string>

#include "engine/base/LanguageType.h"

namespace engine {

// What the engine asks of the application: its life cycle, the frame rate,
// and a few facts about the platform.
class ApplicationProtocol {
public:
    enum class Platform : int {
        OS_IPHONE = 4,
        OS_IPAD = 5,
    };

    virtual ~ApplicationProtocol() = default;

    // The game's start-up; true lets the frame driver start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    virtual void setAnimationInterval(float interval) = 0;
    // The reason is the Director's; the frame driver only needs the interval.
    virtual void setAnimationInterval(float interval, int reason) = 0;
    virtual void initGLContextAttrs() {}

    virtual LanguageType getCurrentLanguage() = 0;
    virtual const char* getCurrentLanguageCode() = 0;
    virtual Platform getTargetPlatform() = 0;
    virtual std::string getVersion() = 0;
    virtual bool openURL(const std::string& url) = 0;
};

}  // namespace engine
