/*
 * Runs the HTTP client against a small server inside the test process, so that status codes,
 * redirects, oversized bodies and failures can be produced at will. The server answers on its own
 * thread and records what it read. Responses reach the callbacks through the Scheduler, so a test
 * has to keep calling update() on its own thread until enough of them have arrived. The fixture
 * copies each response into deliveries, where the tests compare it with what was sent. Each test
 * gives the server the number of connections it will cause; too high a number makes the server's
 * destructor wait until the accept times out.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/HttpClient.h"
#include "engine/base/HttpRequest.h"
#include "engine/base/HttpResponse.h"
#include "engine/base/Scheduler.h"

namespace {

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

// A tiny HTTP/1.1 server on 127.0.0.1 (ephemeral port). It answers a bounded
// number of connections, one at a time, and stops by itself when they are
// served or when it has waited too long for the next one.
class LoopbackServer {
public:
    // headers holds the whole head, request line included, without the blank line that ends it.
    struct Received {
        std::string method;
        std::string path;
        std::string headers;
        std::string body;
    };

    explicit LoopbackServer(int connections) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so test runs side by side do not fight over a
        // fixed one. The number has to be read back with getsockname before url() can use it.
        address.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener_, 8) != 0) {
            ADD_FAILURE() << "cannot listen on the loopback address";
            return;
        }
        socklen_t length = sizeof(address);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, because the thread uses listener_ without a lock. Clients that connect
        // before its first accept wait in the listen queue.
        thread_ = std::thread([this, connections] { serve(connections); });
    }

    ~LoopbackServer() {
        // The join comes before the close, since the thread may still be polling the listener.
        // When the constructor gave up early there is no thread to join.
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Returns a copy made under the lock, because the server thread may still be appending.
    std::vector<Received> received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    void serve(int connections) {
        for (int served = 0; served < connections; ++served) {
            pollfd wait{listener_, POLLIN, 0};
            // Ten quiet seconds end the thread, so the destructor does not wait for a connection
            // that never comes.
            if (::poll(&wait, 1, 10000) <= 0) return;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            // A client is answered and closed before the next one is accepted, which keeps
            // received_ in the order of the connections.
            answer(client);
            ::close(client);
        }
    }

    // Appends one chunk of at most 4096 bytes. Returns false after five seconds without data, on
    // an error, or when the peer has closed, so callers loop until they have enough or get false.
    static bool readMore(int fd, std::string& into) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 5000) <= 0) return false;
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0) return false;
        into.append(buffer, static_cast<size_t>(got));
        return true;
    }

    void answer(int fd) {
        std::string data;
        size_t headerEnd;
        // The head may arrive in several chunks, so the search runs again over all data so far. A
        // client that stops before the blank line is neither recorded nor answered.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!readMore(fd, data)) return;
        }
        Received request;
        const std::string head = data.substr(0, headerEnd);
        const size_t firstSpace = head.find(' ');
        const size_t secondSpace = head.find(' ', firstSpace + 1);
        request.method = head.substr(0, firstSpace);
        // For GET /ok HTTP/1.1 the spaces are at 3 and 7, so the path is the 3 characters from
        // position 4.
        request.path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.headers = head;
        size_t contentLength = 0;
        const size_t lengthAt = head.find("Content-Length: ");
        // 16 is the length of the searched text, so the number starts right after it; stoul stops
        // at the line end. A head without this field counts as having no body.
        if (lengthAt != std::string::npos) contentLength = std::stoul(head.substr(lengthAt + 16));
        // The 4 stands for the blank line's own characters. Body bytes that came in together with
        // the head are already counted in data.size().
        while (data.size() < headerEnd + 4 + contentLength) {
            if (!readMore(fd, data)) break;
        }
        request.body = data.substr(headerEnd + 4);
        {
            // Recorded before the reply is sent, so a test that has seen the response also finds
            // the request in received().
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(request);
        }

        // The reply for /ok and for each path not named below.
        std::string status = "200 OK";
        std::string body = "hello";
        std::string extra;
        if (request.path == "/missing") {
            status = "404 Not Found";
            body = "no such page";
        } else if (request.path == "/moved") {
            status = "302 Found";
            body = "";
            extra = "Location: /ok\r\n";
        } else if (request.path == "/echo") {
            // Puts method, body size and body in one text, for example POST 3 abc, so that the
            // delivered body shows what the server received.
            body = request.method + " " + std::to_string(request.body.size()) + " " + request.body;
        }
        std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
        if (request.path == "/declared-too-long") {
            // The body sent is still the five bytes of hello; it is the declared length that goes
            // over the limit.
            length = "Content-Length: " + std::to_string(HttpClient::kMaxResponseBytes + 1) + "\r\n";
        } else if (request.path == "/too-long") {
            // No length: the body runs until the connection closes.
            length.clear();
            body.assign(HttpClient::kMaxResponseBytes + 1, 'x');
        }
        const std::string reply = "HTTP/1.1 " + status + "\r\n" + length + extra +
                                  "Connection: close\r\n\r\n" + body;
        // send may take just a part of the reply, so the rest is sent in further rounds.
        size_t sent = 0;
        while (sent < reply.size()) {
            // A client may hang up before it has read everything, as with an oversized body.
            // MSG_NOSIGNAL turns that into an error return; otherwise SIGPIPE could end the whole
            // test process.
            const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
    }

    int listener_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Received> received_;
};

// What a callback saw, copied out while the response was alive.
struct Delivery {
    std::string url;
    bool succeeded;
    int64_t code;
    std::string body;
    std::string header;
    std::string error;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    // The caller owns the one reference of the returned request and normally hands it to sendAll.
    // The callback keeps a pointer to the fixture, so the responses have to arrive before the test
    // ends.
    HttpRequest* makeRequest(HttpRequest::Type type, const std::string& url) {
        auto* request = new HttpRequest();
        request->setRequestType(type);
        request->setUrl(url);
        request->setResponseCallback([this](HttpClient*, HttpResponse* response) {
            const auto& body = *response->getResponseData();
            const auto& header = *response->getResponseHeader();
            deliveries.push_back({response->getHttpRequest()->getUrl(), response->isSucceed(),
                                  response->getResponseCode(),
                                  std::string(body.begin(), body.end()),
                                  std::string(header.begin(), header.end()),
                                  response->getErrorBuffer(), std::this_thread::get_id()});
        });
        return request;
    }

    // Sends each request and gives up the test's reference at once.
    void sendAll(std::initializer_list<HttpRequest*> requests) {
        for (HttpRequest* request : requests) {
            HttpClient::getInstance()->send(request);
            // From here on the request lives by the client's own reference, so a test must not
            // touch it after sendAll unless it retained it before.
            request->release();
        }
    }

    // Runs main-thread frames until `count` responses have arrived (bounded).
    bool waitForDeliveries(size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (deliveries.size() < count && std::chrono::steady_clock::now() < deadline) {
            // The callbacks run inside this call, on the test's thread, which is why deliveries
            // needs no lock. The time step of zero keeps timers from advancing.
            engine::Director::getInstance()->getScheduler()->update(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // An extra response in the last frame also makes this false.
        return deliveries.size() == count;
    }

    std::vector<Delivery> deliveries;
};

TEST_F(HttpClientTest, DeliversResponsesInSendOrderOnTheMainThread) {
    LoopbackServer server(2);
    sendAll({makeRequest(HttpRequest::Type::GET, server.url("/ok")),
             makeRequest(HttpRequest::Type::GET, server.url("/missing"))});
    ASSERT_TRUE(waitForDeliveries(2));

    EXPECT_EQ(deliveries[0].url, server.url("/ok"));
    EXPECT_TRUE(deliveries[0].succeeded);
    EXPECT_EQ(deliveries[0].code, 200);
    EXPECT_EQ(deliveries[0].body, "hello");
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(deliveries[0].header.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);

    EXPECT_EQ(deliveries[1].url, server.url("/missing"));
    // A 404 counts as a failure, yet its code and body are still delivered.
    EXPECT_FALSE(deliveries[1].succeeded);
    EXPECT_EQ(deliveries[1].code, 404);
    EXPECT_EQ(deliveries[1].body, "no such page");

    for (const Delivery& d : deliveries) EXPECT_EQ(d.thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, FailureTextBelongsToItsOwnTransfer) {
    // A port nobody listens on: bind one, note it, close it again.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    const std::string closedUrl =
        "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    // Three requests but two connections, as the first one goes to the closed port. It is sent
    // first so that a message left behind by it would show up in the next two responses.
    LoopbackServer server(2);
    sendAll({makeRequest(HttpRequest::Type::GET, closedUrl),
             makeRequest(HttpRequest::Type::GET, server.url("/missing")),
             makeRequest(HttpRequest::Type::GET, server.url("/ok"))});
    ASSERT_TRUE(waitForDeliveries(3));

    EXPECT_FALSE(deliveries[0].succeeded);
    EXPECT_FALSE(deliveries[0].error.empty());

    EXPECT_FALSE(deliveries[1].succeeded);
    EXPECT_EQ(deliveries[1].code, 404);
    // A status outside the success range adds no text of its own, and the
    // earlier transfer's message is not carried over.
    EXPECT_EQ(deliveries[1].error, "");

    EXPECT_TRUE(deliveries[2].succeeded);
    EXPECT_EQ(deliveries[2].error, "");
}

TEST_F(HttpClientTest, MethodsBodiesAndRedirects) {
    // The two POSTs and the PUT to /echo take three connections, the GET to /moved two, the POST
    // to /moved one and the DELETE one.
    LoopbackServer server(7);
    HttpRequest* post = makeRequest(HttpRequest::Type::POST, server.url("/echo"));
    post->setRequestData("abc", 3);
    post->setHeaders({"X-First: 1", "X-Second: 2"});
    HttpRequest* emptyPost = makeRequest(HttpRequest::Type::POST, server.url("/echo"));
    HttpRequest* put = makeRequest(HttpRequest::Type::PUT, server.url("/echo"));
    put->setRequestData("xy", 2);
    HttpRequest* redirectedGet = makeRequest(HttpRequest::Type::GET, server.url("/moved"));
    HttpRequest* redirectedPost = makeRequest(HttpRequest::Type::POST, server.url("/moved"));
    HttpRequest* unknown = makeRequest(HttpRequest::Type::UNKNOWN, server.url("/ok"));
    HttpRequest* remove = makeRequest(HttpRequest::Type::DELETE, server.url("/echo"));
    sendAll({post, emptyPost, put, redirectedGet, redirectedPost, unknown, remove});
    ASSERT_TRUE(waitForDeliveries(7));

    EXPECT_EQ(deliveries[0].body, "POST 3 abc");
    // The trailing space belongs to the echo format, which puts it before the empty body.
    EXPECT_EQ(deliveries[1].body, "POST 0 ");
    EXPECT_EQ(deliveries[2].body, "PUT 2 xy");

    // GET follows the redirect; both responses' headers are kept.
    EXPECT_TRUE(deliveries[3].succeeded);
    EXPECT_EQ(deliveries[3].code, 200);
    EXPECT_EQ(deliveries[3].body, "hello");
    EXPECT_NE(deliveries[3].header.find("HTTP/1.1 302 Found\r\n"), std::string::npos);
    EXPECT_NE(deliveries[3].header.find("HTTP/1.1 200 OK\r\n"), std::string::npos);

    // POST does not follow it.
    EXPECT_FALSE(deliveries[4].succeeded);
    EXPECT_EQ(deliveries[4].code, 302);

    // The request of unknown kind is not dropped: its callback still runs, in its place in the
    // order, with code -1 and an error text.
    EXPECT_FALSE(deliveries[5].succeeded);
    EXPECT_EQ(deliveries[5].code, -1);
    EXPECT_FALSE(deliveries[5].error.empty());

    EXPECT_EQ(deliveries[6].body, "DELETE 0 ");

    const auto received = server.received();
    // The followed redirect took two connections; the unknown kind none.
    ASSERT_EQ(received.size(), 7u);
    // Index 0 is the first POST, since the server saw the requests in the order they were sent.
    const size_t first = received[0].headers.find("X-First: 1");
    const size_t second = received[0].headers.find("X-Second: 2");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

TEST_F(HttpClientTest, BodiesOverTheLimitFailTheTransfer) {
    // The limit is passed in two ways: once by the declared length, once by a body without a
    // length that can be judged only while its bytes come in. The third request shows that the
    // client still works after both failures.
    LoopbackServer server(3);
    sendAll({makeRequest(HttpRequest::Type::GET, server.url("/declared-too-long")),
             makeRequest(HttpRequest::Type::GET, server.url("/too-long")),
             makeRequest(HttpRequest::Type::GET, server.url("/ok"))});
    ASSERT_TRUE(waitForDeliveries(3));
    for (int i : {0, 1}) {
        SCOPED_TRACE(deliveries[i].url);
        EXPECT_FALSE(deliveries[i].succeeded);
        EXPECT_FALSE(deliveries[i].error.empty());
        // Part of a body may be delivered with a failure, but not more than the limit.
        EXPECT_LE(deliveries[i].body.size(), HttpClient::kMaxResponseBytes);
    }
    EXPECT_TRUE(deliveries[2].succeeded);
    EXPECT_EQ(deliveries[2].body, "hello");
}

// A receiver of the member-function callback.
class Receiver : public engine::Ref {
public:
    void onResponse(HttpClient*, HttpResponse* response) { code = response->getResponseCode(); }
    // Stays 0 until a response arrives, which the wait loop uses as its sign to go on.
    int64_t code = 0;
};

TEST_F(HttpClientTest, SelectorCallbackOnARetainedTarget) {
    LoopbackServer server(1);
    auto* receiver = new Receiver();
    auto* request = new HttpRequest();
    request->setRequestType(HttpRequest::Type::GET);
    request->setUrl(server.url("/ok"));
    request->setResponseCallback(
        receiver, static_cast<engine::network::SEL_HttpResponse>(&Receiver::onResponse));
    // One reference comes from new and one is held by the request, which keeps the target alive
    // until the callback has run.
    EXPECT_EQ(receiver->getReferenceCount(), 2u);
    request->retain();  // kept by the test to look at it afterwards
    sendAll({request});

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // This callback writes to the receiver and not to deliveries, so waitForDeliveries cannot be
    // used here.
    while (receiver->code == 0 && std::chrono::steady_clock::now() < deadline) {
        engine::Director::getInstance()->getScheduler()->update(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(receiver->code, 200);
    EXPECT_EQ(request->getReferenceCount(), 1u);  // the client gave both of its back
    request->release();                           // releases the target too
    EXPECT_EQ(receiver->getReferenceCount(), 1u);
    receiver->release();
}

}  // namespace
