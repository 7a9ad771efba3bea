#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine::network {

class HttpClient;
class HttpResponse;

// Receives the answer to a request on the main thread.
using HttpRequestCallback = std::function<void(HttpClient* client, HttpResponse* response)>;
// The member-function form of the callback, called on the request's target.
using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);

// One HTTP request: what to send and whom to tell. Fill it in, hand it to
// `HttpClient::send` and leave it alone afterwards: the client's worker reads
// it without a lock while the transfer runs.
class HttpRequest : public Ref {
public:
    enum class Type {
        GET = 0,
        POST = 1,
        PUT = 2,
        DELETE = 3,
        UNKNOWN = 4,
    };

    HttpRequest();
    ~HttpRequest() override;

    void setRequestType(Type type) { requestType_ = type; }
    Type getRequestType() const { return requestType_; }

    // The full URL, scheme included.
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    // The body sent with POST and PUT.
    void setRequestData(const char* buffer, size_t length);
    const char* getRequestData() const {
        return requestData_.empty() ? nullptr : requestData_.data();
    }
    size_t getRequestDataSize() const { return requestData_.size(); }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // The target is retained while it is set. A function callback, when set,
    // is called in place of the target's selector.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    void setResponseCallback(const HttpRequestCallback& callback) { callback_ = callback; }
    Ref* getTarget() const { return target_; }
    SEL_HttpResponse getSelector() const { return selector_; }
    const HttpRequestCallback& getCallback() const { return callback_; }

    // Complete header lines ("Name: value"), sent in this order.
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }

private:
    Type requestType_ = Type::UNKNOWN;
    std::string url_;
    std::vector<char> requestData_;
    std::string tag_;
    Ref* target_ = nullptr;
    SEL_HttpResponse selector_ = nullptr;
    HttpRequestCallback callback_;
    std::vector<std::string> headers_;
};

}  // namespace engine::network
