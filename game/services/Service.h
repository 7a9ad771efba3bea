#pragma once

// A platform service the services controller owns (achievements, cloud
// save, ...), found by its type.
class Service {
public:
    explicit Service(int type) : type_(type) {}
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    int getType() const { return type_; }
    // Whether the service can be used now (signed in, reachable).
    virtual bool isAvailable() const = 0;

private:
    int type_;
};
