#pragma once

// Stateless easing curves. Each maps the linear progress t of an interval
// action (0 at its start, 1 at its end) to a reshaped progress. Inputs and
// outputs are not clamped.
namespace engine {

float expoEaseIn(float t);   // 0 at 0, but 0.999 at 1
float expoEaseOut(float t);
float backEaseIn(float t);   // dips below 0 before rising to 1
float backEaseOut(float t);  // overshoots 1 before settling
float quadraticOut(float t);
float quartEaseOut(float t);
float quintEaseOut(float t);
float circEaseIn(float t);
float cubicEaseIn(float t);
float cubicEaseOut(float t);
float cubicEaseInOut(float t);
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

}  // namespace engine
