#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/document/document.h"
#include "editor/sceneview/key_dialogs.h"
#include "editor/widgets/valuer.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/curves/keys/property_kinds.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/physics_items.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/scripted_prompts.h"
#include "tests/support/keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace Zuverida {
namespace {

/// A 2D track of an emitter on a timeline of 25 frames a second.
class KeyDialogs : public testing::Test {
protected:
    KeyDialogs()
    {
        const auto emitter = MakeEmitter();
        document.GetRootFolder().InsertChild(emitter);
        timeline.GetProperties().framesPerSecond = 25;
        timeline.SetDuration(10);
    }

    /// Undo replaces it.
    CItem2& Item() const { return *document.GetRootFolder().Children().front(); }
    CTrack& Track() const { return Item().GetTrack(false); }
    CPropertyTransform& Transform() const { return Track().GetTransform(); }

    template <class Widget = CValuer>
    static Widget& Find(QDialog& dialog, const char* name)
    {
        auto* widget = dialog.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }

    /// Clicks a valuer and types into it, as the user does.
    static void Type(QDialog& dialog, const char* name, const QString& text)
    {
        CValuer& valuer = Find(dialog, name);
        QTest::mouseClick(&valuer, Qt::LeftButton, {}, {2, valuer.height() / 2});
        auto* field = dialog.findChild<QLineEdit*>("99");
        ASSERT_NE(field, nullptr) << name;
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    /// Drags a valuer sideways by `dx` pixels, past the wait that tells a click.
    static void Drag(CValuer& valuer, int dx)
    {
        const QPointF at(2, valuer.height() / 2.0);
        const QPointF global = valuer.mapToGlobal(at);
        const QPointF by(dx, 0);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
        press.setTimestamp(1000);
        QApplication::sendEvent(&valuer, &press);
        QMouseEvent move(QEvent::MouseMove, at + by, global + by, Qt::NoButton, Qt::LeftButton, {});
        move.setTimestamp(2000);
        QApplication::sendEvent(&valuer, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, at + by, global + by, Qt::LeftButton, {}, {});
        release.setTimestamp(2100);
        QApplication::sendEvent(&valuer, &release);
    }

    static void Click(QDialog& dialog, const char* name)
    {
        QWidget& control = Find<QWidget>(dialog, name);
        QTest::mouseClick(&control, Qt::LeftButton, {}, {6, control.height() / 2});
    }

    void ExpectOneUndoStep()
    {
        EXPECT_TRUE(document.CanUndo());
        document.Undo();
        EXPECT_FALSE(document.CanUndo());
    }

    CParticlesDoc document;
    CTimeline timeline;
};

TEST_F(KeyDialogs, TimeCodesCountFramesAtTheTimelinesRate)
{
    PutKey(Transform().scale, 5, {100, 100, 100});
    PutKey(Transform().scale, 40, {50, 50, 50});
    CDialogKeyScale dialog(document, timeline, Track(), Transform().scale, 0);
    dialog.show();
    EXPECT_EQ(Find(dialog, "time").GetText(), "0:00:00:05");
    Type(dialog, "time", "0:00:02:12");
    Type(dialog, "value", "150");
    Click(dialog, "1");
    // Frame 62 at 25 frames a second, which moves the key behind the other.
    EXPECT_EQ(FramesOf(Transform().scale), (std::vector<int>{40, 62}));
    EXPECT_TRUE(IsNear(Transform().scale.GetKey(1).value, {150, 150, 150}));
    ExpectOneUndoStep();

    // OK without a change leaves no step.
    CDialogKeyScale unchanged(document, timeline, Track(), Transform().scale, 0);
    unchanged.show();
    Click(unchanged, "1");
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(KeyDialogs, AnOpacityKeyHasItsOwnTitleAndRange)
{
    CKeyOpacity key;
    key.frame = 3;
    Transform().opacity.AddKey(key);
    CDialogKeyScale dialog(document, timeline, Track(), Transform().opacity, 0);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Key of Opacity");
    Type(dialog, "value", "250");
    Click(dialog, "1");
    EXPECT_EQ(Transform().opacity.GetKey(0).opacity, 100);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(KeyDialogs, RotationKeysStoreTurnsAndAngleOrTurnTheirOrientation)
{
    PutKey(Transform().rotation, 10, {30, 0, 0});
    CDialogKeyRotate flat(document, timeline, Track(), Transform().rotation, 0);
    flat.show();
    Type(flat, "turn", "2.5");
    Type(flat, "angle", "45");
    Click(flat, "1");
    EXPECT_DOUBLE_EQ(Transform().rotation.GetKey(0).angle, 2 * 360 + 45);
    ExpectOneUndoStep();

    CKeyArrayRotation& spaceKeys = Item().GetTrack(true).GetTransform().rotation;
    PutKey(spaceKeys, 10, {30, 0, 0});
    CDialogKeyRotate space(document, timeline, Item().GetTrack(true), spaceKeys, 0);
    space.show();
    Type(space, "angle x", "370");
    EXPECT_NEAR(Find(space, "angle x").GetValue(), 10, 1e-3);
    EXPECT_NEAR(QuaternionToEuler(space.GetOrientation()).x, 10, 1e-3);
    Click(space, "1");
    EXPECT_FALSE(Item().GetTrack(true).GetTransform().rotation.GetKey(0).orientation == QUATERNION{});
    ExpectOneUndoStep();
}

// A flat turn keeps the rows of the angles about y and z, greyed and without a value; in space they have theirs.
TEST_F(KeyDialogs, AFlatRotationGreysTheRowsOfTheOtherTwoAngles)
{
    PutKey(Transform().rotation, 10, {30, 0, 0});
    CDialogKeyRotate flat(document, timeline, Track(), Transform().rotation, 0);
    flat.show();
    for (const char* name : {"1390", "1391"}) {
        EXPECT_EQ(Find<QLabel>(flat, name).text(), "- - -");
        EXPECT_FALSE(Find<QLabel>(flat, name).isEnabled()) << name;
    }
    for (const char* name : {"1392", "1393"})
        EXPECT_FALSE(Find<QLabel>(flat, name).isEnabled()) << name;
    EXPECT_EQ(flat.findChild<CValuer*>("angle y"), nullptr);

    CKeyArrayRotation& spaceKeys = Item().GetTrack(true).GetTransform().rotation;
    PutKey(spaceKeys, 10, {30, 0, 0});
    CDialogKeyRotate space(document, timeline, Item().GetTrack(true), spaceKeys, 0);
    for (const char* name : {"1390", "1391", "1392", "1393"})
        EXPECT_EQ(space.findChild<QLabel*>(name), nullptr) << name;
    EXPECT_NE(space.findChild<CValuer*>("angle z"), nullptr);
}

// A key's values drag and read as the track window's cells of the same component do, and a timeline's length drags
// by a second a pixel.
TEST_F(KeyDialogs, ValuesDragAndReadAsTheirComponentsInTheTrackWindow)
{
    PutKey(Transform().scale, 0, {100, 100, 100});
    PutKey(Transform().rotation, 0, {30, 0, 0});
    CDialogKeyScale scale(document, timeline, Track(), Transform().scale, 0);
    scale.show();
    Drag(Find(scale, "value"), 3);
    EXPECT_DOUBLE_EQ(Find(scale, "value").GetValue(), 103);
    CDialogKeyRotate rotation(document, timeline, Track(), Transform().rotation, 0);
    rotation.show();
    Drag(Find(rotation, "turn"), 4);
    EXPECT_DOUBLE_EQ(Find(rotation, "turn").GetValue(), 1);
    CDialogTime length(document, timeline, &Item());
    length.show();
    Drag(Find(length, "duration"), 3);
    EXPECT_DOUBLE_EQ(Find(length, "duration").GetValue(), 13);

    // An obstacle's size is in whole units, a camera's angle of view in degrees.
    CObstacle obstacle;
    CTrack& shape = obstacle.GetTrack(false);
    PutKey(shape.GetTransform().scale, 0, {12.4, 12.4, 12.4});
    CDialogKeyScale size(document, timeline, shape, shape.GetTransform().scale, 0);
    size.show();
    EXPECT_EQ(Find(size, "value").GetText(), "12");
    CCamera camera;
    CTrack& view = camera.GetTrack(true);
    PutKey(view.GetTransform().scale, 0, {45, 45, 45});
    CDialogKeyScale angle(document, timeline, view, view.GetTransform().scale, 0);
    angle.show();
    EXPECT_EQ(Find(angle, "value").GetText(), "45.0°");

    // A place has one decimal and ends where the track window's does.
    PutKey(Transform().position, 0, {12.4, 0, 0});
    CDialogKeyPset place(document, timeline, Transform().position, 0, CDialogKeyPset::kPosition, false);
    place.show();
    EXPECT_EQ(Find(place, "x").GetText(), "12.4");
    Type(place, "y", "20000");
    EXPECT_DOUBLE_EQ(Find(place, "y").GetValue(), 9999.9);
}

TEST_F(KeyDialogs, PositionsAndHandlesAreShownAbsoluteOrRelative)
{
    PutKey(Transform().position, 0, {10, 20, 0});
    CKeyPosition& second = PutKey(Transform().position, 25, {110, 70, 0});
    second.outHandle = {5, -5, 0};

    CDialogKeyPset first(document, timeline, Transform().position, 0, CDialogKeyPset::kPosition, false);
    first.show();
    EXPECT_FALSE(Find<QRadioButton>(first, "1386").isEnabled());
    EXPECT_FALSE(Find(first, "z").isEnabled());
    EXPECT_FALSE(Find(first, "z").isVisible()) << "a flat path shows no depth";
    // A greyed dash stands beside the greyed "Z:".
    const auto* none = first.findChild<QLabel*>("1393");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isVisible());
    EXPECT_FALSE(none->isEnabled());
    EXPECT_EQ(none->text(), "-");
    const auto* depthLabel = first.GetForm().labelForField(const_cast<QLabel*>(none));
    ASSERT_NE(depthLabel, nullptr);
    EXPECT_TRUE(depthLabel->isVisible());
    EXPECT_FALSE(depthLabel->isEnabled());
    first.reject();
    CDialogKeyPset deep(document, timeline, Transform().position, 0, CDialogKeyPset::kPosition, true);
    deep.show();
    EXPECT_TRUE(Find(deep, "z").isVisible());
    EXPECT_TRUE(deep.GetForm().labelForField(&Find(deep, "z"))->isEnabled());
    EXPECT_EQ(deep.findChild<QLabel*>("1393"), nullptr) << "nor a dash where the depth is shown";
    deep.reject();

    CDialogKeyPset handle(document, timeline, Transform().position, 1, CDialogKeyPset::kOutHandle, false);
    handle.show();
    EXPECT_TRUE(Find<QRadioButton>(handle, "1386").isChecked());
    Click(handle, "1385");
    EXPECT_DOUBLE_EQ(Find(handle, "x").GetValue(), 115);
    // A click on the button that is on already converts nothing.
    Click(handle, "1385");
    EXPECT_DOUBLE_EQ(Find(handle, "x").GetValue(), 115);
    Click(handle, "1386");
    EXPECT_DOUBLE_EQ(Find(handle, "x").GetValue(), 5);
    Click(handle, "1385");
    Type(handle, "y", "60");
    Click(handle, "1043");
    Click(handle, "1");
    EXPECT_TRUE(IsNear(Transform().position.GetKey(1).outHandle, {5, -10, 0}));
    EXPECT_TRUE(IsNear(Transform().position.GetKey(1).inHandle, {-5, 10, 0}));
    ExpectOneUndoStep();

    CDialogKeyPset position(document, timeline, Transform().position, 1, CDialogKeyPset::kPosition, false);
    position.show();
    EXPECT_TRUE(Find<QCheckBox>(position, "1043").isEnabled());
    Click(position, "1386");
    EXPECT_DOUBLE_EQ(Find(position, "x").GetValue(), 100);
    Type(position, "x", "50");
    Click(position, "1");
    EXPECT_TRUE(IsNear(Transform().position.GetKey(1).value, {60, 70, 0}));

    // A path in straight lines joins no handles.
    Transform().position.curved = false;
    CDialogKeyPset straight(document, timeline, Transform().position, 1, CDialogKeyPset::kPosition, false);
    straight.show();
    EXPECT_FALSE(Find<QCheckBox>(straight, "1043").isEnabled());
}

// Newly joined in space, the handle not shown turns opposite the one shown and keeps its own length.
TEST_F(KeyDialogs, JoiningTheHandlesOfAKeyInSpaceTurnsTheOtherAndKeepsItsLength)
{
    struct Case {
        CDialogKeyPset::Mode mode;
        KeyVector in, out;
    };
    for (const Case& c : {Case{CDialogKeyPset::kOutHandle, {-2.4, 0, -3.2}, {3, 0, 4}},
                          Case{CDialogKeyPset::kInHandle, {0, 4, 0}, {0, -5, 0}}}) {
        const int index = Transform().position.GetKeyCount();
        CKeyPosition& key = PutKey(Transform().position, 25 * index, {10, 20, 30});
        key.inHandle = {0, 4, 0};
        key.outHandle = {3, 0, 4};
        key.viewFlag = false;
        CDialogKeyPset dialog(document, timeline, Transform().position, index, c.mode, true);
        dialog.show();
        Click(dialog, "1043");
        Click(dialog, "1");
        const CKeyPosition& joined = Transform().position.GetKey(index);
        EXPECT_TRUE(joined.viewFlag);
        EXPECT_TRUE(IsNear(joined.inHandle, c.in, 1e-6)) << c.mode;
        EXPECT_TRUE(IsNear(joined.outHandle, c.out, 1e-6)) << c.mode;
    }
}

// Keys that run over a particle's life, as a material layer's may, give their time in per cent of it: the timeline
// of 10 seconds is the whole life.
TEST_F(KeyDialogs, KeysOverAParticlesLifeShowTheirTimeInPerCent)
{
    CKeyArrayPosition& keys = Transform().position;
    keys.loop = KeyLoop::Life;
    PutKey(keys, 125, {10, 20, 0});
    PutKey(keys, 200, {30, 20, 0});
    CDialogKeyPset position(document, timeline, keys, 0, CDialogKeyPset::kPosition, false);
    position.show();
    EXPECT_EQ(Find(position, "time").GetText(), "50.0%");
    Type(position, "time", "90");
    Click(position, "1");
    // 9 seconds at 25 frames a second, behind the other key.
    EXPECT_EQ(FramesOf(keys), (std::vector<int>{200, 225}));

    CDialogKeyScale scale(document, timeline, Track(), keys, 0, nullptr);
    scale.show();
    EXPECT_EQ(Find(scale, "time").GetText(), "80.0%");
    scale.reject();
    keys.loop = KeyLoop::Seconds;
    CDialogKeyScale plain(document, timeline, Track(), keys, 0, nullptr);
    plain.show();
    EXPECT_EQ(Find(plain, "time").GetText(), "0:00:08:00");
    plain.reject();
}

TEST_F(KeyDialogs, TheTimelineDialogKeepsKeyTimesUnderANewRate)
{
    timeline.AddTrack(Item().GetTrack(false));
    PutKey(Transform().position, 50, {1, 1, 0});
    CDialogTime dialog(document, timeline, &Item());
    dialog.show();
    Type(dialog, "rate", "50");
    Type(dialog, "duration", "0:00:00:05");
    EXPECT_DOUBLE_EQ(Find(dialog, "duration").GetValue(), CDialogTime::kShortest);
    Type(dialog, "duration", "0:00:20:00");
    Click(dialog, "1");
    EXPECT_EQ(timeline.GetProperties().framesPerSecond, 50);
    EXPECT_DOUBLE_EQ(timeline.GetDuration(), 20);
    EXPECT_EQ(Item().timelineRate, 50);
    EXPECT_EQ(FramesOf(Transform().position), std::vector<int>{100});
    EXPECT_TRUE(document.CanUndo());
}

TEST_F(KeyDialogs, ANewLengthAndANewRateAreTwoUndoStepsAndTheRateGoesBackFirst)
{
    Item().timelineRate = 25;
    Item().timeline.GetProperties().framesPerSecond = 25;
    Item().playLength = 10;
    PutKey(Transform().position, 50, {1, 1, 0});
    // The item keeps its length and rate; its timeline takes them when it is shown, as the dialog's is here.
    const auto shown = [this] {
        return std::tuple{Item().timeline.GetProperties().framesPerSecond, Item().playLength, Item().timelineRate,
                          FramesOf(Transform().position)};
    };
    const auto confirm = [this](const QString& rate, const QString& length) {
        Item().timeline.SetDuration(Item().playLength);
        CDialogTime dialog(document, Item().timeline, &Item());
        dialog.show();
        Type(dialog, "rate", rate);
        Type(dialog, "duration", length);
        Click(dialog, "1");
    };
    confirm("50", "0:00:20:00");
    EXPECT_EQ(shown(), std::tuple(50, 20.0, 50, std::vector<int>{100}));
    ASSERT_TRUE(document.CanUndo());
    document.Undo();
    EXPECT_EQ(shown(), std::tuple(25, 20.0, 25, std::vector<int>{50})) << "the length stays for a second undo";
    ASSERT_TRUE(document.CanUndo());
    document.Undo();
    EXPECT_EQ(shown(), std::tuple(25, 10.0, 25, std::vector<int>{50}));
    EXPECT_FALSE(document.CanUndo());

    // Either change alone is one step.
    for (const auto& [rate, length] : {std::pair{"50", "0:00:10:00"}, std::pair{"25", "0:00:20:00"}}) {
        confirm(rate, length);
        ExpectOneUndoStep();
        EXPECT_EQ(shown(), std::tuple(25, 10.0, 25, std::vector<int>{50})) << rate << ' ' << length;
    }
}

TEST_F(KeyDialogs, ANewRateConvertsEveryItemThatPlaysWithTheShownOneAndListsThemWithTheirOldRates)
{
    ScriptedPrompts prompts;
    document.GetRootFolder().InsertChild(MakeEmitter("Spark"));
    document.GetRootFolder().InsertChild(MakeEmitter("Still"));
    // Undo and an edit's end may replace the items.
    const auto child = [this](int index) -> CItem2& { return *document.GetRootFolder().Children()[index]; };
    Item().timelineRate = 25;
    Item().timeline.GetProperties().framesPerSecond = 25;
    child(1).timelineRate = 50;
    child(2).timelineRate = 10;
    PutKey(Transform().position, 50, {1, 1, 0});
    PutKey(Item().GetTrack(true).GetTransform().position, 25, {1, 1, 1});
    PutKey(child(1).GetTrack(false).GetTransform().position, 100, {2, 2, 0});
    PutKey(child(2).GetTrack(false).GetTransform().position, 7, {3, 3, 0});

    // Without a duration, as from the composition's settings: the list comes in a box.
    const QString message =
        ApplyTimelineProperties(document, 10, 0, Item().timeline, &Item(), {&Item(), &child(1), &child(2)});
    EXPECT_EQ(message, Text("MessageOnNewRate1") + " 'Emitter' 10 " + Text("MessageOnNewRate2") + " 10 " +
                           Text("MessageOnNewRate3") + "\n\r- Emitter (25 fps)\n\r- Spark (50 fps)");
    EXPECT_EQ(prompts.messages, QStringList{message});
    // Both tracks of each converted item keep their keys' times; the one at the rate already is left alone.
    EXPECT_EQ(FramesOf(Transform().position), std::vector<int>{20});
    EXPECT_EQ(FramesOf(Item().GetTrack(true).GetTransform().position), std::vector<int>{10});
    EXPECT_EQ(FramesOf(child(1).GetTrack(false).GetTransform().position), std::vector<int>{20});
    EXPECT_EQ(FramesOf(child(2).GetTrack(false).GetTransform().position), std::vector<int>{7});
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(child(index).timelineRate, 10) << index;
        EXPECT_EQ(child(index).timeline.GetProperties().framesPerSecond, 10) << index;
    }
    EXPECT_DOUBLE_EQ(Item().playLength, 0) << "no duration given";

    // One step, and nothing to say when nothing changes.
    ExpectOneUndoStep();
    EXPECT_EQ(child(1).timelineRate, 50);
    EXPECT_TRUE(ApplyTimelineProperties(document, 25, 0, Item().timeline, &Item(), {&Item()}).isEmpty());
    EXPECT_EQ(prompts.messages.size(), 1);
}

}  // namespace
}  // namespace Zuverida
