#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine::network {

class HttpRequest;

// The answer to one `HttpRequest`, handed to its callback on the main thread.
class HttpResponse : public Ref {
public:
    // Takes over one reference to `request`, which the response gives back
    // when it is destroyed.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }
    // True when the transfer completed with a status from 200 to 299.
    bool isSucceed() const { return succeeded_; }
    // The body as received, after content decoding.
    std::vector<char>* getResponseData() { return &responseData_; }
    // Every header line of every response of the transfer, as received.
    std::vector<char>* getResponseHeader() { return &responseHeader_; }
    // The HTTP status; -1 when no transfer took place.
    int64_t getResponseCode() const { return responseCode_; }
    // What went wrong, for a failed transfer.
    const char* getErrorBuffer() const { return errorBuffer_.c_str(); }

    void setSucceed(bool succeeded) { succeeded_ = succeeded; }
    void setResponseCode(int64_t code) { responseCode_ = code; }
    void setErrorBuffer(const char* text) { errorBuffer_ = text ? text : ""; }

private:
    HttpRequest* request_;
    bool succeeded_ = false;
    std::vector<char> responseData_;
    std::vector<char> responseHeader_;
    int64_t responseCode_ = 0;
    std::string errorBuffer_;
};

}  // namespace engine::network
