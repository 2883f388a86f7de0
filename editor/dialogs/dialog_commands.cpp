#include "editor/dialogs/dialog_commands.h"

#include "editor/base/commands.h"
#include "editor/dialogs/events/event_dialog.h"

namespace Zuverida {

void BindDialogCommands(Commands& commands, CParticlesDoc& document, QWidget& parent)
{
    commands.Bind(Command::Events, {[&document, &parent] { RunEventDialog(document, &parent); },
                                    [&document] { return document.GetSelectedParticles() != nullptr; }});
}

}  // namespace Zuverida
