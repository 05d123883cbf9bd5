#pragma once

#include <optional>

#include "platform/clock.h"
#include "platform/instant.h"

namespace zibble {

// Calendar fields of t in the process's time zone (localtime_r); the fraction of a second is dropped, so an
// instant before 1970 rounds down to the earlier second.
LocalDateTime localDateTime(Instant t);

// The instant of the given local fields (weekday ignored, out-of-range fields roll over as with mktime); none
// when the fields fall into a gap of the local zone (a daylight-saving jump) or outside what mktime handles.
std::optional<Instant> instantFromLocal(const LocalDateTime& fields);

}  // namespace zibble
