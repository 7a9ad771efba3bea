#include "engine/base/HttpRequest.h"

namespace engine::network {

HttpRequest::HttpRequest() = default;

HttpRequest::~HttpRequest() {
    safeRelease(target_);
}

void HttpRequest::setRequestData(const char* buffer, size_t length) {
    if (buffer == nullptr) length = 0;
    requestData_.assign(buffer, buffer + length);
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    // Retain first: the new target may be the one already held.
    safeRetain(target);
    safeRelease(target_);
    target_ = target;
    selector_ = selector;
}

}  // namespace engine::network
