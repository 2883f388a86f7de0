#include "editor/base/command_table.h"

namespace Zuverida {

const std::vector<MenuRow>& GetCommandTable()
{
    using enum Command;
    static const std::vector<MenuRow> table = {
        {"MFile",
         {
             {New, "MNew", "Ctrl+N", "new", kOnToolBar},
             {Open, "MOpen", "Ctrl+O", "open", kOnToolBar},
             {Save, "MSave", "Ctrl+S", "save", kOnToolBar},
             {SaveAs, "MSaveAs", "Ctrl+Shift+S"},
             {Exit, "MExit", "", "", kStartsGroup},
         }},
        {"MEdit",
         {
             {Undo, "MUndo", "Ctrl+Z", "undo", kOnToolBar},
             {Redo, "MRedo", "Ctrl+Y; Ctrl+Shift+Z", "redo", kOnToolBar},
             {Cut, "MCut", "Ctrl+X", "", kStartsGroup},
             {Copy, "MCopy", "Ctrl+C"},
             {Paste, "MPaste", "Ctrl+V"},
             {Delete, "MDelete", "Del"},
             {SelectAll, "MSelectAll", "Ctrl+A"},
             {EmittersDiagrams, "MEmittersDiagrams", "F8", "diagrams", kStartsGroup | kOnToolBar},
             {Options, "MOptions", "", "", kStartsGroup},
         }},
        {"MScene",
         {
             {FirstFrame, "First Frame", "Home", "first_frame", kOnToolBar},
             {Play, "Play", "Space", "play", kOnToolBar},
             {Loop, "Loop", "R", "loop", kOnToolBar},
             {ResetScene, "Reset scene", "", "reset_scene", kStartsGroup | kOnToolBar},
             {ShowGrid, "Show grid", "", "show_grid", kStartsGroup | kOnToolBar},
             {ShowXYZ, "Show XYZ", "", "show_axes", kOnToolBar},
             {ShowPosition, "Show position", "", "show_position", kOnToolBar},
             {ShowClipArea, "Show clip area"},
             {ShowOutputFrame, "Show output frame"},
         }},
        {"MHelp",
         {
             {About, "MAbout"},
         }},
    };
    return table;
}

}  // namespace Zuverida
