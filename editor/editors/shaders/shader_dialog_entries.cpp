// The lists of a shader's constants and per-particle inputs and of a technique's varyings: each entry's fields,
// their edits as steps of the dialog's history, and the rows that name the entries.
#include "editor/editors/shaders/shader_dialog.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/editors/shaders/shader_entries.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace Zuverida {
namespace {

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

namespace ShaderEntries {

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

}  // namespace ShaderEntries

using namespace ShaderEntries;

void CDialogShader::MakeConstantFields()
{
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
}

void CDialogShader::MakeInputFields()
{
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
}

void CDialogShader::MakeVaryingFields()
{
    varyingEntries = MakeEntryList("Varyings");
    varyingKind = new QComboBox(this);
    varyingKind->setObjectName("VaryingKind");
    for (const char* kind : {"float", "float2", "float3", "float4"})
        varyingKind->addItem(kind);
    varyingName = new QLineEdit(this);
    varyingName->setObjectName("VaryingName");
    varyingEntries.fields->addRow(Text("Technique varying kind"), varyingKind);
    varyingEntries.fields->addRow(Text("Technique varying name"), varyingName);
}

void CDialogShader::ConnectEntries()
{
    for (EntryList* entries : {&constantEntries, &inputEntries, &varyingEntries})
        connect(entries->list, &QListWidget::currentRowChanged, this, &CDialogShader::ShowEntries);

    const auto shownShader = [this] { return shown ? shown->As<CShader>() : nullptr; };
    // Each list's Remove drops the chosen entry, and an Add that needs nothing more appends a default one.
    const auto connectRemove = [this](EntryList& entries, auto entriesOf) {
        connect(entries.remove, &QPushButton::clicked, this, [this, &entries, entriesOf] {
            ChangeEntries(entries, [&] {
                auto& stored = entriesOf();
                const int row = entries.list->currentRow();
                stored.erase(stored.begin() + row);
                return row;
            });
        });
    };
    const auto connectAppend = [this](EntryList& entries, auto entriesOf) {
        connect(entries.add, &QPushButton::clicked, this, [this, &entries, entriesOf] {
            ChangeEntries(entries, [&] {
                auto& stored = entriesOf();
                stored.emplace_back();
                return static_cast<int>(stored.size()) - 1;
            });
        });
    };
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
    connectRemove(
        constantEntries, [shownShader]() -> auto& { return shownShader()->constants; });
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
    const auto inputsOf = [shownShader]() -> auto&
    {
        return shownShader()->particleInputs;
    };
    connectAppend(inputEntries, inputsOf);
    connectRemove(inputEntries, inputsOf);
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
    const auto varyingsOf = [shownTechnique]() -> auto&
    {
        return shownTechnique()->varyings;
    };
    connectAppend(varyingEntries, varyingsOf);
    connectRemove(varyingEntries, varyingsOf);
    connect(varyingKind, &QComboBox::activated, this, [this, shownVarying](int choice) {
        if (TECHNIQUE_VARYING* varying = shownVarying(); varying && choice != VaryingChoice(varying->kind))
            EditEntry([&] { varying->kind = choice; });
    });
    connect(varyingName, &QLineEdit::textEdited, this, [this, shownVarying](const QString& text) {
        if (TECHNIQUE_VARYING* varying = shownVarying())
            EditEntry([&] { varying->name = ToUtf8(text); });
    });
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

}  // namespace Zuverida
