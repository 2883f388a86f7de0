#include "editor/base/language.h"
#include "editor/grid/grid_valuer.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/key_captions.h"
#include "editor/timeline/track_window.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/physics_items.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace Zuverida {
namespace {

class ObjectControlsTest : public EditorWindowTest {
protected:
    template <class Widget>
    Widget& Control(const char* name)
    {
        auto* widget = frame.findChild<QWidget*>("ObjectControls")->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }

    void Choose(const char* list, int index)
    {
        auto& combo = Control<QComboBox>(list);
        ASSERT_TRUE(combo.isVisible());
        QTest::mouseClick(&combo, Qt::LeftButton);
        QAbstractItemView* popup = combo.view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
        for (int at = combo.currentIndex(); at != index; at += at < index ? 1 : -1)
            QTest::keyClick(popup, at < index ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(popup, Qt::Key_Return);
        QCoreApplication::processEvents();
        Activate();
    }

    void Click(const char* box)
    {
        auto& check = Control<QCheckBox>(box);
        ASSERT_TRUE(check.isVisible()) << box;
        QTest::mouseClick(&check, Qt::LeftButton, {}, {6, check.height() / 2});
        QCoreApplication::processEvents();
    }

    template <class Item>
    Item& Add()
    {
        auto item = std::make_shared<Item>();
        document.GetRootFolder().InsertChild(item);
        document.Select({item.get()});
        QCoreApplication::processEvents();
        return *item;
    }

    template <class Item>
    Item& Selected()
    {
        return *dynamic_cast<Item*>(document.GetSelectedObject());
    }
};

TEST_F(ObjectControlsTest, AnObstacleChangesShapeAndSideInOneStepEach)
{
    Add<CObstacle>();
    EXPECT_FALSE(Control<QCheckBox>("viewport background").isVisible());
    EXPECT_EQ(Control<QComboBox>("obstacle shape").itemText(0), "Circle");
    Choose("obstacle shape", 1);
    EXPECT_EQ(Selected<CObstacle>().shape, ObstacleForm::Segment);
    Click("3d");
    EXPECT_TRUE(Selected<CObstacle>().is3d);
    EXPECT_EQ(Control<QComboBox>("obstacle shape").itemText(1), "Plane");
    EXPECT_EQ(Control<QComboBox>("obstacle shape").currentIndex(), 1);
    // Every name fits.
    QCoreApplication::processEvents();
    auto& shapes = Control<QComboBox>("obstacle shape");
    EXPECT_GE(shapes.width(), shapes.fontMetrics().horizontalAdvance("Parallelepiped") + 16);

    document.Undo();
    EXPECT_FALSE(Selected<CObstacle>().is3d);
    document.Undo();
    EXPECT_EQ(Selected<CObstacle>().shape, ObstacleForm::Rectangle);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(ObjectControlsTest, WindsAndCameras)
{
    Add<CWind>();
    EXPECT_FALSE(Control<QComboBox>("obstacle shape").isVisible());
    EXPECT_EQ(Control<QCheckBox>("3d").text(), "3d wind");
    Click("3d");
    EXPECT_TRUE(Selected<CWind>().is3d);

    CCamera& camera = Add<CCamera>();
    camera.SetId(77);
    camera.SetName("Side view");
    document.Select({&camera});
    QCoreApplication::processEvents();
    Click("viewport background");
    EXPECT_TRUE(Selected<CCamera>().sizeFromBackground);

    // An effect has none of them; with a camera in the document it has the camera list alone.
    const auto emitter = MakeEmitter("Seen");
    document.GetRootFolder().InsertChild(emitter);
    document.Select({emitter.get()});
    QCoreApplication::processEvents();
    for (const char* name : {"obstacle shape", "3d", "viewport background"})
        EXPECT_FALSE(Control<QWidget>(name).isVisible()) << name;
    EXPECT_TRUE(Control<QWidget>("camera").isVisible());
}

// An effect is seen through a camera chosen from the document's cameras, each choice one undo step.
TEST_F(ObjectControlsTest, AnEffectChoosesTheCameraItIsSeenThrough)
{
    const auto emitter = MakeEmitter("Seen");
    document.GetRootFolder().InsertChild(emitter);
    document.Select({emitter.get()});
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.findChild<QWidget*>("ObjectControls")->isVisible()) << "no camera to choose";

    for (const auto& [id, name] : {std::pair{77, "Side view"}, std::pair{78, "Top view"}}) {
        auto camera = std::make_shared<CCamera>();
        camera->SetId(id);
        camera->SetName(name);
        document.GetRootFolder().InsertChild(camera);
    }
    document.UpdateViews();
    QCoreApplication::processEvents();
    auto& list = Control<QComboBox>("camera");
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(0), "No camera");
    EXPECT_EQ(list.itemText(2), "Top view");
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_FALSE(Control<QCheckBox>("custom camera").isChecked()) << "beside no camera";
    EXPECT_FALSE(Control<QCheckBox>("custom camera").isEnabled());

    Choose("camera", 2);
    EXPECT_EQ(Selected<CItem2>().cameraId, 78);
    EXPECT_TRUE(Control<QCheckBox>("custom camera").isChecked());
    Click("custom camera");
    EXPECT_FALSE(Selected<CItem2>().useCamera);

    document.Undo();
    EXPECT_TRUE(Selected<CItem2>().useCamera);
    EXPECT_EQ(Control<QComboBox>("camera").currentIndex(), 2) << "the list shows the choice again";
    document.Undo();
    EXPECT_EQ(Selected<CItem2>().cameraId, kNoCamera);
    EXPECT_EQ(Control<QComboBox>("camera").currentIndex(), 0);
    EXPECT_FALSE(Control<QCheckBox>("custom camera").isChecked());
}

TEST_F(ObjectControlsTest, ACameraChoosesTheEmitterItIsMeantForAsOneStep)
{
    for (const auto& [id, name] : {std::pair{31, "Smoke"}, std::pair{32, "Sparks"}}) {
        auto emitter = MakeEmitter(name);
        emitter->SetId(id);
        document.GetRootFolder().InsertChild(emitter);
    }
    Add<CCamera>();
    auto& list = Control<QComboBox>("camera emitter");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(0), "For any emitter");
    EXPECT_EQ(list.itemText(2), "Sparks");
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_FALSE(Control<QWidget>("camera").isVisible()) << "a camera is seen through no camera";

    Choose("camera emitter", 2);
    EXPECT_EQ(Selected<CCamera>().setting, 32);
    document.Undo();
    EXPECT_EQ(Selected<CCamera>().setting, -1);
    EXPECT_EQ(Control<QComboBox>("camera emitter").currentIndex(), 0);
    EXPECT_FALSE(document.CanUndo());

    document.Select({document.GetRootFolder().Children()[0].get()});
    QCoreApplication::processEvents();
    EXPECT_FALSE(Control<QWidget>("camera emitter").isVisible()) << "an emitter has no such list";
}

// The row of a key array; null when the track window shows none.
KeyArrayRow* FindKeyRow(CTrackWnd& window, KeyKind kind)
{
    for (int i = 0; i < window.GetRowCount(); ++i)
        for (GRID_ROW* row = window.GetTopRow(i); row; row = GRID_ROW::Next(row, window.GetTopRow(i), false))
            if (row->kind == kKeyArrayRow && static_cast<KeyArrayRow*>(row)->GetKeys().GetKind() == kind)
                return static_cast<KeyArrayRow*>(row);
    return nullptr;
}

// Typing a position and pressing Tab goes on to the next component, not to the controls of the band.
TEST_F(ObjectControlsTest, TabFromAnObstaclesXTypesIntoItsY)
{
    Add<CObstacle>();
    auto& window = *frame.findChild<CTrackWnd*>();
    window.repaint();
    KeyArrayRow* position = FindKeyRow(window, KeyKind::Position);
    ASSERT_TRUE(position);
    ASSERT_GE(position->GetEditors().size(), 2u);
    CElementValuer& x = *position->GetEditors()[0];
    CElementValuer& y = *position->GetEditors()[1];
    ASSERT_FALSE(x.GetPaintedRect().IsEmpty());
    QTest::mouseClick(&window, Qt::LeftButton, {}, x.GetPaintedRect().ToQRect().center());
    ASSERT_TRUE(window.IsEditing());
    QLineEdit& field = window.GetEditor();
    field.selectAll();
    QTest::keyClicks(&field, "12");
    QTest::keyClick(&field, Qt::Key_Tab);
    EXPECT_EQ(window.GetEditedValuer(), &y.GetValuer());
    EXPECT_TRUE(window.IsEditing());
    EXPECT_TRUE(field.hasFocus());
    EXPECT_FALSE(Control<QComboBox>("obstacle shape").hasFocus());
    field.selectAll();
    QTest::keyClicks(&field, "34");
    QTest::keyClick(&field, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(window.GetEditedValuer(), &x.GetValuer());
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(x.GetValuer().GetValue(), 12);
    EXPECT_DOUBLE_EQ(y.GetValuer().GetValue(), 34);
}

// An obstacle keys its position alone, a wind all but its position.
TEST_F(ObjectControlsTest, OnlyTheArraysThatAnObjectUsesAreKeyable)
{
    const struct {
        KeyKind kind;
        bool obstacle, wind;
    } cases[] = {
        {KeyKind::Position, true, false},
        {KeyKind::Rotation, false, true},
        {KeyKind::Scale, false, true},
    };
    Add<CObstacle>();
    auto& window = *frame.findChild<CTrackWnd*>();
    for (const auto& c : cases) {
        KeyArrayRow* row = FindKeyRow(window, c.kind);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->GetKeys().keyable, c.obstacle) << static_cast<int>(c.kind);
    }
    // A click on the toggle of the size keys adds none.
    window.repaint();
    KeyArrayRow& size = *FindKeyRow(window, KeyKind::Scale);
    const GRID_COLUMN& number = window.GetColumn(kColumnNumber);
    const GridRect toggle =
        KeyArrayRow::GetToggleRect({number.x, size.y, number.x + number.width, size.y + window.GetRowHeight()});
    QTest::mouseClick(&window, Qt::LeftButton, {}, toggle.ToQRect().center());
    EXPECT_FALSE(size.GetKeys().HasKeys());

    Add<CWind>();
    for (const auto& c : cases) {
        KeyArrayRow* row = FindKeyRow(window, c.kind);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->GetKeys().keyable, c.wind) << static_cast<int>(c.kind);
    }
}

TEST(KeyRowCaptions, SayWhatTheArraysOfObstaclesWindsAndCamerasMean)
{
    CObstacle obstacle;
    CWind wind;
    CCamera camera;
    const auto caption = [](CItem2& item, KeyKind kind) {
        CTrack& track = item.GetTrack(true);
        return std::string(GetKeyRowCaption(track, *track.GetPropertyTree().GetKeyArrays(kind).front()));
    };
    EXPECT_EQ(caption(obstacle, KeyKind::Scale), "KSize");
    EXPECT_EQ(caption(obstacle, KeyKind::Position), "KPosition");
    EXPECT_EQ(caption(wind, KeyKind::Rotation), "KDirection");
    EXPECT_EQ(caption(wind, KeyKind::Scale), "KStrength");
    EXPECT_EQ(caption(camera, KeyKind::Scale), "KFOV");
    EXPECT_EQ(caption(camera, KeyKind::Opacity), "KAspectRatio");
    EXPECT_EQ(caption(camera, KeyKind::Anchor), "KTarget");
    EXPECT_EQ(Text("KFOV"), "FOV");
}

}  // namespace
}  // namespace Zuverida
