#pragma once

#include <string>

namespace gk {

enum class ErrorCode {
    None = 0,
    // No local player is signed in.
    NotAuthenticated,
    // The request could not reach Game Center (the failure tests inject).
    CommunicationsFailure,
    // The store's file could not be written; the message gives its folder
    // and the system's reason.
    NotStored,
};

struct Error {
    ErrorCode code = ErrorCode::None;
    std::string message;

    explicit operator bool() const { return code != ErrorCode::None; }
};

}  // namespace gk
