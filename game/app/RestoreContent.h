#pragma once

#include <string>

namespace engine::network {
class HttpClient;
class HttpResponse;
}  // namespace engine::network

// Restores or grants progress through a link the game was opened with
// ("//" path "?token=" token). When the title screen shows, the link becomes
// an HTTPS GET of the content-restore service; its JSON answer says what to
// change, and the change is applied, saved and reported on the title screen.
//
// Outside input is checked before it is used: the path and the token are
// short runs of [A-Za-z0-9_-], and an answer is applied only when it is a
// JSON object whose known keys have the types the service sends and no
// negative amounts. Anything else is reported as "ERROR_RESTORE_CONTENT" and
// changes nothing. The slot is copied aside before an answer is applied, and
// an answer that deletes the save waits for the player's confirmation.
class RestoreContent {
public:
    // The longest path or token a link may carry.
    static constexpr size_t kMaxLinkPartLength = 128;
    // Where the service's base URL comes from when none was set: this key of
    // the bundle's information dictionary.
    static constexpr const char* kEndpointInfoKey = "VLRestoreContentEndpoint";

    static RestoreContent* getInstance();

    virtual std::string getPendingLink() const { return pendingLink; }
    virtual void setPendingLink(const std::string& link) { pendingLink = link; }
    virtual bool isBusy() const { return busy; }
    virtual void setBusy(bool value) { busy = value; }

    // The title screen is showing: shows an outcome that waited for it,
    // applies an answer that waited for it, or starts on a pending link.
    void onMainMenuShown();
    // Starts the request of the pending link (or reports a bad link).
    void processPendingLink();
    // Fills linkPath and linkToken; false (both empty) unless the link has
    // both parts and each is a short run of [A-Za-z0-9_-].
    bool parseLink();
    // The URL the request goes to: endpoint, path, "/", token.
    std::string requestUrl() const;
    void onHttpRequestRestoreContent(engine::network::HttpClient* client,
                                     engine::network::HttpResponse* response);
    void applyStoredAnswer();
    // Checks and applies a JSON answer ("deleteSavegame" first starts a new
    // game), saves and shows the outcome.
    void applyAnswer(const std::string& json);

    // The service's base URL (ends with "/"); it must be HTTPS.
    void setEndpoint(const std::string& endpoint) { endpoint_ = endpoint; }
    std::string getEndpoint() const;
    const std::string& getLinkPath() const { return linkPath; }
    const std::string& getLinkToken() const { return linkToken; }
    bool hasStoredAnswer() const { return answerReady_; }
    // The outcome waiting for the title screen to show ("" when none).
    const std::string& getPendingAlert() const { return pendingAlert_; }

    // Back to the state of a fresh start (tests).
    void reset();

private:
    RestoreContent() = default;
    virtual ~RestoreContent() = default;

    // Shows the outcome on the title screen, or keeps it until it shows.
    void report(const char* textKey);
    void fail();
    // Applies an answer already checked.
    void applyChecked(const std::string& json);

    std::string pendingLink;
    bool busy = false;
    std::string linkPath;
    std::string linkToken;
    std::string answer;

    bool answerReady_ = false;
    std::string pendingAlert_;
    std::string endpoint_;
};
