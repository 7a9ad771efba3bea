/*
 * Checks how the device class is settled from a set profile, an environment variable and the
 * host's model, and how named sets of device values are stored. A case puts the three inputs in
 * place, calls setupDeviceInfo() and reads the answers back. The profile and the variable are
 * process-wide, so the fixture clears both after a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/uikit/GVPlatform.h"
#include "system/uikit/HeadlessHost.h"

namespace {

class GVPlatformTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("VELMORA_DEVICE_CLASS");
        GVPlatform::setDeviceProfile(GVPlatform::Profile::Unset);
    }
};

TEST_F(GVPlatformTest, DeviceClassFromProfileEnvironmentAndModel) {
    struct Case {
        const char* name;
        GVPlatform::Profile profile;
        const char* environment;  // null: unset
        const char* model;
        int32_t deviceClass;
    };
    // A set profile beats the environment, and a known environment value beats the default for the
    // model. An unknown one such as "toaster" counts as none and leaves class 3.
    const Case cases[] = {
        {"desktop by default", GVPlatform::Profile::Unset, nullptr, "Linux", 3},
        {"phone by environment", GVPlatform::Profile::Unset, "phone", "Linux", 1},
        {"tablet by environment", GVPlatform::Profile::Unset, "tablet", "Linux", 2},
        {"unknown environment value", GVPlatform::Profile::Unset, "toaster", "Linux", 3},
        {"setting wins over environment", GVPlatform::Profile::Phone, "tablet", "Linux", 1},
        {"tablet model", GVPlatform::Profile::Unset, nullptr, "iPad13,1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.environment) {
            setenv("VELMORA_DEVICE_CLASS", c.environment, 1);
        } else {
            // Without this, "tablet" from the fifth row would still be set in the sixth, which
            // would then get its class 2 without the model being looked at.
            unsetenv("VELMORA_DEVICE_CLASS");
        }
        GVPlatform::setDeviceProfile(c.profile);
        uik::HostDescription description;
        description.deviceModel = c.model;
        // Must exist before setupDeviceInfo(), which is to find this row's model.
        uik::HeadlessHost host(description);
        GVPlatform::setupDeviceInfo();
        EXPECT_EQ(GVPlatform::getDeviceClass(), c.deviceClass);
        const bool answers[] = {GVPlatform::isPhone(), GVPlatform::isTablet(),
                                GVPlatform::isDeviceClass3(), GVPlatform::isDeviceClass4()};
        // Exactly one answer may be true: index 0 goes with class 1, index 3 with class 4.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(answers[i], i + 1 == c.deviceClass) << i;
        EXPECT_EQ(GVPlatform::getPlatformCode(), 1);
        EXPECT_EQ(GVPlatform::getHostCode(), 4);
        EXPECT_EQ(GVPlatform::getLayoutCode(), 2);
    }
}

TEST_F(GVPlatformTest, RegisteringANameAgainReplacesItsValues) {
    GVPlatform::registerDeviceValues("default", 1, 1, 1, 1);
    GVPlatform::registerDeviceValues("default", 1, 2, 3, 4);
    const auto& values = GVPlatform::getDeviceValues();
    ASSERT_EQ(values.count("default"), 1u);
    // The four values are stored under 1 to 4 in argument order.
    EXPECT_EQ(values.at("default"), (std::map<int32_t, float>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
}

}  // namespace
