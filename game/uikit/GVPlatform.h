#pragma once

#include <cstdint>

// What kind of machine the game runs on, set once at launch and read by
// screens that lay out differently on phones and tablets.
class GVPlatform {
public:
    GVPlatform() = delete;

    static constexpr int32_t kPhone = 1;
    static constexpr int32_t kTablet = 2;

    // Classes the machine from the platform's device model: a tablet when
    // the model names an iPad, else a phone (a desktop counts as a phone).
    static void setupDeviceInfo();

    // 0 until setupDeviceInfo runs.
    static int32_t getDeviceClass();
    static bool isPhone();
    static bool isTablet();
};
