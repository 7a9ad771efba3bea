#pragma once

// The skeleton files of the generated art: parts named after sprite frames
// (without ".png"), placed by scale and centre in each pose of each
// animation, with attach points. Shared by the generators in this folder.

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace skeleton_plist {

struct Placed {
    const char* part;
    double sx, sy;  // scale
    double x, y;    // centre, y up
    double alpha = 1.0;
};

struct AttachPoint {
    const char* name;
    double x, y;  // y up
};

struct Pose {
    double duration;
    std::vector<Placed> parts;
    std::vector<AttachPoint> points = {};
};

struct Animation {
    std::string name;
    std::vector<Pose> frames;
};

inline std::string skeletonPlist(const std::vector<const char*>& parts,
                          const std::vector<Animation>& animations) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>partScaleCompensation</key>\n\t<integer>1</integer>\n"
        "\t<key>parts</key>\n\t<array>\n";
    for (const char* part : parts) {
        xml += std::string("\t\t<dict><key>name</key><string>") + part +
               "</string><key>offsetX</key><integer>0</integer>"
               "<key>offsetY</key><integer>0</integer></dict>\n";
    }
    xml += "\t</array>\n\t<key>animations</key>\n\t<array>\n";
    char buffer[512];
    for (const Animation& animation : animations) {
        xml += "\t\t<dict>\n\t\t\t<key>name</key><string>" + animation.name +
               "</string>\n\t\t\t<key>frames</key>\n\t\t\t<array>\n";
        for (const Pose& pose : animation.frames) {
            std::snprintf(buffer, sizeof(buffer),
                          "\t\t\t\t<dict>\n\t\t\t\t\t<key>duration</key><real>%.3f</real>\n"
                          "\t\t\t\t\t<key>events</key><array/>\n"
                          "\t\t\t\t\t<key>parts</key>\n\t\t\t\t\t<array>\n",
                          pose.duration);
            xml += buffer;
            for (const Placed& p : pose.parts) {
                // The file's translation runs with y down.
                std::snprintf(buffer, sizeof(buffer),
                              "\t\t\t\t\t\t<dict><key>name</key><string>%s</string>"
                              "<key>alpha</key><real>%.3f</real><key>matrix</key><array>"
                              "<real>%.4f</real><real>0</real><real>0</real><real>%.4f</real>"
                              "<real>%.2f</real><real>%.2f</real></array></dict>\n",
                              p.part, p.alpha, p.sx, p.sy, p.x, -p.y);
                xml += buffer;
            }
            xml += "\t\t\t\t\t</array>\n\t\t\t\t\t<key>attachPoints</key>\n\t\t\t\t\t<array>\n";
            for (const AttachPoint& a : pose.points) {
                // An attach point stands at its transform applied to (1, 1).
                std::snprintf(buffer, sizeof(buffer),
                              "\t\t\t\t\t\t<dict><key>name</key><string>%s</string>"
                              "<key>index</key><integer>0</integer><key>matrix</key><array>"
                              "<real>1</real><real>0</real><real>0</real><real>1</real>"
                              "<real>%.2f</real><real>%.2f</real></array></dict>\n",
                              a.name, a.x - 1, -(a.y - 1));
                xml += buffer;
            }
            xml += "\t\t\t\t\t</array>\n\t\t\t\t</dict>\n";
        }
        xml += "\t\t\t</array>\n\t\t</dict>\n";
    }
    xml += "\t</array>\n</dict>\n</plist>\n";
    return xml;
}

inline Animation still(const char* name, double duration, std::vector<Placed> parts,
                std::vector<AttachPoint> points = {}) {
    return {name, {{duration, std::move(parts), std::move(points)}}};
}

// One part moving from `from` to `to` over `steps` poses of `step` seconds.
inline Animation tween(const char* name, const char* part, Placed from, Placed to, int steps, double step) {
    Animation animation{name, {}};
    for (int i = 0; i < steps; ++i) {
        const double t = steps > 1 ? double(i) / (steps - 1) : 1.0;
        const auto mix = [t](double a, double b) { return a + (b - a) * t; };
        animation.frames.push_back({step,
                                    {{part, mix(from.sx, to.sx), mix(from.sy, to.sy), mix(from.x, to.x),
                                      mix(from.y, to.y), mix(from.alpha, to.alpha)}}});
    }
    return animation;
}

// A loop swelling and easing back: scale 1 ± swell, alpha 1 − fade … 1.
inline Animation pulse(const char* name, const char* part, double x, double y, double swell, double fade,
                int steps, double step) {
    Animation animation{name, {}};
    for (int i = 0; i < steps; ++i) {
        const double wave = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * i / steps);
        const double k = 1 + swell * wave;
        animation.frames.push_back({step, {{part, k, k, x, y, 1 - fade * (1 - wave)}}});
    }
    return animation;
}

// A burst: grows from `from` to `to` times its size and fades out. Its
// first pose is empty, since an unplayed skeleton shows its first pose.
inline Animation burst(const char* name, const char* part, double x, double y, double from, double to,
                int steps, double step) {
    Animation animation = tween(name, part, {part, from, from, x, y, 1}, {part, to, to, x, y, 0}, steps, step);
    animation.frames.insert(animation.frames.begin(), {0.01, {{part, from, from, x, y, 0}}});
    return animation;
}

}  // namespace skeleton_plist
