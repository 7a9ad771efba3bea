#include "engine/2d/TweenFunction.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kBackOvershoot = 1.70158f;
}

float expoEaseIn(float t) { return t == 0.0f ? 0.0f : exp2f(10.0f * (t - 1.0f)) - 0.001f; }

float expoEaseOut(float t) { return t == 1.0f ? 1.0f : 1.0f - exp2f(-10.0f * t); }

float backEaseIn(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }

float backEaseOut(float t) {
    const float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}

float quadraticOut(float t) { return -t * (t - 2.0f); }

float quartEaseOut(float t) {
    const float u = t - 1.0f;
    return 1.0f - u * u * u * u;
}

float quintEaseOut(float t) {
    const float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}

float circEaseIn(float t) { return -(sqrtf(1.0f - t * t) - 1.0f); }

float cubicEaseIn(float t) { return t * t * t; }

float cubicEaseOut(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}

float cubicEaseInOut(float t) {
    float u = 2.0f * t;
    if (u < 1.0f) return 0.5f * u * u * u;
    u -= 2.0f;
    return 0.5f * (u * u * u + 2.0f);
}

float easeIn(float t, float rate) { return powf(t, rate); }

float easeOut(float t, float rate) { return powf(t, 1.0f / rate); }

float easeInOut(float t, float rate) {
    const float u = 2.0f * t;
    if (u < 1.0f) return 0.5f * powf(u, rate);
    return 1.0f - 0.5f * powf(2.0f - u, rate);
}

}  // namespace engine
