#include "editor/base/language.h"
#include "editor/content/graphics_content.h"
#include "editor/editors/frames/found_textures.h"
#include "editor/sceneview/scene_window.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/model/items/graphics.h"
#include "engine/pictures/picture_list.h"
#include "tests/editor/editors/frames_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace Zuverida {
namespace {

constexpr QRgb kWood = 0xFF20C040;
constexpr std::string_view kLargerObj = "v 0 0 0\nv 9 0 0\nv 0 9 0\nf 1 2 3\n";

class ModelPage : public FramesTest {
protected:
    void SetUp() override
    {
        FramesTest::SetUp();
        ShowPage(1, true);
        WritePicture("wood.png", kWood);
    }

    /// A tetrahedron for each texture.
    QString WriteTexturedModel(std::initializer_list<std::string> textures) const
    {
        std::string materials;
        std::string model = "mtllib box.mtl\nv 1 1 1\nv 1 -1 -1\nv -1 1 -1\nv -1 -1 1\nvt 0.5 0.5\n";
        for (const std::string& texture : textures) {
            materials += "newmtl " + texture + "\nmap_Kd " + texture + "\n";
            model += "usemtl " + texture + "\nf 1/1 2/1 3/1\nf 1/1 4/1 2/1\nf 1/1 3/1 4/1\nf 2/1 4/1 3/1\n";
        }
        WriteText("box.mtl", materials);
        return WriteText("box.obj", model);
    }

    void DropAnswering(const QString& path, const std::function<void(QDialog&)>& answer)
    {
        Answering(answer, [&] { DropFiles(*page, {path}); });
    }

    bool SceneShows(QRgb colour) const
    {
        const QImage image = frame.findChild<CTV*>()->grabFramebuffer();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour)
                    return true;
        return false;
    }
};

TEST_F(ModelPage, ATexturedModelFliesWithItsNewMaterialAfterOneStep)
{
    DropAnswering(WriteTexturedModel({"wood.png"}), [&](QDialog& dialog) {
        Click(1230, &dialog);
        Click(1, &dialog);
    });
    EXPECT_EQ(Type().GetPictureState(), 1);
    EXPECT_EQ(Material().name, "wood");
    EXPECT_FALSE(Type().materialLink.HasOwnMaterial());
    EXPECT_TRUE(Material().GetLayerPictureData(0).flipY);
    EXPECT_EQ(Material().GetLayerPictureData(0).blending, BlendMode::Opacity);
    EXPECT_TRUE(QTest::qWaitFor([&] { return SceneShows(kWood); }));

    document.Undo();
    EXPECT_EQ(Counter(), "0/0");
    EXPECT_TRUE(Type().materialLink.HasOwnMaterial());
    EXPECT_EQ(Resources().library->materials.GetCount(), 0);
    EXPECT_FALSE(document.CanUndo());

    // A shared material is kept without a question.
    document.Redo();
    DropFiles(*page, {WriteTexturedModel({"wood.png"})});
    EXPECT_EQ(Resources().library->materials.GetCount(), 1);
}

TEST_F(ModelPage, TheOnlyTextureCanBeThePictureAndCancelLoadsTheModelAlone)
{
    const QString model = WriteTexturedModel({"wood.png"});
    DropAnswering(model, [&](QDialog& dialog) { Click(2, &dialog); });
    EXPECT_EQ(NamesIn(Type().models), "box.obj");
    EXPECT_EQ(NamesIn(Material().GetLayerPicture(0)), "picture.png");

    DropAnswering(model, [&](QDialog& dialog) { Click(1093, &dialog); });
    EXPECT_TRUE(Type().materialLink.HasOwnMaterial());
    EXPECT_TRUE(Material().GetLayerPicture(0).IsLink());
    EXPECT_EQ(NamesIn(Material().GetLayerPicture(0)), "wood.png");
    EXPECT_FALSE(Material().GetLayerPictureData(0).flipY);
}

TEST_F(ModelPage, ATextureThatWasNotFoundNeverBecomesThePicture)
{
    CPictureListLib missing;
    auto file = missing.CreateFiler();
    file->name = "gone.png";
    missing.InsertFiler(std::move(file));
    CMeshListLib models;
    Answering([&](QDialog& dialog) { Click(1093, &dialog); },
              [&] { OfferTextures(Resources(), Type(), models, std::span(&missing, 1)); });
    EXPECT_EQ(NamesIn(Material().GetLayerPicture(0)), "picture.png");
    EXPECT_FALSE(Material().GetLayerPicture(0).IsLink());
}

TEST_F(ModelPage, TheDialogListsWhatIsMissingAndWantsAFreeName)
{
    for (const char* name : {"wood", "wood2"}) {
        CMaterialManager& materials = Resources().library->materials;
        materials.FindById(materials.Add(std::make_unique<CMaterial>()))->name = name;
    }
    WriteText("here.psd", "a picture of another program");
    DropAnswering(WriteTexturedModel({"wood.png", "gone.png", "odd.psd", "here.psd"}), [&](QDialog& dialog) {
        QStringList lines;
        const auto& list = Control<QListWidget>(1043, &dialog);
        for (int row = 0; row < list.count(); ++row)
            lines << list.item(row)->text();
        EXPECT_EQ(ToUtf8(lines.join('|')),
                  "+ wood.png|- gone.png|- odd.psd (unsupported format)|+ here.psd (unsupported format)");
        EXPECT_FALSE(Control(1093, &dialog).isEnabled());

        auto& name = Control<QLineEdit>(1362, &dialog);
        EXPECT_EQ(name.text(), "wood3");
        for (const char* typed : {"", "wood2", "oak"}) {
            EXPECT_TRUE(dialog.isVisible());
            name.setText(typed);
            Click(1, &dialog);
        }
    });
    EXPECT_EQ(user.errors.size(), 1);
    EXPECT_EQ(user.errorTitles, QStringList{GetProductTitle()});
    EXPECT_EQ(Material().name, "oak");
    EXPECT_EQ(Material().GetLayerCount(), 1);
}

TEST_F(ModelPage, AModelItemGetsTheTexturesOnce)
{
    auto& item = static_cast<CGraphicsModel&>(document.GetRootFolder().InsertChild(std::make_shared<CGraphicsModel>()));
    const auto offer = [&](const auto& models, auto textures) { OfferTextures(Resources(), item, models, textures); };
    for (int load = 0; load < 2; ++load) {
        Answering(
            [&](QDialog& dialog) {
                EXPECT_FALSE(Control(1093, &dialog).isEnabled());
                Click(1, &dialog);
            },
            [&] { SetFiles(document, item, {WriteTexturedModel({"wood.png"})}, offer); });
    }
    ASSERT_EQ(item.GetMaterial().GetLayerCount(), 1);
    EXPECT_TRUE(item.GetMaterial().GetLayerPicture(0).LinksTo(*Resources().modelTextures.GetList(0)));
}

TEST_F(ModelPage, BadFilesAreReportedAndOnlyReplacingSortsTheParticles)
{
    DropFiles(*page, {Path("wood.png"), WriteText("empty.obj", "v 0 0 0\n")});
    EXPECT_EQ(user.errors, (QStringList{"File empty.obj does not contain triangle models.",
                                        "File " + Path("wood.png") + " has invalid extension."}));
    EXPECT_FALSE(document.IsModified());

    Append({Path("empty.obj"), WriteText("a.obj", kTriangleObj), Path("gone.obj")});
    EXPECT_TRUE(user.errors.contains("File gone.obj " + Text("does not exist") + ".")) << "without its folder";
    EXPECT_EQ(NamesIn(Type().models), "a.obj");
    EXPECT_EQ(Type().GetOwner().sortingMode, SortingMode::None);
    EXPECT_TRUE(Type().colourSets.items.at(0).IsEmpty());

    DropFiles(*page, {WriteText("coloured.obj", "v 0 0 0 1 0 0\nv 4 0 0 0 1 0\nv 0 2 0 0 0 1\nf 1 2 3\n")});
    EXPECT_EQ(NamesIn(Type().models), "coloured.obj");
    EXPECT_EQ(Type().GetOwner().sortingMode, SortingMode::CameraNear);
    EXPECT_EQ(Type().colourSets.items.at(0).steps.size(), 1u);
}

TEST_F(ModelPage, AppendingKeepsStoredModelsAndTheControlsSetTheType)
{
    DropFiles(*page, {WriteText("a.obj", kTriangleObj)});
    Click(1136);
    EXPECT_TRUE(Type().models.IsLink());
    Append({WriteText("b.obj", kLargerObj)});
    EXPECT_EQ(NamesIn(Type().models), "a.obj b.obj");

    Click(1131);
    Click(1426);
    Click(1377);
    Choose(1043, 2);
    Choose(1645, 2);
    EXPECT_TRUE(Type().randomStartModel && Type().modelSpeedRange && Type().modelFrameOnLife);
    EXPECT_EQ(Type().cameraOrientation, CameraOrientation::Partial);
    EXPECT_EQ(Type().axis, AxisDirection::PlusZ);
    EXPECT_EQ(Control<QAbstractButton>(1137).text(), "Model Pivot");
    EXPECT_EQ(Control<QAbstractButton>(1596).text(), Text("VertexesColor"));
}

TEST_F(ModelPage, UpdatesFromTheSourceFileAndInTwoDimensionsOnlySavesOrDeletes)
{
    DropFiles(*page, {WriteText("a.obj", kTriangleObj)});
    WriteText("a.obj", kLargerObj);
    // The page keeps its update command out of sight.
    EXPECT_FALSE(Control(1315).isVisibleTo(page));
    Control<QAbstractButton>(1315).click();

    SetShape(Type().GetOwner(), ShapeKind::Point, 0, 0, false);
    document.UpdateViews();
    EXPECT_EQ(EnabledOf({1480, 1118, 1119, 1122, 1124, 1315, 1135, 1043, 1645, 1137, 1596}), (std::vector{1119, 1124}));
    user.paths = {Path("out.obj")};
    Click(1119);
    Filer saved;
    ASSERT_TRUE(saved.LoadFromFile(folder.Path("out.obj")));
    EXPECT_TRUE(std::ranges::equal(saved.Data(), kLargerObj));

    Click(1124);
    DropFiles(*page, {Path("a.obj")});
    EXPECT_EQ(Counter(), "0/0");
    EXPECT_EQ(EnabledOf({1119, 1124, 1129}), (std::vector{1119, 1124})) << "kept enabled though there is nothing";
    user.paths = {Path("none.obj")};
    Click(1119);
    Click(1124);
    EXPECT_FALSE(QFile::exists(Path("none.obj"))) << "no models, nothing saved";
    SetShape(Type().GetOwner(), ShapeKind::Point, 0, 0, true);
    document.UpdateViews();
    EXPECT_EQ(EnabledOf({1118, 1119, 1122, 1124, 1137, 1596}), (std::vector{1118, 1137, 1596}));
    // Without models the pivot and the colour sets open nothing.
    bool opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    watch.start(0);
    for (const int id : {1137, 1596})
        Click(id);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(ModelPage, SaveWritesTheShownModelAloneAndTheDialogTakesAModelTypeByDefault)
{
    user.paths = {WriteText("a.obj", kTriangleObj), WriteText("b.obj", kLargerObj)};
    Click(1480);
    EXPECT_EQ(user.request.extension, "fbx");
    ASSERT_EQ(NamesIn(Type().models), "a.obj b.obj");
    while (Counter() != "2/2")
        Click(1121);

    user.paths = {Path("out.obj")};
    Click(1119);
    Filer saved;
    ASSERT_TRUE(saved.LoadFromFile(folder.Path("out.obj")));
    EXPECT_TRUE(std::ranges::equal(saved.Data(), kLargerObj));
    for (const char* numbered : {"out1.obj", "out2.obj"})
        EXPECT_FALSE(QFile::exists(Path(numbered))) << numbered;
}

TEST_F(ModelPage, TheFoundTexturesOpenOverTheEditorThoughNoWindowIsActive)
{
    auto& item = static_cast<CGraphicsModel&>(document.GetRootFolder().InsertChild(std::make_shared<CGraphicsModel>()));
    const auto offer = [&](const auto& models, auto textures) { OfferTextures(Resources(), item, models, textures); };
    // As just after a file dialog has closed.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.hide();
    QCoreApplication::processEvents();
    ASSERT_FALSE(QApplication::activeWindow());

    const QWidget* parent = nullptr;
    Answering(
        [&](QDialog& dialog) {
            parent = dialog.parentWidget();
            dialog.reject();
        },
        [&] { SetFiles(document, item, {WriteTexturedModel({"wood.png"})}, offer); });
    EXPECT_EQ(parent, &frame);
}

}  // namespace
}  // namespace Zuverida
