#include "editor/base/tee_file_mode.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(TeeFileMode, OnlyOneArgumentThatNamesATeeFileStartsIt)
{
    const struct {
        QStringList arguments;
        bool starts;
    } cases[] = {
        {{"/home/a/clip.tee"}, true},
        {{"clip.tee.ptc"}, true},
        {{"clip.ptc"}, false},
        {{"clip.tee", "--copy"}, false},
        {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartsInTeeFileMode(c.arguments), c.starts) << c.arguments.join(' ').toStdString();
}

}  // namespace
}  // namespace Zuverida
