/*
 * Serves canned HTTPS replies to a client in the same process, from one background thread. The
 * constructor makes the certificate, writes it to a temporary directory for the client to trust,
 * opens a loopback port and only then starts the thread, which takes connections one after
 * another. The test and the thread share the recorded request lines under a mutex; the rest is set
 * before the thread starts. The destructor joins the thread before it releases what the thread
 * uses.
 */
#include "tests/game/app/TlsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// A fresh key and a certificate for 127.0.0.1 valid for a day.
std::pair<EVP_PKEY*, X509*> makeCertificate() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting a minute in the past keeps the new certificate from looking not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // A client that connects by IP address checks it against the alternative name, and CA:TRUE
    // lets the same certificate act as its own trust anchor.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers every field above, so it has to come last.
    X509_sign(cert, key, EVP_sha256());
    return {key, cert};
}

}  // namespace

TlsTestServer::TlsTestServer(int status, std::string body, int connections)
    : status_(status), body_(std::move(body)) {
    char pattern[] = "/tmp/velmora-tls-XXXXXX";
    directory_ = mkdtemp(pattern);
    caFile_ = directory_ + "/ca.pem";

    auto [key, cert] = makeCertificate();
    if (FILE* file = std::fopen(caFile_.c_str(), "w")) {
        PEM_write_X509(file, cert);
        std::fclose(file);
    }
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context, cert);
    SSL_CTX_use_PrivateKey(context, key);
    // The context keeps its own references to both, so these can go.
    X509_free(cert);
    EVP_PKEY_free(key);
    context_ = context;

    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(listener_, 8);
    // No port was set, so the system picks a free one at bind; it is read back here for baseUrl().
    socklen_t length = sizeof(address);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, connections] { serve(connections); });
}

TlsTestServer::~TlsTestServer() {
    // Waits for the connections still expected: with 3 asked for and 1 made, serve() gives up 10
    // seconds after the first ends.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::vector<std::string> TlsTestServer::requestLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestLines_;
}

void TlsTestServer::serve(int connections) {
    for (int served = 0; served < connections; ++served) {
        pollfd wait{listener_, POLLIN, 0};
        if (::poll(&wait, 1, 10000) <= 0) return;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
        SSL_set_fd(ssl, client);
        // A failed handshake records nothing but still uses up one of the connections.
        if (SSL_accept(ssl) == 1) {
            std::string request;
            char buffer[4096];
            // The blank line that ends the headers may be split between reads, so the whole text
            // is searched each time.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const int read = SSL_read(ssl, buffer, sizeof buffer);
                if (read <= 0) break;
                request.append(buffer, static_cast<size_t>(read));
            }
            {
                // Recorded before the reply goes out, so a client that has its answer finds its
                // line in requestLines().
                std::lock_guard<std::mutex> lock(mutex_);
                requestLines_.push_back(request.substr(0, request.find("\r\n")));
            }
            const std::string response = "HTTP/1.1 " + std::to_string(status_) +
                                         " Status\r\nContent-Type: application/json\r\n"
                                         "Content-Length: " + std::to_string(body_.size()) +
                                         "\r\nConnection: close\r\n\r\n" + body_;
            SSL_write(ssl, response.data(), static_cast<int>(response.size()));
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(client);
    }
}
