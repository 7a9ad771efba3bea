#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {

// What the rendering device can do, and a small map of named engine
// settings. The device facts are gathered once the Director has a view; the
// settings are read by the Director at start-up and printed by the console.
class Configuration : public Ref {
public:
    // Creates the configuration on first use.
    static Configuration* getInstance();
    // Releases the configuration; the next getInstance makes a fresh one.
    static void destroyInstance();

    ~Configuration() override;

    // Stores the engine's own facts (version, build type).
    bool init();
    // Asks the rendering device for its names, limits and features and
    // stores the answers; every answer replaces the one gathered before.
    void gatherGPUInfo();

    // The stored value, or `defaultValue` itself when the key is absent.
    const Value& getValue(const std::string& key, const Value& defaultValue = emptyValue) const;
    // Replaces any value stored under the key.
    void setValue(const std::string& key, const Value& value);

    // The description of a copy of every stored key and value.
    std::string getInfo() const;

    // Asked of the device on each call.
    int getMaxTextureSize() const;

    bool supportsNPOT() const { return supportsNPOT_; }
    bool supportsPVRTC() const { return supportsPVRTC_; }
    bool supportsETC() const { return supportsETC1_; }
    bool supportsS3TC() const { return supportsS3TC_; }
    bool supportsATITC() const { return supportsATITC_; }
    bool supportsBGRA8888() const { return supportsBGRA8888_; }
    bool supportsDiscardFramebuffer() const { return supportsDiscardFramebuffer_; }
    bool supportsShareableVAO() const { return supportsShareableVAO_; }
    bool supportsMapBuffer() const { return supportsMapBuffer_; }
    bool supportsOESDepth24() const { return supportsOESDepth24_; }
    bool supportsOESPackedDepthStencil() const { return supportsOESPackedDepthStencil_; }
    const std::string& getExtensions() const { return glExtensions_; }

    int getMaxDirectionalLightsInShader() const { return static_cast<int>(maxDirLightInShader_); }
    int getMaxPointLightsInShader() const { return static_cast<int>(maxPointLightInShader_); }
    int getMaxSpotLightsInShader() const { return static_cast<int>(maxSpotLightInShader_); }

private:
    Configuration() = default;

    bool supportsPVRTC_ = false;
    bool supportsETC1_ = false;
    bool supportsS3TC_ = false;
    bool supportsATITC_ = false;
    bool supportsNPOT_ = false;
    bool supportsBGRA8888_ = false;
    bool supportsDiscardFramebuffer_ = false;
    bool supportsShareableVAO_ = false;
    bool supportsMapBuffer_ = false;
    bool supportsOESDepth24_ = false;
    bool supportsOESPackedDepthStencil_ = false;
    std::string glExtensions_;
    uint32_t maxDirLightInShader_ = 0;
    uint32_t maxPointLightInShader_ = 0;
    uint32_t maxSpotLightInShader_ = 0;
    ValueMap valueDict_;
};

}  // namespace engine
