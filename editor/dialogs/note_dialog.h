#pragma once

class QString;
class QWidget;

namespace Zuverida {

/// Shows a note while `showAgain` is on, and switches that off when the user confirms with its box cleared.
void ShowNote(const QString& text, bool& showAgain, QWidget* parent);

}  // namespace Zuverida
