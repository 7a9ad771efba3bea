#pragma once

#include <cstdint>
#include <functional>

// The wall clock of the meta-game systems (boosters, daily gifts, shop deals),
// in whole seconds since the Unix epoch. Tests replace it to stand at a
// chosen moment.
namespace MetaClock {

using Source = std::function<int64_t()>;

int64_t now();
// An empty source restores the system clock.
void setSource(Source source);

}  // namespace MetaClock
