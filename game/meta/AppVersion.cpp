#include "game/meta/AppVersion.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/UserDefault.h"

namespace app_version {
namespace {

std::string& runningOverride() {
    static std::string version;
    return version;
}

// One part as a number; the largest number that fits stands for an endless
// run of digits.
long long partValue(const std::string& part, const std::string& version) {
    if (part.empty()) return 0;
    long long value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') {
            engine::log("app_version: \"%s\" in the version \"%s\" is not a number; it counts as 0", part.c_str(),
                        version.c_str());
            return 0;
        }
        if (value < 100000000000LL) value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<long long> parts(const std::string& version) {
    std::vector<long long> numbers;
    size_t start = 0;
    while (start <= version.size()) {
        const size_t dot = version.find('.', start);
        const size_t end = dot == std::string::npos ? version.size() : dot;
        numbers.push_back(partValue(version.substr(start, end - start), version));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return numbers;
}

}  // namespace

// Part by part, not as the number of all the digits run together: that
// number puts "2.0" (20) below "1.9.9" (199) and would lock a newer build
// behind the update prompt, which cannot be closed.
int compare(const std::string& a, const std::string& b) {
    const std::vector<long long> left = parts(a);
    const std::vector<long long> right = parts(b);
    for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        const long long x = i < left.size() ? left[i] : 0;
        const long long y = i < right.size() ? right[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

std::string running() {
    if (!runningOverride().empty()) return runningOverride();
    engine::Application* application = engine::Application::getInstance();
    return application != nullptr ? application->getVersion() : std::string();
}

std::string minimum() {
    const std::string stored = engine::UserDefault::getInstance()->getStringForKey("minimumVersion", "");
    return stored.empty() ? running() : stored;
}

bool isOutdated() { return compare(running(), minimum()) < 0; }

void setRunningForTesting(const std::string& version) { runningOverride() = version; }

}  // namespace app_version
