#pragma once

// The record of one request to a platform service: which slot it was for and
// how it ended.
class ServiceRequest {
public:
    static constexpr int kResultPending = -1;
    static constexpr int kResultOk = 0;
    // The service failed (network, storage, refused); nothing changed.
    static constexpr int kResultFailed = 1;
    // There was nothing worth sending (no readable slot file).
    static constexpr int kResultNoData = 2;
    // No account or no service.
    static constexpr int kResultUnavailable = 3;
    // The cloud record changed since this device last saw it; the service
    // has cached the cloud copy.
    static constexpr int kResultRecordChanged = 9399;

    explicit ServiceRequest(int slot) : slot_(slot) {}

    int getSlot() const { return slot_; }
    int getResultCode() const { return resultCode_; }
    void setResultCode(int code) { resultCode_ = code; }

private:
    int slot_;
    int resultCode_ = kResultPending;
};
