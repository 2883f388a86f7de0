#include "editor/dialogs/colour_sets/colour_sets_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/grid/grid_list.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/graphics/meshes/mesh_model.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace Zuverida {
namespace {

const char* const kOperationIcons[] = {"colour_sets/equal", "colour_sets/multiply", "colour_sets/add",
                                       "colour_sets/subtract"};
constexpr int kSwitchIds[] = {1509, 1510, 1511, 1512, 1594, 1595};
constexpr int kParticleColourSwitch = 5;

/// A cell of a step, which finds the step by its place in the item.
template <typename Base>
class StepCell : public Base {
public:
    template <typename... Args>
    StepCell(COLOR_SET_ITEM& item, int step, Args&&... args) : Base(std::forward<Args>(args)...), item(item), step(step)
    {
    }

protected:
    COLOR_SET_STEP& Step() const { return item.steps[step]; }

    COLOR_SET_ITEM& item;
    int step;
};

class CColorSetsOnOff final : public StepCell<CElementCheckBox> {
public:
    CColorSetsOnOff(CGridColorSetsWnd& grid, COLOR_SET_ITEM& item, int step)
        : StepCell(item, step, 0, 1, 2, 15, QString(), grid.GetGridFont()), grid(grid)
    {
        pressed = Step().enabled;
    }

    void OnPress(int, int) override
    {
        Step().enabled = pressed;
        // The grid is made again once the press is over, since that replaces this cell.
        QTimer::singleShot(0, &grid, [grid = &grid] {
            if (grid->stepSwitched)
                grid->stepSwitched();
        });
    }

private:
    CGridColorSetsWnd& grid;
};

/// A list whose choice is stored in a field of the step.
template <typename Base>
class StepList final : public StepCell<Base> {
public:
    using Store = std::function<void(COLOR_SET_STEP&, int)>;

    StepList(COLOR_SET_ITEM& item, int step, int x, int cx, int cy, Store store)
        : StepCell<Base>(item, step, 0, x, 2, cx, cy), store(std::move(store))
    {
    }

    void SetCurSel(int position) override
    {
        Base::SetCurSel(position);
        if (position >= 0)
            store(this->Step(), static_cast<int>(this->GetCurValue()));
    }

private:
    Store store;
};

void Select(CElementList& list, int value)
{
    list.CElementList::SetCurSel(list.FindItemByValue(value));
}

}  // namespace

SetNames GetSetNames(const CMeshListLib& models, int slot)
{
    SetNames result;
    result.names.resize(SetNames::kSetPositions);
    for (int number = 0; number < models.GetModelCount(); ++number) {
        const MESH_MODEL* model = models.GetModel(number);
        if (!model || model->parts.empty() || model->parts.front().FindSubMesh(slot) == MESH_PART::kNoSubMesh)
            continue;
        const auto& sets = model->parts.front().colorSets;
        const int count = std::min<int>(static_cast<int>(sets.size()), SetNames::kSetPositions);
        for (int k = 0; k < count; ++k) {
            QString& name = result.names[k];
            name += (name.isEmpty() ? "" : " + ") + QString::fromStdString(sets[k].name);
        }
        result.named = std::max(result.named, count);
    }
    // A position that no model names, also one whose sets have no names, is known by its number.
    for (int k = 0; k < SetNames::kSetPositions; ++k)
        if (k >= result.named || result.names[k].isEmpty())
            result.names[k] = '<' + QString::number(k);
    return result;
}

CGridColorSetsWnd::CGridColorSetsWnd(QWidget* parent) : ListGridWnd(parent)
{
    setObjectName("ColorSet");
    CreateGrid(nullptr, 4, 0, kHeaderBand | kFrame | kVertScrollBar | kColumnGaps);
    SetColumn(kStepOnColumn, {}, 17, 17, 17);
    SetColumn(kStepSetColumn, Text("ColorSet_ColumnSets"), 300, 300);
    SetColumn(kStepRgbColumn, Text("ColorSet_ColumnRGB"), 120, 120);
    SetColumn(kStepAlphaColumn, Text("ColorSet_ColumnAlpha"), 120, 120);
    GetColumn(kStepAlphaColumn).fill = true;
    GetColumn(kStepAlphaColumn).movable = false;
}

int CGridColorSetsWnd::GetParamListWidth(const QStringList& names) const
{
    // Beside the list's button, whose width is the row's height, the longest name with a little room around it.
    constexpr int kUsualWidth = 60, kHeight = 15, kRoom = 10;
    const QFontMetrics metrics(GetGridFont());
    int widest = 0;
    for (const QString& name : names)
        widest = std::max(widest, metrics.horizontalAdvance(name));
    return std::max(kUsualWidth, widest + kHeight + 2 + kRoom);
}

void CGridColorSetsWnd::RebuildRows(COLOR_SET_ITEM& item, const SetNames& names, int itemCount)
{
    DeleteAllRows();
    bool firstActive = true;
    for (int i = 0; i < static_cast<int>(item.steps.size()); ++i) {
        GRID_ROW& row = *InsertRow();
        const auto add = [&](std::unique_ptr<ELEMENT> element, int column) -> ELEMENT& {
            element->SetCell(&GetColumn(column), &row);
            return InsertElement(std::move(element));
        };
        add(std::make_unique<CColorSetsOnOff>(*this, item, i), kStepOnColumn);

        auto sets = std::make_unique<StepList<CElementList>>(
            item, i, 2, 296, 15, [](COLOR_SET_STEP& step, int value) { step.colorSet = value; });
        for (int k = 0; k < itemCount; ++k)
            sets->AddItem(names.names[k], k);
        Select(*sets, item.steps[i].colorSet);
        add(std::move(sets), kStepSetColumn);

        // The first step that is on has no result before it to combine with.
        const bool combines = !(item.steps[i].enabled && std::exchange(firstActive, false));
        for (const bool alpha : {false, true}) {
            const ColorSetRule& rule = alpha ? item.steps[i].alpha : item.steps[i].rgb;
            const auto field = [alpha](COLOR_SET_STEP& step) -> ColorSetRule& { return alpha ? step.alpha : step.rgb; };
            auto operations = std::make_unique<StepList<CElementPictureList>>(
                item, i, 2, 16, 16, [field](COLOR_SET_STEP& step, int value) {
                    field(step).operation = static_cast<ColorSetOperation>(value);
                });
            for (int code = 0; code <= static_cast<int>(ColorSetOperation::Last); ++code) {
                auto entry = std::make_unique<EITEM>(GetIcon(kOperationIcons[code]), QColor(Qt::white));
                entry->value = code;
                operations->InsertItem(std::move(entry));
            }
            operations->CElementPictureList::SetCurSel(operations->FindItemByValue(static_cast<int>(rule.operation)));
            operations->Enable(combines);
            add(std::move(operations), alpha ? kStepAlphaColumn : kStepRgbColumn);

            QStringList paramNames;
            for (int code = 0; code <= static_cast<int>(ColorSetParam::Last); ++code) {
                const auto param = static_cast<ColorSetParam>(code);
                paramNames << QString::fromUtf8(alpha ? GetAlphaParamName(param) : GetRgbParamName(param));
            }
            auto params = std::make_unique<StepList<CElementList>>(
                item, i, 22, GetParamListWidth(paramNames), 15,
                [field](COLOR_SET_STEP& step, int value) { field(step).param = static_cast<ColorSetParam>(value); });
            for (int code = 0; code < paramNames.size(); ++code)
                params->AddItem(paramNames[code], code);
            Select(*params, static_cast<int>(rule.param));
            add(std::move(params), alpha ? kStepAlphaColumn : kStepRgbColumn);
        }
    }
    RecalcLayout();
    UpdateButtons();
    update();
}

CDialogColorSet::CDialogColorSet(CParticlesDoc& document, COLOR_SET_LIST& list, const CMeshListLib& models,
                                 QWidget* parent)
    : QDialog(parent), scope(document), list(list), backup(list), models(models), tabs(new QTabBar),
      grid(new CGridColorSetsWnd)
{
    setWindowTitle(Text("ColorSet_Title"));
    tabs->setObjectName("1461");
    tabs->setExpanding(false);
    const int slots = models.GetMaterialCount();
    // A model always has a first slot, named or not.
    const int count = std::max({1, slots, static_cast<int>(list.items.size())});
    for (int i = 0; i < count; ++i) {
        const MESH_MATERIAL* material = i < slots ? models.GetMaterial(i) : nullptr;
        const QString name = material ? QString::fromStdString(material->name) : QString();
        tabs->addTab(i >= slots ? '>' + QString::number(i + 1) : name.isEmpty() ? QString::number(i + 1) : name);
    }

    auto* boxes = new QHBoxLayout;
    const char* const texts[] = {"R", "G", "B", "A", nullptr, nullptr};
    for (int i = 0; i < 6; ++i) {
        auto* box =
            new QCheckBox(texts[i] ? QString(texts[i]) : Text(i == 4 ? "ColorSet_Grey" : "ColorSet_IsColorParticle"));
        box->setObjectName(QString::number(kSwitchIds[i]));
        switches[i] = box;
        boxes->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) {
            COLOR_SET_ITEM& item = this->list.GetEntry(currentTab);
            bool* const flags[] = {&item.redOn,   &item.greenOn, &item.blueOn,
                                   &item.alphaOn, &item.grey,    &item.particleColor};
            *flags[i] = on;
        });
        if (i == 3)
            boxes->addSpacing(12);
    }
    boxes->addStretch();

    const auto button = [](ListCommand command, const char* key) {
        auto* made = new QPushButton(Text(key));
        made->setObjectName(QString::number(static_cast<int>(command)));
        made->setAutoDefault(false);
        return made;
    };
    create = button(ListCommand::Create, "Meta_Create");
    QPushButton* remove = button(ListCommand::Delete, "Meta_Delete");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(create);
    bottom->addWidget(remove);
    bottom->addStretch();
    bottom->addWidget(MakeOkCancel(*this));

    auto* page = new QVBoxLayout;
    page->addWidget(grid, 1);
    page->addLayout(boxes);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(page, 1);
    layout->addLayout(bottom);
    // The dialog keeps its size.
    setFixedSize(QSize(760, 300).expandedTo(sizeHint()));

    ListModel& model = grid->model;
    model.count = [this] {
        return currentTab < 0 ? 0 : static_cast<int>(this->list.GetEntry(currentTab).steps.size());
    };
    model.canAdd = [this] { return CountItems() > 0; };
    model.add = [this] {
        this->list.GetEntry(currentTab).AddStep();
        return true;
    };
    model.remove = [this](int step) { this->list.GetEntry(currentTab).RemoveStep(step); };
    model.swap = [this](int first, int second) { this->list.GetEntry(currentTab).SwapSteps(first, second); };
    model.rebuild = [this] { RebuildGrid(); };
    model.changed = [this] {
        COLOR_SET_ITEM& item = this->list.GetEntry(currentTab);
        // Deleting the last step leaves the particle's own colour as all there is, and holds the box there until
        // a step is added or the entry is shown again.
        if (item.steps.empty()) {
            item.particleColor = true;
            switches[kParticleColourSwitch]->setChecked(true);
        }
        switches[kParticleColourSwitch]->setEnabled(CountItems() > 0 && !item.steps.empty());
    };
    grid->stepSwitched = [this] { RebuildGrid(); };
    grid->BindButtons(*this, {create, remove});
    connect(tabs, &QTabBar::currentChanged, this, [this](int tab) { SelectTab(tab); });
    SelectTab(0);
}

int CDialogColorSet::CountItems() const
{
    int highest = -1;
    if (currentTab >= 0 && currentTab < static_cast<int>(list.items.size()))
        for (const COLOR_SET_STEP& step : list.items[currentTab].steps)
            highest = std::max(highest, step.colorSet);
    return std::min(std::max(highest + 1, names.named), SetNames::kSetPositions);
}

void CDialogColorSet::SelectTab(int tab)
{
    if (tab < 0)
        return;
    currentTab = tab;
    names = GetSetNames(models, tab);
    RebuildGrid();
}

void CDialogColorSet::RebuildGrid()
{
    COLOR_SET_ITEM& item = list.GetEntry(currentTab);
    const int count = CountItems();
    grid->RebuildRows(item, names, count);
    const bool flags[] = {item.redOn, item.greenOn, item.blueOn, item.alphaOn, item.grey, item.particleColor};
    for (int i = 0; i < 6; ++i) {
        switches[i]->setChecked(flags[i]);
        switches[i]->setEnabled(count > 0);
    }
    grid->setEnabled(count > 0);
    grid->UpdateButtons();
}

void CDialogColorSet::accept()
{
    std::swap(list, backup);
    QDialog::accept();
}

void CDialogColorSet::reject()
{
    list = backup;
    QDialog::reject();
}

void RunColourSetsDialog(CParticlesDoc& document, COLOR_SET_LIST& list, const CMeshListLib& models, QWidget* parent)
{
    if (models.GetModelCount() == 0)
        return;
    // The dialog works on an item for each slot, which the list gets only when the outcome is kept.
    const COLOR_SET_LIST original = list;
    if (models.GetMaterialCount() > 0)
        list.GetEntry(static_cast<std::size_t>(models.GetMaterialCount() - 1));
    std::optional<COLOR_SET_LIST> edited;
    COLOR_SET_LIST shown;
    {
        CDialogColorSet dialog(document, list, models, parent);
        // The items that the dialog shows at first, one for each slot, are no edit yet.
        shown = list;
        if (dialog.exec() == QDialog::Accepted)
            edited = dialog.GetBackup();
    }
    {
        const UndoSuspension putBack(document);
        list = original;
    }
    if (!edited || *edited == original || *edited == shown)
        return;
    {
        const UndoScope step(document);
        list = std::move(*edited);
    }
    document.UpdateViews();
}

}  // namespace Zuverida
