#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/dialogs/colour_sets/colour_sets_dialog.h"
#include "editor/properties/property_page.h"
#include "engine/graphics/meshes/mesh_builder.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/tree_operations.h"
#include "tests/editor/dialogs/dialog_fixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace Zuverida {
namespace {

/// A triangle with vertex colour sets of those names.
MESH_MODEL MakeModel(std::initializer_list<const char*> setNames)
{
    MeshSource mesh{.positions = {{0, 0, 0}, {0, 9, 0}, {9, 0, 0}}, .indices = {0, 1, 2}};
    for (const char* name : setNames)
        mesh.colorSets.push_back({.values = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000}, .name = name});
    return *BuildMeshModel(mesh);
}

/// A particle type of a 3D emitter that shows two models, whose vertex colours the user mixes.
class ColourSetsDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        SetShape(*document.GetSelectedEmitter(), ShapeKind::Point, 0, 0, true);
        Type().models.AddModel("first", MakeModel({"paint", "dirt"}));
        Type().models.AddModel("second", MakeModel({"shade", "light"}));
        document.UpdateViews();
        QCoreApplication::processEvents();
        auto& tabs = *frame.findChild<QWidget*>("properties")->findChild<QTabWidget*>();
        for (int index = 0; index < tabs.count(); ++index)
            if (tabs.tabText(index) == Text("Models page"))
                tabs.setCurrentIndex(index);
        QCoreApplication::processEvents();
    }

    void InColourSets(const std::function<void(CDialogColorSet&, CGridColorSetsWnd&)>& work)
    {
        QPushButton* button = nullptr;
        for (auto* found : frame.findChildren<QPushButton*>("1596"))
            button = found->isVisible() ? found : button;
        ASSERT_TRUE(button && button->isEnabled());
        Answering(
            [&](QDialog& dialog) {
                auto& sets = static_cast<CDialogColorSet&>(dialog);
                work(sets, sets.GetGrid());
            },
            [&] { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); });
    }

    static QCheckBox& Switch(const QDialog& dialog, int id)
    {
        return *dialog.findChild<QCheckBox*>(QString::number(id));
    }
};

TEST_F(ColourSetsDialog, StepsAreMadeFromTheModelsSetsAndOkIsOneStep)
{
    const int steps = CountSteps();
    InColourSets([&](CDialogColorSet& dialog, CGridColorSetsWnd& grid) {
        EXPECT_EQ(dialog.GetTabs().count(), 1);
        ClickButton(dialog, 1544);
        ClickButton(dialog, 1544);
        const auto* sets = FindCell<CElementList>(grid, kStepSetColumn, 0);
        ASSERT_EQ(sets->GetItemCount(), 2);
        EXPECT_EQ(sets->GetItem(0).text, "paint + shade");
        EXPECT_EQ(sets->GetItem(1).text, "dirt + light");
        // Each parameter's name fits beside its list's button.
        const QFontMetrics metrics(grid.GetGridFont());
        for (const int column : {kStepRgbColumn, kStepAlphaColumn}) {
            const auto* params = FindCell<CElementList>(grid, column, 0, 1);
            ASSERT_EQ(params->GetItemCount(), 4);
            const GridRect rect = params->GetRect();
            for (int k = 0; k < params->GetItemCount(); ++k)
                EXPECT_LE(metrics.horizontalAdvance(params->GetItem(k).text), rect.Width() - rect.Height() - 2)
                    << params->GetItem(k).text.toStdString();
            EXPECT_LE(rect.right, grid.GetCellRect(column, 0).right);
        }
        // The first step that is on has nothing to combine with.
        EXPECT_FALSE(FindCell<CElementPictureList>(grid, kStepRgbColumn, 0)->IsEnabled());
        Choose(grid, *FindCell<CElementList>(grid, kStepSetColumn, 1), 1);
        Choose(grid, *FindCell<CElementPictureList>(grid, kStepRgbColumn, 1), 1);
        Choose(grid, *FindCell<CElementList>(grid, kStepAlphaColumn, 1, 1), 3);
        ClickElement(grid, *FindCell<CElementCheckBox>(grid, kStepOnColumn, 0));
        QTest::qWait(20);
        EXPECT_FALSE(FindCell<CElementPictureList>(grid, kStepRgbColumn, 1)->IsEnabled());
        ClickElement(grid, *FindCell<CElementCheckBox>(grid, kStepOnColumn, 0));
        QTest::qWait(20);
        EXPECT_TRUE(FindCell<CElementPictureList>(grid, kStepRgbColumn, 1)->IsEnabled());
        Switch(dialog, 1594).click();
        Capture(dialog, "colour_sets");
        ClickButton(dialog, 1);
    });
    ASSERT_EQ(Type().colourSets.items.size(), 1u);
    const COLOR_SET_ITEM& item = Type().colourSets.items[0];
    ASSERT_EQ(item.steps.size(), 2u);
    EXPECT_EQ(item.steps[1].colorSet, 1);
    EXPECT_EQ(item.steps[1].rgb.operation, ColorSetOperation::Mul);
    EXPECT_EQ(item.steps[1].alpha.param, ColorSetParam::One);
    EXPECT_TRUE(item.grey);
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());

    // The file for hosts carries the sets with which the library colours the models' vertices.
    ASSERT_TRUE(document.File().Save(folder.Path("game.ptc"), SaveOptions::Release(true)));
    CDoruvFileEditor game;
    ASSERT_TRUE(game.Open(folder.Path("game.ptc")));
    const std::vector<CParticlesLib*> types = ListParticlesTypes(game.Root());
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0]->colourSets, Type().colourSets);

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Type().colourSets.items.empty());
}

// The item that the dialog adds for the model's slot is no edit of its own: OK without an edit changes nothing.
TEST_F(ColourSetsDialog, OkWithoutAnEditIsNoStepAndTheDialogKeepsItsSize)
{
    ASSERT_TRUE(Type().colourSets.items.empty());
    const int steps = CountSteps();
    InColourSets([&](CDialogColorSet& dialog, CGridColorSetsWnd&) {
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        ClickButton(dialog, 1);
    });
    EXPECT_TRUE(Type().colourSets.items.empty());
    EXPECT_EQ(CountSteps(), steps);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(ColourSetsDialog, DeletingTheLastStepLocksTheParticleColourAndCancelKeepsTheBytes)
{
    const QByteArray before = SavedBytes();
    InColourSets([&](CDialogColorSet& dialog, CGridColorSetsWnd& grid) {
        ClickButton(dialog, 1544);
        EXPECT_TRUE(Switch(dialog, 1595).isEnabled());
        Switch(dialog, 1595).click();
        EXPECT_FALSE(Type().colourSets.items[0].particleColor);
        ClickRow(grid, kStepAlphaColumn, 0);
        ClickButton(dialog, 1122);
        EXPECT_TRUE(Type().colourSets.items[0].particleColor);
        EXPECT_TRUE(Switch(dialog, 1595).isChecked());
        EXPECT_FALSE(Switch(dialog, 1595).isEnabled());
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(ColourSetsDialog, AnEntryWithoutStepsCanGiveUpTheParticleColour)
{
    InColourSets([&](CDialogColorSet& dialog, CGridColorSetsWnd& grid) {
        ASSERT_TRUE(Type().colourSets.items.at(0).steps.empty());
        ASSERT_TRUE(Switch(dialog, 1595).isEnabled()) << "the models name sets, so the entry can use them";
        Switch(dialog, 1595).click();
        EXPECT_FALSE(Type().colourSets.items[0].particleColor);

        // Only the Delete of the last step holds the box; showing the entry again frees it.
        ClickButton(dialog, 1544);
        ClickRow(grid, kStepAlphaColumn, 0);
        ClickButton(dialog, 1122);
        ASSERT_FALSE(Switch(dialog, 1595).isEnabled());
        dialog.SelectTab(0);
        EXPECT_TRUE(Switch(dialog, 1595).isChecked());
        EXPECT_TRUE(Switch(dialog, 1595).isEnabled());
        ClickButton(dialog, 2);
    });
}

// The operation that takes the step's colour as it is shows an arrow pointing right, not an equals sign.
TEST(ColourSetIcons, EqualIsAnArrow)
{
    const QImage icon = RenderIcon("colour_sets/equal", {32, 32});
    const auto inked = [&](int x, int y) {
        const QColor colour = icon.pixelColor(x, y);
        return colour.blue() > colour.red() + 60;
    };
    EXPECT_TRUE(inked(8, 16) && inked(16, 16)) << "the shaft";
    EXPECT_TRUE(inked(20, 12) && inked(20, 20)) << "the head";
    EXPECT_FALSE(inked(10, 12) || inked(10, 20)) << "the bars of an equals sign";
}

TEST(ColourSetNames, PositionsBeyondTheNamedOnesAreNumbered)
{
    CMeshListLib models;
    models.AddModel("one", MakeModel({"a", "b"}));
    const SetNames names = GetSetNames(models, 0);
    EXPECT_EQ(names.named, 2);
    EXPECT_EQ(names.names[1], "b");
    EXPECT_EQ(names.names[5], "<5");
    EXPECT_EQ(GetSetNames(models, 3).named, 0);

    CMeshListLib unnamed;
    unnamed.AddModel("plain", MakeModel({""}));
    EXPECT_EQ(GetSetNames(unnamed, 0).names[0], "<0");
}

}  // namespace
}  // namespace Zuverida
