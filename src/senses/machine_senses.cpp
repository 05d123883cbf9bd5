/*
 * Binds the shared probes and state updates from media, battery, birthday and downloads to the
 * services held in the seams, behind the MornixSenses interface. Each assertion-based probe first
 * checks for a null assertions pointer and then reports an empty id set or false, so video, call
 * and music stay off.
 */
#include "senses/machine_senses.h"

#include <utility>

#include "senses/battery.h"
#include "senses/birthday.h"
#include "senses/downloads.h"

namespace zibble {

MachineSenses::MachineSenses(MachineSensesSeams seams) : seams_(std::move(seams)) {}

std::set<std::int64_t> MachineSenses::videoAssertionIDs() {
    if (!seams_.assertions) return {};
    return zibble::videoAssertionIDs(*seams_.assertions, seams_.workspace);
}

bool MachineSenses::assistantUsesMicrophone() {
    if (!seams_.assertions) return false;
    return zibble::assistantUsesMicrophone(*seams_.assertions, seams_.mornixAppPathMarkers);
}

bool MachineSenses::otherAppUses(std::string_view resource) {
    if (!seams_.assertions) return false;
    return otherAppUsesResource(*seams_.assertions, resource, seams_.mornixAppPathMarkers);
}

void MachineSenses::updateVideo(AppDelegate& mornix, const std::set<std::int64_t>& ids) {
    zibble::updateVideo(mornix, ids);
}

void MachineSenses::updateCall(AppDelegate& mornix) {
    // The microphone reading goes through otherAppUses, so the desktop app's own and the companion
    // app's use of the microphone never count as a call.
    zibble::updateCall(mornix, otherAppUses(microphoneResource));
}

bool MachineSenses::isDownloading() {
    return zibble::isDownloading(seams_.installers, seams_.folders.downloads);
}

void MachineSenses::updateMusic(AppDelegate& mornix) {
    // The sound reading is filtered the same way: only another app's sound output can turn music
    // on.
    zibble::updateMusic(mornix, otherAppUses(soundOutputResource));
}

void MachineSenses::checkBirthday(AppDelegate& mornix) {
    zibble::checkBirthday(mornix, seams_.folders.home, seams_.contacts);
}

std::optional<int> MachineSenses::batteryPercent() {
    return zibble::batteryPercent(seams_.power);
}

}  // namespace zibble
