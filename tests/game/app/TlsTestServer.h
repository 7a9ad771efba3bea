#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTPS/1.1 server on 127.0.0.1 with a self-signed certificate for that
// address, made when the server starts. It answers every request with the
// status and body it was given, for a bounded number of connections, and
// records the request lines.
class TlsTestServer {
public:
    TlsTestServer(int status, std::string body, int connections = 1);
    ~TlsTestServer();

    // The certificate, as a PEM file a client can trust.
    const std::string& caFile() const { return caFile_; }
    std::string baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<std::string> requestLines();

private:
    void serve(int connections);

    int status_;
    std::string body_;
    std::string caFile_;
    std::string directory_;
    int listener_ = -1;
    int port_ = 0;
    void* context_ = nullptr;  // SSL_CTX
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requestLines_;
};
