#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Platform.h"

namespace app {

// The command line of the zelvora binary, parsed.
struct Options {
    bool headless = false;
    double dt = 1.0 / 60.0;
    std::string scene;  // name, build position or scene file; empty: position 0
    std::string prefsPath;
    std::string dataFolder;
    std::vector<std::pair<std::string, int>> setInts;
    std::vector<std::pair<std::string, std::string>> setTexts;
    std::optional<engine::LocalDateTime> clock;  // --clock: the device clock's start
    std::optional<long> frames;
    std::optional<double> seconds;
    std::vector<std::string> untilLog;
    std::string inputPath;
    std::string pushPath;
    std::string logFile;
    std::string dumpPath;
    std::vector<std::pair<double, std::string>> dumpAt;
    bool printPrefs = false;
    std::vector<std::pair<double, std::string>> screenshots;  // --screenshot S=PATH
    std::optional<long> benchFrames;
    std::optional<std::uint64_t> seed;
    std::vector<int> autoplayLevels;  // --autoplay: the levels to play, in order
    std::string quality;  // --quality: "low" or "high"; empty: the stored choice or the renderer's default
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool showHelp = false;
    bool showVersion = false;
};

// Parses the arguments; returns the options or an error line for stderr.
struct ParseResult {
    Options options;
    std::string error;
};
ParseResult ParseOptions(const std::vector<std::string>& args);

// The --help text.
std::string HelpText();

}  // namespace app
