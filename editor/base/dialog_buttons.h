#pragma once

class QDialog;
class QDialogButtonBox;
class QString;

namespace Zuverida {

/// OK and Cancel in the user's language, wired to the dialog's `accept` and `reject`. The caller lays them out.
QDialogButtonBox* MakeOkCancel(QDialog& dialog);

/// How wide a window must be for the desktop to show `title` whole in its title bar, beside the window's icon and
/// buttons. Window managers draw titles in a bold face, so the bold width is taken.
int GetTitleWidth(const QString& title);

}  // namespace Zuverida
