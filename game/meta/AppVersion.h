#pragma once

#include <string>

// Build versions ("1.2.10") and the oldest build allowed to run.
namespace app_version {

// Compares part by part as numbers: "1.2.10" is above "1.2.9" and below
// "1.3.0"; a missing part counts as 0, and so does a part that is not made
// of digits (logged). Negative, 0 or positive as a is below, equal to or
// above b.
int compare(const std::string& a, const std::string& b);

// The running build's version; empty when the bundle does not say.
std::string running();
// The user default "minimumVersion", or the running version when unset.
std::string minimum();
// The running build is older than the oldest one allowed.
bool isOutdated();

// Tests stand in for the bundle's version; empty gives the bundle's back.
void setRunningForTesting(const std::string& version);

}  // namespace app_version
