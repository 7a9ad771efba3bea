#include "engine/base/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstring>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/HttpRequest.h"
#include "engine/base/HttpResponse.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

namespace engine::network {

namespace {

// libcurl, with the TLS, Kerberos and LDAP libraries it depends on, is loaded
// when the client is first used rather than when the program starts: linking
// it at start costs start-up time that most runs never need.
struct Curl {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// Null, with one log line, when libcurl or one of its calls is missing.
const Curl* curl() {
    static const Curl* loaded = []() -> const Curl* {
        // The library's binary interface has kept this version since 2006.
        const char* file = "libcurl.so.4";
        // Kept open for the rest of the process.
        void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* reason = dlerror();
            log("HttpClient: cannot load %s (%s)", file, reason != nullptr ? reason : "unknown");
            return nullptr;
        }
        static Curl calls;
        bool complete = true;
        const auto resolve = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            if (call == nullptr) {
                log("HttpClient: %s has no %s", file, name);
                complete = false;
            }
        };
        resolve(calls.global_init, "curl_global_init");
        resolve(calls.easy_init, "curl_easy_init");
        resolve(calls.easy_setopt, "curl_easy_setopt");
        resolve(calls.easy_perform, "curl_easy_perform");
        resolve(calls.easy_getinfo, "curl_easy_getinfo");
        resolve(calls.easy_cleanup, "curl_easy_cleanup");
        resolve(calls.slist_append, "curl_slist_append");
        resolve(calls.slist_free_all, "curl_slist_free_all");
        return complete ? &calls : nullptr;
    }();
    return loaded;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    // Lives for the rest of the process: the detached worker uses it to the end.
    static HttpClient* instance = new (std::nothrow) HttpClient();
    return instance;
}

HttpClient::HttpClient() {
    // Global libcurl state must exist before any thread creates a handle.
    if (const Curl* api = curl()) api->global_init(CURL_GLOBAL_DEFAULT);
    std::lock_guard<std::mutex> lock(schedulerMutex_);
    scheduler_ = Director::getInstance()->getScheduler();
}

HttpClient::~HttpClient() = default;

void HttpClient::setSSLVerification(const std::string& caFile) {
    std::lock_guard<std::mutex> lock(caFileMutex_);
    caFile_ = caFile;
}

std::string HttpClient::getSSLVerification() {
    std::lock_guard<std::mutex> lock(caFileMutex_);
    return caFile_;
}

void HttpClient::send(HttpRequest* request) {
    if (!workerStarted_) {
        workerStarted_ = true;
        std::thread(&HttpClient::workerLoop, this).detach();
    }
    if (request == nullptr) return;

    // One reference travels with the request through the queue into its
    // response; the other is given back after the callback has run.
    request->retain();
    request->retain();
    {
        std::lock_guard<std::mutex> lock(requestQueueMutex_);
        requestQueue_.push_back(request);
    }
    wakeUp_.notify_one();
}

void HttpClient::workerLoop() {
    for (;;) {
        HttpRequest* request = nullptr;
        {
            std::unique_lock<std::mutex> lock(requestQueueMutex_);
            wakeUp_.wait(lock, [this] { return !requestQueue_.empty(); });
            request = requestQueue_.front();
            requestQueue_.pop_front();
        }

        // Built here, but its count and the request's only change on the
        // main thread.
        auto* response = new (std::nothrow) HttpResponse(request);
        if (response == nullptr) {
            log("HttpClient::workerLoop error: out of memory for a response");
            continue;
        }
        performRequest(response);

        {
            std::lock_guard<std::mutex> lock(responseQueueMutex_);
            responseQueue_.push_back(response);
        }
        postDelivery();
    }
}

void HttpClient::postDelivery() {
    std::lock_guard<std::mutex> lock(schedulerMutex_);
    if (scheduler_ != nullptr) {
        scheduler_->performFunctionInMainThread([this] { deliverResponse(); });
    }
}

void HttpClient::performRequest(HttpResponse* response) {
    HttpRequest* request = response->getHttpRequest();
    response->setResponseCode(-1);
    // Every transfer starts from an empty error text, so a failure can never
    // report the message of an earlier one.
    errorBuffer_[0] = '\0';

    const auto type = request->getRequestType();
    if (type != HttpRequest::Type::GET && type != HttpRequest::Type::POST &&
        type != HttpRequest::Type::PUT && type != HttpRequest::Type::DELETE) {
        response->setSucceed(false);
        response->setErrorBuffer("unsupported request type");
        return;
    }

    const Curl* api = curl();
    if (api == nullptr) {
        response->setSucceed(false);
        response->setErrorBuffer("libcurl is not available");
        return;
    }
    CURL* handle = api->easy_init();
    if (handle == nullptr) {
        response->setSucceed(false);
        response->setErrorBuffer("could not create a transfer handle");
        return;
    }

    curl_slist* headers = nullptr;
    bool ok = configureTransfer(handle, response, reinterpret_cast<void**>(&headers));
    if (ok) {
        const char* body = request->getRequestData();
        const auto bodySize = static_cast<long>(request->getRequestDataSize());
        switch (type) {
            case HttpRequest::Type::GET:
                ok = api->easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
                break;
            case HttpRequest::Type::POST:
                ok = api->easy_setopt(handle, CURLOPT_POST, 1L) == CURLE_OK &&
                     api->easy_setopt(handle, CURLOPT_POSTFIELDS, body) == CURLE_OK &&
                     api->easy_setopt(handle, CURLOPT_POSTFIELDSIZE, bodySize) == CURLE_OK;
                break;
            case HttpRequest::Type::PUT:
                ok = api->easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "PUT") == CURLE_OK &&
                     api->easy_setopt(handle, CURLOPT_POSTFIELDS, body) == CURLE_OK &&
                     api->easy_setopt(handle, CURLOPT_POSTFIELDSIZE, bodySize) == CURLE_OK;
                break;
            case HttpRequest::Type::DELETE:
                ok = api->easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE") == CURLE_OK &&
                     api->easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
                break;
            default:
                ok = false;
                break;
        }
    }

    long code = -1;
    if (ok) {
        const bool performed = api->easy_perform(handle) == CURLE_OK;
        const bool queried = api->easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK;
        ok = performed && queried;
        if (queried) response->setResponseCode(code);
    }

    // A transfer that only got a status outside the success range carries no
    // message of its own: the caller reads the status from the response code.
    if (ok && (code < 200 || code >= 300)) ok = false;
    if (ok) {
        response->setSucceed(true);
    } else {
        response->setSucceed(false);
        response->setErrorBuffer(errorBuffer_);
    }

    api->easy_cleanup(handle);
    api->slist_free_all(headers);
}

bool HttpClient::configureTransfer(void* rawHandle, HttpResponse* response, void** headerList) {
    CURL* handle = rawHandle;
    HttpRequest* request = response->getHttpRequest();
    // Only reached once performRequest has the library.
    const Curl* api = curl();
    auto set = [handle, api](CURLoption option, auto value) {
        return api->easy_setopt(handle, option, value) == CURLE_OK;
    };

    if (!set(CURLOPT_ERRORBUFFER, errorBuffer_)) return false;

    long readTimeout;
    {
        std::lock_guard<std::mutex> lock(readTimeoutMutex_);
        readTimeout = readTimeout_;
    }
    if (!set(CURLOPT_TIMEOUT, readTimeout)) return false;
    long connectTimeout;
    {
        std::lock_guard<std::mutex> lock(connectTimeoutMutex_);
        connectTimeout = connectTimeout_;
    }
    if (!set(CURLOPT_CONNECTTIMEOUT, connectTimeout)) return false;

    if (!set(CURLOPT_SSL_VERIFYPEER, 1L) || !set(CURLOPT_SSL_VERIFYHOST, 2L)) return false;
    std::string caFile;
    {
        std::lock_guard<std::mutex> lock(caFileMutex_);
        caFile = caFile_;
    }
    if (!caFile.empty() && !set(CURLOPT_CAINFO, caFile.c_str())) return false;

    if (!set(CURLOPT_NOSIGNAL, 1L) || !set(CURLOPT_ACCEPT_ENCODING, "")) return false;

    if (!request->getHeaders().empty()) {
        curl_slist* list = nullptr;
        for (const std::string& line : request->getHeaders()) {
            curl_slist* grown = api->slist_append(list, line.c_str());
            if (grown == nullptr) {
                api->slist_free_all(list);
                return false;
            }
            list = grown;
        }
        *headerList = list;
        if (!set(CURLOPT_HTTPHEADER, list)) return false;
    }

    std::string cookieFile;
    {
        std::lock_guard<std::mutex> lock(cookieFileMutex_);
        cookieFile = cookieFile_;
    }
    if (!cookieFile.empty() && (!set(CURLOPT_COOKIEFILE, cookieFile.c_str()) ||
                                !set(CURLOPT_COOKIEJAR, cookieFile.c_str())))
        return false;

    if (!set(CURLOPT_URL, request->getUrl().c_str())) return false;

    // A declared length over the limit fails before the body arrives.
    if (!set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxResponseBytes))) return false;

    return set(CURLOPT_WRITEFUNCTION, &HttpClient::appendResponseData) &&
           set(CURLOPT_WRITEDATA, static_cast<void*>(response->getResponseData())) &&
           set(CURLOPT_HEADERFUNCTION, &HttpClient::appendResponseHeader) &&
           set(CURLOPT_HEADERDATA, static_cast<void*>(response->getResponseHeader()));
}

namespace {

// Appends what fits; answering less than was given makes libcurl stop the
// transfer with a write error.
size_t appendWithin(char* data, size_t length, void* userData, size_t limit, const char* what) {
    auto* bytes = static_cast<std::vector<char>*>(userData);
    if (length > limit - bytes->size()) {
        log("HttpClient: response %s longer than %zu bytes; transfer stopped", what, limit);
        return 0;
    }
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

}  // namespace

size_t HttpClient::appendResponseData(char* data, size_t size, size_t count, void* userData) {
    return appendWithin(data, size * count, userData, kMaxResponseBytes, "body");
}

size_t HttpClient::appendResponseHeader(char* data, size_t size, size_t count, void* userData) {
    return appendWithin(data, size * count, userData, kMaxResponseHeaderBytes, "headers");
}

void HttpClient::deliverResponse() {
    HttpResponse* response = nullptr;
    {
        std::lock_guard<std::mutex> lock(responseQueueMutex_);
        if (responseQueue_.empty()) return;
        response = responseQueue_.front();
        responseQueue_.pop_front();
    }

    HttpRequest* request = response->getHttpRequest();
    if (request->getCallback()) {
        request->getCallback()(this, response);
    } else if (request->getTarget() != nullptr && request->getSelector() != nullptr) {
        (request->getTarget()->*request->getSelector())(this, response);
    }

    // The response's destructor gives back the queue's reference; the second
    // one was taken by send for exactly this moment.
    response->release();
    request->release();
}

}  // namespace engine::network
