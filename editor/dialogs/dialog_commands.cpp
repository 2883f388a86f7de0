#include "editor/dialogs/dialog_commands.h"

#include "editor/base/commands.h"
#include "editor/dialogs/boxes/bbox_dialog.h"
#include "editor/dialogs/events/event_dialog.h"
#include "editor/dialogs/levels/lod_dialog.h"
#include "editor/dialogs/physics/physic_size_dialog.h"
#include "editor/dialogs/tails/tail_dialog.h"
#include "editor/dialogs/variables/variables_dialog.h"
#include "editor/document/document.h"
#include "engine/model/items/scene_item.h"

namespace Zuverida {

void BindDialogCommands(Commands& commands, CParticlesDoc& document, QWidget& parent)
{
    commands.Bind(Command::Events, {[&document, &parent] { RunEventDialog(document, &parent); },
                                    [&document] { return document.GetSelectedParticles() != nullptr; }});
    commands.Bind(Command::CustomVariables,
                  {[&commands, &document, &parent] { RunVariablesDialog(document, commands, &parent); },
                   [&document] {
                       const TreeNode node = document.GetSelection();
                       return node.type || (node.item && (node.item->IsFolder() || node.item->IsParticleSystem()));
                   }});
    const std::pair<Command, VariableOwner> defaults[] = {{Command::AutoVariablesFolder, VariableOwner::Folder},
                                                          {Command::AutoVariablesEmitter, VariableOwner::Emitter},
                                                          {Command::AutoVariablesType, VariableOwner::Particles}};
    for (const auto& [command, owner] : defaults)
        commands.Bind(command, {[&commands, &document, &parent, owner] {
                          RunDefaultVariablesDialog(document, commands, owner, &parent);
                      }});
    commands.Bind(Command::MaximalBox, {[&document, &parent] { RunBBoxDialog(document, &parent); },
                                        [&document] {
                                            const CItem2* item = document.GetSelectedObject();
                                            return item && PlaysEmitters(*item);
                                        }});
    commands.Bind(Command::PhysicSize, {[&document, &parent] { RunPhysicSizeDialog(document, &parent); },
                                        [&document] { return document.GetSelectedParticles() != nullptr; }});
    commands.Bind(Command::TailSettings,
                  {[&commands, &document, &parent] { RunTailDialog(document, commands, &parent); }});
    commands.Bind(Command::LevelsOfDetail,
                  {[&commands, &document, &parent] { RunLodDialog(document, commands, &parent); },
                   [&document] {
                       const CItem2* item = document.GetSelectedObject();
                       return item && (item->IsParticleSystem() || item->IsFolder());
                   }});
}

}  // namespace Zuverida
