#include "editor/base/language.h"
#include "editor/grid/grid_list.h"
#include "editor/grid/grid_valuer.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/key_captions.h"
#include "editor/timeline/object_elements.h"
#include "editor/timeline/track_window.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/physics_items.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"

#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace Zuverida {
namespace {

class ObjectControlsTest : public EditorWindowTest {
protected:
    CTrackWnd& Window() { return *frame.findChild<CTrackWnd*>(); }

    /// The control of the band with the identifier.
    template <class Element>
    Element& Control(int id)
    {
        CTrackWnd& window = Window();
        for (int i = 0; i < window.GetElementCount(); ++i)
            if (window.GetElement(i)->id == id)
                return *dynamic_cast<Element*>(window.GetElement(i));
        throw std::logic_error("no such control");
    }
    CElementList& List(int id) { return Control<CElementList>(id); }
    CElementCheckBox& Check(int id) { return Control<CElementCheckBox>(id); }

    /// Opens the list's menu and chooses the entry at `index`.
    void Choose(int list, int index)
    {
        CElementList& element = List(list);
        ASSERT_TRUE(element.IsVisibleAndEnabled());
        QTimer::singleShot(0, [index] {
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
            auto& menu = *qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QList<QAction*> entries;
            for (QAction* action : menu.actions())
                if (!action->isSeparator())
                    entries.push_back(action);
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entries[index]).center());
        });
        Window().repaint();
        QTest::mouseClick(&Window(), Qt::LeftButton, {}, element.GetRect().ToQRect().center());
        QCoreApplication::processEvents();
        Activate();
    }

    void Click(int box)
    {
        CElementCheckBox& check = Check(box);
        ASSERT_TRUE(check.IsVisibleAndEnabled()) << box;
        Window().repaint();
        QTest::mouseClick(&Window(), Qt::LeftButton, {}, check.GetRect().ToQRect().center());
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
    EXPECT_FALSE(Check(kViewportBackgroundCheck).IsVisible());
    EXPECT_EQ(List(kObstacleShapeList).GetItem(0).text, "Circle");
    Choose(kObstacleShapeList, 1);
    EXPECT_EQ(Selected<CObstacle>().shape, ObstacleForm::Segment);
    Click(kPhysics3dCheck);
    EXPECT_TRUE(Selected<CObstacle>().is3d);
    EXPECT_EQ(List(kObstacleShapeList).GetItem(1).text, "Plane");
    EXPECT_EQ(List(kObstacleShapeList).GetCurSel(), 1);
    // Every name fits.
    EXPECT_GE(List(kObstacleShapeList).cx, Window().fontMetrics().horizontalAdvance("Parallelepiped") + 16);

    document.Undo();
    EXPECT_FALSE(Selected<CObstacle>().is3d);
    document.Undo();
    EXPECT_EQ(Selected<CObstacle>().shape, ObstacleForm::Rectangle);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(ObjectControlsTest, WindsAndCameras)
{
    Add<CWind>();
    EXPECT_FALSE(List(kObstacleShapeList).IsVisible());
    EXPECT_EQ(Check(kPhysics3dCheck).label, "3d wind");
    Click(kPhysics3dCheck);
    EXPECT_TRUE(Selected<CWind>().is3d);

    CCamera& camera = Add<CCamera>();
    camera.SetId(77);
    camera.SetName("Side view");
    document.Select({&camera});
    QCoreApplication::processEvents();
    Click(kViewportBackgroundCheck);
    EXPECT_TRUE(Selected<CCamera>().sizeFromBackground);

    // An effect has none of them; with a camera in the document it has the camera list alone.
    const auto emitter = MakeEmitter("Seen");
    document.GetRootFolder().InsertChild(emitter);
    document.Select({emitter.get()});
    QCoreApplication::processEvents();
    for (const int id : {kObstacleShapeList, kPhysics3dCheck, kViewportBackgroundCheck})
        EXPECT_FALSE(Control<ELEMENT>(id).IsVisible()) << id;
    EXPECT_TRUE(List(kCameraList).IsVisible());
}

// An effect is seen through a camera chosen from the document's cameras, each choice one undo step.
TEST_F(ObjectControlsTest, AnEffectChoosesTheCameraItIsSeenThrough)
{
    const auto emitter = MakeEmitter("Seen");
    document.GetRootFolder().InsertChild(emitter);
    document.Select({emitter.get()});
    QCoreApplication::processEvents();
    for (const int id : {kObstacleShapeList, kPhysics3dCheck, kCameraList, kCustomCameraCheck, kEmittersForCameraList,
                         kViewportBackgroundCheck})
        EXPECT_FALSE(Control<ELEMENT>(id).IsVisible()) << "no camera to choose: " << id;

    for (const auto& [id, name] : {std::pair{77, "Side view"}, std::pair{78, "Top view"}}) {
        auto camera = std::make_shared<CCamera>();
        camera->SetId(id);
        camera->SetName(name);
        document.GetRootFolder().InsertChild(camera);
    }
    document.UpdateViews();
    QCoreApplication::processEvents();
    CElementList& list = List(kCameraList);
    ASSERT_TRUE(list.IsVisible());
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItem(0).text, "No camera");
    EXPECT_EQ(list.GetItem(2).text, "Top view");
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_FALSE(Check(kCustomCameraCheck).pressed) << "beside no camera";
    EXPECT_FALSE(Check(kCustomCameraCheck).IsEnabled());

    Choose(kCameraList, 2);
    EXPECT_EQ(Selected<CItem2>().cameraId, 78);
    EXPECT_TRUE(Check(kCustomCameraCheck).pressed);
    Click(kCustomCameraCheck);
    EXPECT_FALSE(Selected<CItem2>().useCamera);

    document.Undo();
    EXPECT_TRUE(Selected<CItem2>().useCamera);
    EXPECT_EQ(List(kCameraList).GetCurSel(), 2) << "the list shows the choice again";
    document.Undo();
    EXPECT_EQ(Selected<CItem2>().cameraId, kNoCamera);
    EXPECT_EQ(List(kCameraList).GetCurSel(), 0);
    EXPECT_FALSE(Check(kCustomCameraCheck).pressed);
}

TEST_F(ObjectControlsTest, ACameraChoosesTheEmitterItIsMeantForAsOneStep)
{
    for (const auto& [id, name] : {std::pair{31, "Smoke"}, std::pair{32, "Sparks"}}) {
        auto emitter = MakeEmitter(name);
        emitter->SetId(id);
        document.GetRootFolder().InsertChild(emitter);
    }
    Add<CCamera>();
    CElementList& list = List(kEmittersForCameraList);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItem(0).text, "For any emitter");
    EXPECT_EQ(list.GetItem(2).text, "Sparks");
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_FALSE(List(kCameraList).IsVisible()) << "a camera is seen through no camera";

    Choose(kEmittersForCameraList, 2);
    EXPECT_EQ(Selected<CCamera>().setting, 32);
    document.Undo();
    EXPECT_EQ(Selected<CCamera>().setting, -1);
    EXPECT_EQ(List(kEmittersForCameraList).GetCurSel(), 0);
    EXPECT_FALSE(document.CanUndo());

    document.Select({document.GetRootFolder().Children()[0].get()});
    QCoreApplication::processEvents();
    EXPECT_FALSE(List(kEmittersForCameraList).IsVisible()) << "an emitter has no such list";
}

// An obstacle's check stands over its shape list beside the frame, a wind's on the middle line; the grid step of a 3D
// obstacle follows the check; the frame moves up over the camera list, or over a camera's list of emitters.
TEST_F(ObjectControlsTest, TheControlsTakeTheirPlacesInTheBand)
{
    CObstacle& obstacle = Add<CObstacle>();
    obstacle.is3d = true;
    document.UpdateViews();
    QCoreApplication::processEvents();
    CTrackWnd& window = Window();
    window.repaint();
    const GridRect check = Check(kPhysics3dCheck).GetRect();
    const GridRect shapes = List(kObstacleShapeList).GetRect();
    const int x = check.left;
    EXPECT_GE(x, window.GetTimeGeometry().frameValuer.right) << "clear of the frame";
    EXPECT_EQ(shapes.left, x);
    EXPECT_EQ(shapes.top - check.top, 20) << "10 pixels either side of the middle line";
    const CElementValuer& step = *window.GetHeaderCells().meshStep;
    ASSERT_TRUE(step.IsVisible());
    EXPECT_EQ(step.x, check.right + 120);
    EXPECT_EQ(step.y, check.top);
    const int frameTop = window.GetTimeGeometry().frameValuer.top;

    Add<CWind>();
    window.repaint();
    EXPECT_FALSE(List(kObstacleShapeList).IsVisible());
    EXPECT_EQ(Check(kPhysics3dCheck).GetRect().top, check.top + 10);
    EXPECT_FALSE(window.GetHeaderCells().meshStep->IsVisible());

    auto camera = std::make_shared<CCamera>();
    document.GetRootFolder().InsertChild(camera);
    const auto emitter = MakeEmitter("Seen");
    document.GetRootFolder().InsertChild(emitter);
    document.Select({emitter.get()});
    QCoreApplication::processEvents();
    window.repaint();
    ASSERT_TRUE(List(kCameraList).IsVisible());
    EXPECT_EQ(window.GetTimeGeometry().frameValuer.top, frameTop - 8);
    EXPECT_LE(window.GetTimeGeometry().frameValuer.bottom, List(kCameraList).GetRect().top + 2);

    // A camera's list of emitters takes that place, clear of its viewport's size.
    document.Select({camera.get()});
    QCoreApplication::processEvents();
    window.repaint();
    const GridRect emitters = List(kEmittersForCameraList).GetRect();
    ASSERT_TRUE(List(kEmittersForCameraList).IsVisible());
    EXPECT_EQ(emitters, List(kCameraList).GetRect());
    EXPECT_LT(emitters.right, window.GetHeaderCells().viewportWidth->GetRect().left);
    EXPECT_EQ(window.GetTimeGeometry().frameValuer.top, frameTop - 8);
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
