#include "editor/editors/shaders/shader_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/editors/shaders/shader_tree.h"
#include "editor/editors/shaders/variable_dialog.h"
#include "editor/widgets/edit_middle.h"
#include "engine/base/archive.h"
#include "engine/graphics/materials/material_library.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/graphics/shaders/technique.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zuverida {
namespace {

enum Page { kNoPage, kShaderPage, kTechniquePage, kVariablePage };

/// What follows a shader's code in the editor: the composed program closes it with this brace, straight after the
/// code, so a code that ends in a line comment shows the brace commented out.
const QString kCodeTail = QStringLiteral("}");

/// The two folders as one record, for the dialog's history.
struct ShaderStore {
    CShaderFolder& shaders;
    CShaderFolder& variables;

    void Serialize(Archive& archive)
    {
        shaders.Serialize(archive);
        variables.Serialize(archive);
    }
};

/// The texts of the per-particle inputs, from the user's language.
std::string LanguageText(std::string_view key)
{
    return ToUtf8(Text(key));
}

/// The entries of the input list: no input, the inputs of the particles, and a variable of the type.
constexpr int kInputChoices = static_cast<int>(ParticleInput::User) + 1;

int InputChoice(ParticleInput input)
{
    return input == ParticleInput::Unset ? 0 : static_cast<int>(input);
}

/// A kind beyond float3 is a float4, as the composition takes it.
int VaryingChoice(std::int32_t kind)
{
    return kind >= 0 && kind < 3 ? kind : 3;
}

/// Constants of 1 to 4 components, or one that follows a variable of the emitter (0).
constexpr int kConstantChoices = 5;

QString ConstantTypeText(int componentCount)
{
    return componentCount == 0   ? Text("Shader constant bound")
           : componentCount == 1 ? QStringLiteral("float")
                                 : QStringLiteral("float%1").arg(componentCount);
}

QString ConstantRow(const SHADER_CONSTANT& constant)
{
    const bool known = constant.componentCount >= 0 && constant.componentCount < kConstantChoices;
    return ToQt(constant.name) + ": " + (known ? ConstantTypeText(constant.componentCount) : QStringLiteral("?"));
}

QString InputRow(const SHADER_INPUT& input)
{
    const QString label = ToQt(CUniform::GetLabel(input, LanguageText));
    return input.input == ParticleInput::User ? Text("Shader input user") + ": " + label : label;
}

QString VaryingRow(const TECHNIQUE_VARYING& varying)
{
    const int count = varying.ComponentCount();
    return (count == 1 ? QStringLiteral("float") : QStringLiteral("float%1").arg(count)) + " " + ToQt(varying.name);
}

/// The techniques that use a shader follow its constants.
void SyncTechniques(CShaderFolder& shaders)
{
    for (CShaderBaseItem* item : shaders.Items()) {
        if (CTechnique* technique = item->As<CTechnique>())
            technique->SyncAllValueSettings(shaders);
    }
}

/// An identifier that none of the shader's constants has, by which the techniques keep their values for it.
std::int32_t FreeConstantIdentifier(const CShader& shader)
{
    std::int32_t identifier = 0;
    for (const SHADER_CONSTANT& constant : shader.constants) {
        if (constant.identifier >= identifier && constant.identifier < std::numeric_limits<std::int32_t>::max())
            identifier = constant.identifier + 1;
    }
    while (std::ranges::find(shader.constants, identifier, &SHADER_CONSTANT::identifier) != shader.constants.end())
        ++identifier;
    return identifier;
}

}  // namespace

std::optional<CUndoRedo> CUndoRedoDialogShader::Complete(DocumentSnapshot after)
{
    if (after.HasSameContent(record.before))
        return std::nullopt;
    record.after = std::move(after);
    return std::move(record);
}

CDialogShader::CDialogShader(const MaterialLibrary& library, const CManager* pictureManager,
                             const CManager* backgroundManager, std::int32_t currentId, QWidget* parent)
    : QDialog(parent), shaders(library.shaders), variables(library.variables), pictures(pictureManager),
      backgrounds(backgroundManager), tabs(new QTabWidget(this)), pages(new QStackedWidget(this)),
      profileList(new QComboBox(this)), codeEdit(new CEditMiddle(this)), linkList(new QListWidget(this)),
      vertexList(new QComboBox(this)), pixelList(new QComboBox(this)),
      normalsCheck(new QCheckBox(Text("Technique normals"), this)),
      binormalsCheck(new QCheckBox(Text("Technique binormals"), this)),
      colourCheck(new QCheckBox(Text("Technique colour"), this)), typeList(new QComboBox(this)),
      codeNameEdit(new QLineEdit(this)), notesLabel(new QLabel(this)),
      valueButton(new QPushButton(Text("Variable value button"), this))
{
    setObjectName("ShaderDialog");
    setWindowTitle(Text("Shader Editor"));
    setSizeGripEnabled(true);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(1000, screen.width() - 40), std::min(700, screen.height() - 60));

    AddAutomaticVariables(variables);
    // A program may fail for a function that it links, a variable or its technique, which may all change here: what
    // the dialog gives back is compiled afresh.
    for (CShaderBaseItem* item : shaders.Items()) {
        if (CShader* shader = item->As<CShader>())
            shader->SetCompileStatus(CompileStatus::Unknown);
    }
    shaderTree = new CTreeShader(shaders, shaders, true, kListEverything, nullptr, this);
    shaderTree->setObjectName("ShaderTree");
    variableTree = new CTreeShader(variables, shaders, false, kListEverything, nullptr, this);
    variableTree->setObjectName("VariableTree");
    // Every change of the trees is a step of the dialog's history.
    undoAction = new QAction(GetIcon("undo"), Text("Shader undo"), this);
    undoAction->setObjectName("Undo");
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction = new QAction(GetIcon("redo"), Text("Shader redo"), this);
    redoAction->setObjectName("Redo");
    redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    for (QAction* action : {undoAction, redoAction}) {
        action->setToolTip(action->text() + " (" + action->shortcut().toString(QKeySequence::NativeText) + ")");
        addAction(action);
    }
    connect(undoAction, &QAction::triggered, this, &CDialogShader::Undo);
    connect(redoAction, &QAction::triggered, this, &CDialogShader::Redo);
    for (CTreeShader* tree : {shaderTree, variableTree}) {
        tree->beforeEdit = [this] {
            CommitStep();
            BeginStep();
        };
        tree->afterEdit = [this] { CommitStep(); };
        auto* page = new QWidget(this);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->setSpacing(2);
        pageLayout->addWidget(MakeTreeBar(*tree));
        pageLayout->addWidget(tree, 1);
        tabs->addTab(page, Text(tree == shaderTree ? "Shader tab" : "Variable tab"));
    }

    // The pages of the three kinds of item; the first is for folders and for no item.
    auto* hint = new QLabel(Text("Shader choose item"), this);
    hint->setObjectName("Hint");
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint->setMargin(8);
    pages->addWidget(hint);
    auto* shaderPage = new QWidget(this);
    auto* shaderLayout = new QVBoxLayout(shaderPage);
    auto* profileRow = new QFormLayout;
    profileList->setObjectName("Profile");
    for (const SHADER_PROFILE& profile : CManagerProfile::GetProfiles().profiles)
        profileList->addItem(ToQt(profile.name), profile.identifier);
    profileRow->addRow(Text("Shader profile"), profileList);
    shaderLayout->addLayout(profileRow);
    codeEdit->setObjectName("Code");
    codeEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    codeEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* codeSplitter = new QSplitter(Qt::Vertical, this);
    codeSplitter->setChildrenCollapsible(false);
    codeSplitter->addWidget(codeEdit);
    // What the code uses besides itself, one tab each.
    auto* lists = new QTabWidget(this);
    lists->setObjectName("ShaderLists");
    const auto addListTab = [&](const char* tabKey, const char* hintKey, QWidget* content) {
        auto* tab = new QWidget(this);
        auto* tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(4, 4, 4, 4);
        auto* hintLabel = new QLabel(Text(hintKey), this);
        hintLabel->setWordWrap(true);
        tabLayout->addWidget(hintLabel);
        tabLayout->addWidget(content, 1);
        lists->addTab(tab, Text(tabKey));
    };
    linkList->setObjectName("Links");
    addListTab("Shader variables tab", "Shader variables", linkList);
    functionList = new QListWidget(this);
    functionList->setObjectName("Functions");
    addListTab("Shader functions tab", "Shader functions", functionList);

    constantEntries = MakeEntryList("Constants");
    constantName = new QLineEdit(this);
    constantName->setObjectName("ConstantName");
    constantType = new QComboBox(this);
    constantType->setObjectName("ConstantType");
    for (int count = 0; count < kConstantChoices; ++count)
        constantType->addItem(ConstantTypeText(count), count);
    auto* valueRow = new QHBoxLayout;
    valueRow->setContentsMargins(0, 0, 0, 0);
    for (std::size_t component = 0; component < constantValues.size(); ++component) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QString("ConstantValue%1").arg(component));
        box->setRange(-1e9, 1e9);
        box->setDecimals(4);
        // Four share the row, and leave the list its room.
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00.0000")) + 16);
        valueRow->addWidget(box);
        constantValues[component] = box;
    }
    constantNotes = new QLineEdit(this);
    constantNotes->setObjectName("ConstantNotes");
    constantEntries.fields->addRow(Text("Shader constant name"), constantName);
    constantEntries.fields->addRow(Text("Shader constant type"), constantType);
    constantEntries.fields->addRow(Text("Shader constant value"), valueRow);
    constantEntries.fields->addRow(Text("Shader constant notes"), constantNotes);
    addListTab("Shader constants tab", "Shader constants", constantEntries.box);

    inputEntries = MakeEntryList("Inputs");
    inputKind = new QComboBox(this);
    inputKind->setObjectName("InputKind");
    for (int choice = 0; choice < kInputChoices; ++choice) {
        const auto input = static_cast<ParticleInput>(choice);
        inputKind->addItem(input == ParticleInput::User ? Text("Shader input user")
                                                        : ToQt(CUniform::GetLabel({input}, LanguageText)));
    }
    inputName = new QLineEdit(this);
    inputName->setObjectName("InputName");
    inputRemark = new QLabel(this);
    inputRemark->setObjectName("InputRemark");
    inputRemark->setWordWrap(true);
    inputEntries.fields->addRow(Text("Shader input kind"), inputKind);
    inputEntries.fields->addRow(Text("Shader input name"), inputName);
    inputEntries.fields->addRow(inputRemark);
    addListTab("Shader inputs tab", "Shader inputs", inputEntries.box);
    codeSplitter->addWidget(lists);
    codeSplitter->setStretchFactor(0, 3);
    codeSplitter->setStretchFactor(1, 1);
    shaderLayout->addWidget(codeSplitter, 1);
    pages->addWidget(shaderPage);

    auto* techniquePage = new QWidget(this);
    auto* techniqueLayout = new QFormLayout(techniquePage);
    vertexList->setObjectName("VertexShader");
    pixelList->setObjectName("PixelShader");
    normalsCheck->setObjectName("Normals");
    binormalsCheck->setObjectName("Binormals");
    colourCheck->setObjectName("Colour");
    techniqueLayout->addRow(Text("Technique vertex shader"), vertexList);
    techniqueLayout->addRow(Text("Technique pixel shader"), pixelList);
    techniqueLayout->addRow(normalsCheck);
    techniqueLayout->addRow(binormalsCheck);
    techniqueLayout->addRow(colourCheck);
    varyingEntries = MakeEntryList("Varyings");
    varyingKind = new QComboBox(this);
    varyingKind->setObjectName("VaryingKind");
    for (const char* kind : {"float", "float2", "float3", "float4"})
        varyingKind->addItem(kind);
    varyingName = new QLineEdit(this);
    varyingName->setObjectName("VaryingName");
    varyingEntries.fields->addRow(Text("Technique varying kind"), varyingKind);
    varyingEntries.fields->addRow(Text("Technique varying name"), varyingName);
    auto* varyingHint = new QLabel(Text("Technique varyings"), this);
    varyingHint->setWordWrap(true);
    techniqueLayout->addRow(varyingHint);
    techniqueLayout->addRow(varyingEntries.box);
    pages->addWidget(techniquePage);

    auto* variablePage = new QWidget(this);
    auto* variableLayout = new QFormLayout(variablePage);
    typeList->setObjectName("Type");
    for (const VARIABLE_TYPE& type : CVariableType::GetTypeTable())
        typeList->addItem(type.hlslName);
    codeNameEdit->setObjectName("CodeName");
    valueButton->setObjectName("Value");
    variableLayout->addRow(Text("Variable type"), typeList);
    variableLayout->addRow(Text("Variable code name"), codeNameEdit);
    notesLabel->setObjectName("Notes");
    notesLabel->setWordWrap(true);
    notesLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    variableLayout->addRow(notesLabel);
    variableLayout->addRow(valueButton);
    pages->addWidget(variablePage);

    auto* splitter = new QSplitter(this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(tabs);
    splitter->addWidget(pages);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, width() - 300});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(MakeOkCancel(*this));

    for (CTreeShader* tree : {shaderTree, variableTree}) {
        connect(tree, &CTreeShader::CurrentChanged, this, &CDialogShader::ShowItem);
    }
    connect(tabs, &QTabWidget::currentChanged, this,
            [this](int index) { ShowItem((index == 0 ? shaderTree : variableTree)->GetCurrentItem()); });
    connect(profileList, &QComboBox::activated, this, [this] {
        if (CShader* shader = shown ? shown->As<CShader>() : nullptr) {
            StoreItem();
            shader->currentProfile = profileList->currentData().toInt();
            ShowItem(shader);
        }
    });
    connect(codeEdit, &QPlainTextEdit::textChanged, this, &CDialogShader::StoreItem);
    for (QComboBox* list : {vertexList, pixelList, typeList})
        connect(list, &QComboBox::activated, this, &CDialogShader::StoreItem);
    for (QCheckBox* check : {normalsCheck, binormalsCheck, colourCheck})
        connect(check, &QCheckBox::clicked, this, &CDialogShader::StoreItem);
    // Binormals come with normals only; the stored choice is kept while normals are off.
    connect(normalsCheck, &QCheckBox::toggled, binormalsCheck, &QWidget::setEnabled);
    connect(linkList, &QListWidget::itemChanged, this, &CDialogShader::StoreItem);
    connect(functionList, &QListWidget::itemChanged, this, &CDialogShader::StoreFunctionLinks);
    for (EntryList* entries : {&constantEntries, &inputEntries, &varyingEntries})
        connect(entries->list, &QListWidget::currentRowChanged, this, &CDialogShader::ShowEntries);

    const auto shownShader = [this] { return shown ? shown->As<CShader>() : nullptr; };
    const auto shownConstant = [this, shownShader]() -> SHADER_CONSTANT* {
        CShader* shader = shownShader();
        const int row = constantEntries.list->currentRow();
        return shader && row >= 0 && row < std::ssize(shader->constants) ? &shader->constants[row] : nullptr;
    };
    const auto editConstant = [this, shownConstant](const std::function<void(SHADER_CONSTANT&)>& change) {
        if (SHADER_CONSTANT* constant = shownConstant())
            EditEntry([&] { change(*constant); });
    };
    connect(constantEntries.add, &QPushButton::clicked, this, [this, shownShader] {
        ChangeEntries(constantEntries, [&] {
            CShader& shader = *shownShader();
            SHADER_CONSTANT constant;
            constant.identifier = FreeConstantIdentifier(shader);
            shader.constants.push_back(std::move(constant));
            return static_cast<int>(shader.constants.size()) - 1;
        });
    });
    connect(constantEntries.remove, &QPushButton::clicked, this, [this, shownShader] {
        ChangeEntries(constantEntries, [&] {
            CShader& shader = *shownShader();
            const int row = constantEntries.list->currentRow();
            shader.constants.erase(shader.constants.begin() + row);
            return row;
        });
    });
    connect(constantName, &QLineEdit::textEdited, this,
            [editConstant](const QString& text) { editConstant([&](SHADER_CONSTANT& c) { c.name = ToUtf8(text); }); });
    connect(constantNotes, &QLineEdit::textEdited, this, [editConstant](const QString& text) {
        editConstant([&](SHADER_CONSTANT& constant) { constant.notes = ToUtf8(text); });
    });
    connect(constantType, &QComboBox::activated, this, [this, editConstant](int choice) {
        editConstant([&](SHADER_CONSTANT& constant) { constant.componentCount = choice; });
        ShowEntries();
    });
    for (std::size_t component = 0; component < constantValues.size(); ++component) {
        connect(constantValues[component], &QDoubleSpinBox::valueChanged, this,
                [editConstant, component](double number) {
                    editConstant(
                        [&](SHADER_CONSTANT& constant) { constant.values[component] = static_cast<float>(number); });
                });
    }

    const auto shownInput = [this, shownShader]() -> SHADER_INPUT* {
        CShader* shader = shownShader();
        const int row = inputEntries.list->currentRow();
        return shader && row >= 0 && row < std::ssize(shader->particleInputs) ? &shader->particleInputs[row] : nullptr;
    };
    connect(inputEntries.add, &QPushButton::clicked, this, [this, shownShader] {
        ChangeEntries(inputEntries, [&] {
            CShader& shader = *shownShader();
            shader.particleInputs.emplace_back();
            return static_cast<int>(shader.particleInputs.size()) - 1;
        });
    });
    connect(inputEntries.remove, &QPushButton::clicked, this, [this, shownShader] {
        ChangeEntries(inputEntries, [&] {
            CShader& shader = *shownShader();
            const int row = inputEntries.list->currentRow();
            shader.particleInputs.erase(shader.particleInputs.begin() + row);
            return row;
        });
    });
    connect(inputKind, &QComboBox::activated, this, [this, shownInput](int choice) {
        if (SHADER_INPUT* input = shownInput(); input && choice != InputChoice(input->input)) {
            EditEntry([&] { input->input = static_cast<ParticleInput>(choice); });
            ShowEntries();
        }
    });
    connect(inputName, &QLineEdit::textEdited, this, [this, shownInput](const QString& text) {
        if (SHADER_INPUT* input = shownInput())
            EditEntry([&] { input->userName = ToUtf8(text); });
    });

    const auto shownTechnique = [this] { return shown ? shown->As<CTechnique>() : nullptr; };
    const auto shownVarying = [this, shownTechnique]() -> TECHNIQUE_VARYING* {
        CTechnique* technique = shownTechnique();
        const int row = varyingEntries.list->currentRow();
        return technique && row >= 0 && row < std::ssize(technique->varyings) ? &technique->varyings[row] : nullptr;
    };
    connect(varyingEntries.add, &QPushButton::clicked, this, [this, shownTechnique] {
        ChangeEntries(varyingEntries, [&] {
            CTechnique& technique = *shownTechnique();
            technique.varyings.emplace_back();
            return static_cast<int>(technique.varyings.size()) - 1;
        });
    });
    connect(varyingEntries.remove, &QPushButton::clicked, this, [this, shownTechnique] {
        ChangeEntries(varyingEntries, [&] {
            CTechnique& technique = *shownTechnique();
            const int row = varyingEntries.list->currentRow();
            technique.varyings.erase(technique.varyings.begin() + row);
            return row;
        });
    });
    connect(varyingKind, &QComboBox::activated, this, [this, shownVarying](int choice) {
        if (TECHNIQUE_VARYING* varying = shownVarying(); varying && choice != VaryingChoice(varying->kind))
            EditEntry([&] { varying->kind = choice; });
    });
    connect(varyingName, &QLineEdit::textEdited, this, [this, shownVarying](const QString& text) {
        if (TECHNIQUE_VARYING* varying = shownVarying())
            EditEntry([&] { varying->name = ToUtf8(text); });
    });
    connect(codeNameEdit, &QLineEdit::textEdited, this, &CDialogShader::StoreItem);
    connect(valueButton, &QPushButton::clicked, this, &CDialogShader::EditValue);

    const bool isVariable = variables.FindById(currentId) && !shaders.FindById(currentId);
    shaderTree->Fill(isVariable ? kNoShaderItem : currentId);
    variableTree->Fill(isVariable ? currentId : kNoShaderItem);
    tabs->setCurrentIndex(isVariable ? 1 : 0);
    ShowItem((isVariable ? variableTree : shaderTree)->GetCurrentItem());
    initialState = TakeState();
    UpdateHistoryActions();
}

QToolBar* CDialogShader::MakeTreeBar(CTreeShader& tree)
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(tree.IsShaderMode() ? "ShaderBar" : "VariableBar");
    bar->setIconSize(QSize(16, 16));
    // What can be created, beside the selected item and inside the selected folder.
    auto* create = new QToolButton(bar);
    create->setObjectName("Create");
    create->setText(Text("Shader create"));
    create->setIcon(GetIcon("new"));
    create->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    create->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(create);
    const std::vector<const char*> beside =
        tree.IsShaderMode() ? std::vector<const char*>{"MCreateFolder2", "MCreateShaderVertex", "MCreateShaderPixel",
                                                       "MCreateFunction", "MCreateTechnique"}
                            : std::vector<const char*>{"MCreateFolder2", "MCreateVariable"};
    const std::vector<const char*> inside =
        tree.IsShaderMode() ? std::vector<const char*>{"MCreateFolderInto2", "MCreateShaderVertex2",
                                                       "MCreateShaderPixel2", "MCreateFunction2", "MCreateTechnique2"}
                            : std::vector<const char*>{"MCreateFolderInto2", "MCreateVariable2"};
    for (const auto* keys : {&beside, &inside}) {
        if (keys == &inside)
            menu->addSeparator();
        for (const char* key : *keys)
            if (QAction* action = tree.GetCommand(key))
                menu->addAction(action);
    }
    create->setMenu(menu);
    bar->addWidget(create);
    bar->addSeparator();
    for (const auto& [key, icon] : std::initializer_list<std::pair<const char*, const char*>>{
             {"MRename", "rename"}, {"MDelete", "delete"}, {"MUp", "move_up"}, {"MDown", "move_down"}}) {
        if (QAction* action = tree.GetCommand(key)) {
            action->setIcon(GetIcon(icon));
            bar->addAction(action);
        }
    }
    bar->addSeparator();
    bar->addAction(undoAction);
    bar->addAction(redoAction);
    return bar;
}

DocumentSnapshot CDialogShader::TakeState()
{
    ShaderStore store{shaders, variables};
    const Bytes bytes = SaveToBytes(store);
    return {ChunkedBytes(bytes, {}), {}, {}};
}

void CDialogShader::RestoreState(const DocumentSnapshot& state)
{
    const auto idOf = [](const CTreeShader& tree) {
        const auto* item = dynamic_cast<const CShaderBaseItem*>(tree.GetCurrentItem());
        return item ? item->shaderId : kNoShaderItem;
    };
    const std::int32_t shaderId = idOf(*shaderTree), variableId = idOf(*variableTree);
    // The trees and the page point into the folders, which are read anew.
    ShowItem(nullptr);
    ShaderStore store{shaders, variables};
    LoadFromBytes(store, state.bytes.Join());
    shaderTree->Fill(shaderId);
    variableTree->Fill(variableId);
    ShowItem((tabs->currentIndex() == 0 ? shaderTree : variableTree)->GetCurrentItem());
}

void CDialogShader::BeginStep()
{
    if (!openStep)
        openStep.emplace(TakeState());
    UpdateHistoryActions();
}

void CDialogShader::CommitStep()
{
    if (!openStep)
        return;
    if (std::optional<CUndoRedo> step = std::exchange(openStep, std::nullopt)->Complete(TakeState()))
        history.Push(std::move(*step));
    UpdateHistoryActions();
}

void CDialogShader::UpdateHistoryActions()
{
    undoAction->setEnabled(CanUndo());
    redoAction->setEnabled(CanRedo());
}

void CDialogShader::Undo()
{
    CommitStep();
    if (history.CanUndo())
        RestoreState(history.Undo());
    UpdateHistoryActions();
}

void CDialogShader::Redo()
{
    CommitStep();
    if (history.CanRedo())
        RestoreState(history.Redo());
    UpdateHistoryActions();
}

bool CDialogShader::HasChanges()
{
    return !TakeState().HasSameContent(initialState);
}

void CDialogShader::reject()
{
    if (HasChanges() && !GetPrompts().Confirm(Text("Shader Editor"), Text("Shader discard changes")))
        return;
    QDialog::reject();
}

const CTechnique* CDialogShader::GetChosenTechnique() const
{
    const CShaderItem* item = shaderTree->GetCurrentItem();
    return item ? item->As<CTechnique>() : nullptr;
}

void CDialogShader::FillShaderLists(const CTechnique& technique)
{
    for (QComboBox* list : {vertexList, pixelList}) {
        list->clear();
        list->addItem(Text("Technique no shader"), kNoShaderItem);
    }
    for (const CShaderBaseItem* item : shaders.Items()) {
        const CShader* shader = item->As<CShader>();
        if (shader && shader->IsProgram())
            (shader->IsPixelShader() ? pixelList : vertexList)->addItem(ToQt(shader->name), shader->shaderId);
    }
    vertexList->setCurrentIndex(std::max(0, vertexList->findData(technique.vertexShader)));
    pixelList->setCurrentIndex(std::max(0, pixelList->findData(technique.pixelShader)));
}

void CDialogShader::ShowItem(CShaderItem* item)
{
    // The typing in one item's page is one step.
    if (item != shown)
        CommitStep();
    showing = true;
    shown = item;
    if (CShader* shader = item ? item->As<CShader>() : nullptr) {
        profileList->setCurrentIndex(std::max(0, profileList->findData(shader->currentProfile)));
        codeEdit->SetTexts(QString(), ToQt(shader->GetCode()), kCodeTail);
        linkList->clear();
        for (const CShaderBaseItem* item : variables.Items()) {
            const CValue* value = item->As<CValue>();
            if (!value)
                continue;
            auto* row = new QListWidgetItem(ToQt(value->GetDisplayText()), linkList);
            row->setData(Qt::UserRole, value->shaderId);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(shader->LinksValue(value->shaderId) ? Qt::Checked : Qt::Unchecked);
        }
        FillFunctionList(*shader);
        QStringList constantRows, inputRows;
        for (const SHADER_CONSTANT& constant : shader->constants)
            constantRows << ConstantRow(constant);
        for (const SHADER_INPUT& input : shader->particleInputs)
            inputRows << InputRow(input);
        FillEntryList(constantEntries, constantRows);
        FillEntryList(inputEntries, inputRows);
        pages->setCurrentIndex(kShaderPage);
    } else if (CTechnique* technique = item ? item->As<CTechnique>() : nullptr) {
        FillShaderLists(*technique);
        normalsCheck->setChecked(technique->usesNormals);
        binormalsCheck->setChecked(technique->usesBinormals);
        binormalsCheck->setEnabled(technique->usesNormals);
        colourCheck->setChecked(technique->usesColour);
        QStringList varyingRows;
        for (const TECHNIQUE_VARYING& varying : technique->varyings)
            varyingRows << VaryingRow(varying);
        FillEntryList(varyingEntries, varyingRows);
        pages->setCurrentIndex(kTechniquePage);
    } else if (CValue* value = item ? item->As<CValue>() : nullptr) {
        typeList->setCurrentIndex(static_cast<int>(value->type));
        codeNameEdit->setText(ToQt(value->variableName));
        const QString notes = ToQt(value->notes).trimmed();
        notesLabel->setText(notes);
        notesLabel->setVisible(!notes.isEmpty());
        const bool editable = !value->isAutomatic;
        typeList->setEnabled(editable);
        codeNameEdit->setEnabled(editable);
        pages->setCurrentIndex(kVariablePage);
    } else {
        pages->setCurrentIndex(kNoPage);
    }
    showing = false;
}

void CDialogShader::StoreItem()
{
    if (showing || !shown)
        return;
    BeginStep();
    if (CShader* shader = shown->As<CShader>()) {
        const std::string code = ToUtf8(codeEdit->GetMiddleText());
        if (code != shader->GetCode())
            shader->SetCode(code);
        shader->valueLinks.clear();
        for (int row = 0; row < linkList->count(); ++row) {
            if (linkList->item(row)->checkState() == Qt::Checked)
                shader->valueLinks.push_back(linkList->item(row)->data(Qt::UserRole).toInt());
        }
        SyncTechniques(shaders);
    } else if (CTechnique* technique = shown->As<CTechnique>()) {
        technique->vertexShader = vertexList->currentData().toInt();
        technique->pixelShader = pixelList->currentData().toInt();
        technique->usesNormals = normalsCheck->isChecked();
        technique->usesBinormals = binormalsCheck->isChecked();
        technique->usesColour = colourCheck->isChecked();
        technique->SyncAllValueSettings(shaders);
    } else if (CValue* value = shown->As<CValue>()) {
        const auto type = static_cast<VariableType>(typeList->currentIndex());
        if (type != value->type) {
            value->type = type;
            value->SetDefaults();
        }
        value->variableName = ToUtf8(codeNameEdit->text());
    }
}

CDialogShader::EntryList CDialogShader::MakeEntryList(const QString& name)
{
    EntryList entries;
    entries.box = new QWidget(this);
    auto* layout = new QHBoxLayout(entries.box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* listColumn = new QVBoxLayout;
    entries.list = new QListWidget(this);
    entries.list->setObjectName(name);
    listColumn->addWidget(entries.list, 1);
    auto* buttons = new QHBoxLayout;
    entries.add = new QPushButton(Text("Shader entry add"), this);
    entries.add->setObjectName("Add" + name);
    entries.remove = new QPushButton(Text("Shader entry remove"), this);
    entries.remove->setObjectName("Remove" + name);
    for (QPushButton* button : {entries.add, entries.remove}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    listColumn->addLayout(buttons);
    layout->addLayout(listColumn, 2);
    entries.fieldBox = new QWidget(this);
    entries.fields = new QFormLayout(entries.fieldBox);
    entries.fields->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(entries.fieldBox, 3, Qt::AlignTop);
    return entries;
}

void CDialogShader::FillEntryList(EntryList& entries, const QStringList& rows)
{
    const int row = entries.list->currentRow();
    {
        const QSignalBlocker blocker(entries.list);
        entries.list->clear();
        entries.list->addItems(rows);
        if (!rows.isEmpty())
            entries.list->setCurrentRow(std::clamp(row, 0, static_cast<int>(rows.size()) - 1));
    }
    ShowEntries();
}

void CDialogShader::ShowEntries()
{
    const bool wasShowing = std::exchange(showing, true);
    const CShader* shader = shown ? shown->As<CShader>() : nullptr;
    const CTechnique* technique = shown ? shown->As<CTechnique>() : nullptr;
    const auto entryOf = [](const EntryList& entries, const auto* item, const auto member) {
        const int row = entries.list->currentRow();
        const bool has = item && row >= 0 && row < std::ssize(item->*member);
        entries.remove->setEnabled(has);
        entries.fieldBox->setEnabled(has);
        return has ? &(item->*member)[row] : nullptr;
    };

    const SHADER_CONSTANT* constant = entryOf(constantEntries, shader, &CShader::constants);
    const SHADER_CONSTANT shownConstant = constant ? *constant : SHADER_CONSTANT{};
    constantName->setText(constant ? ToQt(constant->name) : QString());
    constantNotes->setText(ToQt(shownConstant.notes));
    // A count beyond the choices, as a file may hold, shows none until one is chosen.
    constantType->setCurrentIndex(constant ? constantType->findData(constant->componentCount) : -1);
    const int used = std::max(1, shownConstant.componentCount);
    for (std::size_t component = 0; component < constantValues.size(); ++component) {
        constantValues[component]->setValue(shownConstant.values[component]);
        constantValues[component]->setEnabled(static_cast<int>(component) < used);
    }

    const SHADER_INPUT* input = entryOf(inputEntries, shader, &CShader::particleInputs);
    const ParticleInput kind = input ? input->input : ParticleInput::Unset;
    inputKind->setCurrentIndex(InputChoice(kind));
    inputName->setText(input ? ToQt(input->userName) : QString());
    inputName->setEnabled(kind == ParticleInput::User);
    inputRemark->setText(input ? ToQt(CUniform::GetRemark(kind, LanguageText)) : QString());

    const TECHNIQUE_VARYING* varying = entryOf(varyingEntries, technique, &CTechnique::varyings);
    varyingKind->setCurrentIndex(varying ? VaryingChoice(varying->kind) : 0);
    varyingName->setText(varying ? ToQt(varying->name) : QString());
    showing = wasShowing;
}

void CDialogShader::EditEntry(const std::function<void()>& change)
{
    if (showing || !shown)
        return;
    BeginStep();
    change();
    SyncTechniques(shaders);
    UpdateEntryRows();
}

void CDialogShader::ChangeEntries(EntryList& entries, const std::function<int()>& change)
{
    if (showing || !shown)
        return;
    CommitStep();
    BeginStep();
    const int row = change();
    SyncTechniques(shaders);
    CommitStep();
    ShowItem(shown);
    entries.list->setCurrentRow(std::min(row, entries.list->count() - 1));
    entries.list->setFocus();
}

void CDialogShader::UpdateEntryRows()
{
    const auto update = [](const EntryList& entries, const auto& items, const auto& text) {
        if (entries.list->count() != std::ssize(items))
            return;
        for (int row = 0; row < entries.list->count(); ++row)
            entries.list->item(row)->setText(text(items[row]));
    };
    if (const CShader* shader = shown ? shown->As<CShader>() : nullptr) {
        update(constantEntries, shader->constants, ConstantRow);
        update(inputEntries, shader->particleInputs, InputRow);
    } else if (const CTechnique* technique = shown ? shown->As<CTechnique>() : nullptr) {
        update(varyingEntries, technique->varyings, VaryingRow);
    }
}

void CDialogShader::FillFunctionList(const CShader& shader)
{
    functionList->clear();
    for (const CShaderBaseItem* item : shaders.Items()) {
        const CShader* function = item->As<CShader>();
        if (!function || !function->isFunction || function == &shader)
            continue;
        auto* row = new QListWidgetItem(ToQt(function->name), functionList);
        row->setData(Qt::UserRole, function->shaderId);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(std::ranges::find(shader.functionLinks, function->shaderId) != shader.functionLinks.end()
                               ? Qt::Checked
                               : Qt::Unchecked);
    }
}

void CDialogShader::StoreFunctionLinks()
{
    CShader* shader = shown ? shown->As<CShader>() : nullptr;
    if (showing || !shader)
        return;
    BeginStep();
    std::vector<std::int32_t> listed, ticked;
    for (int row = 0; row < functionList->count(); ++row) {
        const std::int32_t id = functionList->item(row)->data(Qt::UserRole).toInt();
        listed.push_back(id);
        if (functionList->item(row)->checkState() == Qt::Checked)
            ticked.push_back(id);
    }
    // The links keep their order, which is the order of the functions in the program; links to what the list does
    // not show stay.
    std::vector<std::int32_t> links;
    for (const std::int32_t id : shader->functionLinks) {
        if (std::ranges::find(listed, id) == listed.end() || std::ranges::find(ticked, id) != ticked.end())
            links.push_back(id);
    }
    for (const std::int32_t id : ticked) {
        if (std::ranges::find(links, id) == links.end())
            links.push_back(id);
    }
    shader->functionLinks = std::move(links);
}

void CDialogShader::EditValue()
{
    CValue* value = shown ? shown->As<CValue>() : nullptr;
    if (!value)
        return;
    CDialogVariable dialog(*value, pictures, backgrounds, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CommitStep();
    BeginStep();
    *value = dialog.GetValue();
    CommitStep();
}

}  // namespace Zuverida
