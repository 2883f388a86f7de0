#pragma once

class QWidget;

namespace Zuverida {

class CParticlesDoc;
class Commands;

/// Binds the commands of the Properties menu, whose dialogs belong to `parent`.
void BindDialogCommands(Commands& commands, CParticlesDoc& document, QWidget& parent);

}  // namespace Zuverida
