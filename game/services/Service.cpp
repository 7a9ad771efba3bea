/*
 * Owns a list of requests and moves those in progress forward on each update: the status call
 * comes first, then the request's state decides. One that has finished runs its callback and is
 * deleted; one still in progress past the time limit is reported and deleted without its callback.
 */
#include "game/services/Service.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/services/ServiceRequest.h"

Service::~Service() {
    destroyAllRequests();
}

void Service::update(float /*dt*/) {
    // Works on a copy, since callbacks may add or remove requests and upset a loop over the list
    // itself. Requests added meanwhile wait for the next update.
    std::vector<ServiceRequest*> snapshot = getRequests();
    std::erase_if(snapshot, [](ServiceRequest* request) { return request->getState() != ServiceRequest::kStateInProgress; });
    const double now = ServiceRequest::currentTime();
    for (ServiceRequest* request : snapshot) {
        // A callback earlier in this pass may have removed it.
        if (std::find(requests_.begin(), requests_.end(), request) == requests_.end()) continue;
        // Read up front because the callback may delete the request, after which the pointer
        // cannot be used.
        const int id = request->getId();
        getRequestStatus(id);
        if (request->getState() != ServiceRequest::kStateInProgress) {
            request->runCallback();
            deleteRequest(id);
        } else if (now - request->getCreatedTime() > kRequestTimeout) {
            onRequestAbandoned(*request);
            deleteRequest(id);
        }
    }
}

bool Service::hasRequest(int id) const {
    return std::any_of(requests_.begin(), requests_.end(), [id](ServiceRequest* r) { return r->getId() == id; });
}

void Service::onRequestAbandoned(ServiceRequest& request) {
    engine::log("Service: request %d (%s) gave no answer in %.0f s; abandoned", request.getId(),
                request.getName().c_str(), kRequestTimeout);
}

ServiceRequest* Service::addRequest(ServiceRequest* request) {
    requests_.push_back(request);
    return request;
}

void Service::destroyRequests(int id) {
    std::vector<ServiceRequest*> gone;
    std::erase_if(requests_, [&](ServiceRequest* request) {
        if (request->getId() != id) return false;
        gone.push_back(request);
        return true;
    });
    // Deleted only once the list is consistent again, so a destructor that reaches back into it
    // finds no half-erased entries.
    for (ServiceRequest* request : gone) delete request;
}

void Service::destroyAllRequests() {
    std::vector<ServiceRequest*> gone;
    // The swap empties the list first, so nothing can find a request there while it is being
    // deleted.
    gone.swap(requests_);
    for (ServiceRequest* request : gone) delete request;
}
