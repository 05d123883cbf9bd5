/*
 * Turns snapshots of power and audio assertions into the controller's video, call and music flags.
 * The probes walk assertions.snapshot(): video through display-sleep assertions whose names
 * mention media, microphone and sound through ResourcesUsed and the on-behalf PID's executable
 * path, filtered by path markers. Each update debounces its reading with the grace constants,
 * keeps its start and last-heard instants on the AppDelegate, and calls refresh only when a flag
 * or a channel change is set. updateMusic reads the video and call flags as their own updates last
 * left them.
 */
#include "senses/media.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "behaviour/app_delegate.h"

namespace zibble {

namespace {

// Grace times, in seconds: a flag changes only when its condition has held (or been gone) for longer.
constexpr double videoGapGrace = 8.0;
constexpr double callStartGrace = 3.0;
constexpr double callEndGrace = 5.0;
constexpr double musicStartGrace = 6.0;
constexpr double musicEndGrace = 8.0;

// Words in an assertion's name that mark it as held for playing media.
constexpr std::array<std::string_view, 6> mediaWords{"video", "media", "playback", "playing", "movie", "mpv"};

// Remote-desktop streaming keeps the display awake without anyone watching a video.
constexpr std::string_view streamingClientWord = "moonlight";

// Folds each byte with std::tolower, cast to unsigned char so bytes above 0x7F stay defined;
// multibyte letters are not folded. An empty text never matches, so a holder with no application
// name is never taken for the streaming client.
bool containsIgnoringCase(std::string_view text, std::string_view word) {
    const auto found = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return found != text.end();
}

// Case-sensitive substring match; an empty marker would match every path.
bool containsAny(std::string_view path, std::span<const std::string> markers) {
    return std::any_of(markers.begin(), markers.end(), [path](const std::string& marker) {
        return path.find(marker) != std::string_view::npos;
    });
}

bool namesMedia(std::string_view assertionName) {
    return std::any_of(mediaWords.begin(), mediaWords.end(), [assertionName](std::string_view word) {
        return containsIgnoringCase(assertionName, word);
    });
}

}  // namespace

std::vector<std::string> defaultMornixAppPathMarkers() {
    // The app bundle's folder, and where the Linux packages install it.
    return {"/Mornix.app/", "/opt/Mornix/"};
}

std::vector<std::string> processesUsingResource(Assertions& assertions, std::string_view resource) {
    std::vector<std::string> paths;
    for (const auto& [holder, records] : assertions.snapshot()) {
        for (const AssertionRecord& record : records) {
            // A record counts only when one entry of ResourcesUsed equals resource exactly; a path
            // appears again for each further matching assertion.
            const auto resources = assertionStrings(record, "ResourcesUsed");
            if (!resources || std::find(resources->begin(), resources->end(), resource) == resources->end())
                continue;
            const auto onBehalfOf = assertionInteger32(record, "AssertionOnBehalfOfPID");
            if (!onBehalfOf) continue;
            if (auto path = assertions.executablePath(*onBehalfOf)) paths.push_back(std::move(*path));
        }
    }
    return paths;
}

bool assistantUsesMicrophone(Assertions& assertions, std::span<const std::string> mornixMarkers) {
    const auto paths = processesUsingResource(assertions, microphoneResource);
    return std::any_of(paths.begin(), paths.end(),
                       [&](const std::string& path) { return containsAny(path, mornixMarkers); });
}

bool otherAppUsesResource(Assertions& assertions, std::string_view resource,
                          std::span<const std::string> mornixMarkers) {
    const auto paths = processesUsingResource(assertions, resource);
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
        return !containsAny(path, mornixMarkers) && path.find(companionAppPathMarker) == std::string::npos;
    });
}

std::set<std::int64_t> videoAssertionIDs(Assertions& assertions, Workspace& workspace) {
    std::set<std::int64_t> ids;
    for (const auto& [holder, records] : assertions.snapshot()) {
        const std::string appName = workspace.applicationName(holder).value_or("");
        if (containsIgnoringCase(appName, streamingClientWord)) continue;
        for (const AssertionRecord& record : records) {
            const auto type = assertionString(record, "AssertType");
            if (!type || type->find("DisplaySleep") == std::string::npos) continue;
            if (!namesMedia(assertionString(record, "AssertName").value_or(""))) continue;
            // Records with neither id all collapse into the single id 0 in the set.
            ids.insert(assertionInteger(record, "GlobalUniqueID")
                           .value_or(assertionInteger(record, "AssertionId").value_or(0)));
        }
    }
    return ids;
}

// With ids: changed is set when a gap was open, or when the previous set was non-empty and shares
// no id. Seen {5} with poll {7} is changed; with poll {5,7} it is not. Turning on never asks for a
// channel change. Without ids, the first empty poll opens the gap. A gap opened at 100 s keeps
// video on at a poll at 108 s and turns it off at 108.5 s.
void updateVideo(AppDelegate& mornix, const std::set<std::int64_t>& ids) {
    const Instant now = mornix.clock().now();
    if (!ids.empty()) {
        const bool sharesAny = std::any_of(
            ids.begin(), ids.end(), [&](std::int64_t id) { return mornix.videoLocksSeen.contains(id); });
        const bool changed =
            mornix.videoGapSince.has_value() || (!mornix.videoLocksSeen.empty() && !sharesAny);
        mornix.videoGapSince.reset();
        mornix.videoLocksSeen = ids;
        if (!mornix.videoPlaying) {
            mornix.videoPlaying = true;
            mornix.refresh();
        } else if (changed && mornix.inChair) {
            mornix.channelChangePending = true;
            mornix.refresh();
        }
        return;
    }
    if (!mornix.videoPlaying) return;
    if (!mornix.videoGapSince) mornix.videoGapSince = now;
    if (now - *mornix.videoGapSince > videoGapGrace) {
        mornix.videoPlaying = false;
        mornix.videoGapSince.reset();
        mornix.videoLocksSeen.clear();
        mornix.refresh();
    }
}

void updateCall(AppDelegate& mornix, bool otherAppUsesMicrophone) {
    const Instant now = mornix.clock().now();
    if (otherAppUsesMicrophone) {
        mornix.lastMicHeard = now;
        if (!mornix.micSince) mornix.micSince = now;
        // micSince marks the start of an unbroken run. Polls at 0, 2 and 4 s turn the call on at 4
        // s, because 4 − 0 > 3.
        if (!mornix.onCall && now - *mornix.micSince > callStartGrace) {
            mornix.onCall = true;
            mornix.refresh();
        }
        return;
    }
    // Any silent poll restarts the run, but the call ends only more than 5 s after the last poll
    // that heard the microphone.
    mornix.micSince.reset();
    if (mornix.onCall && now - mornix.lastMicHeard > callEndGrace) {
        mornix.onCall = false;
        mornix.refresh();
    }
}

void updateMusic(AppDelegate& mornix, bool otherAppPlaysSound) {
    const Instant now = mornix.clock().now();
    // Sound during a video or call counts as silence. Music therefore ends more than 8 s after a
    // video starts, even while the sound goes on.
    if (otherAppPlaysSound && !mornix.videoPlaying && !mornix.onCall) {
        mornix.lastSoundHeard = now;
        if (!mornix.soundSince) mornix.soundSince = now;
        if (!mornix.musicPlaying && now - *mornix.soundSince > musicStartGrace) {
            mornix.musicPlaying = true;
            mornix.refresh();
        }
        return;
    }
    mornix.soundSince.reset();
    if (mornix.musicPlaying && now - mornix.lastSoundHeard > musicEndGrace) {
        mornix.musicPlaying = false;
        mornix.refresh();
    }
}

}  // namespace zibble
