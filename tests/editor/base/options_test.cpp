#include "editor/base/options.h"

#include "editor/base/qt_text.h"
#include "tests/support/test_files.h"

#include <QDir>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(Options, AFileDialogStartsInAFolderThatExists)
{
    TemporaryFolder folder;
    const QString document = ToQt(folder.Path("work")), gone = ToQt(folder.Path("gone"));
    ASSERT_TRUE(QDir().mkpath(document));
    CEditorOptions options;
    options.SetLastFolder(FolderSlot::Effects, gone);
    EXPECT_TRUE(QDir(options.GetLastFolder(FolderSlot::SaveBackgrounds)).exists()) << "home at the least";
    options.documentFolder = document;
    EXPECT_EQ(options.GetLastFolder(FolderSlot::SaveBackgrounds), document);
    options.SetLastFolder(FolderSlot::SaveBackgrounds, ToQt(folder.Path()));
    EXPECT_EQ(options.GetLastFolder(FolderSlot::SaveBackgrounds), ToQt(folder.Path()));
    options.SetLastFolder(FolderSlot::SaveBackgrounds, gone);
    EXPECT_EQ(options.GetLastFolder(FolderSlot::SaveBackgrounds), document);
}

TEST(Options, SurviveARestartAndDamagedValuesDoNoHarm)
{
    const TemporaryFolder effects;
    CEditorOptions saved;
    saved.repeat = false;
    saved.pathSplitter = "art";
    saved.textureSizeLimit = {512, 256};
    saved.SetLastFolder(FolderSlot::Effects, ToQt(effects.Path()));
    saved.Save();
    Settings().setValue("Options/CurveCoefficient", 0);

    CEditorOptions loaded;
    loaded.Load();
    EXPECT_FALSE(loaded.repeat);
    EXPECT_EQ(loaded.pathSplitter, "art");
    EXPECT_EQ(loaded.textureSizeLimit, QSize(512, 256));
    EXPECT_EQ(loaded.GetLastFolder(FolderSlot::Models), ToQt(effects.Path()));
    EXPECT_EQ(loaded.curveCoefficient, 1);
    Settings().clear();
}

}  // namespace
}  // namespace Zuverida
