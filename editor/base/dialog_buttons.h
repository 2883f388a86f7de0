#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QString;

namespace Zuverida {

/// OK and Cancel in the user's language, wired to the dialog's `accept` and `reject`. The caller lays them out.
QDialogButtonBox* MakeOkCancel(QDialog& dialog);

/// A button with the text of `textKey`, named by its number `id` as tests find it, which Enter does not press.
QPushButton* MakeDialogButton(int id, const char* textKey);

/// How wide a window must be for the desktop to show `title` whole in its title bar, beside the window's icon and
/// buttons. Window managers draw titles in a bold face, so the bold width is taken.
int GetTitleWidth(const QString& title);

}  // namespace Zuverida
