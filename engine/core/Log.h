#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Error };

// The engine's three log sinks. Every line goes to stderr, to the log file when one is
// open, and to every listener; a line is written as "<level> <text>".
//
// One message is always one line: before the text reaches stderr or the file, EscapeLine
// rewrites the bytes that could end a line or drive a terminal:
//   line feed (0x0a)            -> the two characters \n
//   carriage return (0x0d)      -> the two characters \r
//   every other byte below 0x20
//   (tab included) and DEL 0x7f -> \xNN, two lower-case hex digits ("\x1b", "\x09")
// Every other byte, the backslash and UTF-8 sequences included, is written as it is, so a
// text without control characters comes out unchanged. The rule keeps text from outside the
// game from starting a line of its own; it is not meant to be undone (a backslash followed by
// "n" in the text reads the same as an escaped line feed). Listeners get the text unescaped.
class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    // Writes a line to the debug sink.
    static void Debug(std::string_view text);
    // Writes a line to the info sink.
    static void Info(std::string_view text);
    // Writes a line to the error sink.
    static void Error(std::string_view text);
    // Writes a line to the given sink.
    static void Write(LogLevel level, std::string_view text);

    // Opens a file that receives every later line; returns false when it cannot be created.
    static bool OpenFile(const std::string& path);
    // Closes the log file, if one is open.
    static void CloseFile();
    // Turns the stderr copy on or off (tests keep their output quiet).
    static void SetStderr(bool enabled);
    // Adds a listener and returns its id; listeners run on the thread that logs.
    static int AddListener(Listener listener);
    // Removes a listener added before.
    static void RemoveListener(int id);

    // Returns the text with its line breaks and other control characters escaped (above).
    static std::string EscapeLine(std::string_view text);

    // Returns "debug", "info" or "error".
    static const char* LevelName(LogLevel level);
};

}  // namespace engine
