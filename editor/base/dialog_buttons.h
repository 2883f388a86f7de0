#pragma once

class QDialog;
class QDialogButtonBox;

namespace Zuverida {

/// OK and Cancel in the user's language, wired to the dialog's `accept` and `reject`. The caller lays them out.
QDialogButtonBox* MakeOkCancel(QDialog& dialog);

}  // namespace Zuverida
