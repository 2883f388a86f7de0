#include "editor/dialogs/events/event_grid.h"

#include "editor/base/language.h"
#include "editor/dialogs/events/heritable_dialog.h"
#include "editor/dialogs/events/object_picker.h"
#include "editor/document/document.h"
#include "editor/grid/grid_list.h"
#include "editor/grid/grid_valuer.h"
#include "editor/tree/model/identifiers.h"
#include "editor/tree/model/nodes.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"

#include <QFontMetrics>
#include <QTimer>

namespace Zuverida {
namespace {

constexpr QColor kLinkColour(0, 0, 160);
constexpr QColor kWarningColour(255, 0, 0);
constexpr int kCellTop = 2;
constexpr int kCellHeight = 15;
constexpr int kListWidth = 110;
/// Where the cells after the action list begin in its column.
constexpr int kAfterList = kListWidth + 8;

const char* const kEventKindKeys[] = {"EventType_creation",  "EventType_destruction", "EventType_existence",
                                      "EventType_collision", "EventType_magnet",      "EventType_wind"};
const char* const kActionKeys[] = {"Event_event",  "Event_destruction", "Event_detaching",
                                   "Event_factor", "Event_particle",    "Event_magnet_particle"};

/// A cell of a row, which finds its record by the row's place, since rows are made again after each change.
template <typename Base>
class RecordCell : public Base {
public:
    template <typename... Args>
    RecordCell(CGridEventWnd& grid, int row, Args&&... args) : Base(std::forward<Args>(args)...), grid(grid), index(row)
    {
    }

protected:
    ACTION_DATA& Record() const { return grid.GetRecord(index); }

    CGridEventWnd& grid;
    int index;
};

class CEventOnOff final : public RecordCell<CElementCheckBox> {
public:
    CEventOnOff(CGridEventWnd& grid, int row)
        : RecordCell(grid, row, 0, 1, kCellTop, kCellHeight, QString(), grid.GetGridFont())
    {
        pressed = Record().enabled;
    }

    void OnPress(int, int) override
    {
        Record().enabled = pressed;
        grid.update();
    }
};

class CActionTypeList final : public RecordCell<CElementList> {
public:
    CActionTypeList(CGridEventWnd& grid, int row) : RecordCell(grid, row, 0, 2, kCellTop, kListWidth, kCellHeight) {}

    void SetCurSel(int position) override
    {
        CElementList::SetCurSel(position);
        if (position < 0)
            return;
        Record().actionKind = static_cast<ActionKind>(static_cast<int>(GetCurValue()));
        grid.RebuildActionCells(index);
    }

    void Fill()
    {
        while (GetItemCount() > 0)
            DeleteItem(0);
        const ACTION_DATA& record = Record();
        for (const ActionKind action : ACTION_DATA::GetAllowedActions(record.eventKind))
            AddItem(CGridEventWnd::GetActionText(action, record.eventKind), static_cast<int>(action));
        SetCurSel(FindItemByValue(static_cast<int>(record.actionKind)));
    }
};

class CEventTypeList final : public RecordCell<CElementList> {
public:
    CEventTypeList(CGridEventWnd& grid, int row, CActionTypeList& actions)
        : RecordCell(grid, row, 0, 2, kCellTop, kListWidth, kCellHeight), actions(actions)
    {
        for (int kind = 0; kind <= static_cast<int>(EventKind::Last); ++kind)
            AddItem(Text(kEventKindKeys[kind]), kind);
    }

    void SetCurSel(int position) override
    {
        CElementList::SetCurSel(position);
        if (position < 0)
            return;
        Record().SetEventKind(static_cast<EventKind>(static_cast<int>(GetCurValue())));
        grid.RebuildTargetCell(index);
        actions.Fill();
    }

private:
    CActionTypeList& actions;
};

/// Text in black that does nothing.
class CEventStatic final : public CElementLink {
public:
    CEventStatic(const CGridEventWnd& grid, int x, const QString& text)
        : CElementLink(0, x, grid.GetTextTop(), text, grid.GetGridFont())
    {
        underline = false;
        clickable = false;
        colour = Qt::black;
    }
};

/// A link to the node that an event names, which opens the picker.
class NodeLink final : public RecordCell<CElementLink> {
public:
    using Path = CTreePath* (*)(ACTION_DATA&);

    NodeLink(CGridEventWnd& grid, int row, int x, const CGridEventWnd::LinkLook& look, PickerFilter filter, Path path)
        : RecordCell(grid, row, 0, x, grid.GetTextTop(), look.text, grid.GetGridFont(), look.warning), filter(filter),
          path(path)
    {
        colour = look.warning.isEmpty() ? kLinkColour : kWarningColour;
    }

    void OnClick(int, int) override
    {
        const std::optional<CTreePath> chosen = grid.PickNode(static_cast<int>(filter), path(Record()));
        if (!chosen)
            return;
        if (filter != PickerFilter::CreatedTypes)
            Record().SetPhysicsTarget(chosen->id);
        *path(Record()) = *chosen;
        SetText(QString::fromStdString(chosen->name));
        colour = kLinkColour;
        grid.update();
    }

private:
    PickerFilter filter;
    Path path;
};

class CEventHeritable final : public RecordCell<CElementButtonText> {
public:
    CEventHeritable(CGridEventWnd& grid, int row)
        : RecordCell(grid, row, 0, kAfterList + 164 + 5, kCellTop, 90, kCellHeight, Text("EventInheritance"),
                     grid.GetGridFont())
    {
        hint = CGridEventWnd::GetInheritanceHint(Record());
    }

    void OnClick(int, int) override
    {
        CDialogEventEmit dialog(Record(), &grid);
        if (dialog.exec() == QDialog::Accepted)
            hint = CGridEventWnd::GetInheritanceHint(Record());
    }
};

class SimpleList final : public CElementList {
public:
    SimpleList(int x, int width, std::function<void(int)> store)
        : CElementList(0, x, kCellTop, width, kCellHeight), store(std::move(store))
    {
    }

    void SetCurSel(int position) override
    {
        CElementList::SetCurSel(position);
        if (position >= 0)
            store(static_cast<int>(GetCurValue()));
    }

private:
    std::function<void(int)> store;
};

std::unique_ptr<SimpleList> MakeList(int x, int width, std::initializer_list<const char*> keys, int current,
                                     std::function<void(int)> store)
{
    auto list = std::make_unique<SimpleList>(x, width, std::move(store));
    int value = 0;
    for (const char* key : keys)
        list->AddItem(Text(key), value++);
    list->CElementList::SetCurSel(list->FindItemByValue(current));
    return list;
}

std::unique_ptr<CElementValuer> MakeValuer(CGridEventWnd& grid, int x, const ValuerRange& range, ValueBinding binding)
{
    auto valuer = std::make_unique<CValuerElement>(range, binding.Then([&grid] { grid.update(); }));
    valuer->SetTextColour(kLinkColour);
    auto cell = std::make_unique<CElementValuer>(std::move(valuer));
    cell->textColour = kLinkColour;
    cell->SetPosition(x, grid.GetTextTop());
    return cell;
}

}  // namespace

CGridEventWnd::CGridEventWnd(CParticlesDoc& document, const CParticleSystemLib& emitter, CEventList& list,
                             QWidget* parent)
    : ListGridWnd(parent), document(document), emitter(emitter), list(list)
{
    setObjectName("Meta");
    CreateGrid(nullptr, 4, 0, kHeaderBand | kFrame | kVertScrollBar | kColumnGaps);
    SetColumn(kEventOnColumn, {}, 17, 17, 17);
    SetColumn(kEventKindColumn, Text("Column_Event"), 114, 114, 114);
    // Wide enough for the text of a missing target, which would otherwise be cut.
    const int targetWidth = std::max(120, QFontMetrics(GetGridFont()).horizontalAdvance(Text("Event_NoObject")) + 8);
    SetColumn(kEventTargetColumn, Text("Column_Operand"), targetWidth, 120);
    SetColumn(kEventActionColumn, Text("Column_Param"), 600, 60);
    GetColumn(kEventActionColumn).fill = true;
    GetColumn(kEventActionColumn).movable = false;

    model.count = [this] { return this->list.GetCount(); };
    model.add = [this] {
        this->list.InsertEntry();
        return true;
    };
    model.remove = [this](int row) { this->list.RemoveAt(row); };
    model.swap = [this](int first, int second) { this->list.SwapEntries(first, second); };
    model.rebuild = [this] { RebuildRows(); };
}

template <typename Element>
Element& CGridEventWnd::Add(std::unique_ptr<Element> element, GRID_ROW& row, int column)
{
    element->SetCell(&GetColumn(column), &row);
    return static_cast<Element&>(InsertElement(std::move(element)));
}

void CGridEventWnd::RebuildRows()
{
    DeleteAllRows();
    for (int i = 0; i < list.GetCount(); ++i) {
        GRID_ROW& row = *InsertRow();
        Add(std::make_unique<CEventOnOff>(*this, i), row, kEventOnColumn);
        auto& actions = Add(std::make_unique<CActionTypeList>(*this, i), row, kEventActionColumn);
        auto& kinds = Add(std::make_unique<CEventTypeList>(*this, i, actions), row, kEventKindColumn);
        kinds.SetCurSel(kinds.FindItemByValue(static_cast<int>(list.items[i].eventKind)));
    }
    RecalcLayout();
    UpdateButtons();
    update();
}

void CGridEventWnd::DeleteCellElements(GRID_ROW& row, int column, const ELEMENT* keep)
{
    for (int i = GetElementCount() - 1; i >= 0; --i) {
        const ELEMENT& element = *GetElement(i);
        if (element.row == &row && element.column == &GetColumn(column) && &element != keep)
            DeleteElement(i);
    }
}

void CGridEventWnd::RebuildTargetCell(int index)
{
    GRID_ROW& row = *GetTopRow(index);
    DeleteCellElements(row, kEventTargetColumn, nullptr);
    const ACTION_DATA& record = list.items[index];
    if (!record.HasPhysicsTarget())
        return;
    const PickerFilter filter = record.eventKind == EventKind::Collision ? PickerFilter::Obstacles
                                : record.eventKind == EventKind::Wind    ? PickerFilter::Winds
                                                                         : PickerFilter::FirstLevelTypes;
    Add(std::make_unique<NodeLink>(*this, index, 2, DescribeTarget(record), filter,
                                   [](ACTION_DATA& data) { return data.GetPhysicsPath(); }),
        row, kEventTargetColumn);
    update();
}

void CGridEventWnd::RebuildActionCells(int index)
{
    GRID_ROW& row = *GetTopRow(index);
    const ELEMENT* actions = nullptr;
    for (int i = 0; i < GetElementCount(); ++i)
        if (GetElement(i)->row == &row && dynamic_cast<const CActionTypeList*>(GetElement(i)))
            actions = GetElement(i);
    DeleteCellElements(row, kEventActionColumn, actions);

    ACTION_DATA& record = list.items[index];
    if (record.IsFactorEvent()) {
        ValueBinding factor{[this, index] { return list.items[index].GetFactor(); },
                            [this, index](double value) { list.items[index].SetFactor(static_cast<float>(value)); }};
        Add(MakeValuer(*this, kAfterList + 3, {ValueKind::OneDecimal, -99, 99, 0.5}, factor), row, kEventActionColumn);
    }
    if (record.HasPhysicsRecord()) {
        MAGNET_PROPERTIES& magnet = record.magnetProperties;
        Add(MakeList(kAfterList, 179,
                     {"EventMagnetPoint_no_direction", "EventMagnetPoint_direction", "EventMagnetPoint_anti_direction"},
                     static_cast<int>(magnet.point),
                     [this, index](int value) {
                         list.items[index].magnetProperties.point = static_cast<MagnetPoint>(value);
                     }),
            row, kEventActionColumn);
        const auto magnetField = [this, index](auto member) {
            return BindField([ this, index, member ]() -> auto& { return list.items[index].magnetProperties.*member; });
        };
        auto& distanceLabel = Add(std::make_unique<CEventStatic>(*this, kAfterList + 179 + 10, Text("MagnetDistance")),
                                  row, kEventActionColumn);
        auto& distance =
            Add(MakeValuer(*this, 3, {ValueKind::Integer, 1, 9999, 1}, magnetField(&MAGNET_PROPERTIES::distance)), row,
                kEventActionColumn);
        distance.anchor = &distanceLabel;
        // After the distance's value, whose text grows with it.
        auto& strengthLabel =
            Add(std::make_unique<CEventStatic>(*this, 12, Text("MagnetStrength")), row, kEventActionColumn);
        strengthLabel.anchor = &distance;
        const ValuerRange strengthRange{ValueKind::OneDecimal, -9999, 9999, 1};
        auto& first = Add(MakeValuer(*this, 3, strengthRange, magnetField(&MAGNET_PROPERTIES::strength1)), row,
                          kEventActionColumn);
        first.anchor = &strengthLabel;
        auto& second = Add(MakeValuer(*this, 5, strengthRange, magnetField(&MAGNET_PROPERTIES::strength2)), row,
                           kEventActionColumn);
        second.anchor = &first;
    }
    if (record.CreatesParticles()) {
        Add(MakeList(kAfterList, 164,
                     {"EventDirection_without_direction", "EventDirection_direction_of_movement",
                      "EventDirection_direction_of_reflection"},
                     record.createdCount, [this, index](int value) { list.items[index].createdCount = value; }),
            row, kEventActionColumn);
        Add(std::make_unique<CEventHeritable>(*this, index), row, kEventActionColumn);
    }
    if (record.actionKind == ActionKind::Particle) {
        Add(std::make_unique<NodeLink>(*this, index, kAfterList + 164 + 90 + 10, DescribeCreated(record),
                                       PickerFilter::CreatedTypes,
                                       [](ACTION_DATA& data) { return data.GetCreatedPath(); }),
            row, kEventActionColumn);
    }
    RecalcLayout();
    update();
}

CGridEventWnd::LinkLook CGridEventWnd::DescribeTarget(const ACTION_DATA& record) const
{
    CTreePath path = *record.GetPhysicsPath();
    const std::optional<TreeNode> node = FindTreePath(document.GetRootFolder(), path);
    if (!node)
        return {Text("Event_NoObject"), Text("Event no path string message")};
    LinkLook look{QString::fromStdString(node->Name()), {}};
    const ItemState state = GetItemState(*node);
    const bool is3d = emitter.Is3d(false);
    if ((state == ItemState::Flat && is3d) || (state == ItemState::Spatial && !is3d))
        look.warning = Text("Event 2d and 3d message");
    else if (state == ItemState::Forced)
        look.warning = Text("Event magnet 3d scene message");
    if (node->type) {
        const StartMode start = node->type->GetStartMode();
        if (start == StartMode::FromParticles)
            look.warning = Text("Event magnet child particles message");
        else if (start == StartMode::Prerun)
            look.warning = Text("Event magnet interval1 message");
    }
    return look;
}

CGridEventWnd::LinkLook CGridEventWnd::DescribeCreated(const ACTION_DATA& record) const
{
    CTreePath path = record.createdPath;
    const std::optional<TreeNode> node = FindTreePath(document.GetRootFolder(), path);
    if (!node || !node->type)
        return {Text("Event_NoObject"), Text("Event no path string message")};
    LinkLook look{QString::fromStdString(node->Name()), {}};
    const StartMode start = node->type->GetStartModeFor(emitter);
    if (start == StartMode::FromParticles)
        look.warning = Text("Event emitter child particles message");
    else if (start == StartMode::Prerun)
        look.warning = Text("Event emitter particles in other emitter interval1 message");
    return look;
}

std::optional<CTreePath> CGridEventWnd::PickNode(int filter, const CTreePath* current)
{
    std::optional<TreeNode> preselected;
    if (current) {
        CTreePath path = *current;
        preselected = FindTreePath(document.GetRootFolder(), path);
    }
    CDialogTreeParam picker(document, static_cast<PickerFilter>(filter), preselected, this);
    if (picker.exec() != QDialog::Accepted || !picker.GetChosen())
        return std::nullopt;
    const TreeNode node = *picker.GetChosen();
    const bool hadIdentifier = IsIdentifier(node.Id());
    CTreePath path = BuildTreePath(node, [this] { return NewItemId(document.GetRootFolder()); });
    if (!hadIdentifier)
        givenIdentifiers.push_back(node);
    return path;
}

void CGridEventWnd::ForgetGivenIdentifiers()
{
    TakeGivenIdentifiers();
}

std::vector<std::pair<TreeNode, int>> CGridEventWnd::TakeGivenIdentifiers()
{
    std::vector<std::pair<TreeNode, int>> given;
    for (const TreeNode& node : givenIdentifiers) {
        given.emplace_back(node, node.Id());
        node.Id() = 0;
    }
    givenIdentifiers.clear();
    return given;
}

QString CGridEventWnd::GetActionText(ActionKind action, EventKind event)
{
    if (action == ActionKind::Factor && event == EventKind::Collision)
        return Text("Event_factor_obstacle");
    if (action == ActionKind::Factor && event == EventKind::Magnet)
        return Text("Event_factor_magnet");
    return Text(kActionKeys[static_cast<int>(action)]);
}

QString CGridEventWnd::GetInheritanceHint(const ACTION_DATA& record)
{
    QString hint;
    for (std::size_t i = 0; i < record.inherit.size(); ++i) {
        if (!record.inherit[i].on)
            continue;
        if (!hint.isEmpty())
            hint += "\r\n";
        hint += Text("PropertyEvent" + std::to_string(i)) + ' ' + QString::asprintf("%.2f", record.inherit[i].factor);
    }
    return hint.isEmpty() ? Text("EventInheritanceRem") : hint;
}

}  // namespace Zuverida
