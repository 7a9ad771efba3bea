#pragma once

// What the image decoder needs to know about the rendering device: which
// texture formats it takes as they are. Formats it does not take are decoded
// in software into plain pixels.
namespace engine {

enum class ImageDeviceFeature {
    NPOT,  // textures whose sides are not powers of two
    PVRTC,
    ETC1,
    S3TC,
    ATITC,
    BGRA8888,
};

using ImageDeviceSupportQuery = bool (*)(ImageDeviceFeature feature);

// Answers whether the device takes `feature`, through the installed query.
// Without one the answer is the Linux GPU stand-in's: non-power-of-two and
// BGRA8888 textures yes, every compressed format no. Safe from any thread.
bool imageDeviceSupports(ImageDeviceFeature feature);

// Installs the query that answers for the device (the configuration does, once
// it knows the device; tests do to reach either decoding path). Null restores
// the default answers.
void setImageDeviceSupportQuery(ImageDeviceSupportQuery query);

}  // namespace engine
