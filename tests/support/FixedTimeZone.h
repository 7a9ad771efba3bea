#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace test {

// Puts the process in a time zone (a POSIX TZ text, such as "UTC+03") for
// the object's life, then restores the one it had.
class FixedTimeZone {
public:
    explicit FixedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
            hadZone_ = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~FixedTimeZone() {
        if (hadZone_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    FixedTimeZone(const FixedTimeZone&) = delete;
    FixedTimeZone& operator=(const FixedTimeZone&) = delete;

private:
    std::string old_;
    bool hadZone_ = false;
};

}  // namespace test
