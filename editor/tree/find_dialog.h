#pragma once

#include "editor/tree/model/find.h"

#include <QDialog>

class QCheckBox;

namespace Zuverida {

/// Edits the stored find settings, and saves them on OK.
class CDialogFind : public QDialog {
public:
    explicit CDialogFind(QWidget* parent);

    const FIND_SETTINGS& GetSettings() const { return settings; }
    void accept() override;

private:
    QWidget* MakeTextField();
    QWidget* MakeKindGroup();
    QCheckBox* MakeSwitch(const char* textKey, bool& setting);

    FIND_SETTINGS settings = FIND_SETTINGS::Load();
};

}  // namespace Zuverida
