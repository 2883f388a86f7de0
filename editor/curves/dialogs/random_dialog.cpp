#include "editor/curves/dialogs/random_dialog.h"

#include "editor/base/language.h"
#include "editor/curves/model/graph_grid.h"
#include "editor/widgets/edit_ext.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

namespace Zuverida {
namespace {

// Of a pair of fields, the number of the first.
constexpr int kFirstCount = 1321, kFirstValues = 1326, kSecondCount = 1331, kSecondValues = 1336;
constexpr int kAutomatic = 1338, kFirstOn = 1230, kSecondOn = 1231, kRepeat = 1043;
constexpr int kFieldWidth = 72;

ValueBinding Bind(bool& flag)
{
    return BindField([&flag]() -> bool& { return flag; });
}

QGroupBox* MakeGroup(std::initializer_list<QWidget*> rows)
{
    auto* group = new QGroupBox;
    auto* layout = new QVBoxLayout(group);
    for (QWidget* row : rows)
        layout->addWidget(row);
    return group;
}

}  // namespace

CDialogRandom::CDialogRandom(const CRandomParam& original, const CParamLib& curve, QWidget* parent)
    : CDialogValuer(Text("Random Title"), parent),
      settings(original), valueLimits{GraphGrid(curve).valueOffset, GraphGrid(curve).GetValueTop()}
{
    if (settings.interval)
        AddTwoLines(*settings.interval);
    else
        GetForm().addRow(MakeLineFields(settings.first, kFirstCount, kFirstValues));
    GetForm().addRow(controls.AddCheckBox(kAutomatic, Text("Random Auto"), Bind(settings.automatic)));
}

void CDialogRandom::AddTwoLines(CRandomParamInterval& interval)
{
    QWidget* firstOn = controls.AddCheckBox(kFirstOn, "1", Bind(interval.firstOn));
    QWidget* first = MakeLineFields(settings.first, kFirstCount, kFirstValues);
    QWidget* secondOn = controls.AddCheckBox(kSecondOn, "2", Bind(interval.secondOn));
    QWidget* repeat = controls.AddCheckBox(kRepeat, Text("Random As1"), Bind(interval.secondRepeatsFirst));
    QWidget* second = MakeLineFields(interval.second, kSecondCount, kSecondValues);
    GetForm().addRow(MakeGroup({firstOn, first}));
    GetForm().addRow(MakeGroup({secondOn, repeat, second}));

    controls.EnableWhen(first, [&interval] { return interval.firstOn; });
    controls.EnableWhen(repeat, [&interval] { return interval.secondOn; });
    controls.EnableWhen(second, [&interval] { return interval.secondOn && !interval.secondRepeatsFirst; });
}

QWidget* CDialogRandom::MakeLineFields(RandomLine& line, int countId, int valuesId)
{
    auto* fields = new QWidget(this);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins({});
    const int mostPoints = settings.interval ? CRandomParam::kMostPoints : CRandomParam::kMostPointsOverLife;
    AddRangeRow(*grid, Text("Random Point Count"), line.pointCount, {1, mostPoints}, countId);
    AddRangeRow(*grid, Text("Random Y"), line.values, valueLimits, valuesId);
    return fields;
}

void CDialogRandom::AddRangeRow(QGridLayout& grid, const QString& label, RandomRange& range, RandomRange limits,
                                int firstId)
{
    const int row = grid.rowCount();
    const auto addField = [&](int place, const char* key, int& value) {
        auto* field = new CEditExt;
        field->setObjectName(QString::number(firstId + place));
        field->setFixedWidth(kFieldWidth);
        field->SetRange(limits.from, limits.to);
        field->SetDecimals(0);
        field->SetInitialValue(value);
        connect(this, &QDialog::accepted, field, [field, &value] { value = TruncateToInt(field->GetValue()); });
        grid.addWidget(new QLabel(Text(key)), row, 1 + 2 * place);
        grid.addWidget(field, row, 2 + 2 * place);
        return field;
    };
    grid.addWidget(new QLabel(label), row, 0);
    CEditExt* from = addField(0, "Random From", range.from);
    CEditExt* to = addField(1, "Random To", range.to);
    from->SetMaxSource(to);
    to->SetMinSource(from);
}

}  // namespace Zuverida
