#pragma once

#include <cstddef>

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Scheduler;
}

namespace engine::network {

class HttpRequest;
class HttpResponse;

// Sends HTTP requests one at a time on a worker thread of its own and hands
// each answer to its request's callback on the main thread, through the
// scheduler's queue of posted functions. A process-wide singleton.
class HttpClient {
public:
    static HttpClient* getInstance();

    // A response body longer than this, declared or received, fails the
    // transfer; so do headers longer than kMaxResponseHeaderBytes in total.
    static constexpr size_t kMaxResponseBytes = size_t{32} << 20;
    static constexpr size_t kMaxResponseHeaderBytes = size_t{1} << 20;

    // Queues `request` (null is ignored). The client keeps the request alive
    // until its callback has returned, so the caller may release it at once.
    // Main thread only.
    void send(HttpRequest* request);

    // The file of certificate authorities that HTTPS peers are checked
    // against; empty uses the system's. Peers are always verified.
    void setSSLVerification(const std::string& caFile);
    std::string getSSLVerification();

    virtual ~HttpClient();

private:
    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void workerLoop();
    // Runs the transfer for the response's request and fills the response in.
    void performRequest(HttpResponse* response);
    // Sets the options shared by every kind of request; false when libcurl
    // refuses one. `headerList` receives the header list to free afterwards.
    bool configureTransfer(void* handle, HttpResponse* response, void** headerList);
    // Posts one delivery to the main thread.
    void postDelivery();
    // Main thread: hands the oldest finished response to its callback.
    void deliverResponse();

    static size_t appendResponseData(char* data, size_t size, size_t count, void* userData);
    static size_t appendResponseHeader(char* data, size_t size, size_t count, void* userData);

    bool workerStarted_ = false;

    int connectTimeout_ = 30;
    std::mutex connectTimeoutMutex_;
    int readTimeout_ = 60;
    std::mutex readTimeoutMutex_;

    Scheduler* scheduler_ = nullptr;
    std::mutex schedulerMutex_;

    std::list<HttpRequest*> requestQueue_;
    std::mutex requestQueueMutex_;
    std::list<HttpResponse*> responseQueue_;
    std::mutex responseQueueMutex_;

    std::string cookieFile_;
    std::mutex cookieFileMutex_;
    std::string caFile_;
    std::mutex caFileMutex_;

    std::condition_variable_any wakeUp_;

    // libcurl writes the text of a failed transfer here. Only the worker
    // touches it.
    char errorBuffer_[256] = {};
};

}  // namespace engine::network
