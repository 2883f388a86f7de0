#include "editor/content/dialogs/load_source_dialog.h"
#include "editor/content/dialogs/update_report_dialog.h"
#include "editor/content/file_helpers.h"
#include "editor/content/model_files.h"
#include "editor/content/new_items.h"
#include "editor/content/picture_files.h"
#include "editor/content/source_files.h"
#include "engine/base/archive.h"
#include "engine/graphics/meshes/mesh_builder.h"
#include "engine/model/items/tree_operations.h"
#include "tests/editor/content/content_fixture.h"
#include "tests/support/test_pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>

namespace Zuverida {
namespace {

using FilesTest = ContentTest;

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

TEST_F(FilesTest, EveryFbxTestModelImportsOrIsRefusedWithAMessage)
{
    QStringList imported;
    for (const QFileInfo& file : QDir("/usr/share/assimp/models/FBX").entryInfoList({"*.fbx"})) {
        SCOPED_TRACE(ToUtf8(file.fileName()));
        user.errors.clear();
        CMeshListLib models;
        if (AddModelFile(models, file.filePath())) {
            imported << file.fileName();
            CMeshListLib stored;
            LoadFromBytes(stored, SaveToBytes(models));
            EXPECT_GT(stored.GetFrameModel()->parts.at(0).GetTriangleCount(), 0);
            EXPECT_TRUE(user.errors.isEmpty());
        } else {
            EXPECT_EQ(user.errors, QStringList{"File " + file.fileName() + " does not contain triangle models."});
            EXPECT_EQ(models.GetFrameCount(), 0);
        }
    }
    // The others have quads.
    EXPECT_TRUE(imported.contains("box.fbx") && imported.contains("spider.fbx"));
}

TEST_F(FilesTest, APictureThatCannotBeUsedIsReportedAndLeftOut)
{
    const std::pair<QString, const char*> cases[] = {{Path("none.png"), "does not exist"},
                                                     {WriteText("a.txt", "text"), "has invalid extension"},
                                                     {WriteText("a.png", "text"), "cannot be read"}};
    CPictureListLib list;
    for (const auto& [path, trouble] : cases) {
        EXPECT_FALSE(AddPictureFile(list, path));
        EXPECT_EQ(user.errors.last(), "File " + path + " " + trouble + ".");
    }
    EXPECT_EQ(list.GetFrameCount(), 0);
}

TEST_F(FilesTest, SavingFramesAsksOnceAboutAnyFileAndReportsFailures)
{
    const CPictureListLib list = MakePictureList({kRed, kGreen, kBlue});
    WriteText("fire3.tga", "old");
    user.confirm = false;
    EXPECT_FALSE(SaveFrames(list, Path("fire.tga"), {}));
    EXPECT_FALSE(QFile::exists(Path("fire1.tga")));

    user.confirm = true;
    EXPECT_TRUE(SaveFrames(list, Path("fire.tga"), {}));
    EXPECT_EQ(user.messages.size(), 2);
    EXPECT_EQ(LoadBitmapFile(Path("fire3.tga")).pixel(0, 0), kBlue);

    EXPECT_FALSE(SaveFrames(list, Path("none/fire.tga"), {}));
    EXPECT_EQ(user.errors.size(), 1);
}

TEST_F(FilesTest, OwnNamesStayInTheFolderAndApart)
{
    CPictureListLib list;
    for (const char* name : {"../spark.png", "spark.png", ".bashrc"}) {
        list.InsertFiler(std::make_unique<Filer>(MakePictureFile(8, 8, kRed, 2)));
        list.GetFiler()->DecodePicture(0);
        list.GetFiler()->textureName = name;
    }
    QDir(Path("")).mkdir("out");
    for (const bool fullSize : {false, true}) {
        ASSERT_TRUE(SaveFrames(list, Path("out/x.tga"), {.fullSize = fullSize, .ownNames = true}));
        EXPECT_EQ(LoadBitmapFile(Path("out/spark2.png")).width(), fullSize ? 8 : 4);
    }
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden).size(), 3);
    EXPECT_FALSE(QFile::exists(Path("spark.png")) || QFile::exists(Path("out/.bashrc")));
}

TEST_F(FilesTest, TheSaveDialogOffersItsTwoChoices)
{
    SetPrompts(nullptr);
    GetEditorOptions().SetLastFolder(FolderSlot::SaveBackgrounds, Path(""));
    QTimer::singleShot(0, [this] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The picture's own type and name, in the folder last used, with room for every column.
        EXPECT_EQ(dialog->selectedNameFilter(), "Portable Network Graphics (*.png)");
        EXPECT_EQ(dialog->findChild<QWidget*>("fileNameEdit")->property("text").toString(), "picture.png");
        EXPECT_EQ(QDir(dialog->directory()), QDir(Path("")));
        const auto* list = dialog->findChild<QTreeView*>("treeView");
        ASSERT_TRUE(list);
        EXPECT_LE(list->header()->length(), list->viewport()->width());
        dialog->findChild<QAbstractButton*>("1043")->click();
        dialog->findChild<QWidget*>("fileNameEdit")->setProperty("text", "x");
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(SaveFramesAs(MakePictureList({kRed}), FolderSlot::SaveBackgrounds));
    EXPECT_TRUE(QFile::exists(Path("picture.png")));
}

TEST_F(FilesTest, CancelAtTheOverwriteQuestionEndsTheSaveWithoutAskingAgain)
{
    SetPrompts(nullptr);
    WriteText("old.csa", "kept");
    int fileDialogs = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (++fileDialogs > 1)
                return dialog->reject();
            dialog->findChild<QWidget*>("fileNameEdit")->setProperty("text", "old.csa");
            static_cast<QDialog*>(dialog)->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->button(QMessageBox::Cancel)->click();
        }
    });
    answer.start(20);
    EXPECT_TRUE(GetPrompts()
                    .AskSavePath({.filter = "Configuration(*.csa)", .extension = "csa", .startFolder = Path("")})
                    .isEmpty());
    EXPECT_EQ(fileDialogs, 1);
}

TEST_F(FilesTest, ARefusedOverwriteLeavesTheLastFolderWhereItWas)
{
    SetPrompts(nullptr);
    QDir(Path("")).mkdir("elsewhere");
    WriteText("old.csa", "kept");
    GetEditorOptions().SetLastFolder(FolderSlot::SaveBackgrounds, Path("elsewhere"));
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialog->findChild<QWidget*>("fileNameEdit")->setProperty("text", Path("old.csa"));
            static_cast<QDialog*>(dialog)->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->button(QMessageBox::Cancel)->click();
        }
    });
    answer.start(20);
    EXPECT_TRUE(
        GetPrompts()
            .AskSavePath({.slot = FolderSlot::SaveBackgrounds, .filter = "Configuration(*.csa)", .extension = "csa"})
            .isEmpty());
    EXPECT_EQ(QDir(GetEditorOptions().GetLastFolder(FolderSlot::SaveBackgrounds)), QDir(Path("elsewhere")));
}

TEST_F(FilesTest, ModelsGoBackToDiskAndTheirTexturesBecomeLayers)
{
    WriteText("a.mtl",
              "newmtl one\nmap_Kd wood.png\nmap_Ks gloss.png\nmap_bump gone.png\nnewmtl two\nmap_Kd wood.png\n");
    CMeshListLib models;
    ASSERT_TRUE(AddModelFile(models, WriteText("a.obj", "mtllib a.mtl\nusemtl one\n" + std::string(kTriangleObj) +
                                                            "usemtl two\nf 3 2 1\n")));
    EXPECT_TRUE(CollectTextureLists(models, Path("")).empty());

    WritePicture("wood.png", kRed);
    WritePicture("gloss.png", kBlue);
    const std::vector<CPictureListLib> textures = CollectTextureLists(models, Path(""));
    EXPECT_EQ(textures.size(), 3u);
    CPictureManager manager;
    CMaterial material;
    AddTextureTracks(models, material, textures, manager);
    ASSERT_EQ(material.GetLayerCount(), 3);
    EXPECT_EQ(manager.GetListCount(), 2);
    EXPECT_EQ(&material.GetLayer(1).GetChainHead(), &material.GetLayer(0));
    EXPECT_TRUE(material.GetLayer(2).IsChainHead());
    EXPECT_EQ(material.GetLayerPictureData(2).textureIndex, 1);
    EXPECT_EQ(LoadFrameImage(material.GetLayerPicture(2)).pixel(0, 0), kRed);

    user.paths = {Path("b.obj")};
    EXPECT_TRUE(SaveModelFiles(models));
    EXPECT_TRUE(FilesHaveSameContent(folder.Path("a.obj"), folder.Path("b.obj")));
}

TEST_F(FilesTest, AModelFileOfKnownContentSharesItsModelAndANewOneHasTheSetsOfTheFirst)
{
    MeshSource first = {.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, .indices = {0, 1, 2}};
    first.uvSets = {{.values = {{0, 0}, {1, 0}, {0, 1}}}, {.values = {{0, 0}, {1, 0}, {0, 1}}}};
    first.colorSets = {{.values = {1, 2, 3}}, {.values = {4, 5, 6}}};
    CMeshListLib models;
    models.AddModel("first", BuildMeshModel(first).value());
    const QString path = WriteText("a.obj", kTriangleObj);
    ASSERT_TRUE(AddModelFile(models, path));
    const MESH_MODEL* imported = models.GetFrameModel(1);
    EXPECT_EQ(imported->settings.uvSetCount, 2);
    EXPECT_EQ(imported->settings.colorSetCount, 2);
    EXPECT_EQ(imported->parts.at(0).uvSets.size(), 2u);

    QFile::copy(path, Path("b.obj"));
    ASSERT_TRUE(AddModelFile(models, path));
    ASSERT_TRUE(AddModelFile(models, Path("b.obj"), 1));
    ASSERT_TRUE(AddModelFile(models, WriteText("c.obj", "v 0 0 0\nv 5 0 0\nv 0 5 0\nf 1 2 3\n")));
    ASSERT_EQ(models.GetFrameCount(), 5);
    for (const int frame : {1, 3})
        EXPECT_EQ(models.GetFrameModel(frame), imported) << frame;
    EXPECT_EQ(models.GetModelCount(), 3);

    CMeshListLib stored;
    LoadFromBytes(stored, SaveToBytes(models));
    EXPECT_EQ(stored.GetModelCount(), 3);
    EXPECT_EQ(stored.GetFrameModel(2), stored.GetFrameModel(1));
    EXPECT_EQ(stored.GetFiler(3)->Data().size(), kTriangleObj.size());
}

TEST_F(FilesTest, SavingModelsWritesEachFileOnceAlsoOneWithoutAModel)
{
    CMeshListLib models;
    const QString path = WriteText("a.obj", kTriangleObj);
    ASSERT_TRUE(AddModelFile(models, path));
    auto unread = std::make_unique<FilerMesh>();
    unread->name = "b.obj";
    unread->SetData({'b'});
    models.InsertFiler(std::move(unread));
    ASSERT_TRUE(AddModelFile(models, path));
    models.SetCurrentFrame(0);

    user.paths = {Path("out.obj")};
    EXPECT_TRUE(SaveModelFiles(models));
    EXPECT_TRUE(FilesHaveSameContent(folder.Path("out1.obj"), folder.Path("a.obj")));
    EXPECT_EQ(ReadFile(folder.Path("out2.obj")), Bytes{'b'});
    EXPECT_FALSE(QFile::exists(Path("out3.obj")));
}

TEST_F(FilesTest, ReloadingReplacesOnlyWhatLoadsAndAsksAboutWhatIsGone)
{
    CParticlesLib& type = *CreateParticlesType(Add(CreateEmitter()));
    CPictureListLib& pictures = type.materialLink.Resolve()->GetLayerPicture(0);
    EXPECT_FALSE(ReloadTextures(document, type)) << "the default picture has no source";
    EXPECT_EQ(user.messages, QStringList{"Files for updating the textures are not found:\n\n001.png"});
    EXPECT_FALSE(document.CanUndo());

    for (const char* name : {"gone.png", "changed.png", "broken.png"})
        AddPictureFile(pictures, WritePicture(name, kRed));
    pictures.sequence = CSequence{{pictures.GetFiler(2)->signature}};
    QFile::remove(Path("gone.png"));
    WritePicture("changed.png", kGreen);
    WriteText("broken.png", "broken");
    QTimer::singleShot(0, [] {
        auto* report = static_cast<QDialog*>(QApplication::activeModalWidget());
        EXPECT_EQ(report->findChild<QLabel*>("1312")->text(), "It is possible to update only 2 textures of 4");
        report->accept();
    });
    EXPECT_TRUE(ReloadTextures(document, type));

    ASSERT_EQ(pictures.GetFrameCount(), 3);
    EXPECT_EQ(pictures.GetFiler(0)->name, "001.png");
    EXPECT_EQ(LoadFrameImage(pictures, 1).pixel(0, 0), kGreen);
    EXPECT_EQ(LoadFrameImage(pictures, 2).pixel(0, 0), kRed);
    EXPECT_EQ(pictures.sequence->records[0], pictures.GetFiler(1)->signature);
    document.Undo();
    EXPECT_FALSE(document.CanUndo());

    // With every source gone, the message names each file that was looked for.
    CParticlesLib& lost = *CreateParticlesType(Add(CreateEmitter()));
    CPictureListLib& gone = lost.materialLink.Resolve()->GetLayerPicture(0);
    gone.Clear();
    AddPictureFile(gone, WritePicture("first.png", kRed));
    AddPictureFile(gone, WritePicture("second.png", kRed));
    QFile::remove(Path("first.png"));
    QFile::remove(Path("second.png"));
    user.messages.clear();
    EXPECT_FALSE(ReloadTextures(document, lost));
    EXPECT_EQ(user.messages.value(0),
              "Files for updating the textures are not found:\n\n" + Path("first.png") + "\n" + Path("second.png"));
}

TEST_F(FilesTest, ReloadingPicturesIsOneUndoStepForEachLayer)
{
    CParticlesLib& type = *CreateParticlesType(Add(CreateEmitter()));
    CMaterial& material = *type.materialLink.Resolve();
    CPictureListLib& first = material.GetLayerPicture(0);
    first.Clear();
    AddPictureFile(first, WritePicture("first.png", kRed));
    CPictureListLib second;
    AddPictureFile(second, WritePicture("second.png", kRed));
    material.AddLayer(second);
    WritePicture("first.png", kGreen);
    WritePicture("second.png", kBlue);
    const auto colours = [&] {
        // Undo puts new objects in place of the old ones.
        const CMaterial& now = *ListParticlesTypes(document.GetRootFolder()).back()->materialLink.Resolve();
        return std::pair(LoadFrameImage(now.GetLayer(0).pictures, 0).pixel(0, 0),
                         LoadFrameImage(now.GetLayer(1).pictures, 0).pixel(0, 0));
    };
    ASSERT_TRUE(ReloadTextures(document, type));
    EXPECT_EQ(colours(), std::pair(kGreen, kBlue));
    document.Undo();
    EXPECT_EQ(colours(), std::pair(kGreen, kRed)) << "the second layer's step comes off first";
    ASSERT_TRUE(document.CanUndo());
    document.Undo();
    EXPECT_EQ(colours(), std::pair(kRed, kRed));
}

TEST(VideoField, NamesEachFieldOrderInTheEditorsLanguage)
{
    const CVideoField& field = GetVideoField();
    EXPECT_EQ(field.GetTitle(), "Separate fields:");
    const std::pair<int, const char*> cases[] = {
        {-1, ""}, {0, "Off"}, {1, "Upper field first"}, {2, "Lower field first"}, {3, ""}};
    for (const auto& [order, text] : cases)
        EXPECT_EQ(field.GetText(order), text) << order;
    EXPECT_EQ(&GetVideoField(), &field) << "made once";
}

TEST_F(FilesTest, ASavedPathStartsBehindTheSplitter)
{
    Filer& picture = *CreateParticlesType(Add(CreateEmitter()))->materialLink.Resolve()->GetLayerPicture(0).GetFiler();
    picture.sourcePath = "/game/Art/fx/art/a.png";
    const std::pair<const char*, const char*> cases[] = {
        {"ART/", "fx/art/a.png"}, {"sound", "/game/Art/fx/art/a.png"}, {"", "/game/Art/fx/art/a.png"}};
    for (const auto& [splitter, saved] : cases) {
        GetEditorOptions().pathSplitter = splitter;
        ASSERT_TRUE(document.Save(Path("a.ptc")));
        EXPECT_EQ(picture.exportPath, saved);
    }
}

TEST(LoadSourceDialog, RemembersItsAnswersAndAllowsFramesOnlyFromFiles)
{
    Settings().clear();
    CDialogFromLoad first(true);
    EXPECT_TRUE(!first.IsFromStore() && first.AddsFrames() && first.findChild<QWidget*>("1043")->isEnabled());
    first.findChild<QAbstractButton*>("1146")->click();
    EXPECT_FALSE(first.findChild<QWidget*>("1043")->isEnabled());
    first.accept();

    CDialogFromLoad shared(false);
    EXPECT_TRUE(shared.IsFromStore());
    shared.findChild<QAbstractButton*>("1147")->click();
    EXPECT_FALSE(shared.AddsFrames() || shared.findChild<QWidget*>("1043")->isEnabled());
}

}  // namespace
}  // namespace Zuverida
