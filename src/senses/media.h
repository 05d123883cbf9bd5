#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assertions.h"
#include "platform/workspace.h"

namespace zibble {

class AppDelegate;

// Resource names in an assertion record's "ResourcesUsed".
inline constexpr std::string_view microphoneResource = "audio-in";
inline constexpr std::string_view soundOutputResource = "audio-out";

// Where the Mornix desktop app's executable lives: a path containing any of these (case-sensitive) belongs to
// it. The user default MornixAppPathMarkers replaces the list.
std::vector<std::string> defaultMornixAppPathMarkers();

// The older single-character companion app, whose own sound never counts as another app's.
inline constexpr std::string_view companionAppPathMarker = "Mornix Touch Bar.app";

// The executable paths of the processes on whose behalf an assertion using `resource` is held, once per such
// assertion, in snapshot order. Records without a readable list of resources, without a 32-bit
// "AssertionOnBehalfOfPID" or whose process has no readable path add nothing.
std::vector<std::string> processesUsingResource(Assertions& assertions, std::string_view resource);

// Whether the Mornix desktop app (a path holding one of mornixMarkers) uses the microphone.
bool assistantUsesMicrophone(Assertions& assertions, std::span<const std::string> mornixMarkers);

// Whether any process other than the Mornix desktop app and the companion app uses the resource.
bool otherAppUsesResource(Assertions& assertions, std::string_view resource,
                          std::span<const std::string> mornixMarkers);

// The ids of the assertions that keep the display awake for playing media: type containing "DisplaySleep",
// name containing one of the media words (any case). Processes whose application name contains "moonlight"
// (any case) never count. The id is "GlobalUniqueID", else "AssertionId", else 0.
std::set<std::int64_t> videoAssertionIDs(Assertions& assertions, Workspace& workspace);

// The state updates of one poll. Each reads the controller's clock once; a change that should show re-chooses
// through refresh (at once only when the sequence playing may be cut).

// Video: on at the first poll with ids; off after more than 8 s of polls without. While he sits in the chair,
// ids replaced by wholly new ones, or ids back after a gap, ask for a channel change.
void updateVideo(AppDelegate& mornix, const std::set<std::int64_t>& ids);
// Call: on after another app has used the microphone at every poll for more than 3 s; off after more than
// 5 s without.
void updateCall(AppDelegate& mornix, bool otherAppUsesMicrophone);
// Music: sound from another app counts while no video plays and no call is on; on after more than 6 s of
// polls that count, off after more than 8 s without.
void updateMusic(AppDelegate& mornix, bool otherAppPlaysSound);

}  // namespace zibble
