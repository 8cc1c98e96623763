#include "HSVNDebug.h"

#include <HSVN/HSVN.h>
#include <cstdlib>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <tuple>

using testing::EndsWith;
using testing::HasSubstr;

namespace {

/// Value of the environment variable (null: unset), and the level it stands for.
class DebugLevel : public testing::TestWithParam<std::tuple<const char*, int>>
{
};

/// Logs one line at each level that the library uses, in a process that has not read its level yet.
[[noreturn]] void logInFreshProcess(const char* environment)
{
    if (environment) {
        setenv("SkerryLogLevel", environment, 1);
    } else {
        unsetenv("SkerryLogLevel");
    }
    for (const int level : {1, 2, 3}) {
        HSVNDebug::logAtLevel(level, "<%d>", level);
    }
    setenv("SkerryLogLevel", "verbose", 1);
    HSVNDebug::logAtLevel(HSVNDebug::level() + 1, "<too late>");
    std::_Exit(HSVNDebug::level());
}

TEST_P(DebugLevel, ComesFromTheEnvironmentOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto [environment, level] = GetParam();
    const std::string line = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:.]+ hsvn_tests\\[[0-9]+:[0-9]+\\] <";
    std::string lines = "^";
    for (int written = 1; written <= level; ++written) {
        lines += line + std::to_string(written) + ">\n";
    }
    EXPECT_EXIT(logInFreshProcess(environment), testing::ExitedWithCode(level), lines + "$");
}

INSTANTIATE_TEST_SUITE_P(Values, DebugLevel,
                         testing::Values(std::tuple{nullptr, 1}, std::tuple{"off", 0}, std::tuple{"normal", 1},
                                         std::tuple{"Debug", 2}, std::tuple{"VERBOSE", 3}, std::tuple{"3", 1},
                                         std::tuple{"verbose ", 1}, std::tuple{"", 1}));

TEST(DebugLine, IsWrittenAsItsFormatIsFilled)
{
    testing::internal::CaptureStderr();
    HSVNDebug::logAtLevel(1, "[%@ %@] (%s: %@) {} %5.1f", std::string{"Class"}, "call:", "path",
                          std::optional<std::string>{}, 2.25);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), EndsWith("] [Class call:] (path: (null)) {}   2.2\n"));
}

struct FilledFormat
{
    const char* format;
    std::string line;
    const char* expected;
};

/// Captures the expression that fills the format as well.
template <class... Arguments>
FilledFormat filled(const char* expected, const char* format, const Arguments&... arguments)
{
    return {format, HSVNDebug::lineWithFormat(format, arguments...), expected};
}

TEST(DebugLine, FillsPlaceholdersInThePlatformsConvention)
{
    const auto path = HSVNPath::pathWithString("/w");
    const auto reason = std::make_shared<const HSVNAssertionException>("no");
    const FilledFormat rows[] = {
        filled("-7% {} %q %", "%ld%% {} %q %", -7),
        filled("{}%@ (null)", "%@ %@", "{}%@"),
        filled("ff FF 0xff 377 0377", "%x %X %#x %o %#o", 255, 255, 255, 255, 255),
        filled("ffffffff ffffffffffffffff 4294967295", "%x %llx %u", -1, std::int64_t{-1}, -1),
        filled("   42|42   |00042|+42| 42", "%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42),
        filled("-9223372036854775808 18446744073709551615", "%lld %qu", INT64_MIN, UINT64_MAX),
        filled("18446744073709551615 1 -1 2", "%d %i %D %U", UINT64_MAX, true, HSVNInvalidRevision,
               HSVNDepthImmediates),
        filled("1.500000 1.5 2 1.50e+00 0.25", "%f %.1f %.0f %.2e %g", 1.5, 1.5, 2.0, 1.5, 0.25),
        filled("3.0 1.5 inf", "%.1f %@ %f", 3, 1.5F, std::numeric_limits<double>::infinity()),
        filled("A \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD", "%c %C %C %C", 'A', 0x20AC, 0x1F600, 0xD800),
        filled("  ab|ab  |a|\xC3\xA4 |\xC3\xA4", "%4s|%-4@|%.1s|%-2s|%.1@", "ab", "ab", "ab", "\xC3\xA4",
               "\xC3\xA4\xC3\xB6"),
        filled("second first first", "%2$@ %1$s %@", "first", "second"),
        filled("   5|5   |7|0.50", "%*d|%*d|%*d|%.*f", 4, 5, -4, 5, "x", 7, 2, 0.5),
        filled("1.14.5 1.6 rc1", "%@ %s", HSVNVersion{1, 14, 5}, HSVNVersion{1, 6, 0, "rc1"}),
        filled("1970-01-01 00:00:05 +0000 (null)", "%@ %@", HSVNDate{5'000'000}, std::optional<HSVNDate>{}),
        filled("no no (null) /w (null)", "%@ %@ %@ %@ %@", *reason, reason, nullptr, path, HSVNPathRef{}),
        filled("(a, b) () (1, (null))", "%@ %@ %@", std::vector<std::string>{"a", "b"}, std::vector<HSVNPathRef>{},
               std::pair{1, HSVNPathRef{}}),
        // Conversions that do not suit their arguments
        filled("text text text 1.5 5 [0x5] 0x0", "%d %x %f %d %s [%p] %p", "text", "text", "text", 1.5, 5, 5,
               static_cast<const void*>(nullptr)),
        filled("|next (null)", "%n|%s %n%s", 1, "next"),
        filled("%9$y %-+ #08.3ll % %.", "%9$y %-+ #08.3ll % %."),
        filled("%99999999999999999999$@ (null)", "%99999999999999999999$@ %8$s", "one"),
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.line, row.expected) << row.format;
    }
    EXPECT_EQ(HSVNDebug::lineWithFormat("%999999999d", 1).size(), 1000U);
    EXPECT_LE(HSVNDebug::lineWithFormat("%.999999999f", 0.5).size(), 1002U);
}

/// What each operation's line begins with, and the operation, which need not succeed.
std::vector<std::pair<const char*, std::function<void()>>> loggedOperations()
{
    const auto client = std::make_shared<HSVNClient>();
    const auto path = HSVNPath::pathWithString("/nowhere/a");
    const std::vector<HSVNPathRef> paths{path, HSVNPath::pathWithString("/nowhere/b")};
    const std::vector<std::string> targets{"/nowhere/a", "/nowhere/b"};
    const auto head = HSVNRevision::HEAD();
    return {
        {"[HSVNNode revertNodes:withOptions:withContext:] (nodePaths: (/nowhere/a, /nowhere/b), options: { <HSVNRevert",
         [=] { HSVNNode::revertNodes(paths, HSVNRevertOptions::defaults(), client); }},
        {"[HSVNNode add:withOptions:withContext:] (path: /nowhere/a", [=] { HSVNNode::add(path, client); }},
        {"[HSVNNode lockNodes:withComment:withOptions:withContext:] (nodePaths: (/nowhere/a, /nowhere/b)",
         [=] { HSVNNode::lockNodes(paths, {}, HSVNLockOptions::defaults(), client); }},
        {"[HSVNNode unlockNodes:withOptions:withContext:] (nodePaths: (/nowhere/a, /nowhere/b)",
         [=] { HSVNNode::unlockNodes(paths, HSVNUnlockOptions::defaults(), client); }},
        {"[HSVNNode updateNodes:toRevision:withOptions:withContext:] (nodePaths: (/nowhere/a, /nowhere/b)",
         [=] { HSVNNode::updateNodes(paths, head, HSVNUpdateOptions::defaults(), client); }},
        {"[HSVNNode commitChangesToNodes:withOptions:withContext:] (nodePaths: (/nowhere/a, /nowhere/b)",
         [=] { HSVNNode::commitChangesToNodes(paths, HSVNCommitOptions::defaults(), client); }},
        {"[HSVNNode commitChangesToNodes:withOptions:withContext:] (nodePaths: (), options: ",
         [=] { HSVNNode::commitChangesToNodes({}, HSVNCommitOptions::defaults(), client); }},
        {"[HSVNNode resolveNodeAtPath:withOptions:withContext:] (path: /nowhere/a",
         [=] { HSVNNode::resolveNodeAtPath(path, HSVNResolveOptions::defaults(), client); }},
        {"[HSVNNode copyNodeAtPath:toPath:withOptions:withContext:] (sourcePath: /nowhere/a, destPath: /nowhere/b",
         [=] { HSVNNode::copyNodeAtPath(path, paths[1], HSVNCopyOptions::defaults(), client); }},
        {"[HSVNNode moveNodeAtPath:toPath:withOptions:withContext:] (sourcePath: /nowhere/a, destPath: /nowhere/b",
         [=] { HSVNNode::moveNodeAtPath(path, paths[1], HSVNMoveOptions::defaults(), client); }},
        {"[HSVNNode exportNodeAtPath:toPath:withOptions:withContext:] (",
         [=] { HSVNNode::exportNodeAtPath(path, paths[1], HSVNExportOptions::defaults(), client); }},
        {"[HSVNNode setProperty:value:forNodeAtPath:withContext:] (",
         [=] { HSVNNode::setProperty("colour", "red", path, client); }},
        {"[HSVNNode propertyWithName:forNodeAtPath:forRevision:withContext:] (",
         [=] { HSVNNode::propertyWithName("colour", path, HSVNRevisionSpec::HEAD(), client); }},
        {"[HSVNNode propertiesForNodeAtPath:forRevision:withContext:] (",
         [=] { HSVNNode::propertiesForNodeAtPath(path, HSVNRevisionSpec::HEAD(), client); }},
        {"[HSVNNode kindOfNodeAtPath:revision:withContext:] (",
         [=] { HSVNNode::kindOfNodeAtPath(path, HSVNRevisionSpec::HEAD(), client); }},
        {"[HSVNNode readLogForNodeAtPath:delegate:options:withContext:] (",
         [=] { HSVNNode::readLogForNodeAtPath(path, nullptr, HSVNLogOptions::defaults(), client); }},
        {"[HSVNNode URLForNodeAtPath:withContext:] (path: /nowhere/a",
         [=] { HSVNNode::URLForNodeAtPath(path, client); }},
        {"[HSVNDirectory cleanUpWorkingCopyAtPath:withContext:] (path: /nowhere/a",
         [=] { HSVNDirectory::cleanUpWorkingCopyAtPath(path, client); }},
        {"[HSVNDirectory externalsForPath:withContext:] (path: /nowhere/a",
         [=] { HSVNDirectory::externalsForPath(path, client); }},
        {"[HSVNDirectory formatVersionForWorkingCopyAtPath:] (path: /nowhere/a)",
         [=] { HSVNDirectory::formatVersionForWorkingCopyAtPath(path); }},
        {"[HSVNDirectory statusForNodesInDirectoryAtPath:withOptions:directory:abnormalItemCount:withContext:] (path: "
         "/nowhere/a, options: { <HSVNStatusOptions",
         [=] { HSVNDirectory::statusForNodesInDirectoryAtPath(path, HSVNStatusOptions::defaults(), client); }},
        {"[HSVNContext status] (target: /nowhere/a, revision: HEAD)",
         [=] { client->status(targets[0], {.revision = head}); }},
        {"[HSVNContext log] (targets: (/nowhere/a, /nowhere/b), pegRevision: HEAD, ranges: ((HEAD, BASE)))",
         [=] {
             client->log(targets, {.pegRevision = head, .ranges = {{head, HSVNRevision::BASE()}}});
         }},
        {"[HSVNContext update] (targets: (/nowhere/a, /nowhere/b), revision: HEAD)", [=] { client->update(targets); }},
        {"[HSVNContext revert] (targets: (/nowhere/a, /nowhere/b))", [=] { client->revert(targets); }},
        {"[HSVNContext lock] (targets: (/nowhere/a, /nowhere/b))", [=] { client->lock(targets); }},
        {"[HSVNContext unlock] (targets: (/nowhere/a, /nowhere/b))", [=] { client->unlock(targets); }},
        {"[HSVNContext setProperty] (targets: (/nowhere/a, /nowhere/b), name: colour)",
         [=] { client->setProperty(targets, "colour", "red"); }},
        {"[HSVNContext addToChangelist] (targets: (/nowhere/a, /nowhere/b), changelist: list)",
         [=] { client->addToChangelist(targets, "list"); }},
        {"[HSVNContext commit] (targets: (/nowhere/a, /nowhere/b))", [=] { client->commit(targets); }},
        {"[HSVNContext remove] (targets: (/nowhere/a, ", [=] { client->remove(targets); }},
        {"[HSVNContext makeDirectories] (targets: (/nowhere/a, ", [=] { client->makeDirectories(targets); }},
        {"[HSVNContext copy] (sources: ((/nowhere/a, HEAD@UNSPECIFIED)), destination: /nowhere/b)",
         [=] {
             client->copy({{targets[0], head}}, targets[1]);
         }},
        {"[HSVNContext move] (sources: (/nowhere/a, /nowhere/b), destination: /nowhere/c)",
         [=] { client->move(targets, "/nowhere/c"); }},
        {"[HSVNContext mergeDifference] (first: (/nowhere/a, HEAD), second: (/nowhere/a, HEAD), target: /nowhere/b)",
         [=] {
             client->mergeDifference({targets[0], head}, {targets[0], head}, targets[1]);
         }},
        {"canonicalTargets:withContext:] (arguments: (/nowhere/a, ",
         [=] { HSVNArguments::canonicalTargets(targets, client); }},
    };
}

[[noreturn]] void logOperations()
{
    setenv("SkerryLogLevel", "verbose", 1);
    for (const auto& [line, operation] : loggedOperations()) {
        try {
            operation();
        } catch (const HSVNPlatformException&) {
            // There is nothing to work on.
        }
    }
    std::_Exit(0);
}

TEST(DebugLine, NamesWhatAnOperationWorksOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<testing::Matcher<const std::string&>> lines;
    for (const auto& [line, operation] : loggedOperations()) {
        lines.emplace_back(HasSubstr(line));
    }
    EXPECT_EXIT(logOperations(), testing::ExitedWithCode(0), testing::AllOfArray(lines));
}

TEST(DebugLine, HidesThePasswordsOfURLs)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://harry:secret@host/a@b:c", "http://harry:***@host/a@b:c"},
        {"(urls: (svn://a:p@h, svn+ssh://b:p:@q@h))", "(urls: (svn://a:***@h, svn+ssh://b:***@h))"},
        {"'https://:secret@host'", "'https://:***@host'"},
        {"http://harry@host:80/x http://host:80/a@b file:///a:b@c", nullptr},
        {"a://", nullptr},
    };
    for (const auto& [given, expected] : cases) {
        testing::internal::CaptureStderr();
        HSVNDebug::logAtLevel(1, "url: %@", given);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(written.ends_with(std::string{"url: "} + (expected ? expected : given) + '\n')) << written;
    }
}

TEST(DebugSubstring, ShortensByCharacters)
{
    EXPECT_EQ(HSVNDebugSubstring(std::nullopt, 20), std::nullopt);
    EXPECT_EQ(HSVNDebugSubstring("one\ntwo", 50), "one\\ntwo");
    EXPECT_EQ(HSVNDebugSubstring("abcdefghijklmnopqrstuvwxy", 20), "abcdefghijklmnopqrst...");
    EXPECT_EQ(HSVNDebugSubstring("abcdefghijklmnopqrst", 20), "abcdefghijklmnopqrst");
    EXPECT_EQ(HSVNDebugSubstring("äö€\U0001F600!", 4), "äö€\U0001F600...");
    EXPECT_EQ(HSVNDebugSubstring("\n\n\n", 2), "\\n\\n...");
    EXPECT_EQ(HSVNDebugSubstring("a", 0), "...");
    EXPECT_EQ(HSVNDebugSubstring("", 0), "");
}

} // namespace
