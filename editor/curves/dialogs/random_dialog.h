#pragma once

#include "editor/curves/model/random_param.h"
#include "editor/widgets/dialog_ext.h"

class QGridLayout;

namespace Zuverida {

/// Edits a copy of the random generator's settings: for one line, or for two with their switches.
class CDialogRandom : public CDialogValuer {
public:
    CDialogRandom(const CRandomParam& settings, const CParamLib& curve, QWidget* parent = nullptr);

    const CRandomParam& GetSettings() const { return settings; }

private:
    QWidget* MakeLineFields(RandomLine& line, int countId, int valuesId);
    void AddRangeRow(QGridLayout& grid, const QString& label, RandomRange& range, RandomRange limits, int firstId);
    void AddTwoLines(CRandomParamInterval& interval);

    CRandomParam settings;
    RandomRange valueLimits;
};

}  // namespace Zuverida
