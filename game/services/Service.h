#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Value.h"

class ServiceRequest;

// A platform service (achievements, cloud saves) that the services controller
// polls. It owns the requests it started, in creation order; each poll reads
// their platform state, runs the callbacks of those that ended and drops
// them, and abandons those in progress for longer than two minutes.
class Service {
public:
    // A request in progress for longer than this is abandoned.
    static constexpr double kRequestTimeout = 120.0;

    Service() = default;
    virtual ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    virtual bool init(engine::ValueMap& params) = 0;
    virtual void shutdown() = 0;
    virtual bool isAvailable() = 0;
    virtual void update(float dt);
    virtual int getType() { return type_; }
    virtual uint8_t getStatus() { return status_; }
    virtual void setStatus(uint8_t status) { status_ = status; }
    virtual std::vector<ServiceRequest*> getRequests() { return requests_; }
    // Copies the platform state of the request(s) with that id into them.
    virtual void getRequestStatus(int id) = 0;
    // Destroys the request(s) with that id, without their callback, and
    // removes the platform record.
    virtual void deleteRequest(int id) = 0;

    // Whether a request with that id is still held; a caller that kept a
    // request's pointer asks this before using it.
    bool hasRequest(int id) const;

protected:
    // Told of a request about to be abandoned at the time limit, before it
    // is destroyed; its callback will never run.
    virtual void onRequestAbandoned(ServiceRequest& request);
    // Appends a request made for a platform id and returns it.
    ServiceRequest* addRequest(ServiceRequest* request);
    // Removes and destroys every request with that id.
    void destroyRequests(int id);
    void destroyAllRequests();

    std::vector<ServiceRequest*> requests_;
    int type_ = 0;
    uint8_t status_ = 0;
};
