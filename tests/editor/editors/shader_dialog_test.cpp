#include "editor/base/language.h"
#include "editor/content/picture_files.h"
#include "editor/editors/materials/material_editor_dialog.h"
#include "editor/editors/shaders/shader_dialog.h"
#include "editor/editors/shaders/shader_tree.h"
#include "editor/editors/shaders/variable_dialog.h"
#include "editor/editors/shaders/variable_preview.h"
#include "editor/sceneview/scene_window.h"
#include "engine/graphics/materials/material.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/graphics/shaders/technique.h"
#include "engine/pictures/manager.h"
#include "engine/pictures/picture_list.h"
#include "library/shadergen/single_shader.h"
#include "tests/editor/editors/frames_fixture.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace Zuverida {
namespace {

/// Types into the tree as a user does, with the tree focused.
void Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = {})
{
    widget.setFocus();
    QTest::keyClick(&widget, static_cast<Qt::Key>(key), modifiers);
    QCoreApplication::processEvents();
}

QStringList TopNames(const QTreeWidget& tree)
{
    QStringList names;
    for (int index = 0; index < tree.topLevelItemCount(); ++index)
        names << tree.topLevelItem(index)->text(0);
    return names;
}

std::vector<std::string> StoreNames(const CShaderFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& child : folder.Children())
        names.push_back(child->name);
    return names;
}

class ShaderTreeTest : public EditorWindowTest {
protected:
    std::unique_ptr<CTreeShader> MakeTree(bool shaderMode, int mask = kListEverything)
    {
        auto tree = std::make_unique<CTreeShader>(shaderMode ? shaders : variables, shaders, shaderMode, mask);
        tree->Fill(kNoShaderItem);
        tree->show();
        tree->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tree.get()));
        return tree;
    }

    CShaderFolder shaders;
    CShaderFolder variables;
};

TEST_F(ShaderTreeTest, CreatesUniquelyNamedItemsAtTheTopWithoutSelection)
{
    auto tree = MakeTree(true);
    Key(*tree, Qt::Key_F7);
    tree->clearSelection();
    Key(*tree, Qt::Key_F7, Qt::ShiftModifier);  // inside: with nothing selected, at the top as well
    Key(*tree, Qt::Key_F6);
    Key(*tree, Qt::Key_F5);
    Key(*tree, Qt::Key_F8);
    Key(*tree, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(TopNames(*tree), QStringList({"Folder", "Folder2", "Shader", "Shader2", "Technique", "Function"}));
    EXPECT_EQ(StoreNames(shaders),
              (std::vector<std::string>{"Folder", "Folder2", "Shader", "Shader2", "Technique", "Function"}));
    const auto items = shaders.Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FALSE(items[0]->As<CShader>()->IsPixelShader());
    EXPECT_TRUE(items[1]->As<CShader>()->IsPixelShader());
    EXPECT_TRUE(items[2]->As<CTechnique>());
    EXPECT_TRUE(items[3]->As<CShader>()->isFunction);
    for (const CShaderBaseItem* item : items) {
        EXPECT_GE(item->shaderId, 1000);
        EXPECT_EQ(shaders.FindById(item->shaderId), item) << "identifiers are unique";
    }

    // Inside a folder, and nothing inside what is no folder.
    tree->setCurrentItem(tree->topLevelItem(0));
    Key(*tree, Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(shaders.Children()[0]->As<CShaderFolder>()->Children().size(), 1u);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "Shader");
    EXPECT_FALSE(tree->CanCreate(CTreeShader::Create::Inside));
    EXPECT_TRUE(tree->CanCreate(CTreeShader::Create::Beside));
}

TEST_F(ShaderTreeTest, KeepsLinkedVariablesAndTheirFoldersAndMovesAsTheStore)
{
    auto tree = MakeTree(false);
    Key(*tree, Qt::Key_F7);
    Key(*tree, Qt::Key_F6, Qt::ShiftModifier);
    tree->setCurrentItem(tree->topLevelItem(0));
    Key(*tree, Qt::Key_F6);
    Key(*tree, Qt::Key_F6);
    ASSERT_EQ(StoreNames(variables), (std::vector<std::string>{"Folder", "Variable", "Variable2"}));
    auto* linked = variables.Children()[0]->As<CShaderFolder>()->Children()[0]->As<CValue>();
    shaders.AddChild<CShader>().valueLinks = {linked->shaderId};

    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    EXPECT_FALSE(tree->CanDelete()) << "a linked variable";
    tree->setCurrentItem(tree->topLevelItem(0));
    Key(*tree, Qt::Key_Delete);
    EXPECT_EQ(variables.Children().size(), 3u) << "a folder that holds a linked variable";

    // The middle one goes, exactly that one.
    tree->setCurrentItem(tree->topLevelItem(1));
    Key(*tree, Qt::Key_Delete);
    EXPECT_EQ(StoreNames(variables), (std::vector<std::string>{"Folder", "Variable2"}));
    EXPECT_EQ(TopNames(*tree), QStringList({"Folder", "Variable2"}));

    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_FALSE(tree->CanMoveDown()) << "the last";
    Key(*tree, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(StoreNames(variables), (std::vector<std::string>{"Variable2", "Folder"}));
    EXPECT_EQ(TopNames(*tree), QStringList({"Variable2", "Folder"}));
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 1) << "the folder moves with what it holds";
    EXPECT_FALSE(tree->CanMoveUp()) << "the first";

    auto locked = MakeTree(false, kListEverything & ~kAllowEditing);
    locked->setCurrentItem(locked->topLevelItem(0));
    EXPECT_FALSE(locked->CanMoveDown());
    locked->setCurrentItem(locked->topLevelItem(1));
    linked->name = "unlinked";
    shaders.Clear();
    EXPECT_FALSE(locked->CanDelete()) << "no folder is deleted without editing";
    locked->setCurrentItem(locked->topLevelItem(0));
    EXPECT_TRUE(locked->CanDelete()) << "an unlinked variable";
}

TEST_F(ShaderTreeTest, AVariableListsEachLinkOfAProgramWithTheShadersPath)
{
    auto& value = variables.AddChild<CValue>();
    value.shaderId = 40;
    auto& folder = shaders.AddChild<CShaderFolder>();
    folder.name = "Programs";
    auto& vertex = folder.AddChild<CShader>();
    vertex.name = "Move";
    vertex.valueLinks = {40, 7, 40};
    auto& pixel = shaders.AddChild<CShader>();
    pixel.name = "Tint";
    pixel.stage = ShaderStage::Pixel;
    pixel.valueLinks = {40};
    // A function that links it is no program: its programs count.
    auto& function = shaders.AddChild<CShader>();
    function.isFunction = true;
    function.valueLinks = {40};
    auto tree = MakeTree(false);
    EXPECT_EQ(tree->GetReferences(value), QStringList({"Link vertex shader Programs/Move",
                                                       "Link vertex shader Programs/Move", "Link pixel shader Tint"}));
    EXPECT_EQ(tree->GetUseCount(value), 3);
    EXPECT_TRUE(tree->GetReferences(vertex).isEmpty());
}

TEST_F(ShaderTreeTest, RenamesInPlace)
{
    auto tree = MakeTree(true);
    Key(*tree, Qt::Key_F6);
    Key(*tree, Qt::Key_F2);
    auto* editor = tree->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Wobble");
    EXPECT_EQ(editor->text(), "Wobble");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Wobble");
    EXPECT_EQ(shaders.Children()[0]->name, "Wobble");
}

/// The whole road: in the material editor, make two shaders and a technique and give it to the layer.
class ShaderDialogTest : public FramesTest {
protected:
    void SetUp() override
    {
        FramesTest::SetUp();
        ShowPage(0, false);
    }

    /// Opens the material editor and from it the shader editor, which `work` works; both close with OK, or the
    /// shader editor with Cancel.
    void RunShaderEditor(bool ok, const std::function<void(CDialogShader&)>& work)
    {
        Answering(
            [&](QDialog& dialog) {
                auto& editor = dynamic_cast<CDialogMaterialEditor&>(dialog);
                bool answered = false;
                QTimer watch;
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    auto* shaderDialog = qobject_cast<CDialogShader*>(QApplication::activeModalWidget());
                    if (shaderDialog && !std::exchange(answered, true)) {
                        EXPECT_TRUE(ActivateAndWait(*shaderDialog));
                        work(*shaderDialog);
                        auto* buttons = shaderDialog->findChild<QDialogButtonBox*>();
                        QTest::mouseClick(buttons->findChild<QPushButton*>(ok ? "1" : "2"), Qt::LeftButton);
                    }
                });
                watch.start(0);
                QTest::mouseClick(editor.findChild<QToolButton*>("Shader"), Qt::LeftButton);
                QCoreApplication::processEvents();
                EXPECT_TRUE(answered);
                auto* buttons = editor.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
                QTest::mouseClick(buttons->findChild<QPushButton*>("1"), Qt::LeftButton);
            },
            [&] { Click(1362); });
    }

    static void Write(CDialogShader& dialog, const char* code)
    {
        auto* edit = dialog.findChild<QPlainTextEdit*>("Code");
        edit->setFocus();
        const QStringList lines = QString(code).split('\n');
        for (qsizetype index = 0; index < lines.size(); ++index) {
            if (index > 0)
                QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, lines[index]);
        }
    }

    static void Tick(CDialogShader& dialog, std::int32_t variableId)
    {
        auto* links = dialog.findChild<QListWidget*>("Links");
        for (int row = 0; row < links->count(); ++row) {
            if (links->item(row)->data(Qt::UserRole).toInt() == variableId) {
                const QRect box = links->visualItemRect(links->item(row));
                links->scrollToItem(links->item(row));
                QTest::mouseClick(links->viewport(), Qt::LeftButton, {},
                                  links->visualItemRect(links->item(row)).topLeft() + QPoint(8, box.height() / 2));
                return;
            }
        }
        ADD_FAILURE() << "no variable " << variableId;
    }

    static void Choose(QComboBox& list, int index)
    {
        list.setFocus();
        while (list.currentIndex() < index)
            QTest::keyClick(&list, Qt::Key_Down);
    }

    /// Makes a vertex and a pixel shader in the profile and a technique of both, which stays selected.
    static void MakeTechnique(CDialogShader& dialog, int profileIndex, const char* vertex, const char* pixel)
    {
        CTreeShader& tree = dialog.GetShaderTree();
        Key(tree, Qt::Key_F6);
        Choose(*dialog.findChild<QComboBox*>("Profile"), profileIndex);
        Write(dialog, vertex);
        Tick(dialog, 2);
        Key(tree, Qt::Key_F5);
        Choose(*dialog.findChild<QComboBox*>("Profile"), profileIndex);
        Write(dialog, pixel);
        Key(tree, Qt::Key_F8);
        Choose(*dialog.findChild<QComboBox*>("VertexShader"), 1);
        Choose(*dialog.findChild<QComboBox*>("PixelShader"), 1);
    }

    QImage Scene()
    {
        for (int step = 0; step < 10; ++step) {
            QTest::qWait(40);
            QCoreApplication::processEvents();
        }
        return frame.findChild<CTV*>()->grabFramebuffer();
    }

    static int CountGreen(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                count += colour.green() > 100 && colour.red() < 60 && colour.blue() < 60;
            }
        return count;
    }
};

struct Language {
    int profileIndex;
    const char* vertex;
    const char* pixel;
};

class ShaderLanguages : public ShaderDialogTest, public testing::WithParamInterface<Language> {};

TEST_P(ShaderLanguages, TechniqueMadeInTheStoreDrawsTheScene)
{
    EXPECT_EQ(CountGreen(Scene()), 0);
    RunShaderEditor(true, [&](CDialogShader& dialog) {
        MakeTechnique(dialog, GetParam().profileIndex, GetParam().vertex, GetParam().pixel);
        ASSERT_TRUE(dialog.GetChosenTechnique());
    });
    const MaterialLibrary& library = *Resources().library;
    const auto items = library.shaders.Items();
    ASSERT_EQ(items.size(), 3u);
    const CTechnique* technique = items[2]->As<CTechnique>();
    ASSERT_TRUE(technique);
    EXPECT_EQ(technique->vertexShader, items[0]->shaderId);
    EXPECT_EQ(technique->pixelShader, items[1]->shaderId);
    EXPECT_EQ(items[0]->As<CShader>()->valueLinks, std::vector<std::int32_t>{2});
    EXPECT_EQ(items[1]->As<CShader>()->GetCode(), GetParam().pixel);
    const PICTURE_DATA& layer = Material().GetLayerPictureData(0);
    EXPECT_EQ(layer.technique, technique->shaderId);
    EXPECT_EQ(layer.vertexShader, technique->vertexShader);
    EXPECT_EQ(layer.pixelShader, technique->pixelShader);
    EXPECT_GT(CountGreen(Scene()), 100) << "the pixel shader turns the white particles green";

    document.Undo();
    EXPECT_TRUE(Resources().library->shaders.Children().empty()) << "one step";
    EXPECT_EQ(Material().GetLayerPictureData(0).technique, 0);
}

INSTANTIATE_TEST_SUITE_P(, ShaderLanguages,
                         testing::Values(Language{0, "OUT.pos=mul(IN.pos, WorldViewProjection);\nOUT.uv0=IN.uv0;",
                                                  "OUT.color=float4(0,1,0,1)*tex2D(tex0, IN.uv0).a;"},
                                         Language{1,
                                                  "gl_Position=WorldViewProjection*pos;\n"
                                                  "gl_TexCoord[0]=gl_MultiTexCoord0;",
                                                  "gl_FragColor=vec4(0,1,0,1)*texture2D(tex0, gl_TexCoord[0].xy).a;"}));

TEST_F(ShaderDialogTest, AnEmptyStoreOffersItsItemsAndEachCreationIsAStep)
{
    RunShaderEditor(false, [&](CDialogShader& dialog) {
        CTreeShader& tree = dialog.GetShaderTree();
        ASSERT_EQ(tree.topLevelItemCount(), 0);
        // The Create button above the tree lists what can be made.
        auto* create = dialog.findChild<QToolBar*>("ShaderBar")->findChild<QToolButton*>("Create");
        ASSERT_TRUE(create && create->isVisible());
        const auto choose = [&](const char* key) {
            QTimer::singleShot(0, [&, key] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_TRUE(menu);
                QAction* action = tree.GetCommand(key);
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            });
            QTest::mouseClick(create, Qt::LeftButton);
        };
        choose("MCreateFolder2");
        choose("MCreateShaderVertex");
        EXPECT_EQ(TopNames(tree), QStringList({"Folder", "Shader"}));

        // Typing into the shader is one step of its own.
        Write(dialog, "OUT.pos=IN.pos;");
        Key(tree, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(TopNames(tree), QStringList({"Folder", "Shader"}));
        EXPECT_EQ(tree.GetCurrentItem()->As<CShader>()->GetCode(), "");
        Key(tree, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(TopNames(tree), QStringList({"Folder"}));
        Key(tree, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(dialog.GetShaders().Children().empty());
        EXPECT_FALSE(dialog.findChild<QAction*>("Undo")->isEnabled());
        Key(tree, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        Key(tree, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(TopNames(tree), QStringList({"Folder", "Shader"}));
    });
    EXPECT_TRUE(Resources().library->shaders.Children().empty()) << "Cancel";
}

TEST_F(ShaderDialogTest, EscapeAsksBeforeItDropsTypedCode)
{
    RunShaderEditor(true, [&](CDialogShader& dialog) {
        Key(dialog.GetShaderTree(), Qt::Key_F6);
        Write(dialog, "OUT.pos=IN.pos;");
        user.confirm = false;
        QTest::keyClick(dialog.findChild<QPlainTextEdit*>("Code"), Qt::Key_Escape);
        EXPECT_EQ(user.messages, QStringList{Text("Shader discard changes")});
        EXPECT_TRUE(dialog.isVisible()) << "No keeps it open";
    });
    const auto items = Resources().library->shaders.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->As<CShader>()->GetCode(), "OUT.pos=IN.pos;");

    // Without changes it closes at once.
    user.messages.clear();
    CDialogShader dialog(*Resources().library, Resources().pictures.get(), &Resources().backgrounds, kNoShaderItem);
    dialog.show();
    ASSERT_TRUE(ActivateAndWait(dialog));
    QTest::keyClick(&dialog.GetShaderTree(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_F(ShaderDialogTest, TheCodeIsShownWithTheBraceThatClosesItAndStoredWithout)
{
    RunShaderEditor(true, [&](CDialogShader& dialog) {
        Key(dialog.GetShaderTree(), Qt::Key_F6);
        auto* edit = dialog.findChild<QPlainTextEdit*>("Code");
        EXPECT_EQ(edit->toPlainText(), "}");
        Write(dialog, "OUT.pos=IN.pos;");
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_End, Qt::ControlModifier},
                                             {Qt::Key_Delete, {}},
                                             {Qt::Key_Backspace, {}},
                                             {Qt::Key_A, Qt::ControlModifier},
                                             {Qt::Key_B, {}}})
            QTest::keyClick(edit, key, modifiers);
        EXPECT_EQ(edit->toPlainText(), "b}") << "the brace stays while all else is replaced";
        EXPECT_EQ(dialog.GetShaderTree().GetCurrentItem()->As<CShader>()->GetCode(), "b");
    });
    const auto items = Resources().library->shaders.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->As<CShader>()->GetCode(), "b");
}

TEST_F(ShaderDialogTest, BinormalsAreOfferedWithNormalsOnlyAndKeptWhileTheyAreOff)
{
    RunShaderEditor(true, [&](CDialogShader& dialog) {
        Key(dialog.GetShaderTree(), Qt::Key_F8);
        auto* normals = dialog.findChild<QCheckBox*>("Normals");
        auto* binormals = dialog.findChild<QCheckBox*>("Binormals");
        ASSERT_TRUE(normals && binormals);
        const CTechnique* technique = dialog.GetShaderTree().GetCurrentItem()->As<CTechnique>();
        ASSERT_TRUE(technique);
        EXPECT_FALSE(binormals->isEnabled()) << "a new technique has no normals";
        QTest::mouseClick(normals, Qt::LeftButton, {}, QPoint(4, normals->height() / 2));
        ASSERT_TRUE(technique->usesNormals);
        ASSERT_TRUE(binormals->isEnabled());
        QTest::mouseClick(binormals, Qt::LeftButton, {}, QPoint(4, binormals->height() / 2));
        EXPECT_TRUE(technique->usesBinormals);
        QTest::mouseClick(normals, Qt::LeftButton, {}, QPoint(4, normals->height() / 2));
        EXPECT_FALSE(binormals->isEnabled());
        EXPECT_TRUE(binormals->isChecked());
        EXPECT_TRUE(technique->usesBinormals) << "the choice waits for normals to come back";
    });
    const auto items = Resources().library->shaders.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0]->As<CTechnique>()->usesBinormals);
}

TEST_F(ShaderDialogTest, CancelKeepsTheStoreAndAShaderThatFailsShowsTheCompilerAndDrawsWithout)
{
    RunShaderEditor(false, [&](CDialogShader& dialog) {
        MakeTechnique(dialog, 0, "OUT.pos=mul(IN.pos, WorldViewProjection);", "OUT.color=float4(0,1,0,1);");
    });
    EXPECT_TRUE(Resources().library->shaders.Children().empty());
    EXPECT_EQ(Material().GetLayerPictureData(0).technique, 0);

    RunShaderEditor(true, [&](CDialogShader& dialog) {
        MakeTechnique(dialog, 0, "OUT.pos=mul(IN.pos, WorldViewProjection);\nOUT.uv0=IN.uv0;",
                      "OUT.color=float4(0,1,0,1) * undeclaredThing;");
    });
    EXPECT_NE(Material().GetLayerPictureData(0).technique, 0);
    const QImage scene = Scene();
    EXPECT_EQ(CountGreen(scene), 0) << "drawn without the shaders";
    EXPECT_GT(scene.pixelColor(scene.width() / 2, scene.height() / 2).lightness(), 100) << "but drawn";
}

/// The HLSL blocks of a page of the documentation, as a reader would paste them: each line without the indent
/// that the page's list gives it.
std::vector<std::string> HlslBlocksOf(const char* page)
{
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../docs/") + page);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << page;
    std::vector<std::string> blocks;
    std::string* block = nullptr;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString text = line.trimmed();
        if (text.startsWith("```")) {
            block = !block && text == "```hlsl" ? &blocks.emplace_back() : nullptr;
        } else if (block) {
            *block += (block->empty() ? "" : "\n") + text.toStdString();
        }
    }
    return blocks;
}

TEST_F(ShaderDialogTest, TheShaderPagesFirstTechniqueWorksAsItStands)
{
    const std::vector<std::string> code = HlslBlocksOf("shaders.md");
    ASSERT_GE(code.size(), 2u) << "the first technique: a vertex and a pixel shader";
    // Beside the emitter's mark in the middle.
    const auto inside = [](const QImage& image) {
        return image.pixelColor(image.width() / 2 - 25, image.height() / 2 - 25);
    };
    ASSERT_GT(inside(Scene()).lightness(), 100) << "a white particle";
    RunShaderEditor(true, [&](CDialogShader& dialog) {
        MakeTechnique(dialog, 0, code[0].c_str(), code[1].c_str());
        ASSERT_TRUE(dialog.GetChosenTechnique());
    });
    ASSERT_NE(Material().GetLayerPictureData(0).technique, 0);
    EXPECT_LT(inside(Scene()).lightness(), 60) << "its colours turned round";
}

/// Shows the tab of the lists under a shader's code, as a user clicks it.
void ShowListTab(CDialogShader& dialog, int index)
{
    auto* lists = dialog.findChild<QTabWidget*>("ShaderLists");
    ASSERT_TRUE(lists);
    QTest::mouseClick(lists->tabBar(), Qt::LeftButton, {}, lists->tabBar()->tabRect(index).center());
    ASSERT_EQ(lists->currentIndex(), index);
}

void ClickButton(CDialogShader& dialog, const char* name)
{
    auto* button = dialog.findChild<QPushButton*>(name);
    ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

void TypeInto(CDialogShader& dialog, const char* name, const char* text)
{
    auto* edit = dialog.findChild<QLineEdit*>(name);
    ASSERT_TRUE(edit && edit->isEnabled()) << name;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void TickRow(QListWidget& list, const QString& text)
{
    const QList<QListWidgetItem*> rows = list.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1) << text.toStdString();
    const QRect box = list.visualItemRect(rows[0]);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.topLeft() + QPoint(8, box.height() / 2));
}

TEST_F(ShaderDialogTest, ALinkedFunctionAndAnAddedConstantReachTheProgramsThatTheSceneDraws)
{
    RunShaderEditor(true, [&](CDialogShader& dialog) {
        CTreeShader& tree = dialog.GetShaderTree();
        Key(tree, Qt::Key_F8, Qt::ControlModifier);
        Write(dialog, "float4 Green(float a)\n{ return float4(0, a, 0, 1); }");
        // Without the function and the constant the pixel shader does not compile, and the scene shows no green.
        MakeTechnique(dialog, 0, "OUT.pos=mul(IN.pos, WorldViewProjection);\nOUT.uv0=IN.uv0;",
                      "OUT.color=Green(level)*tex2D(tex0, IN.uv0).a;");
        tree.setCurrentItem(tree.findItems("Shader2", Qt::MatchExactly)[0]);
        QCoreApplication::processEvents();
        ShowListTab(dialog, 1);
        TickRow(*dialog.findChild<QListWidget*>("Functions"), "Function");
        ShowListTab(dialog, 2);
        ClickButton(dialog, "AddConstants");
        // Undo reads the folders anew.
        const auto constants = [&] { return tree.GetCurrentItem()->As<CShader>()->constants; };
        ASSERT_EQ(constants().size(), 1u);
        EXPECT_EQ(constants()[0].name, "param") << "a new constant";
        EXPECT_EQ(constants()[0].values, (std::array{1.0f, 1.0f, 1.0f, 1.0f}));
        dialog.Undo();
        EXPECT_TRUE(constants().empty()) << "the addition is a step of its own";
        EXPECT_EQ(tree.GetCurrentItem()->As<CShader>()->functionLinks.size(), 1u);
        dialog.Redo();
        ASSERT_EQ(constants().size(), 1u);
        TypeInto(dialog, "ConstantName", "level");
        EXPECT_EQ(dialog.findChild<QListWidget*>("Constants")->item(0)->text(),
                  "level: " + Text("Shader constant bound"));
        tree.setCurrentItem(tree.findItems("Technique", Qt::MatchExactly)[0]);  // which OK gives to the layer
    });
    const auto items = Resources().library->shaders.Items();
    ASSERT_EQ(items.size(), 4u);
    const CShader* pixel = items[2]->As<CShader>();
    ASSERT_TRUE(pixel && pixel->IsPixelShader());
    EXPECT_EQ(pixel->functionLinks, std::vector<std::int32_t>{items[0]->shaderId});
    ASSERT_EQ(pixel->constants.size(), 1u);
    EXPECT_EQ(pixel->constants[0].name, "level");
    EXPECT_EQ(items[3]->As<CTechnique>()->pixelConstants.size(), 1u) << "the technique follows the constants";
    EXPECT_GT(CountGreen(Scene()), 100);
}

// The program is the shader that carries the failure, but here the function that it links is what is mended.
TEST_F(ShaderDialogTest, AProgramThatFailedForItsFunctionDrawsOnceTheFunctionIsMended)
{
    const auto selectItem = [](CDialogShader& dialog, const char* name) {
        CTreeShader& tree = dialog.GetShaderTree();
        tree.setCurrentItem(tree.findItems(name, Qt::MatchExactly)[0]);
        QCoreApplication::processEvents();
    };
    RunShaderEditor(true, [&](CDialogShader& dialog) {
        Key(dialog.GetShaderTree(), Qt::Key_F8, Qt::ControlModifier);
        Write(dialog, "float4 Green()\n{ return float4(0, 1, 0, 1) * undeclaredThing; }");
        MakeTechnique(dialog, 0, "OUT.pos=mul(IN.pos, WorldViewProjection);\nOUT.uv0=IN.uv0;",
                      "OUT.color=Green()*tex2D(tex0, IN.uv0).a;");
        selectItem(dialog, "Shader2");
        ShowListTab(dialog, 1);
        TickRow(*dialog.findChild<QListWidget*>("Functions"), "Function");
        selectItem(dialog, "Technique");
    });
    EXPECT_EQ(CountGreen(Scene()), 0);
    const CShader* pixel = Resources().library->shaders.Items()[2]->As<CShader>();
    ASSERT_TRUE(pixel && pixel->IsPixelShader());
    EXPECT_EQ(pixel->compileStatus, CompileStatus::Failed);
    EXPECT_NE(pixel->compileMessage.find("undeclaredThing"), std::string::npos) << pixel->compileMessage;

    RunShaderEditor(true, [&](CDialogShader& dialog) {
        selectItem(dialog, "Function");
        auto* edit = dialog.findChild<QPlainTextEdit*>("Code");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        Write(dialog, "float4 Green()\n{ return float4(0, 1, 0, 1); }");
        selectItem(dialog, "Technique");
    });
    EXPECT_GT(CountGreen(Scene()), 100);
}

TEST_F(ShaderDialogTest, InputsAndVaryingsAreChosenWithTheirTextsAndReachTheProgram)
{
    CDialogShader dialog(*Resources().library, Resources().pictures.get(), &Resources().backgrounds, kNoShaderItem);
    dialog.show();
    ASSERT_TRUE(ActivateAndWait(dialog));
    CTreeShader& tree = dialog.GetShaderTree();
    Key(tree, Qt::Key_F5);
    const CShader& pixel = *tree.GetCurrentItem()->As<CShader>();
    ShowListTab(dialog, 3);
    auto& inputs = *dialog.findChild<QListWidget*>("Inputs");
    auto& kind = *dialog.findChild<QComboBox*>("InputKind");
    auto& remark = *dialog.findChild<QLabel*>("InputRemark");
    ClickButton(dialog, "AddInputs");
    ASSERT_EQ(pixel.particleInputs.size(), 1u);
    EXPECT_EQ(pixel.particleInputs[0].input, ParticleInput::Unset) << "a new entry reads nothing";
    EXPECT_EQ(inputs.item(0)->text(), Text("SP_"));
    Choose(kind, static_cast<int>(ParticleInput::Life));
    EXPECT_EQ(pixel.particleInputs[0].input, ParticleInput::Life);
    EXPECT_EQ(inputs.item(0)->text(), Text("SP_p_life"));
    EXPECT_EQ(remark.text(), Text("SP_REM_p_life"));
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("InputName")->isEnabled());
    ClickButton(dialog, "AddInputs");
    Choose(kind, static_cast<int>(ParticleInput::User));
    TypeInto(dialog, "InputName", "heat");
    EXPECT_EQ(pixel.particleInputs[1], (SHADER_INPUT{ParticleInput::User, "heat"}));
    EXPECT_EQ(inputs.item(1)->text(), Text("Shader input user") + ": heat");
    EXPECT_EQ(remark.text(), Text("SP_REM_p_user"));

    Key(tree, Qt::Key_F8);
    const CTechnique& technique = *tree.GetCurrentItem()->As<CTechnique>();
    Choose(*dialog.findChild<QComboBox*>("PixelShader"), 1);
    ClickButton(dialog, "AddVaryings");
    ASSERT_EQ(technique.varyings.size(), 1u);
    EXPECT_EQ(technique.varyings[0].name, "data");
    EXPECT_EQ(technique.varyings[0].kind, 0);
    Choose(*dialog.findChild<QComboBox*>("VaryingKind"), 2);
    TypeInto(dialog, "VaryingName", "glow");
    EXPECT_EQ(dialog.findChild<QListWidget*>("Varyings")->item(0)->text(), "float3 glow");

    const std::string program = WriteShaderProgram(pixel, &technique, dialog.GetShaders(), dialog.GetVariables());
    EXPECT_THAT(program, testing::HasSubstr("float3 glow : TEXCOORD"));
    EXPECT_THAT(program, testing::HasSubstr("float p_life : TEXCOORD"));
    EXPECT_THAT(program, testing::HasSubstr("float heat : TEXCOORD"));

    ClickButton(dialog, "RemoveVaryings");
    EXPECT_TRUE(technique.varyings.empty());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("RemoveVaryings")->isEnabled()) << "nothing left to remove";
    dialog.Undo();
    ASSERT_EQ(dialog.GetShaderTree().GetCurrentItem()->As<CTechnique>()->varyings.size(), 1u);
    EXPECT_EQ(dialog.GetShaderTree().GetCurrentItem()->As<CTechnique>()->varyings[0].name, "glow");
}

TEST_F(ShaderDialogTest, EditsKeepWhatTheListsDoNotShow)
{
    MaterialLibrary& library = *Resources().library;
    const auto add = [&](std::int32_t id) -> CShader& {
        CShader& shader = library.shaders.AddChild<CShader>();
        shader.shaderId = id;
        return shader;
    };
    auto& first = add(2001);
    auto& second = add(2002);
    first.isFunction = second.isFunction = true;
    first.name = "First";
    second.name = "Second";
    auto& shader = add(2003);
    shader.functionLinks = {999, second.shaderId, first.shaderId};
    // A count that no choice offers, and values finer than the boxes show.
    shader.constants = {{.identifier = 4, .componentCount = 9, .values = {0.123456f, 2, 3, 4}}};
    CDialogShader dialog(library, nullptr, nullptr, shader.shaderId);
    dialog.show();
    ASSERT_TRUE(ActivateAndWait(dialog));
    const CShader& shown = *dialog.GetShaderTree().GetCurrentItem()->As<CShader>();
    ShowListTab(dialog, 1);
    auto& functions = *dialog.findChild<QListWidget*>("Functions");
    EXPECT_EQ(functions.count(), 2);
    TickRow(functions, "Second");
    EXPECT_EQ(shown.functionLinks, (std::vector<std::int32_t>{999, first.shaderId}));
    TickRow(functions, "Second");
    EXPECT_EQ(shown.functionLinks, (std::vector<std::int32_t>{999, first.shaderId, second.shaderId}));

    ShowListTab(dialog, 2);
    EXPECT_EQ(dialog.findChild<QComboBox*>("ConstantType")->currentIndex(), -1);
    TypeInto(dialog, "ConstantNotes", "kept");
    ASSERT_EQ(shown.constants.size(), 1u);
    EXPECT_EQ(shown.constants[0].notes, "kept");
    EXPECT_EQ(shown.constants[0].componentCount, 9);
    EXPECT_EQ(shown.constants[0].values[0], 0.123456f);
    ClickButton(dialog, "AddConstants");
    ASSERT_EQ(shown.constants.size(), 2u);
    EXPECT_EQ(shown.constants[1].identifier, 5) << "one that the techniques can tell apart";
}

TEST(ParticleInputTexts, EveryInputHasALabelAndARemark)
{
    for (int index = 0; index <= static_cast<int>(ParticleInput::User); ++index) {
        const auto input = static_cast<ParticleInput>(index);
        if (input != ParticleInput::User) {
            EXPECT_TRUE(GetLanguageManager().HasText(CUniform::GetLabelKey(input))) << index;
        }
        EXPECT_TRUE(GetLanguageManager().HasText(CUniform::GetRemarkKey(input))) << index;
    }
}

TEST_F(ShaderDialogTest, AVariableOfTheRendererSaysWhatItHolds)
{
    RunShaderEditor(false, [&](CDialogShader& dialog) {
        auto* tabs = dialog.findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        CTreeShader& tree = dialog.GetVariableTree();
        const QList<QTreeWidgetItem*> rows = tree.findItems("WORLD MATRIX", Qt::MatchStartsWith);
        ASSERT_EQ(rows.size(), 1);
        tree.setCurrentItem(rows[0]);
        QCoreApplication::processEvents();
        auto* notes = dialog.findChild<QLabel*>("Notes");
        ASSERT_TRUE(notes);
        EXPECT_TRUE(notes->isVisible());
        EXPECT_EQ(notes->text(), Text("world_matrix_notes") + " " + Text("zorezuvaer_notes"));

        Key(tree, Qt::Key_F6);
        ASSERT_FALSE(tree.GetCurrentItem()->As<CValue>()->isAutomatic);
        EXPECT_FALSE(notes->isVisible()) << "a variable of the user's has none";
    });
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

class VariableValueTest : public FramesTest {
protected:
    /// A list of the picture manager, whose identifier this returns.
    int AddList(const QString& path)
    {
        CPictureListLib list;
        EXPECT_TRUE(AddPictureFile(list, path));
        return Resources().pictures->AddList(list);
    }

    /// Four pixels wide: red on the left half, blue on the right.
    QString WriteHalves() const
    {
        QImage image(4, 2, QImage::Format_ARGB32);
        image.fill(0xFF0000FF);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                image.setPixel(x, y, 0xFFFF0000);
        const QString path = Path("halves.png");
        EXPECT_TRUE(image.save(path));
        return path;
    }

    /// Opens the variable dialog of a new sampler variable, and lets `work` work it before OK.
    void EditSampler(CDialogShader& dialog, const std::function<void(CDialogVariable&)>& work)
    {
        dialog.show();
        ASSERT_TRUE(ActivateAndWait(dialog));
        auto* tabs = dialog.findChild<QTabWidget*>();
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        Key(dialog.GetVariableTree(), Qt::Key_F6);
        auto& type = *dialog.findChild<QComboBox*>("Type");
        ASSERT_TRUE(type.isVisible());
        type.setFocus();
        for (int step = 0; step < static_cast<int>(VariableType::Sampler2D); ++step)
            QTest::keyClick(&type, Qt::Key_Down);
        bool answered = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* value = qobject_cast<CDialogVariable*>(QApplication::activeModalWidget());
            if (value && !std::exchange(answered, true)) {
                work(*value);
                QTest::mouseClick(value->findChild<QDialogButtonBox*>()->findChild<QPushButton*>("1"), Qt::LeftButton);
            }
        });
        watch.start(0);
        QTest::mouseClick(dialog.findChild<QPushButton*>("Value"), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(answered);
    }

    static void Pick(QComboBox& list, int index)
    {
        list.setFocus();
        while (list.currentIndex() < index)
            QTest::keyClick(&list, Qt::Key_Down);
        while (list.currentIndex() > index)
            QTest::keyClick(&list, Qt::Key_Up);
    }
};

TEST_F(VariableValueTest, PreviewShowsTheTextureByItsAddressModesAndBlackWithoutOne)
{
    const int halves = AddList(WriteHalves());
    // A list whose picture lost its bytes, as in a file saved without its pictures.
    const int broken = AddList(WritePicture("broken.png", 0xFF00FF00));
    Resources().pictures->FindById(broken)->GetFiler(0)->SetData({});
    CDialogShader dialog(*Resources().library, Resources().pictures.get(), &Resources().backgrounds, kNoShaderItem);
    EditSampler(dialog, [&](CDialogVariable& value) {
        CTVVariable& preview = value.GetPreview();
        const auto colourAt = [&](int dx) {
            const QImage image = preview.Draw();
            return image.pixel(image.width() / 2 + dx, image.height() / 2);
        };
        EXPECT_EQ(colourAt(0), 0xFF000000u) << "no picture yet";
        auto& pictures = *value.findChild<QComboBox*>("PictureList");
        Pick(pictures, pictures.findData(halves));
        EXPECT_EQ(colourAt(-1), 0xFFFF0000u);
        EXPECT_EQ(colourAt(1), 0xFF0000FFu);

        // Just right of the middle copy, and one picture further.
        struct Case {
            TextureAddress mode;
            QRgb right, further;
        };
        for (const Case& test :
             {Case{TextureAddress::Clamp, 0xFF0000FF, 0xFF0000FF}, Case{TextureAddress::Wrap, 0xFFFF0000, 0xFFFF0000},
              Case{TextureAddress::Mirror, 0xFF0000FF, 0xFFFF0000},
              Case{TextureAddress::Border, 0xFF000000, 0xFF000000}}) {
            Pick(*value.findChild<QComboBox*>("AddressU"), static_cast<int>(test.mode));
            EXPECT_EQ(colourAt(3), test.right) << static_cast<int>(test.mode);
            EXPECT_EQ(colourAt(6), test.further) << static_cast<int>(test.mode);
        }
        EXPECT_EQ(preview.Draw().pixel(preview.width() / 2 - 2, preview.height() / 2 - 1), 0xFFFF0000u)
            << "the outline lies around the middle copy";

        Pick(pictures, pictures.findData(broken));
        EXPECT_EQ(preview.GetShownList(), Resources().pictures->FindById(broken));
        EXPECT_EQ(colourAt(0), 0xFF000000u) << "a picture that does not decode draws black";
        EXPECT_EQ(colourAt(-1), 0xFF000000u);
        Pick(pictures, pictures.findData(halves));
    });
    const CValue* value = dialog.GetVariables().Items().back()->As<CValue>();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, VariableType::Sampler2D);
    EXPECT_EQ(value->sampler.pictureListId, halves);
    EXPECT_EQ(value->sampler.addressU, TextureAddress::Border);
}

TEST(VariablePreview, ShowsNothingForMinusOneAndKeepsTheListForAnUnknownIdentifier)
{
    CPictureManager pictures;
    CPictureListLib list;
    const TemporaryFolder folder;
    const QString path = ToQt(folder.Path("green.png"));
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(0xFF00FF00);
    ASSERT_TRUE(image.save(path));
    ASSERT_TRUE(AddPictureFile(list, path));
    const int id = pictures.AddList(list);
    CTVVariable preview(&pictures);
    preview.resize(40, 30);
    preview.ShowTexture(id);
    EXPECT_EQ(preview.Draw().pixel(20, 15), 0xFF00FF00u);
    preview.ShowTexture(id + 100);
    EXPECT_EQ(preview.GetShownList(), pictures.FindById(id));
    EXPECT_EQ(preview.Draw().pixel(20, 15), 0xFF00FF00u);
    preview.ShowTexture(-1);
    EXPECT_EQ(preview.GetShownList(), nullptr);
    EXPECT_EQ(preview.Draw().pixel(20, 15), 0xFF000000u);
}

TEST(VariablePreview, FiltersBetweenTexelsWhereThePictureDoesNotMeetThePixels)
{
    // Red on the left half, blue on the right, four pixels wide.
    const TemporaryFolder folder;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(0xFFFF0000);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            image.setPixel(x, y, 0xFF0000FF);
    const QString path = ToQt(folder.Path("halves.png"));
    ASSERT_TRUE(image.save(path));
    CPictureManager pictures;
    CPictureListLib list;
    ASSERT_TRUE(AddPictureFile(list, path));
    CTVVariable preview(&pictures);
    preview.ShowTexture(pictures.AddList(list));
    preview.SetAddressU(TextureAddress::Wrap);

    // An even window puts the middle copy on whole pixels, which show its texels as they are.
    preview.resize(200, 200);
    EXPECT_EQ(preview.Draw().pixel(99, 100), 0xFFFF0000u);
    EXPECT_EQ(preview.Draw().pixel(100, 100), 0xFF0000FFu);
    // An odd one puts it half a pixel off: the pixel across the seam is half red, half blue; the repeats left and
    // right of the copy meet it through the address mode, red to the right of blue, one picture further on.
    preview.resize(201, 200);
    EXPECT_EQ(preview.Draw().pixel(99, 100), 0xFFFF0000u);
    EXPECT_EQ(preview.Draw().pixel(100, 100), qRgb(128, 0, 128));
    EXPECT_EQ(preview.Draw().pixel(106, 100), qRgb(128, 0, 128));
}

TEST(VariablePreview, ASamplerOfTheRendererShowsTheBackgroundOfItsRecord)
{
    const TemporaryFolder folder;
    const auto listOf = [&](const char* name, QRgb colour, int size, CManager& manager) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = ToQt(folder.Path(name));
        EXPECT_TRUE(image.save(path));
        CPictureListLib list;
        EXPECT_TRUE(AddPictureFile(list, path));
        return manager.AddList(list);
    };
    CPictureManager pictures;
    CBackgroundManager backgrounds;
    const int green = listOf("green.png", 0xFF00FF00, 2, pictures);
    const int red = listOf("red.png", 0xFFFF0000, 4, backgrounds);
    CTVVariable preview(&pictures, &backgrounds);
    preview.ShowTexture(green);
    const int x = preview.width() / 2, y = preview.height() / 2;

    SAMPLER_VALUE record;
    record.pictureListId = red;
    record.background = {
        .enabled = true, .width = 5, .height = 5, .firstColour = 0xFF111111, .secondColour = 0xFF222222};
    preview.ShowBackground(record);
    EXPECT_EQ(preview.GetMode(), CTVVariable::kBackgroundMode);
    const QImage shown = preview.Draw();
    EXPECT_EQ(shown.pixel(x, y), 0xFFFF0000u) << "the background picture in the middle";
    // Over the chequerboard, which begins at the middle with a cell of the second colour, as in a scene.
    EXPECT_EQ(shown.pixel(x + 6, y + 1), 0xFF111111u);
    EXPECT_EQ(shown.pixel(x + 6, y + 6), 0xFF222222u);
    EXPECT_EQ(shown.pixel(x - 4, y - 4), 0xFF222222u);
    // Cells smaller than 4 pixels are drawn at 4.
    record.background.width = 1;
    record.background.height = 0;
    preview.ShowBackground(record);
    const QImage small = preview.Draw();
    EXPECT_EQ(small.pixel(x + 5, y + 1), 0xFF111111u);
    EXPECT_EQ(small.pixel(x + 5, y + 5), 0xFF222222u);
    EXPECT_EQ(small.pixel(x + 9, y + 1), 0xFF222222u);

    // -1 keeps the background; the chequerboard, and the colour behind it in the word after the address modes, are
    // the record's.
    record.pictureListId = -1;
    record.background.enabled = false;
    record.furtherWord = 0x336699;
    preview.ShowBackground(record);
    EXPECT_EQ(preview.Draw().pixel(x, y), 0xFFFF0000u);
    EXPECT_EQ(preview.Draw().pixel(x + 6, y + 6), 0xFF336699u);

    // Back in texture mode, the same list shows again.
    preview.ShowTexture(green);
    EXPECT_EQ(preview.GetMode(), CTVVariable::kTextureMode);
    EXPECT_EQ(preview.Draw().pixel(x, y), 0xFF00FF00u);
}

}  // namespace
}  // namespace Zuverida
