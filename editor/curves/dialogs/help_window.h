#pragma once

#include <QString>

class QWidget;

namespace Zuverida {

/// The anchor of the help page that a topic such as "::/DIAGRAM_EMITER.htm#LINE" or "::/COLOR.htm" stands for.
QString GetHelpAnchor(const QString& topic);

/// Opens the help page at a topic, in a window that stays beside `mainWindow` and goes with it.
void ShowHelpTopic(const QString& topic, QWidget& mainWindow);

}  // namespace Zuverida
