#include "sim/simulation.h"

#include <fstream>
#include <optional>
#include <system_error>
#include <variant>
#include <vector>

#include "hosting/host.h"
#include "hosting/log.h"
#include "hosting/options.h"
#include "hosting/settings.h"
#include "sim/mornix_side.h"
#include "sim/scripted_seams.h"
#include "sim/sim_platform.h"
#include "sim/timeline.h"
#include "sim/zibble_side.h"
#include "util/folders.h"
#include "util/seeded_random.h"
#include "util/virtual_time.h"

namespace zibble::sim {

namespace {

// The name of the partial download that "download on" puts in the downloads folder.
constexpr const char* partialDownloadName = "zibblebot-sim-download.part";

// The strip item: the characters' places need no drawing in a simulation.
class HeadlessStripItem final : public ControlStripItem {
  public:
    const std::string& identifier() const override { return identifier_; }
    void place(Button&, Rect) override {}
    void addToControlStrip() override {}

  private:
    std::string identifier_ = settings().controlStripIdentifier;
};

// The folder rules applied to a home of our own: XDG variables of the caller's session are not looked at, so
// logs, downloads and the assistant's data all live under home. Resources are found as usual.
Folders simulatedFolders(const std::filesystem::path& home) {
    FolderSources sources = processFolderSources();
    const EnvironmentReader callers = sources.environment;
    sources.environment = [home, callers](const char* name) -> std::optional<std::string> {
        const std::string_view variable = name;
        if (variable == "HOME") return home.string();
        if (variable == "ZIBBLEBOT_RESOURCES") return callers ? callers(name) : std::nullopt;
        return std::nullopt;
    };
    sources.passwordHome = [home]() -> std::optional<std::string> { return home.string(); };
    return foldersFrom(sources);
}

// The virtual instant of the local calendar fields; none when the local zone has no such time (a gap when the
// clocks go forward).
std::optional<Instant> localInstant(const LocalDateTime& fields) {
    VirtualTime calendar(Instant{});
    const std::optional<Instant> t = calendar.clock().fromLocal(fields);
    if (!t) return std::nullopt;
    LocalDateTime back = calendar.clock().local(*t);
    back.weekday = fields.weekday;
    if (back != fields) return std::nullopt;
    return t;
}

// Whether the event sets the machine's state (rather than telling a character something).
bool isMachineState(const ScriptEvent& event) {
    return !std::holds_alternative<PostSignal>(event) && !std::holds_alternative<SystemHappening>(event) &&
           !std::holds_alternative<Tap>(event) && !std::holds_alternative<End>(event);
}

// Applies one line's event to the scripted platform.
class EventApplier {
  public:
    EventApplier(SimPlatform& platform, ScriptedBus& bus, ScriptedSystemEvents& events, ScriptedIdle& idle,
                 ScriptedWorkspace& workspace, ScriptedAssertions& assertions, ScriptedPower& power,
                 std::filesystem::path home)
        : platform_(platform),
          bus_(bus),
          events_(events),
          idle_(idle),
          workspace_(workspace),
          assertions_(assertions),
          power_(power),
          home_(std::move(home)) {}

    // Empty when the event happened; otherwise why it could not.
    std::string apply(const ScriptEvent& event) {
        return std::visit([this](const auto& e) { return happen(e); }, event);
    }

  private:
    std::string happen(const PostSignal& e) {
        bus_.post(e.name);
        return {};
    }
    std::string happen(const SystemHappening& e) {
        events_.fire(e.event);
        return {};
    }
    std::string happen(const Tap& e) {
        (e.character == Character::zibbleBot ? platform_.zibbleButton : platform_.mornixButton).tap();
        return {};
    }
    std::string happen(const UserInput&) {
        idle_.input();
        return {};
    }
    std::string happen(const IdleFor& e) {
        idle_.idleFor(e.seconds);
        return {};
    }
    std::string happen(const Frontmost& e) {
        workspace_.frontmost = e.app;
        return {};
    }
    std::string happen(const VideoClaims& e) {
        assertions_.videoIds = e.ids;
        return {};
    }
    std::string happen(const Microphone& e) {
        assertions_.microphone = e.user;
        return {};
    }
    std::string happen(const Sound& e) {
        assertions_.sound = e.state;
        return {};
    }
    std::string happen(const Download& e) {
        const std::filesystem::path folder = platform_.folders.downloads;
        const std::filesystem::path file = folder / partialDownloadName;
        std::error_code error;
        if (e.state == Switch::off) {
            std::filesystem::remove(file, error);
            if (error) return "cannot remove " + file.string() + ": " + error.message();
            return {};
        }
        std::filesystem::create_directories(folder, error);
        if (error) return "cannot make the downloads folder " + folder.string() + ": " + error.message();
        return writeText(file, "");
    }
    std::string happen(const Battery& e) {
        power_.percent = e.percent;
        return {};
    }
    std::string happen(const WriteFile& e) {
        const std::filesystem::path file = home_ / e.path;
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) return "cannot make the folder of " + file.string() + ": " + error.message();
        return writeText(file, e.text);
    }
    std::string happen(const End&) { return {}; }

    static std::string writeText(const std::filesystem::path& file, const std::string& text) {
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << text;
        stream.close();
        if (!stream) return "cannot write " + file.string();
        return {};
    }

    SimPlatform& platform_;
    ScriptedBus& bus_;
    ScriptedSystemEvents& events_;
    ScriptedIdle& idle_;
    ScriptedWorkspace& workspace_;
    ScriptedAssertions& assertions_;
    ScriptedPower& power_;
    std::filesystem::path home_;
};

}  // namespace

int runSimulation(const SimOptions& options, const ParsedScript& script, const std::filesystem::path& home,
                  const std::string& scriptName, std::FILE* out, std::FILE* err) {
    // The settings the companion would run with for these options, without the user's stored defaults.
    Options launch;
    launch.zibbleOnly = options.zibbleOnly;
    launch.demo = options.demo;
    launch.demoAll = options.demoAll;
    setSettings(launchSettings(launch, UserDefaults{}));

    const std::optional<Instant> start = localInstant(options.start);
    if (!start) {
        std::fprintf(err, "zibblebot-sim: the start time does not exist in the local time zone\n");
        return 2;
    }
    VirtualTime time(*start);

    const Folders folders = simulatedFolders(home);
    if (!createPrivateFolder(folders.logs)) {
        std::fprintf(err, "zibblebot-sim: cannot make the log folder %s\n", folders.logs.c_str());
        return 1;
    }

    Timeline timeline(out, time.clock(), *start);
    configureLogs(
        LogSetup{folders.logs, [&time] { return time.now(); },
                 [&timeline](LogKind kind, std::string_view message) { timeline.log(kind, message); }});

    SeededRandom random(options.seed);
    ScriptedBus bus;
    ScriptedSystemEvents systemEvents;
    ScriptedIdle idle(time.clock());
    ScriptedWorkspace workspace;
    UntrustedAccessibility accessibility;
    NoContacts contacts(time.scheduler());
    ScriptedAssertions assertions;
    ScriptedPower power;
    ScriptedInstallers installers;
    ScriptedButton zibbleButton;
    ScriptedButton mornixButton;
    SimPlatform platform{time.clock(), time.scheduler(), random,        bus,          systemEvents,
                         idle,         workspace,        accessibility, contacts,     assertions,
                         power,        installers,       zibbleButton,  mornixButton, folders};

    // As the companion does: the Zibble Bot is made (and its clips loaded) first, the Mornix guy only when
    // the host starts him, and the host launches both once the main loop runs.
    ZibbleSide zibbleBot(platform, timeline);
    HostedCharacters characters;
    characters.zibbleBot = zibbleBot.hosted();
    characters.mornixGuy = [&platform, &timeline] { return installSimulatedMornixGuy(platform, timeline); };
    HeadlessStripItem item;
    Host host(item, std::move(characters), settings().zibbleOnly);
    EventApplier applier(platform, bus, systemEvents, idle, workspace, assertions, power, home);
    int status = 0;
    // The machine's state at second 0 is in place before the characters start, so that their first checks
    // see it; signals, system events and taps at second 0 come just after the start.
    std::vector<bool> applied(script.lines.size(), false);
    for (std::size_t i = 0; i < script.lines.size() && script.lines[i].atNanos == 0; ++i) {
        if (!isMachineState(script.lines[i].event)) continue;
        applied[i] = true;
        if (const std::string problem = applier.apply(script.lines[i].event); !problem.empty()) {
            std::fprintf(err, "%s:%d: %s\n", scriptName.c_str(), script.lines[i].lineNumber, problem.c_str());
            configureLogs(LogSetup{});
            return 1;
        }
    }
    time.scheduler().post([&host] { host.applicationDidFinishLaunching(); });

    for (std::size_t i = 0; i < script.lines.size(); ++i) {
        const ScriptLine& line = script.lines[i];
        if (applied[i]) continue;
        time.advanceTo(Instant{start->nanos + line.atNanos});
        if (!time.stalled()) {
            if (const std::string problem = applier.apply(line.event); !problem.empty()) {
                std::fprintf(err, "%s:%d: %s\n", scriptName.c_str(), line.lineNumber, problem.c_str());
                status = 1;
                break;
            }
            time.advanceBy(0);  // what the event queued on the main queue runs now, before the next line
        }
        if (time.stalled()) {
            std::fprintf(err,
                         "zibblebot-sim: the characters kept scheduling work at %s s without time passing; "
                         "stopped\n",
                         formatMillis(time.now().nanos - start->nanos).c_str());
            status = 1;
            break;
        }
        if (std::holds_alternative<End>(line.event)) break;
    }

    // Nothing may reach the timeline once it is gone.
    configureLogs(LogSetup{});
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "zibblebot-sim: cannot write the timeline\n");
        return 1;
    }
    return status;
}

}  // namespace zibble::sim
