#include "screensaver/command_line.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, KnowsTheThreeActionsInTheirUsualForms)
{
    const struct {
        std::vector<std::string> arguments;
        Action action;
        std::uint64_t window;
    } cases[] = {
        {{}, Action::Play, 0},
        {{"/s"}, Action::Play, 0},
        {{"-S"}, Action::Play, 0},
        {{"/c"}, Action::About, 0},
        {{"/C:1234"}, Action::About, 0},
        {{"/p", "1234"}, Action::Preview, 1234},
        {{"/P:77"}, Action::Preview, 77},
        {{"-p", "0x2a"}, Action::Preview, 42},
    };
    for (const auto& c : cases) {
        const std::optional<CommandLine> command = CommandLine::Parse(c.arguments);
        ASSERT_TRUE(command) << testing::PrintToString(c.arguments);
        EXPECT_EQ(command->action, c.action) << testing::PrintToString(c.arguments);
        EXPECT_EQ(command->window, c.window) << testing::PrintToString(c.arguments);
    }
}

TEST(CommandLine, RefusesWhatItDoesNotKnow)
{
    const std::vector<std::vector<std::string>> cases = {
        {"/p"}, {"/p", "window"}, {"/p", "0"}, {"/p", "12x"},  {"/p:"},
        {"/x"}, {"/save"},        {"s"},       {"/s", "more"}, {"/p", "1", "2"},
    };
    for (const auto& arguments : cases)
        EXPECT_FALSE(CommandLine::Parse(arguments)) << testing::PrintToString(arguments);
}

TEST(CommandLine, AScreensaverIsNamedScrInAnyCase)
{
    EXPECT_TRUE(IsScreensaverName("Demo.scr"));
    EXPECT_TRUE(IsScreensaverName("Demo.SCR"));
    EXPECT_FALSE(IsScreensaverName("Demo.exe"));
    EXPECT_FALSE(IsScreensaverName("nyte.pte"));
    EXPECT_FALSE(IsScreensaverName("scr"));
}

}  // namespace
}  // namespace Zuverida
