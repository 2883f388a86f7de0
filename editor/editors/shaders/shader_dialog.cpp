#include "editor/editors/shaders/shader_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/editors/shaders/shader_entries.h"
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
#include <QFontDatabase>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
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

}  // namespace

using namespace ShaderEntries;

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

    MakeConstantFields();
    addListTab("Shader constants tab", "Shader constants", constantEntries.box);

    MakeInputFields();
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
    MakeVaryingFields();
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
    ConnectEntries();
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
