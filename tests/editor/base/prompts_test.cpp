#include "editor/base/prompts.h"

#include "tests/gui_support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(Prompts, TheOverwriteQuestionNamesTheFileWithoutItsFolder)
{
    ScriptedPrompts user;
    user.confirm = false;
    EXPECT_FALSE(ConfirmOverwrite("/home/someone/effects/Fire.ptc"));
    user.confirm = true;
    EXPECT_TRUE(ConfirmOverwrite("Smoke.ptc"));
    ASSERT_EQ(user.messages.size(), 2);
    EXPECT_TRUE(user.messages[0].contains(" Fire.ptc ")) << user.messages[0].toStdString();
    EXPECT_FALSE(user.messages[0].contains("effects")) << user.messages[0].toStdString();
    EXPECT_TRUE(user.messages[1].contains(" Smoke.ptc ")) << user.messages[1].toStdString();
}

}  // namespace
}  // namespace Zuverida
