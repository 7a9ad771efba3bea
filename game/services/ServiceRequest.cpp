/*
 * Stamps requests with their creation time and runs their callbacks, reading the time from the
 * wall clock or from a replacement that tests install.
 */
#include "game/services/ServiceRequest.h"

#include <chrono>
#include <utility>

namespace {

std::function<double()>& testClock() {
    static std::function<double()> clock;
    return clock;
}

}  // namespace

ServiceRequest::ServiceRequest(int id, const std::string& name, std::function<void(ServiceRequest*)> callback)
    : id_(id), name_(name), callback_(std::move(callback)), created_(currentTime()) {}

void ServiceRequest::runCallback() {
    if (callback_) callback_(this);
}

double ServiceRequest::currentTime() {
    if (testClock()) return testClock()();
    using namespace std::chrono;
    // Dividing by 1000.0 keeps the fraction: 1700000000123 ms becomes 1700000000.123.
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()) / 1000.0;
}

void ServiceRequest::setClockForTesting(std::function<double()> clock) {
    testClock() = std::move(clock);
}
