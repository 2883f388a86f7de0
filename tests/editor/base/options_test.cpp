#include "editor/base/options.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(Options, SurviveARestartAndDamagedValuesDoNoHarm)
{
    CEditorOptions saved;
    saved.repeat = false;
    saved.pathSplitter = "art";
    saved.textureSizeLimit = {512, 256};
    saved.SetLastFolder(FolderSlot::Effects, "/effects");
    saved.Save();
    Settings().setValue("Options/CurveCoefficient", 0);

    CEditorOptions loaded;
    loaded.Load();
    EXPECT_FALSE(loaded.repeat);
    EXPECT_EQ(loaded.pathSplitter, "art");
    EXPECT_EQ(loaded.textureSizeLimit, QSize(512, 256));
    EXPECT_EQ(loaded.GetLastFolder(FolderSlot::Models), "/effects");
    EXPECT_EQ(loaded.curveCoefficient, 1);
    Settings().clear();
}

}  // namespace
}  // namespace Zuverida
