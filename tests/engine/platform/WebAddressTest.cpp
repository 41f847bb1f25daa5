/*
 * Checks which strings count as web addresses and what Platform::OpenURL logs for an accepted and
 * a refused one. The second test changes process-wide state, the platform's headless mode and the
 * log's outputs, and puts it back at the end.
 */
#include "engine/platform/WebAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

TEST(WebAddressTest, OnlyWholeHttpAndHttpsAddressesAreWebAddresses) {
    struct Case {
        const char* address;
        bool web;
        bool market;
    };
    // The scheme matches in either case, something must follow the "//", and a space or control
    // character rules the address out.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=a.b", true, false},
        {"http://example.com/x", true, false},
        {"HTTPS://Example.com", true, false},
        {"market://details?id=a.b", false, true},
        {"https://", false, false},
        {"https:example.com", false, false},
        {"httpsx://example.com", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"--help", false, false},
        {"-https://example.com", false, false},
        {" https://example.com", false, false},
        {"https://a.b/x y", false, false},
        {"https://a.b/\nx", false, false},
        {"https://a.b/\x7f", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(WebAddress::IsWeb(c.address), c.web);
        EXPECT_EQ(WebAddress::HasScheme(c.address, "market"), c.market);
    }
}

TEST(OpenAddressTest, AnAddressTheOpenerWouldTakeForAnOptionIsRefused) {
    struct Case {
        const char* address;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"https://example.com", {"info open address: https://example.com"}},
        {"--help", {"error open address refused: \"--help\" would be read as an option"}},
        {"-x https://example.com", {"error open address refused: \"-x https://example.com\" would be read as an option"}},
    };
    // Read before Configure overwrites it, so that the last line can restore it.
    const bool wasHeadless = Platform::Headless();
    Platform::Configure(true, "");
    Log::SetStderr(false);
    std::vector<std::string> lines;
    const int listener = Log::AddListener([&](LogLevel level, std::string_view text) {
        lines.push_back(std::string(Log::LevelName(level)) + " " + std::string(text));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Cleared for each case; the whole list is compared, so an additional log line fails the
        // test as well.
        lines.clear();
        Platform::OpenURL(c.address);
        EXPECT_EQ(lines, c.lines);
    }
    // The listener holds a reference to the local lines, so it must be gone before they are.
    Log::RemoveListener(listener);
    Log::SetStderr(true);
    Platform::Configure(wasHeadless, "");
}

}  // namespace
}  // namespace engine
