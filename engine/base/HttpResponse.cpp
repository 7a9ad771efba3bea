/*
 * Adopts the request pointer without a retain, so the destructor's release balances the caller's.
 */
#include "engine/base/HttpResponse.h"

#include "engine/base/HttpRequest.h"

namespace engine::network {

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) {}

HttpResponse::~HttpResponse() {
    safeRelease(request_);
}

}  // namespace engine::network
