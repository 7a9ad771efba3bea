#pragma once

#include <cstdint>
#include <map>
#include <string>

// What kind of machine the game runs on, set once at launch and read by
// screens that lay out differently on phones, tablets and desktops.
class GVPlatform {
public:
    GVPlatform() = delete;

    static constexpr int32_t kPhone = 1;
    static constexpr int32_t kTablet = 2;
    static constexpr int32_t kDesktop = 3;

    // Which class setupDeviceInfo gives the machine. A desktop is the default
    // on this platform; the profile is chosen by setDeviceProfile or, when
    // that was not called, by the environment variable VELMORA_DEVICE_CLASS
    // ("phone", "tablet" or "desktop").
    enum class Profile { Unset, Phone, Tablet, Desktop };
    static void setDeviceProfile(Profile profile);
    // The profile setupDeviceInfo will use.
    static Profile getDeviceProfile();

    // Classes the machine: a tablet when the profile says so or the device
    // model names an iPad, a phone when the profile says so, else a desktop.
    // Sets the platform, host and layout codes.
    static void setupDeviceInfo();

    // 0 until setupDeviceInfo runs.
    static int32_t getDeviceClass();
    static bool isPhone();
    static bool isTablet();
    static bool isDeviceClass3();
    static bool isDeviceClass4();

    static int32_t getPlatformCode();
    static int32_t getHostCode();
    static int32_t getLayoutCode();

    // Named values that differ by device class (classes 1 to 4). Registering
    // a name again replaces its whole map.
    static void registerDeviceValues(const std::string& name, float phone, float tablet,
                                     float class3, float class4);
    static const std::map<std::string, std::map<int32_t, float>>& getDeviceValues();
};
