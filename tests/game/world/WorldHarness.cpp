/*
 * Launches the game binary as a separate process and collects what it leaves behind. Start derives
 * the file names from the tag, assembles the command line and returns while the game is still
 * running; Finish blocks until it ends and reads the files back. Run is the two in a row. Runs
 * that overlap need different tags, because the tag names the log, both captured streams and the
 * preference store.
 */
#include "tests/game/world/WorldHarness.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/GameProcess.h"
#include "tests/game/world/PlayedGame.h"

namespace game::world_tests {

namespace fs = std::filesystem;

std::vector<std::string> PlayedGame() {
    std::vector<std::string> args;
    // Two arguments per key: a pair of CurrentLevel and 2 becomes --set followed by
    // CurrentLevel=2.
    for (const auto& [key, value] : PlayedGameKeys()) args.insert(args.end(), {"--set", key + "=" + std::to_string(value)});
    return args;
}

WorldRun WorldHarnessTest::Run(const std::vector<std::string>& extra, const std::string& tag, bool played) const {
    return Finish(Start(extra, tag, played));
}

WorldHarnessTest::StartedRun WorldHarnessTest::Start(const std::vector<std::string>& extra, const std::string& tag,
                                                     bool played, const std::string& dataFolder) const {
    StartedRun started{-1, Path(tag + ".log").string(), Path(tag + ".out").string(), Path(tag + ".err").string()};
    // A store left by an earlier run with this tag would carry its preferences over; a missing
    // file is no error here.
    fs::remove(Path(tag + ".sqlite"));
    std::vector<std::string> full = {ZELVORA_BINARY, "--headless", "--dt", "1/60", "--seed", "7",
                                     "--data-dir", Path(dataFolder).string(), "--prefs", Path(tag + ".sqlite").string(),
                                     "--log-file", started.logPath};
    if (played) {
        const std::vector<std::string> keys = PlayedGame();
        full.insert(full.end(), keys.begin(), keys.end());
    }
    full.insert(full.end(), extra.begin(), extra.end());
    started.pid = testsupport::StartProcess(std::move(full), started.outPath, started.errPath);
    return started;
}

WorldRun WorldHarnessTest::Finish(const StartedRun& started) {
    WorldRun run;
    // The wait has to come first, since the files are complete only after the process has ended.
    run.exitCode = testsupport::WaitProcess(started.pid);
    run.log = testsupport::ReadAll(started.logPath);
    run.out = testsupport::ReadAll(started.outPath);
    run.err = testsupport::ReadAll(started.errPath);
    return run;
}

std::string WorldHarnessTest::Script(const std::string& name, const std::string& events) const {
    const fs::path path = Path(name);
    // The unnamed stream is closed at the end of this statement, so the script is on disk before
    // its path is handed out.
    std::ofstream(path) << events;
    return path.string();
}

std::vector<std::string> WorldHarnessTest::LinesStartingWith(const std::string& log, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        // Searching at position 0 only accepts a match at the line's start, so the prefix further
        // inside a line does not count.
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

}  // namespace game::world_tests
