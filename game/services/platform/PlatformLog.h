#pragma once

// Writes one platform-side line: "(<absolute time>) <signature> - <message>",
// the time in seconds since the platform's reference date (2001).
void platformLog(const char* signature, const char* format, ...) __attribute__((format(printf, 2, 3)));
