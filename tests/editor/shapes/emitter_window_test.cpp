#include "editor/sceneview/scene_window.h"
#include "editor/shapes/emitter_window.h"
#include "engine/base/file_io.h"
#include "engine/pictures/image_file.h"
#include "engine/runtime/state/dimension.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"
#include "tests/support/test_media.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <doruv/doruv.h>
#include <filesystem>

namespace Zuverida {
namespace {

using enum ShapeControl;
using Births = std::vector<VECTOR3>;

/// White between 30 and 40 pixels from a point that lies 20 to the right of the middle.
DORUV_IMAGE MakeRing()
{
    DORUV_IMAGE image = MakeSolidImage(160, 100, 0xFF000000);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (const float distance = Length2D(x - 100.0f, y - 50.0f); distance >= 30 && distance <= 40)
                image.SetPixel(x, y, 0xFFFFFFFF);
    return image;
}

class EmitterWindow : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        const auto emitter = MakeEmitter();
        TypeBuilder(*emitter).Number(900).Size(1);
        document.GetRootFolder().InsertChild(emitter);
        document.Select({emitter.get()});
        GetScene().GetPreview().SetPlaying(false);
    }

    CTV& GetScene() const { return *frame.findChild<CTV*>(); }
    CEmiterLib& Shapes() const { return document.GetSelectedEmitter()->shapes; }
    CEmiterWnd& Window() const
    {
        return dynamic_cast<CEmiterWnd&>(*frame.findChild<QWidget*>(document.GetSelectedParticles() ? "2018" : "1000"));
    }
    template <typename Control = QWidget>
    Control* Find(ShapeControl id) const
    {
        QCoreApplication::processEvents();
        return Window().findChild<Control*>(QString::number(static_cast<int>(id)));
    }

    void Click(ShapeControl id)
    {
        QWidget* control = Find(id);
        ASSERT_TRUE(control->isVisible());
        QTest::mouseClick(control, Qt::LeftButton, {}, {6, control->height() / 2});
    }
    void Type(ShapeControl valuer, const char* value)
    {
        Click(valuer);
        QTest::keyClicks(QApplication::focusWidget(), value);
        Press(Qt::Key_Return);
    }
    void Choose(ShapeKind kind)
    {
        auto* list = Find<QComboBox>(ShapeList);
        const int steps = static_cast<int>(kind) - list->currentIndex();
        for (int step = 0; step < std::abs(steps); ++step)
            QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(Shapes().GetCurrentKind(), kind);
    }
    void ClickWithFile(ShapeControl button, const char* name)
    {
        user.paths = {Path(name)};
        Click(button);
    }
    void LoadRing()
    {
        ASSERT_TRUE(SaveImageFile(MakeRing(), folder.Path("ring.png")));
        Choose(ShapeKind::Image);
        ClickWithFile(LoadPicture, "ring.png");
    }

    Births PlayInEditor() const
    {
        ShownScene& scene = GetScene().GetPreview().GetScene();
        scene.Restart();
        for (int step = 0; step < kSteps; ++step)
            scene.Step(kStep);
        const CDimension& type = (*scene.GetActiveEmitter().GetDimensionSystem())[0];
        Births births;
        for (const int particle : type.pool.living)
            births.push_back(type.GetParticlePosition(particle));
        return births;
    }

    /// From a file without sources.
    Births PlayInLibrary()
    {
        EXPECT_TRUE(document.File().Save(folder.Path("game.ptc"), SaveOptions::Release(true)));
        const int emitter = Doruv_LoadEmitter(Doruv_OpenFile(folder.Path("game.ptc").c_str()), "Emitter");
        for (int step = 0; step < kSteps; ++step)
            Doruv_Update(emitter, kStep);
        Births births;
        Doruv_LockParticlesType(emitter, 0);
        for (DORUV_PARTICLE particle; Doruv_GetNextParticle(&particle) == DORUV_SUCCESS;)
            births.push_back({particle.position.x, particle.position.y, particle.position.z});
        Doruv_UnlockParticlesType();
        Doruv_DestroyAll();
        return births;
    }

    /// As it is, in a game, and opened again from a file that holds the source alone.
    std::vector<Births> PlayEverywhere()
    {
        std::vector<Births> runs{PlayInEditor(), PlayInLibrary()};
        GetEditorOptions().saveAlways = false;
        EXPECT_TRUE(document.Save(Path("work.ptc")));
        EXPECT_TRUE(document.Open(Path("work.ptc")));
        document.Select(document.FindNode({{0}}));
        runs.push_back(PlayInEditor());
        for (const Births& births : runs)
            EXPECT_GT(births.size(), 100u);
        return runs;
    }

    static constexpr int kSteps = 10;
    static constexpr double kStep = 1000.0 / 30;
};

TEST_F(EmitterWindow, EachShapeHasItsOwnControlsAndIsOneUndoStep)
{
    const std::vector<ShapeControl> shown[kShapeKindCount] = {
        {},
        {Pivot},
        {Inward, Outward},
        {Inward, Outward, Perimeter},
        {Inward, Outward},
        {CellsX, CellsY, CellsZ, Perimeter},
        {LoadPicture, SavePicture, DeletePicture, Probability, Tint},
        {TextMode, TextField, LineBreak, CopyToPicture},
        {LoadModel, SaveModel, DeleteModel},
    };
    EXPECT_FALSE(document.IsModified());
    for (int kind = 0; kind < kShapeKindCount; ++kind) {
        std::vector<ShapeControl> found;
        for (int id = static_cast<int>(Pivot); id <= static_cast<int>(DeleteModel); ++id)
            if (Find(static_cast<ShapeControl>(id))->isVisible())
                found.push_back(static_cast<ShapeControl>(id));
        EXPECT_EQ(found, shown[kind]) << kind;
        EXPECT_EQ(Window().GetParam(), &Shapes().GetShape(static_cast<ShapeKind>(kind)).sizeCurve);
        QTest::keyClick(Find(ShapeList), Qt::Key_Down);
    }
    EXPECT_FALSE(Find(Emitter3d)->isEnabled());
    EXPECT_FALSE(Find(Scene3d)->isEnabled());

    for (int kind = kShapeKindCount - 2; kind >= 0; --kind) {
        document.Undo();
        EXPECT_EQ(Find<QComboBox>(ShapeList)->currentIndex(), kind);
    }
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(EmitterWindow, ControlsSetTheCurrentShape)
{
    Choose(ShapeKind::Line);
    Type(Pivot, "130");
    EXPECT_EQ(Shapes().line.pivotPercent, 100);

    Choose(ShapeKind::Rectangle);
    Type(CellsX, "2.7");
    Type(CellsY, "50");
    EXPECT_EQ(std::pair(Shapes().rectangle.cellsX, Shapes().rectangle.cellsY), std::pair(2, 36));
    EXPECT_FALSE(Find(CellsZ)->isEnabled() || Find(Depth)->isEnabled());

    Click(Emitter3d);
    EXPECT_TRUE(GetScene().GetView().is3d);
    Type(CellsZ, "3");
    Type(Depth, "12.5");
    EXPECT_EQ(Shapes().rectangle.cellsZ, 3);
    EXPECT_EQ(Shapes().rectangle.depth, 12.5f);

    Click(Perimeter);
    EXPECT_FALSE(Find(CellsX)->isVisible());
    Click(Inward);
    EXPECT_TRUE(Shapes().rectangle.perimeter && Shapes().rectangle.IsInward());
    EXPECT_FALSE(Shapes().ellipse.perimeter || Shapes().rectangle.IsOutward());

    Click(Emitter3d);
    EXPECT_FALSE(GetScene().GetView().is3d);
    Click(Scene3d);
    EXPECT_TRUE(GetScene().GetView().is3d);
}

// Each switch between a flat and a spatial scene starts the effect from the placement that its item stores there.
TEST_F(EmitterWindow, TheSpaceSwitchesFirstPutTheEffectWhereItsItemHasIt)
{
    CParticleSystemLib& definition = *document.GetSelectedEmitter();
    definition.position2d = {30, -20};
    definition.position3d = {5, 6, 7};
    const struct {
        ShapeControl box;
        VECTOR3 before;
    } clicks[] = {{Emitter3d, {30, -20, 0}}, {Emitter3d, {5, 6, 7}}, {Scene3d, {30, -20, 0}}};
    for (const auto& click : clicks) {
        CDoruvEmitter* running = &GetScene().GetPreview().GetScene().GetActiveEmitter();
        running->SetPosition({300, 200, 100});
        std::optional<VECTOR3> left;
        const QMetaObject::Connection watch = QObject::connect(&GetScene().GetPreview(), &ScenePreview::SceneEnding,
                                                               [&] { left = running->placement.position; });
        Click(click.box);
        QObject::disconnect(watch);
        ASSERT_TRUE(left) << "the scene is made anew for the other space";
        EXPECT_EQ(*left, click.before) << &click - clicks;
    }
    EXPECT_TRUE(GetScene().GetView().is3d);
    document.Undo();
    EXPECT_FALSE(document.GetSelectedEmitter()->forced3d) << "one step for each switch";
}

TEST_F(EmitterWindow, ATypeWithChildrenHasAShapeOfItsOwn)
{
    CParticlesLib& parent = *document.GetSelectedEmitter()->GetParticlesType(0);
    TypeBuilder child(parent);
    document.Select({document.GetSelectedEmitter(), &parent});
    QTest::keyClick(Find(ShapeList), Qt::Key_Down);
    EXPECT_EQ(parent.shapes.GetCurrentKind(), ShapeKind::Line);
    EXPECT_EQ(Shapes().GetCurrentKind(), ShapeKind::Point);
    EXPECT_EQ(Find(Scene3d), nullptr);
}

TEST_F(EmitterWindow, TheSceneShowsTheSourceUntilTheSwitchIsOff)
{
    document.GetSelectedEmitter()->GetParticlesType(0)->enabled = false;
    GetEditorOptions().showGrid = false;
    LoadRing();
    const auto brightnessAt = [this](const VECTOR3& point) {
        const QImage image = GetScene().grabFramebuffer();
        return qGreen(image.pixel((*GetScene().GetView().ProjectPoint(point) * image.devicePixelRatio()).toPoint()));
    };
    const VECTOR3 onRing{55, 10, 0}, besideRing{-55, 10, 0};
    // The picture itself, a quarter strong over the effect: its white ring shows faintly, its black beside it does
    // not on the black scene.
    EXPECT_NEAR(brightnessAt(onRing) - brightnessAt(besideRing), 0x40, 2);
    const int beside = brightnessAt(besideRing);
    Press(Qt::Key_F9);
    EXPECT_EQ(brightnessAt(onRing), brightnessAt(besideRing));
    EXPECT_EQ(brightnessAt(besideRing), beside);
}

TEST_F(EmitterWindow, EveryShapeIsDrawnOverTheEffectIn2dAnd3d)
{
    LoadRing();
    Choose(ShapeKind::Text);
    Click(TextField);
    QTest::keyClicks(Find(TextField), "Hi");
    Press(Qt::Key_Return);
    WriteTextFile(folder.Path("sail.obj"), kTriangleObj);
    Choose(ShapeKind::Model);
    ClickWithFile(LoadModel, "sail.obj");

    // What the shape adds to the picture of the scene.
    const auto drawn = [this] {
        const QImage with = GetScene().grabFramebuffer();
        Press(Qt::Key_F9);
        const QImage without = GetScene().grabFramebuffer();
        Press(Qt::Key_F9);
        return with != without;
    };
    for (const bool in3d : {false, true}) {
        for (int kind = 0; kind < kShapeKindCount; ++kind) {
            Choose(static_cast<ShapeKind>(kind));
            auto* emitter3d = Find<QAbstractButton>(Emitter3d);
            if (in3d && emitter3d->isEnabled() && !emitter3d->isChecked())
                Click(Emitter3d);
            // A model has depth in any case.
            EXPECT_EQ(GetScene().GetView().is3d, in3d || kind == static_cast<int>(ShapeKind::Model)) << kind;
            EXPECT_TRUE(drawn()) << kind << (in3d ? " in 3D" : " in 2D");
        }
    }
}

TEST_F(EmitterWindow, ARingEmitsFromItsPixels)
{
    LoadRing();
    EXPECT_EQ(Window().GetPreview().size(), QSize(102, 64)) << "a frame of 200 x 70";
    // Beside the plot, inside the window.
    const QRect preview = Window().GetPreviewRect();
    EXPECT_TRUE(Window().rect().contains(preview));
    EXPECT_FALSE(preview.intersects(Window().GetGraph().GetStripRect(0)));
    for (const Births& births : PlayEverywhere())
        for (const VECTOR3& birth : births)
            ASSERT_NEAR(birth.Distance({20, 0, 0}), 35, 5.01);
}

TEST_F(EmitterWindow, TwoLinesOfTextEmitOneAboveTheOther)
{
    Choose(ShapeKind::Text);
    Click(TextField);
    QTest::keyClicks(Find(TextField), "HHHHHH-I");
    Press(Qt::Key_Left);
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Click(LineBreak);
    Press(Qt::Key_Return);
    EXPECT_EQ(Shapes().text.text, "HHHHHH\\I");
    // Each change of the text is a step of its own: eight keys and the line break.
    document.Undo();
    EXPECT_EQ(Find<QLineEdit>(TextField)->text(), "HHHHHH-I");
    for (int key = 0; key < 8; ++key)
        document.Undo();
    EXPECT_EQ(Find<QLineEdit>(TextField)->text(), "");
    EXPECT_TRUE(Window().GetPreview().isNull());
    for (int step = 0; step < 9; ++step)
        document.Redo();
    EXPECT_EQ(Shapes().text.text, "HHHHHH\\I");

    for (const Births& births : PlayEverywhere()) {
        const auto count = [&](bool right, bool lower) {
            return std::ranges::count_if(births,
                                         [=](const VECTOR3& p) { return (p.x > 0) == right && (p.y > 0) == lower; });
        };
        EXPECT_GT(count(true, false), 0);
        EXPECT_GT(count(false, true), 0);
        EXPECT_EQ(count(true, true), 0);
    }
}

TEST_F(EmitterWindow, AModelEmitsFromItsSurfaceAndIsSavedAsItCame)
{
    WriteTextFile(folder.Path("sail.obj"), kTriangleObj);
    Choose(ShapeKind::Model);
    ClickWithFile(LoadModel, "sail.obj");
    EXPECT_FALSE(Window().GetPreview().isNull());
    for (const Births& births : PlayEverywhere())
        for (const VECTOR3& birth : births)
            ASSERT_TRUE(birth.x > -0.01 && birth.y > -0.01 && birth.x / 4 + birth.y / 2 < 1.01 && birth.Length() > 0);

    ClickWithFile(SaveModel, "copy.obj");
    EXPECT_TRUE(FilesHaveSameContent(folder.Path("sail.obj"), folder.Path("copy.obj")));
    Click(DeleteModel);
    EXPECT_TRUE(PlayInEditor().empty());
}

TEST_F(EmitterWindow, UndoBringsSourcesBackWithoutPreparingThemAgain)
{
    WriteTextFile(folder.Path("sail.obj"), kTriangleObj);
    LoadRing();
    Choose(ShapeKind::Text);
    QTest::keyClicks(Find(TextField), "A");
    Choose(ShapeKind::Model);
    ClickWithFile(LoadModel, "sail.obj");
    Choose(ShapeKind::Image);
    const auto sources = [this] {
        return std::tuple(Shapes().image.GetLevelMap(), Shapes().text.GetLevelMap(), Shapes().model.GetTriangles());
    };
    const auto before = sources();

    user.confirm = false;
    Click(DeletePicture);
    EXPECT_EQ(sources(), before);
    user.confirm = true;
    Click(DeletePicture);
    EXPECT_TRUE(Window().GetPreview().isNull());
    EXPECT_FALSE(Find(SavePicture)->isEnabled());
    document.Undo();
    EXPECT_EQ(sources(), before);
    EXPECT_FALSE(Window().GetPreview().isNull());
}

TEST_F(EmitterWindow, FilesThatFailAreReportedAndChangeNothing)
{
    LoadRing();
    WriteTextFile(folder.Path("junk.png"), "junk");
    WriteTextFile(folder.Path("kept.xyz"), "kept");
    const int changes = document.GetChangeCount();
    ClickWithFile(LoadPicture, "junk.png");
    ClickWithFile(LoadPicture, "missing.png");
    ClickWithFile(SavePicture, "kept.xyz");
    EXPECT_EQ(user.errors.size(), 3);
    EXPECT_EQ(ReadFile(folder.Path("kept.xyz"))->size(), 4u);
    EXPECT_EQ(document.GetChangeCount(), changes);

    ClickWithFile(SavePicture, "ring.tga");
    EXPECT_EQ(LoadImageFile(folder.Path("ring.tga")).value().Width(), Shapes().image.GetLevelMap()->GetWidth());

    Choose(ShapeKind::Model);
    ClickWithFile(LoadModel, "junk.png");
    EXPECT_EQ(user.errors.size(), 4);
    EXPECT_FALSE(Shapes().model.modelFile.HasData());
}

TEST_F(EmitterWindow, NamesStoredInTheFileAreNeverPaths)
{
    WriteTextFile(folder.Path("sail.obj"), kTriangleObj);
    LoadRing();
    Shapes().image.picture.name = "../escape.png";
    Choose(ShapeKind::Model);
    ClickWithFile(LoadModel, "sail.obj");
    Shapes().model.modelFile.name = "../apisave.obj";
    ASSERT_TRUE(document.Save(Path("named.ptc")));
    for (const ShapeKind kind : {ShapeKind::Model, ShapeKind::Image}) {
        ASSERT_TRUE(document.Open(Path("named.ptc")));
        document.Select(document.FindNode({{0}}));
        Choose(kind);
        EXPECT_GT(PlayInEditor().size(), 100u);
    }
    const std::filesystem::path outside = std::filesystem::path(folder.Path("named.ptc")).parent_path().parent_path();
    for (const std::filesystem::path& place : {outside, std::filesystem::current_path()})
        for (const char* name : {"escape.png", "apisave.obj"})
            EXPECT_FALSE(std::filesystem::exists(place / name)) << place / name;
}

TEST_F(EmitterWindow, FontSettingsRedrawTheTextWhichCanReplaceThePicture)
{
    LoadRing();
    Click(Tint);
    Click(Probability);
    EXPECT_TRUE(Shapes().image.UsesColours() && Shapes().image.UsesProbability());
    Choose(ShapeKind::Text);
    QTest::keyClicks(Find(TextField), "Word");
    Click(TextMode);
    const int changes = document.GetChangeCount();
    Click(TextMode);
    Click(TextMode);
    EXPECT_EQ(document.GetChangeCount(), changes);

    const std::uint64_t ink = Shapes().text.GetLevelMap()->GetTotalWeight();
    Click(Bold);
    EXPECT_GT(Shapes().text.GetLevelMap()->GetTotalWeight(), ink);
    document.Undo();
    EXPECT_FALSE(Find<QAbstractButton>(Bold)->isChecked());
    QTest::keyClick(Find(FontSize), Qt::Key_Down);
    EXPECT_EQ(Shapes().text.GetLevelMap()->GetHeight(), 60);

    Click(TextMode);
    Click(CopyToPicture);
    EXPECT_EQ(user.messages.size(), 1);
    const VECTOR2 textSize = Shapes().text.GetFullSize();
    Choose(ShapeKind::Image);
    const CEmiterTypeImageLib& image = Shapes().image;
    EXPECT_EQ(image.GetFullSize(), textSize);
    EXPECT_FALSE(image.offsetX || image.offsetY || image.UsesColours() || image.UsesProbability());
}

}  // namespace
}  // namespace Zuverida
