#pragma once

#include <array>
#include <string_view>

// Small pictures drawn beside the bot: effects, tools and the little helper bots of the agent trips.
namespace zibble::art::props {

constexpr std::array<std::string_view, 4> zSmall = {"ZZZ", ".Z.", "Z..", "ZZZ"};
constexpr std::array<std::string_view, 5> zLarge = {"ZZZZ", "...Z", "..Z.", ".Z..", "ZZZZ"};

constexpr std::array<std::string_view, 5> gearA = {"..S..", ".SSS.", "SS.SS", ".SSS.", "..S.."};
constexpr std::array<std::string_view, 5> gearB = {"S...S", ".SSS.", ".S.S.", ".SSS.", "S...S"};

constexpr std::array<std::string_view, 6> question = {".YY.", "Y..Y", "...Y", "..Y.", "....", "..Y."};

// The magnifier; its grip is the bottom-left pixel.
constexpr std::array<std::string_view, 7> magnifier = {
    ".MMM.",  //
    "MZBBM",  //
    "MBBBM",  //
    "MBBBM",  //
    ".MMM.",  //
    ".M...",  //
    "M....",  //
};

// A notepad, ruled where the writing goes.
constexpr std::array<std::string_view, 5> notepad = {"ZZZZZ", "ZSSSZ", "ZZZZZ", "ZSSSZ", "ZZZZZ"};
// A pencil leaning right; its point is the bottom-left pixel.
constexpr std::array<std::string_view, 4> pencil = {"...P", "..Y.", ".Y..", "K..."};

// A keyboard seen from the front, keys on the second row.
constexpr std::array<std::string_view, 3> keyboard = {"SSSSSSSSSSSS", "SZSZSZSZSZSS", "MMMMMMMMMMMM"};

// A helper bot, a small white one-screen robot; two steps of its walk.
constexpr std::array<std::string_view, 7> helperA = {"..A..", "..S..", "WWWWW", "WEFEW",
                                                     "WWWWW", ".SSS.", ".M.M."};
constexpr std::array<std::string_view, 7> helperB = {"..A..", "..S..", "WWWWW", "WEFEW",
                                                     "WWWWW", ".SSS.", "M...M"};

constexpr std::array<std::string_view, 3> sparkSmall = {".Y.", "YZY", ".Y."};
constexpr std::array<std::string_view, 5> sparkLarge = {"..Y..", "..Y..", "YYZYY", "..Y..", "..Y.."};

constexpr std::array<std::string_view, 3> puffSmall = {".S.", "SSS", ".S."};
constexpr std::array<std::string_view, 3> puffLarge = {".SS.", "SSSS", ".SS."};

// A fist with its thumb up; its bottom-left pixel sits on a raised right hand.
constexpr std::array<std::string_view, 5> thumbUp = {"W..", "W..", "WWW", "WSS", "WSS"};

// A wrench held upright; two turns.
constexpr std::array<std::string_view, 5> wrenchA = {"M.M", "MMM", ".M.", ".M.", ".M."};
constexpr std::array<std::string_view, 5> wrenchB = {".MM", "MM.", "MM.", ".M.", ".M."};

// Radio waves either side of the antenna, near and far.
constexpr std::array<std::string_view, 3> waveNear = {".B....B.", "B......B", ".B....B."};
constexpr std::array<std::string_view, 5> waveFar = {".B........B.", "B..........B", "B..........B",
                                                     "B..........B", ".B........B."};

}  // namespace zibble::art::props
