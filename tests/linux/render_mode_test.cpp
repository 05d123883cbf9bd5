// The companion run as a program: render mode, --help and --version, as a user calls them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/png.h"
#include "zibble/clip_fixture.h"

// The test's own environment, scanned in run() for the few variables passed on to the child.
extern char** environ;

namespace zibble {
namespace {

namespace fs = std::filesystem;

// status stays -1 if the spawn fails; otherwise it holds the exit code, or 128 plus the signal
// number.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path companion() {
    const char* build = std::getenv("ZIBBLE_BUILD_DIR");
    // ZIBBLE_BUILD_DIR overrides the compiled-in build folder. The path is made absolute because
    // the child changes directory before exec, which would break a relative argv[0].
    return fs::absolute(fs::path(build ? build : ZIBBLE_TEST_BUILD_DIR) / "zibblebot-touchbar");
}

class RenderModeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every test spawns this binary, so a missing build fails in setup instead of in each
        // expectation.
        ASSERT_TRUE(fs::exists(companion())) << companion() << " is not built";
        fs::create_directories(work.path() / "cwd");
        // Only cwd and home are created. The state and config folders are left for the program to
        // make, which the normal-mode test checks.
        fs::create_directories(work.path() / "home");
    }

    // Runs the companion in work/cwd with a private home, no display and the given resources folder.
    ProgramRun run(std::vector<std::string> arguments) {
        // A minimal environment with no DISPLAY, so no run can reach a real desktop or the user's
        // own settings.
        std::vector<std::string> environment = {
            "HOME=" + (work.path() / "home").string(),
            "XDG_STATE_HOME=" + (work.path() / "state").string(),
            "XDG_CONFIG_HOME=" + (work.path() / "config").string(),
            "ZIBBLEBOT_RESOURCES=" + clips.resources().string(),
        };
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // Only PATH and sanitizer settings pass through from the test's environment;
            // everything else is dropped.
            if (entry.rfind("PATH=", 0) == 0 || entry.rfind("ASAN_", 0) == 0 || entry.rfind("UBSAN_", 0) == 0)
                environment.push_back(entry);
        }
        arguments.insert(arguments.begin(), companion().string());
        // argv and envp point into the strings owned by arguments and environment, which must stay
        // alive until posix_spawn returns.
        std::vector<char*> argv, envp;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        const fs::path out = work.path() / "stdout", err = work.path() / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Reading stdin gives immediate end of file, so the child can never block waiting for
        // input.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // Truncating on open means each run's output replaces the previous run's output.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The directory change is a glibc extension, applied in the child before exec.
        posix_spawn_file_actions_addchdir_np(&actions, (work.path() / "cwd").c_str());
        pid_t pid = 0;
        ProgramRun result;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // A signal death maps to 128 plus the signal number, as shells report it, so it never
            // looks like success.
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = contentOf(out);
        result.err = contentOf(err);
        return result;
    }

    fs::path inCwd(const std::string& name) const { return work.path() / "cwd" / name; }
    std::size_t filesInCwd() const {
        // Counts every entry in cwd, directories included, to catch stray or leftover files.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(work.path() / "cwd"), {}));
    }

    void writeSmallStrips() {
        // The index lists four clips. "zero" claims 0 frames, yet a one-frame strip is still
        // written for it below.
        clips.writeIndex(R"({"idle": {"frames": 121, "fps": 24}, "rest": {"frames": 4, "fps": 24},
                             "Wave_in": {"frames": 8, "fps": 12}, "zero": {"frames": 0, "fps": 24}})");
        clips.writeStrip("idle", testing::stripPixels(121, 22));
        clips.writeStrip("rest", testing::stripPixels(4, 22));
        clips.writeStrip("Wave_in", testing::stripPixels(8, 22));
        clips.writeStrip("zero", testing::stripPixels(1, 22));
    }

    testing::TemporaryFolder work;
    testing::ClipFolder clips;
};

TEST_F(RenderModeTest, WritesTheSheetAndPrintsTheNumberOfClips) {
    writeSmallStrips();
    const ProgramRun r = run({"--render", "sheet.png", "--demo"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "rendered 4 animations\n");
    EXPECT_EQ(r.err, "");
    const std::optional<PixelBuffer> sheet = readPngFile(inCwd("sheet.png"));
    ASSERT_TRUE(sheet);
    // Wave_in (1 row), idle (2 rows), rest (1 row); zero takes none.
    EXPECT_EQ(sheet->width(), 1680);
    EXPECT_EQ(sheet->height(), 4 * 56);
    EXPECT_EQ(sheet->at(60, 10), testing::frameColour(4));         // Wave_in frame 4
    EXPECT_EQ(sheet->at(10, 56 + 56), testing::frameColour(120));  // idle frame 120 opens its second row
    // x = 60 is the fifth cell of idle's second row, beyond its last frame, so it stays opaque
    // black.
    EXPECT_EQ(sheet->at(60, 56 + 56), (Rgba{0, 0, 0, 255}));
    // Only the sheet is left in cwd, with no temporary files beside it.
    EXPECT_EQ(filesInCwd(), 1u);
}

TEST_F(RenderModeTest, ThePathIsTheNextArgumentWhateverItLooksLikeAndOnlyTheFirstCounts) {
    writeSmallStrips();
    // The argument right after the first --render is taken as the path even when it looks like an
    // option, and the second --render is ignored.
    ProgramRun r = run({"--render", "--zibble-only", "--render", "second.png"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(readPngFile(inCwd("--zibble-only")));
    EXPECT_FALSE(fs::exists(inCwd("second.png")));

    // Here --help is only a file name, so rendering runs and no usage text is printed.
    r = run({"--render", "--help"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "rendered 4 animations\n");
    EXPECT_TRUE(fs::exists(inCwd("--help")));
}

TEST_F(RenderModeTest, FailsWithAReasonAndNoFile) {
    // No clips at all.
    ProgramRun r = run({"--render", "empty.png"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
    // The error names the resources frames folder, so a user can see where clips were looked for.
    EXPECT_NE(r.err.find((clips.resources() / "frames").string()), std::string::npos) << r.err;

    // A folder that does not exist, and a folder in the way of the file.
    writeSmallStrips();
    r = run({"--render", "no/such/folder/sheet.png"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no/such/folder/sheet.png"), std::string::npos) << r.err;

    fs::create_directory(inCwd("taken"));
    // A directory already sitting at the target path makes rendering fail; it is left as it was
    // and nothing is added beside it.
    r = run({"--render", "taken"});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(fs::is_directory(inCwd("taken")));
    EXPECT_EQ(filesInCwd(), 1u);
}

TEST_F(RenderModeTest, HelpAndVersionPrintAndExitWithSuccess) {
    // --help succeeds even after another option and prints usage that mentions --render PATH.
    ProgramRun r = run({"--zibble-only", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--render PATH"), std::string::npos);
    r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    // The version line starts with the program name and a space.
    EXPECT_EQ(r.out.rfind("zibblebot-touchbar ", 0), 0u);
    EXPECT_EQ(filesInCwd(), 0u);
}

TEST_F(RenderModeTest, NormalModeWithoutADisplayPrintsNothingOnStdoutAndFails) {
    writeSmallStrips();
    // With nothing after it, --render is ignored and normal mode starts, which then fails for lack
    // of a display.
    const ProgramRun r = run({"--render"});  // nothing follows: normal mode
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(filesInCwd(), 0u);
    // Normal mode makes the logs' folder at start.
    EXPECT_TRUE(fs::is_directory(work.path() / "state" / "zibblebot-touchbar"));
}

}  // namespace
}  // namespace zibble
