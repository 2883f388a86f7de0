#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/curves/parametr_wnd.h"
#include "editor/dialogs/levels/lod_dialog.h"
#include "editor/dialogs/levels/lod_view.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_view.h"
#include "editor/sceneview/scene_window.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"
#include "engine/runtime/state/emitter.h"
#include "tests/editor/dialogs/dialog_fixture.h"
#include "tests/support/running_effect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtEndian>
#include <doruv/doruv.h>

namespace Zuverida {
namespace {

/// A group "Fire" of two emitters, and a 3D emitter "Far" that can stand in for a level. The group is selected.
class LodDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        auto group = std::make_shared<CFolder>();
        group->name = "Fire";
        for (const char* name : {"Flames", "Smoke"}) {
            const auto emitter = MakeEmitter(name);
            TypeBuilder(*emitter, "Puff").Life(1);
            group->InsertChild(emitter);
        }
        document.GetRootFolder().InsertChild(group);
        const auto far = MakeEmitter("Far");
        SetShape(*far, ShapeKind::Circle, 10, 10, true);
        TypeBuilder(*far, "Dot").Life(1);
        document.GetRootFolder().InsertChild(far);
        document.UpdateViews();
        Select({{1}});
    }

    CFolder& Group() const { return static_cast<CFolder&>(*document.GetRootFolder().Children()[1]); }
    int ShownParts() const
    {
        return frame.findChild<CTV*>()->GetPreview().GetScene().GetActiveEmitter().GetEmitterCount();
    }
    CLODs& ListOf(int child) const { return Group().Children()[static_cast<std::size_t>(child)]->lods; }

    void InLod(const std::function<void(QDialog&)>& work)
    {
        Answering(work, [&] { frame.GetCommands().Run(Command::LevelsOfDetail); });
    }

    /// A 3D emitter "Near" at the end of the project, selected, with particles of size 10 and full visibility.
    CParticleSystemLib& AddNear()
    {
        const auto near = MakeEmitter("Near");
        SetShape(*near, ShapeKind::Circle, 10, 10, true);
        TypeBuilder(*near, "Dot").Life(1).Size(10);
        SetConstant(near->GetParticlesType(0)->Curve(ParticleParam::Visibility), 100);
        document.GetRootFolder().InsertChild(near);
        document.UpdateViews();
        Select({{static_cast<int>(document.GetRootFolder().Children().size()) - 1}});
        return *near;
    }

    /// Selects the line of a curve in the curve tree, below the line `under` (its group or its emitter) when it is
    /// given, and switches it on or off with the space bar.
    static void SwitchCurve(QDialog& dialog, const char* key, const char* under = nullptr)
    {
        auto* tree = dialog.findChild<QTreeWidget*>("1396");
        ASSERT_TRUE(tree && tree->isVisible() && tree->isEnabled());
        QTreeWidgetItem* line = nullptr;
        for (QTreeWidgetItemIterator row(tree); *row && !line; ++row) {
            const QTreeWidgetItem* parent = (*row)->parent();
            const bool below =
                !under ||
                (parent && (parent->text(0) == under || (parent->parent() && parent->parent()->text(0) == under)));
            line = (*row)->text(0) == Text(key) && below ? *row : nullptr;
        }
        ASSERT_TRUE(line) << key;
        tree->scrollToItem(line);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(line).center());
        QTest::keyClick(tree->viewport(), Qt::Key_Space);
        QCoreApplication::processEvents();
    }

    /// Waits until the dialog's preview shows a level.
    static bool WaitForLevel(const CTVLOD& preview, int level)
    {
        for (int wait = 0; wait < 100 && preview.GetShownLevel() != level; ++wait)
            QTest::qWait(30);
        return preview.GetShownLevel() == level;
    }
};

/// The sizes and alpha values of the particles of the first type of a game's emitter.
std::vector<std::pair<float, int>> LibraryParticles(int emitter)
{
    std::vector<std::pair<float, int>> found;
    EXPECT_EQ(Doruv_LockParticlesType(Doruv_GetEmitter(emitter, 0), 0), DORUV_SUCCESS);
    DORUV_PARTICLE particle;
    while (Doruv_GetNextParticle(&particle) == DORUV_SUCCESS)
        found.emplace_back(particle.size, static_cast<int>(particle.color >> 24));
    Doruv_UnlockParticlesType();
    return found;
}

TEST_F(LodDialog, LevelsOfAGroupReachItsEmittersAsOneStep)
{
    const int steps = CountSteps();
    InLod([&](QDialog& dialog) {
        EXPECT_FALSE(dialog.findChild<QWidget*>("1440")->isEnabled()) << "no level yet";
        // The labels grey with their controls.
        const auto label = [&](const char* key) {
            for (QLabel* found : dialog.findChildren<QLabel*>())
                if (found->text() == Text(key))
                    return found;
            return static_cast<QLabel*>(nullptr);
        };
        ASSERT_TRUE(label("LOD Distance") && label("LOD Sub Level"));
        EXPECT_FALSE(label("LOD Distance")->isEnabled());
        EXPECT_FALSE(label("LOD Sub Level")->isEnabled());
        ClickButton(dialog, 1362);
        EXPECT_TRUE(label("LOD Distance")->isEnabled());
        EXPECT_FALSE(label("LOD Sub Level")->isEnabled()) << "no sub level yet";
        Enter(dialog, 1440, "300");
        ClickButton(dialog, 1362);
        Enter(dialog, 1440, "120");
        // The list is ordered by distance, and the new level stays selected.
        auto* levels = dialog.findChild<QListWidget*>("1611");
        ASSERT_EQ(levels->count(), 2);
        EXPECT_EQ(levels->item(0)->text(), "120.00");
        EXPECT_EQ(levels->currentRow(), 0);
        ClickButton(dialog, 1617);
        EXPECT_TRUE(label("LOD Sub Level")->isEnabled());
        Enter(dialog, 1616, "2");
        Capture(dialog, "lod");
        ClickButton(dialog, 1);
    });
    const CLODs& group = Group().lods;
    ASSERT_EQ(group.levels.size(), 2u);
    EXPECT_EQ(group.levels[0].distance, 300);
    ASSERT_EQ(group.levels[1].variants.size(), 1u);
    EXPECT_EQ(group.levels[1].variants[0].changeTime, 2);
    for (const int child : {0, 1}) {
        ASSERT_EQ(ListOf(child).levels.size(), 2u) << child;
        EXPECT_EQ(ListOf(child).levels[1].distance, 120) << child;
        ASSERT_EQ(ListOf(child).levels[1].variants.size(), 1u) << child;
        EXPECT_EQ(ListOf(child).levels[1].variants[0].changeTime, 2) << child;
    }
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Group().lods.levels.empty());
    EXPECT_TRUE(ListOf(1).levels.empty());
}

// A child that matches the group only in some levels has each of the others made like the group's, so that a variant
// chosen for the group is one that the child has too.
TEST_F(LodDialog, AChildThatMatchesInPartIsBroughtInLine)
{
    CLODs& group = Group().lods;
    group.AddEntry();
    group.AddEntry();
    group.levels[1].distance = 500;
    group.levels[1].AddVariant();
    group.levels[1].AddVariant();
    ListOf(0) = group;
    ListOf(0).levels[1].variants.pop_back();
    InLod([&](QDialog& dialog) {
        // The second level of the group is current, with its second variant, which the first child lacked.
        Enter(dialog, 1616, "3");
        ClickButton(dialog, 1);
    });
    ASSERT_EQ(group.levels[1].variants.size(), 2u);
    for (const int child : {0, 1}) {
        ASSERT_EQ(ListOf(child).levels.size(), 2u) << child;
        EXPECT_EQ(ListOf(child).levels[1].distance, 500) << child;
        ASSERT_EQ(ListOf(child).levels[1].variants.size(), 2u) << child;
        EXPECT_EQ(ListOf(child).levels[1].variants[1].changeTime, 3) << child;
    }
}

TEST_F(LodDialog, AnotherEmitterStandsInAndCancelLeavesTheSavedBytes)
{
    Group().animated = true;  // the scene plays the group
    document.UpdateViews();
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    const auto pickFar = [&](QDialog& dialog) {
        ClickButton(dialog, 1362);
        ClickButton(dialog, 1617);
        auto* other = dialog.findChild<QCheckBox*>("1230");
        QTest::mouseClick(other, Qt::LeftButton, {}, {6, other->height() / 2});
        QCoreApplication::processEvents();
        auto* tree = dialog.findChild<QTreeWidget*>("1395");
        ASSERT_TRUE(tree->isVisible());
        // Only 3D emitters are offered, and not the group's own.
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "Far");
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
        QCoreApplication::processEvents();
    };
    InLod([&](QDialog& dialog) {
        pickFar(dialog);
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);
    EXPECT_EQ(ShownParts(), 2) << "the scene plays the group's own emitters again";

    InLod([&](QDialog& dialog) {
        pickFar(dialog);
        // The preview follows while the dialog is open: the stand-in is loaded after the group's own emitters.
        QTest::qWait(400);
        EXPECT_EQ(dynamic_cast<CDialogLOD&>(dialog).GetSceneWindow().GetEmitter().GetEmitterCount(), 3);
        EXPECT_EQ(ShownParts(), 3);
        ClickButton(dialog, 1);
    });
    EXPECT_EQ(ShownParts(), 3);
    const CItem2& far = *document.GetRootFolder().Children()[2];
    ASSERT_EQ(Group().lods.levels.size(), 1u);
    const CLODVariant& variant = Group().lods.levels[0].variants.at(0);
    EXPECT_TRUE(variant.NamesOtherItem());
    EXPECT_EQ(variant.otherEmitter, far.identifier);
    EXPECT_EQ(CountSteps(), steps + 1);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(SavedBytes(), before) << "the identifier that the stand-in was given goes with the step";
    EXPECT_EQ(ShownParts(), 2);
}

// A folder that plays as one group may stand in as well as an emitter.
TEST_F(LodDialog, AFolderThatPlaysAsAGroupCanStandIn)
{
    CFolder& root = document.GetRootFolder();
    const auto far = root.Children()[2];
    auto distant = std::make_shared<CFolder>();
    distant->name = "Distant";
    distant->animated = true;
    root.RemoveChild(2);
    distant->InsertChild(far);
    root.InsertChild(distant);
    document.UpdateViews();
    Select({{1}});
    InLod([&](QDialog& dialog) {
        ClickButton(dialog, 1362);
        ClickButton(dialog, 1617);
        auto* other = dialog.findChild<QCheckBox*>("1230");
        QTest::mouseClick(other, Qt::LeftButton, {}, {6, other->height() / 2});
        QCoreApplication::processEvents();
        auto* tree = dialog.findChild<QTreeWidget*>("1395");
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* folder = tree->topLevelItem(0);
        ASSERT_EQ(folder->text(0), "Distant");
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(folder).center());
        QCoreApplication::processEvents();
        ClickButton(dialog, 1);
    });
    const CLODVariant& variant = Group().lods.levels.at(0).variants.at(0);
    EXPECT_TRUE(variant.NamesOtherItem());
    EXPECT_EQ(variant.otherEmitter, root.Children().back()->identifier);

    // Opened again, the dialog shows the folder chosen.
    InLod([&](QDialog& dialog) {
        const QList<QTreeWidgetItem*> chosen = dialog.findChild<QTreeWidget*>("1395")->selectedItems();
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(chosen[0]->text(0), "Distant");
        ClickButton(dialog, 2);
    });
}

// Without a variant the change time's label stays in its place, greyed, and only its valuer goes.
TEST_F(LodDialog, TheChangeTimeLabelGreysWhileItsValuerHides)
{
    InLod([&](QDialog& dialog) {
        auto* label = dialog.findChild<QLabel*>("1616");
        auto* valuer = dialog.findChild<CValuer*>("1616");
        ASSERT_TRUE(label && valuer);
        const auto state = [&] { return std::tuple{label->isVisible(), label->isEnabled(), valuer->isVisible()}; };
        EXPECT_EQ(state(), std::tuple(true, false, false)) << "no level";
        ClickButton(dialog, 1362);
        EXPECT_EQ(state(), std::tuple(true, false, false)) << "no variant";
        ClickButton(dialog, 1617);
        EXPECT_EQ(state(), std::tuple(true, true, true));
        ClickButton(dialog, 2);
    });
}

// The emitters that may stand in are listed anew only for another variant: edits of the variant leave the tree, its
// open branches and its scroll position as the user has them.
TEST_F(LodDialog, EditsOfAVariantLeaveItsTreeOfOtherEmittersAlone)
{
    InLod([&](QDialog& dialog) {
        auto* tree = dialog.findChild<QTreeWidget*>("1395");
        const auto standIn = [&] {
            auto* other = dialog.findChild<QCheckBox*>("1230");
            QTest::mouseClick(other, Qt::LeftButton, {}, {6, other->height() / 2});
            QCoreApplication::processEvents();
            ASSERT_TRUE(tree->isVisible());
            ASSERT_EQ(tree->topLevelItemCount(), 1);
        };
        constexpr int kMark = Qt::UserRole + 10;
        ClickButton(dialog, 1362);
        ClickButton(dialog, 1617);
        standIn();
        // A mark that a tree built again would not carry.
        tree->topLevelItem(0)->setData(0, kMark, true);
        Enter(dialog, 1616, "2");
        Enter(dialog, 1440, "300");
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_TRUE(tree->topLevelItem(0)->data(0, kMark).toBool()) << "the same tree";
        ClickButton(dialog, 1617);
        standIn();
        EXPECT_FALSE(tree->topLevelItem(0)->data(0, kMark).toBool()) << "another variant's";
        ClickButton(dialog, 2);
    });
}

// The curve window shows how far the preview has played only while the editor shows the position.
TEST_F(LodDialog, TheCurveWindowShowsThePlayedTimeOnlyWithShowPosition)
{
    AddNear();
    bool& option = GetEditorOptions().showPosition;
    const bool saved = option;
    InLod([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDialogLOD&>(shown);
        ClickButton(dialog, 1362);
        ClickButton(dialog, 1617);
        SwitchCurve(dialog, "DSNumber");
        CParametrWnd& window = dialog.GetCurveWindow();
        ASSERT_TRUE(window.isVisible());
        window.setFocus();
        ASSERT_TRUE(window.isAncestorOf(dialog.focusWidget()) || dialog.focusWidget() == &window);
        for (const bool on : {false, true}) {
            option = on;
            window.SetTimeMarker(std::nullopt);
            QTest::qWait(300);
            EXPECT_EQ(window.GetTimeMarker().has_value(), on) << on;
        }
        ClickButton(dialog, 2);
    });
    option = saved;
}

TEST_F(LodDialog, ReopensWhereItWasClosed)
{
    QRect closedAt;
    InLod([&](QDialog& dialog) {
        dialog.move(dialog.pos() + QPoint(29, 13));
        closedAt = dialog.geometry();
        ClickButton(dialog, 2);
    });
    QFile file(GetWorkFolder() + "lod1.pto");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 16);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData()), closedAt.left());
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 12), closedAt.bottom() + 1);
    InLod([&](QDialog& dialog) {
        EXPECT_EQ(dialog.geometry(), closedAt);
        ClickButton(dialog, 2);
    });
}

// The camera distance moves the scene's camera while the dialog is open, so that the level for that distance shows;
// closing puts the camera back.
TEST_F(LodDialog, TheCameraDistanceZoomsTheSceneUntilTheDialogCloses)
{
    CFolder& group = Group();
    group.animated = true;  // the scene plays the group
    group.view.zoom = 0.5f;
    document.UpdateViews();
    InLod([&](QDialog& dialog) {
        auto* valuer = dialog.findChild<CValuer*>("1620");
        ASSERT_TRUE(valuer);
        EXPECT_EQ(valuer->GetText(), "1680.00");
        Enter(dialog, 1620, "3000");
        EXPECT_FLOAT_EQ(group.view.zoom, 0.28f);
        EXPECT_FLOAT_EQ(std::abs(group.camera.distance), 3000);
        ClickButton(dialog, 2);
    });
    EXPECT_FLOAT_EQ(group.view.zoom, 0.5f);
}

// Camera distance 0 stands at the emitter: the scene comes as near as it goes, and the valuer keeps the 0.
TEST_F(LodDialog, ACameraDistanceOf0ShowsTheNearestView)
{
    CFolder& group = Group();
    group.animated = true;
    group.view.zoom = 0.5f;
    document.UpdateViews();
    InLod([&](QDialog& dialog) {
        auto* valuer = dialog.findChild<CValuer*>("1620");
        ASSERT_TRUE(valuer);
        Enter(dialog, 1620, "0");
        EXPECT_EQ(valuer->GetText(), "0.00");
        EXPECT_FLOAT_EQ(group.view.zoom, CTV::kPlainZoomLimit) << "the view has no zoom list";
        QTest::qWait(400);
        EXPECT_EQ(valuer->GetText(), "0.00") << "the next look at the scene keeps it";
        // The wheel moves the camera, and the valuer follows it again.
        auto* scene = dialog.findChild<CTV*>("5");
        QWheelEvent wheel(QPointF(scene->rect().center()), scene->mapToGlobal(QPointF(scene->rect().center())), {},
                          {0, -240}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scene, &wheel);
        QTest::qWait(400);
        EXPECT_EQ(valuer->GetText(), QString::number(Camera::GetDistanceAtZoom(group.view.zoom), 'f', 2));
        EXPECT_NE(valuer->GetText(), "0.00");
        ClickButton(dialog, 2);
    });
    EXPECT_FLOAT_EQ(group.view.zoom, 0.5f);
}

TEST_F(LodDialog, TheSceneIsFramedByBarsThatPanItUntilTheDialogCloses)
{
    CFolder& group = Group();
    group.animated = true;
    group.view.zoom = 1;
    document.UpdateViews();
    InLod([&](QDialog& dialog) {
        auto* across = dialog.findChild<QScrollBar*>("pan x");
        ASSERT_TRUE(across);
        EXPECT_TRUE(dialog.findChild<QScrollBar*>("pan y"));
        EXPECT_FALSE(dialog.findChild<QComboBox*>("zoom")) << "the camera distance is its zoom";
        ASSERT_TRUE(across->isEnabled());
        const std::optional<QPointF> before = dynamic_cast<CDialogLOD&>(dialog).GetSceneWindow().GetView().ownerPoint;
        // A click on the bar beside its thumb pans by a page.
        QTest::mouseClick(across, Qt::LeftButton, {}, {across->width() - 30, across->height() / 2});
        EXPECT_GT(group.view.scrollX, 0.5f);
        const std::optional<QPointF> after = dynamic_cast<CDialogLOD&>(dialog).GetSceneWindow().GetView().ownerPoint;
        ASSERT_TRUE(before && after);
        EXPECT_LT(after->x(), before->x() - 10) << "the scene moves the other way";
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(group.view.scrollX, 0.5f);
}

// A level made in the dialog reaches a game: the stand-in plays instead of the emitter once the camera is farther away
// than the level's distance.
TEST_F(LodDialog, ALevelReachesTheLibrary)
{
    const auto near = MakeEmitter("Near");
    SetShape(*near, ShapeKind::Circle, 10, 10, true);
    TypeBuilder(*near, "Dot").Life(1);
    document.GetRootFolder().InsertChild(near);
    document.UpdateViews();
    Select({{3}});
    InLod([&](QDialog& dialog) {
        ClickButton(dialog, 1362);
        Enter(dialog, 1440, "500");
        ClickButton(dialog, 1617);
        auto* other = dialog.findChild<QCheckBox*>("1230");
        QTest::mouseClick(other, Qt::LeftButton, {}, {6, other->height() / 2});
        QCoreApplication::processEvents();
        auto* tree = dialog.findChild<QTreeWidget*>("1395");
        const QList<QTreeWidgetItem*> far = tree->findItems("Far", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(far.size(), 1);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(far[0]).center());
        QCoreApplication::processEvents();
        ClickButton(dialog, 1);
    });
    EXPECT_TRUE(document.IsModified());

    ASSERT_TRUE(document.File().Save(folder.Path("game.ptc"), SaveOptions::Release(true)));
    const int file = Doruv_OpenFile(folder.Path("game.ptc").c_str());
    for (const auto& [distance, shown] : {std::pair{100.0f, 0}, {900.0f, 1}}) {
        const DORUV_CAMERA camera{DORUV_CAMERA_FREE, {0, 0, -distance}, {0, 0, 1}};
        Doruv_SetCamera(&camera);
        const int emitter = Doruv_LoadEmitter(file, "Near");
        ASSERT_EQ(Doruv_GetEmitterCount(emitter), 2) << "the stand-in comes with it";
        for (int step = 0; step < 15; ++step)
            Doruv_Update(emitter, 20);
        for (const int member : {0, 1}) {
            ASSERT_EQ(Doruv_LockParticlesType(Doruv_GetEmitter(emitter, member), 0), DORUV_SUCCESS);
            DORUV_PARTICLE particle;
            int count = 0;
            while (Doruv_GetNextParticle(&particle) == DORUV_SUCCESS)
                ++count;
            Doruv_UnlockParticlesType();
            EXPECT_EQ(count > 0, member == shown) << distance << " " << member;
        }
    }
    Doruv_DestroyAll();
}

// A variant that changes the emitter's curves: the size over life by a factor, the visibility by a curve of its own
// that is drawn in the dialog's curve window. The dialog's preview plays the level once its camera is farther away, and
// so does a game.
TEST_F(LodDialog, AVariantsCurveAndFactorReachThePreviewAndTheLibrary)
{
    const CParticleSystemLib& near = AddNear();
    const CParamLib& visibility = near.GetParticlesType(0)->Curve(ParticleParam::Visibility);
    const float full = visibility.GetPoint(0, 0)->position.y;
    const int steps = CountSteps();
    InLod([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDialogLOD&>(shown);
        ClickButton(dialog, 1362);
        Enter(dialog, 1440, "500");
        ClickButton(dialog, 1617);
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("1438")->isEnabled()) << "no curve is on yet";

        SwitchCurve(dialog, "DLSize");
        ASSERT_TRUE(dialog.GetCurveWindow().isVisible()) << "a curve that is on starts as a curve of its own";
        ClickButton(dialog, 1438);
        EXPECT_FALSE(dialog.GetCurveWindow().isVisible()) << "a factor needs no curve";
        Enter(dialog, 1438, "3");

        SwitchCurve(dialog, "DVisible");
        graph = &dialog.GetCurveWindow();
        ASSERT_TRUE(graph->isVisible());
        const CParamLib* own = graph->GetParam();
        ASSERT_TRUE(own);
        ASSERT_NE(own, &visibility) << "the variant's copy is drawn";
        // Both bounds of the visibility go down to a half, one after the other.
        for (int line = 0; line < own->GetCurveCount(); ++line)
            Drag(At({0, full}), At({0, full / 2}));
        for (int line = 0; line < own->GetCurveCount(); ++line)
            EXPECT_NEAR(own->GetPoint(line, 0)->position.y, full / 2, full / 50) << line;
        EXPECT_EQ(visibility.GetPoint(0, 0)->position.y, full) << "the emitter's own curve stays";

        // The preview's camera moves away, past the level, and back.
        const CTVLOD& preview = dialog.GetSceneWindow();
        Enter(dialog, 1620, "900");
        EXPECT_TRUE(WaitForLevel(preview, 1));
        Enter(dialog, 1620, "50");
        EXPECT_TRUE(WaitForLevel(preview, 0));
        Capture(dialog, "lod_curves");
        ClickButton(dialog, 1);
    });
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());

    ASSERT_TRUE(document.File().Save(folder.Path("game.ptc"), SaveOptions::Release(true)));
    const int file = Doruv_OpenFile(folder.Path("game.ptc").c_str());
    for (const float distance : {100.0f, 900.0f}) {
        const DORUV_CAMERA camera{DORUV_CAMERA_FREE, {0, 0, -distance}, {0, 0, 1}};
        Doruv_SetCamera(&camera);
        const int emitter = Doruv_LoadEmitter(file, "Near");
        for (int step = 0; step < 15; ++step)
            Doruv_Update(emitter, 20);
        const std::vector<std::pair<float, int>> particles = LibraryParticles(emitter);
        ASSERT_FALSE(particles.empty()) << distance;
        for (const auto& [size, alpha] : particles) {
            if (distance < 500) {
                EXPECT_FLOAT_EQ(size, 10) << distance;
                EXPECT_EQ(alpha, 255) << distance;
            } else {
                EXPECT_NEAR(size, 30, 0.01) << distance;
                EXPECT_NEAR(alpha, 127, 6) << distance;
            }
        }
    }
    Doruv_DestroyAll();
}

// Without "Use factor" a curve that is on is a curve of its own again, which starts as the emitter's; the factor waits
// for the next time. Cancel takes every change back, the variant's definition too.
TEST_F(LodDialog, ClearingTheFactorStartsTheCurveAgainAndCancelPutsAllBack)
{
    CParticleSystemLib& near = AddNear();
    CLOD& level = near.lods.levels[near.lods.AddEntry()];
    level.AddVariant();
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    InLod([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDialogLOD&>(shown);
        SwitchCurve(dialog, "DVisible");
        ASSERT_TRUE(near.lods.levels[0].variants[0].emitter) << "the variant has a definition of its own now";
        CParamLib& curve =
            near.lods.levels[0].variants[0].emitter->GetParticlesType(0)->Curve(ParticleParam::Visibility);
        EXPECT_TRUE(curve.shown);
        ClickButton(dialog, 1438);
        Enter(dialog, 1438, "0.25");
        EXPECT_FLOAT_EQ(curve.lodScale, 0.25f);
        SetConstant(curve, 10);  // as if drawn before the factor was chosen
        ClickButton(dialog, 1438);
        EXPECT_FALSE(curve.lodScaled);
        EXPECT_EQ(curve, near.GetParticlesType(0)->Curve(ParticleParam::Visibility));
        EXPECT_FLOAT_EQ(curve.lodScale, 0.25f);
        EXPECT_TRUE(dialog.GetCurveWindow().isVisible());
        EXPECT_EQ(dialog.GetCurveWindow().GetParam(), &curve);
        EXPECT_EQ(dialog.findChild<CValuer*>("1438")->GetText(), "0.00") << "no factor is used";

        // Home plays the preview from the beginning, also from the curve tree.
        const CDoruvEmitter& playing = dialog.GetSceneWindow().GetEmitter();
        QTest::qWait(400);
        const double played = playing.GetTime();
        ASSERT_GT(played, 200);
        QTest::keyClick(dialog.findChild<QTreeWidget*>("1396")->viewport(), Qt::Key_Home);
        EXPECT_LT(playing.GetTime(), played / 2);

        // Switched off, the curve changes nothing and has no window.
        SwitchCurve(dialog, "DVisible");
        EXPECT_FALSE(curve.shown);
        EXPECT_FALSE(dialog.GetCurveWindow().isVisible());
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("1438")->isEnabled());

        // A variant for which another emitter stands in has neither curves nor factors.
        auto* other = dialog.findChild<QCheckBox*>("1230");
        QTest::mouseClick(other, Qt::LeftButton, {}, {6, other->height() / 2});
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog.findChild<QTreeWidget*>("1396")->isVisible());
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("1438")->isVisible());
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);
}

// A variant changes the emitter's own curves too: one switched on starts as the emitter's, and the edit is one step.
TEST_F(LodDialog, AVariantEditsTheEmittersOwnCurvesAsOneStep)
{
    CParticleSystemLib& near = AddNear();
    SetConstant(near.Curve(EmitterParam::Size), 40);
    near.lods.levels[near.lods.AddEntry()].AddVariant();
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    const float own = near.Curve(EmitterParam::Size).GetPoint(0, 0)->position.y;
    float edited = own;
    InLod([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDialogLOD&>(shown);
        SwitchCurve(dialog, "DSSize", Text("Particle system").toUtf8().constData());
        ASSERT_TRUE(near.lods.levels[0].variants[0].emitter);
        CParamLib& curve = near.lods.levels[0].variants[0].emitter->Curve(EmitterParam::Size);
        EXPECT_TRUE(curve.shown);
        EXPECT_EQ(curve.GetPoint(0, 0)->position.y, own);
        EXPECT_TRUE(dialog.GetCurveWindow().isVisible());
        EXPECT_EQ(dialog.GetCurveWindow().GetParam(), &curve);
        SetConstant(curve, 7);
        edited = curve.GetPoint(0, 0)->position.y;
        ClickButton(dialog, 1);
    });
    const CParticleSystemLib& changes = *near.lods.levels.at(0).variants.at(0).emitter;
    EXPECT_TRUE(changes.Curve(EmitterParam::Size).shown);
    ASSERT_NE(edited, own);
    EXPECT_EQ(changes.Curve(EmitterParam::Size).GetPoint(0, 0)->position.y, edited);
    EXPECT_EQ(near.Curve(EmitterParam::Size).GetPoint(0, 0)->position.y, own) << "the emitter's own curve stays";
    EXPECT_FALSE(changes.Curve(EmitterParam::Velocity).shown) << "only the curve switched on";
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_NE(SavedBytes(), before) << "the file keeps the change";
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(SavedBytes(), before);
}

// In a group each emitter has curves of its own in a variant, and a variant's changes follow the types of its emitter
// when they were reordered since.
TEST_F(LodDialog, EachEmitterOfAGroupHasItsOwnCurves)
{
    auto& smoke = static_cast<CParticleSystemLib&>(*Group().Children()[1]);
    TypeBuilder(smoke, "Ash").Life(2);
    CLODs& group = Group().lods;
    group.levels[group.AddEntry()].AddVariant();
    ListOf(1) = group;
    // A variant made when Ash came first, which changes Ash's size.
    auto definition = std::make_shared<CParticleSystemLib>();
    for (const int type : {1, 0}) {
        CParticlesLib& copy = *definition->InsertParticlesType();
        copy.key = smoke.GetParticlesType(type)->key;
        for (int number = 0; number < CParticlesLib::kParamCount; ++number)
            copy.GetParam(number)->shown = false;
    }
    definition->GetParticlesType(0)->Curve(ParticleParam::Size).shown = true;
    ListOf(1).levels[0].variants[0].SetShared(definition);

    InLod([&](QDialog& dialog) {
        auto* tree = dialog.findChild<QTreeWidget*>("1396");
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "Flames");
        EXPECT_EQ(tree->topLevelItem(1)->text(0), "Smoke");
        ASSERT_EQ(tree->topLevelItem(1)->childCount(), 3) << "two types and the emitter's own curves";
        const QTreeWidgetItem* ash = tree->topLevelItem(1)->child(1);
        EXPECT_EQ(ash->text(0), "Ash");
        for (int line = 0; line < ash->childCount(); ++line)
            EXPECT_EQ(ash->child(line)->checkState(0) == Qt::Checked, ash->child(line)->text(0) == Text("DSize"))
                << line;
        SwitchCurve(dialog, "DVelocity", "Flames");
        ClickButton(dialog, 1);
    });
    const CParticleSystemLib& flamesChanges = *ListOf(0).levels.at(0).variants.at(0).emitter;
    EXPECT_TRUE(flamesChanges.GetParticlesType(0)->Curve(ParticleParam::Velocity).shown);
    const CParticleSystemLib& smokeChanges = *ListOf(1).levels.at(0).variants.at(0).emitter;
    ASSERT_EQ(smokeChanges.GetParticlesTypeCount(), 2);
    EXPECT_EQ(smokeChanges.GetParticlesType(1)->key, smoke.GetParticlesType(1)->key);
    EXPECT_TRUE(smokeChanges.GetParticlesType(1)->Curve(ParticleParam::Size).shown);
    EXPECT_FALSE(smokeChanges.GetParticlesType(0)->Curve(ParticleParam::Velocity).shown);
    EXPECT_FALSE(smokeChanges.GetParticlesType(0)->Curve(ParticleParam::Size).shown);
}

// The curve window's buttons: maximised, it fills the dialog in place of the other controls and spans the main window's
// height; collapsed, it keeps only its title line; restored, the dialog is where it was.
TEST_F(LodDialog, TheCurveWindowFillsTheDialogAndGivesItBack)
{
    CParticleSystemLib& near = AddNear();
    near.lods.levels[near.lods.AddEntry()].AddVariant();
    InLod([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDialogLOD&>(shown);
        SwitchCurve(dialog, "DVisible");
        graph = &dialog.GetCurveWindow();
        ASSERT_TRUE(graph->isVisible());
        const QPoint place = dialog.pos();
        const int normal = graph->height();
        auto* levels = dialog.findChild<QWidget*>("1611");

        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons && buttons->isVisible());
        EXPECT_EQ(normal, std::max(128, graph->GetBaseHeight())) << "a curve that has no height of its own";

        Click(GraphCommand::Maximise);
        QTest::qWait(50);
        EXPECT_FALSE(levels->isVisible());
        EXPECT_FALSE(buttons->isVisible()) << "the curve window is the only child shown";
        EXPECT_GT(graph->height(), normal + 200);
        EXPECT_LE(dialog.frameGeometry().height(), frame.frameGeometry().height() + 1);
        Click(GraphCommand::Restore);
        QTest::qWait(50);
        EXPECT_TRUE(levels->isVisible());
        EXPECT_TRUE(buttons->isVisible());
        EXPECT_EQ(graph->height(), normal);
        EXPECT_EQ(dialog.pos(), place);

        Click(GraphCommand::Collapse);
        EXPECT_EQ(graph->height(), GraphWindow::kCollapsedHeight);
        Click(GraphCommand::Restore);
        EXPECT_EQ(graph->height(), normal);
        ClickButton(dialog, 2);
    });
}

TEST_F(LodDialog, TheCurveKeepsTheHeightGivenToItsWindow)
{
    CParticleSystemLib& near = AddNear();
    near.lods.levels[near.lods.AddEntry()].AddVariant();
    InLod([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDialogLOD&>(shown);
        SwitchCurve(dialog, "DVisible");
        graph = &dialog.GetCurveWindow();
        ASSERT_TRUE(graph->isVisible());
        const CParamLib& own = *graph->GetParam();
        EXPECT_EQ(own.markedPoint, -1) << "looking stores nothing";
        const int normal = graph->height();
        Drag({graph->width() / 2, graph->height() - 1}, {graph->width() / 2, graph->height() + 39});
        ASSERT_EQ(graph->height(), normal + 40);
        EXPECT_EQ(own.markedPoint, normal + 40);

        // Off and on again: the window comes back as tall as it was made.
        SwitchCurve(dialog, "DVisible");
        ASSERT_FALSE(dialog.GetCurveWindow().isVisible());
        SwitchCurve(dialog, "DVisible");
        EXPECT_EQ(dialog.GetCurveWindow().height(), normal + 40);
        ClickButton(dialog, 2);
    });
}

// Zooming and scrolling the curve while its window fills the dialog is only looking; the curve's view comes back.
TEST_F(LodDialog, TheCurveGetsItsViewBackFromTheFullSizeWindow)
{
    CParticleSystemLib& near = AddNear();
    near.lods.levels[near.lods.AddEntry()].AddVariant();
    InLod([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDialogLOD&>(shown);
        SwitchCurve(dialog, "DVisible");
        graph = &dialog.GetCurveWindow();
        ASSERT_TRUE(graph->isVisible());
        CParamLib& curve = *graph->GetParam();
        const CurveView before = curve;
        Click(GraphCommand::Maximise);
        QTest::qWait(50);
        graph->ExecuteCommand(GraphCommand::ZoomIn);
        graph->ExecuteCommand(GraphCommand::ZoomIn);
        ASSERT_NE(curve.valueZoom, before.valueZoom);
        Click(GraphCommand::Restore);
        QTest::qWait(50);
        EXPECT_EQ(curve.valueZoom, before.valueZoom);
        EXPECT_EQ(curve.valueAutoFit, before.valueAutoFit);
        EXPECT_EQ(curve.scrollPosition, before.scrollPosition);
        EXPECT_EQ(curve.cellScale, before.cellScale);
        EXPECT_TRUE(curve.shown);
        ClickButton(dialog, 2);
    });
}

// A drag of the curve window's top border moves the dialog's top and keeps its bottom; the top stops at the screen's.
TEST_F(LodDialog, TheCurveWindowsTopBorderMovesTheDialogsTop)
{
    CParticleSystemLib& near = AddNear();
    near.lods.levels[near.lods.AddEntry()].AddVariant();
    InLod([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDialogLOD&>(shown);
        SwitchCurve(dialog, "DVisible");
        graph = &dialog.GetCurveWindow();
        ASSERT_TRUE(graph->isVisible());
        const int screenTop = dialog.screen()->availableGeometry().top();
        dialog.move(dialog.x(), screenTop + 60);
        QTest::qWait(100);
        const int bottom = dialog.frameGeometry().bottom();
        const int normal = graph->height();
        // Drags by the pointer on the screen, wherever the window has gone meanwhile.
        const int pressY = graph->mapToGlobal(QPoint(0, 1)).y();
        const auto at = [&](int screenY) {
            return graph->mapFromGlobal(QPoint(graph->mapToGlobal(QPoint(graph->width() / 2, 0)).x(), screenY));
        };
        const auto dragTo = [&](int screenY) {
            MoveTo(at(screenY));
            QTest::qWait(50);
        };
        Mouse(QTest::MousePress, {graph->width() / 2, 1});
        dragTo(pressY - 20);
        dragTo(pressY - 40);
        EXPECT_EQ(graph->height(), normal + 40);
        EXPECT_EQ(dialog.frameGeometry().bottom(), bottom);
        EXPECT_EQ(dialog.frameGeometry().top(), screenTop + 20);
        dragTo(pressY - 500);
        EXPECT_EQ(dialog.frameGeometry().top(), screenTop) << "not above the screen";
        EXPECT_EQ(graph->height(), normal + 60);
        EXPECT_EQ(dialog.frameGeometry().bottom(), bottom);
        dragTo(pressY - 10);
        EXPECT_EQ(graph->height(), normal + 10);
        EXPECT_EQ(dialog.frameGeometry().bottom(), bottom);
        Mouse(QTest::MouseRelease, at(pressY - 10));
        ClickButton(dialog, 2);
    });
}

}  // namespace
}  // namespace Zuverida
