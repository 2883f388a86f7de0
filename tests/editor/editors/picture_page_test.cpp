#include "editor/base/language.h"
#include "editor/base/tee_file_mode.h"
#include "editor/widgets/valuer.h"
#include "tests/editor/editors/frames_fixture.h"
#include "tests/support/test_pictures.h"

#include <QFile>
#include <QLabel>

namespace Zuverida {
namespace {

class PicturePage : public FramesTest {
protected:
    void SetUp() override
    {
        FramesTest::SetUp();
        ShowPage(0, false);
        files = {WritePicture("f10.png", 0x80FF0000), WritePicture("f2.png", 0x8000FF00),
                 WritePicture("f1.png", 0x800000FF)};
    }

    CPictureListLib& Frames() const { return *Material().GetCurrentPicture(); }
    PICTURE_DATA& Data() const { return *Material().GetCurrentPictureData(); }

    QStringList files;
};

TEST_F(PicturePage, DroppedFilesBecomeFramesInOrderAsOneStepAndOutliveTheFiles)
{
    DropFiles(*page, files);
    for (const QString& path : files)
        ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(NamesIn(Frames()), "f1.png f2.png f10.png");
    EXPECT_EQ(Counter(), "3/3");

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(NamesIn(Frames()), "picture.png");
    EXPECT_FALSE(document.CanUndo());

    document.Redo();
    const NodePlace place = document.GetPlace(document.GetSelection());
    ASSERT_TRUE(document.Save(Path("saved.ptc")));
    ASSERT_TRUE(document.Open(Path("saved.ptc")));
    document.Select(document.FindNode(place));
    ASSERT_EQ(NamesIn(Frames()), "f1.png f2.png f10.png");
    EXPECT_EQ(Frames().GetFiler(2)->LoadPicture()->GetPixel(0, 0), 0x80FF0000);
}

TEST_F(PicturePage, FramesStayWhenNoFileLoads)
{
    DropFiles(*page, {WriteText("model.obj", kTriangleObj), WriteText("film.avi", "")});
    EXPECT_TRUE(user.errors.isEmpty());

    DropFiles(*page, {WriteText("broken.png", "no picture"), Path("gone.png")});
    EXPECT_EQ(user.errors.size(), 2);
    EXPECT_TRUE(user.errors.contains("File gone.png does not exist."));
    EXPECT_EQ(NamesIn(Frames()), "picture.png");
    EXPECT_FALSE(document.IsModified());
}

TEST_F(PicturePage, TheButtonAppendsAndThePreviewReplacesAndOpaquePicturesStopBlending)
{
    Append({files[1]});
    EXPECT_EQ(NamesIn(Frames()), "picture.png f2.png");
    EXPECT_EQ(Data().blending, BlendMode::Normal);

    user.paths = {WritePicture("wall.png", 0xFF808080)};
    Click(1002);
    EXPECT_EQ(user.request.extension, "tga") << "a name typed without a type";
    EXPECT_EQ(NamesIn(Frames()), "wall.png");
    EXPECT_EQ(Control<QComboBox>(1641).currentText(), "Opacity");
}

TEST_F(PicturePage, BrowsingWrapsAndIsNoEditAndControlsFollowTheFrameCount)
{
    const std::vector<int> all{1119, 1120, 1122, 1124, 1129, 1131, 1132, 1135, 1137, 1315, 1377, 1640};
    DropFiles(*page, files);
    EXPECT_EQ(EnabledOf(all), all);
    EXPECT_EQ(Control<QLabel>(1129).text(), Text("List frame"));
    EXPECT_EQ(Control<QAbstractButton>(1137).text(), "Pivot");
    EXPECT_EQ(Control<QAbstractButton>(1606).text(), "List");
    EXPECT_TRUE(Control(1315).isVisibleTo(page));
    SetTeeFileMode(true);
    document.UpdateViews();
    EXPECT_EQ(EnabledOf({1135, 1136}), std::vector<int>{}) << "started on a timeline's file";
    SetTeeFileMode(false);
    document.UpdateViews();

    const int changes = document.GetChangeCount();
    Click(1121);
    EXPECT_EQ(Counter(), "1/3");
    Click(1120);
    Click(1120);
    EXPECT_EQ(Counter(), "2/3");
    EXPECT_EQ(document.GetChangeCount(), changes);

    Click(1122);
    EXPECT_EQ(NamesIn(Frames()), "f1.png f10.png");
    Click(1122);
    EXPECT_EQ(Counter(), "1/1");
    EXPECT_EQ(EnabledOf(all), (std::vector{1119, 1122, 1124, 1135, 1137, 1315, 1640}));
    Click(1124);
    EXPECT_EQ(Counter(), "0/0");
    EXPECT_EQ(EnabledOf(all), std::vector{1137}) << "the pivot needs no frames";
}

TEST_F(PicturePage, SetsTimingFlipAndBlending)
{
    DropFiles(*page, files);
    auto& maxSpeed = Control<CValuer>(1426);
    EXPECT_FALSE(maxSpeed.isEnabled());
    Click(1426);
    EXPECT_TRUE(maxSpeed.isEnabled());
    Control<CValuer>(1132).SetText("12.5");
    maxSpeed.SetText("500");
    Click(1131);
    Click(1377);
    Choose(1640, 5);
    Choose(1641, 1);

    const PICTURE_DATA& data = Data();
    EXPECT_TRUE(data.randomRate && data.randomStart && data.overLife);
    EXPECT_EQ(std::pair(data.rateMin, data.rateMax), std::pair(12.5f, 99.9f));
    EXPECT_TRUE(!data.flipX && data.flipY && data.randomFlip);
    EXPECT_EQ(data.blending, BlendMode::Add);
    EXPECT_TRUE(EnabledOf({1131, 1132, 1426}).empty());
    EXPECT_FALSE(maxSpeed.isEnabled());
}

// The graphs of a particle type hand dropped pictures to its pictures page, though another page is in front.
TEST_F(PicturePage, PicturesDroppedOnAGraphBecomeTheTypesFrames)
{
    frame.findChild<QTabWidget*>()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    auto* graph = frame.findChild<QWidget*>("2002");
    ASSERT_TRUE(graph && graph->isVisible());
    DropFiles(*graph, files);
    EXPECT_EQ(NamesIn(Frames()), "f1.png f2.png f10.png");
    EXPECT_EQ(frame.findChild<QTabWidget*>()->currentIndex(), 2);
}

TEST_F(PicturePage, EqualFramesAreStoredOnceAndAreReplacedInsteadOfJoined)
{
    DropFiles(*page, files);
    for (const int button : {1136, 1135, 1136}) {
        Click(button);
        EXPECT_EQ(Frames().IsLink(), button == 1136);
        EXPECT_EQ(Control(1122).isEnabled(), button == 1135);
        EXPECT_EQ(Frames().GetFrameCount(), 3);
        EXPECT_EQ(Resources().pictures->GetListCount(), 1);
    }
    Append({files[0]});
    EXPECT_EQ(NamesIn(Frames()), "f10.png");
    EXPECT_TRUE(Control<QAbstractButton>(1135).isChecked());
}

TEST_F(PicturePage, UpdatesFromTheSourceFilesAndSaves)
{
    DropFiles(*page, {files[2]});
    WritePicture("f1.png", 0x80123456);
    Click(1315);
    user.paths = {Path("out.png")};
    Click(1119);

    Filer saved;
    ASSERT_TRUE(saved.LoadFromFile(folder.Path("out.png")));
    EXPECT_EQ(saved.LoadPicture()->GetPixel(0, 0), 0x80123456);
}

TEST_F(PicturePage, WorksOnTheChosenLayerOfASharedMaterial)
{
    auto shared = std::make_unique<CMaterial>();
    shared->AddLayer(MakePictureList({0x80FFFFFF}));
    shared->AddLayer(MakePictureList({0x80000000}), BlendMode::Add);
    Type().materialLink.library = Resources().library;
    Type().materialLink.SetTarget(Resources().library->materials.Add(std::move(shared)));
    document.UpdateViews();
    EXPECT_TRUE(Control(1584).isVisibleTo(page));
    EXPECT_FALSE(Control(1315).isVisibleTo(page)) << "updating textures is for an own material";

    Choose(1584, 1);
    DropFiles(*page, files);
    EXPECT_TRUE(Material().GetLayerPicture(1).IsLink());
    EXPECT_EQ(NamesIn(Material().GetLayerPicture(1)), "f1.png f2.png f10.png");

    Click(1124);
    ASSERT_EQ(Material().GetLayerCount(), 2);
    EXPECT_EQ(NamesIn(Material().GetLayerPicture(0)), "picture.png");
    EXPECT_EQ(Counter(), "0/0");
    EXPECT_EQ(Data().blending, BlendMode::Normal);
    document.Undo();
    EXPECT_EQ(Counter(), "1/3");
    EXPECT_EQ(Data().blending, BlendMode::Add);
}

TEST_F(PicturePage, ATypeWhoseMaterialIsGoneGetsANewOne)
{
    Type().materialLink.SetTarget(77);
    document.UpdateViews();
    EXPECT_EQ(Counter(), "0/0");
    DropFiles(*page, {files[2]});
    EXPECT_EQ(NamesIn(Frames()), "f1.png");
}

}  // namespace
}  // namespace Zuverida
