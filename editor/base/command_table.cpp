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
             {SaveEasy, "MSaveEasy"},
             {Merge, "MMerge", "Ctrl+M", "", kStartsGroup},
             {SaveSelected, "MSaveSelected", "Alt+S"},
             {Exit, "MExit", "", "", kStartsGroup},
         }},
        {"MEdit",
         {
             {Undo, "MUndo", "Ctrl+Z", "undo", kOnToolBar},
             {Redo, "MRedo", "Ctrl+Y; Ctrl+Shift+Z", "redo", kOnToolBar},
             {Cut, "MCut", "Ctrl+X", "", kStartsGroup},
             {Copy, "MCopy", "Ctrl+C"},
             {Paste, "MPaste", "Ctrl+V"},
             {Delete, "MDelete", "Del", "delete", kOnToolBar},
             {SelectAll, "MSelectAll", "Ctrl+A"},
             {Rename, "MRename", "F2", "", kStartsGroup},
             {Duplicate, "MDuplicate", "Ctrl+D", "duplicate", kOnToolBar},
             {MoveUp, "MUp", "Shift+F4", "move_up", kOnToolBar},
             {MoveDown, "MDown", "F4", "move_down", kOnToolBar},
             {GenerateIcon, "MGenerateIcon", "Ctrl+G"},
             {AnimateFolder, "MAnimateFolder", "", "", kStartsGroup},
             {SimultaneousEmitters, "MSimultaneous"},
             {Find, "MFind", "Ctrl+F", "find", kStartsGroup},
             {FindNext, "MFindNext", "F3"},
             {EmittersDiagrams, "MEmittersDiagrams", "F8", "diagrams", kStartsGroup | kOnToolBar},
             {Options, "MOptions", "", "", kStartsGroup},
         }},
        {"MCreate",
         {
             {CreateFolder, "MCreateFolder2", "F7", "tree/folder", kOnToolBar},
             {CreateEmitter, "MCreateParticleSystem2", "F6", "tree/emitter", kOnToolBar},
             {CreateParticles, "MCreateParticles2", "F5", "tree/type"},
             {CreateObstacle, "MCreateObstacle2", "Ctrl+F5", "tree/obstacle"},
             {CreateWind, "MCreateWind2", "Ctrl+F6", "tree/wind"},
             {CreateCamera, "MCreateCamera2", "", "tree/camera"},
             {CreatePicture, "MCreatePicture2", "", "tree/picture"},
             {CreateVideo, "MCreateVideo2", "", "tree/video"},
             {CreateText, "MCreateText2", "", "tree/text"},
             {CreateModel, "MCreateModel2", "", "tree/model"},
             {CreateFolderInside, "MCreateFolderInto2", "Shift+F7", "tree/folder", kStartsGroup},
             {CreateEmitterInside, "MCreateParticleSystemInto2", "Shift+F6", "tree/emitter"},
             {CreateParticlesInside, "MCreateParticlesInto2", "Shift+F5", "tree/type", kOnToolBar},
             {CreateObstacleInside, "MCreateObstacleInto2", "Ctrl+Shift+F5", "tree/obstacle"},
             {CreateWindInside, "MCreateWindInto2", "Ctrl+Shift+F6", "tree/wind"},
             {CreateCameraInside, "MCreateCameraInto2", "", "tree/camera"},
             {CreatePictureInside, "MCreatePictureInto2", "", "tree/picture"},
             {CreateVideoInside, "MCreateVideoInto2", "", "tree/video"},
             {CreateTextInside, "MCreateTextInto2", "", "tree/text"},
             {CreateModelInside, "MCreateModelInto2", "", "tree/model"},
         }},
        {"MScene",
         {
             {FirstFrame, "First Frame", "Home", "first_frame", kOnToolBar},
             {Play, "Play", "Space", "play", kOnToolBar},
             {Loop, "Loop", "R", "loop", kOnToolBar},
             {LastFrame, "Last Frame", "End", "", kStartsGroup},
             {PreviousFrame, "Previous Frame", "PgUp"},
             {NextFrame, "Next Frame", "PgDown"},
             {PreviousKey, "Previous Key", "J"},
             {NextKey, "Next Key", "K"},
             {MaxMinZoom, "MaxMin Zoom", ";"},
             {ResetScene, "Reset scene", "", "reset_scene", kStartsGroup | kOnToolBar},
             {ShowGrid, "Show grid", "", "show_grid", kStartsGroup | kOnToolBar},
             {SnapToGrid, "Snap to grid", "", "snap_grid"},
             {ShowXYZ, "Show XYZ", "", "show_axes", kOnToolBar},
             {ShowEmitterForm, "Emitter Form", "F9", "show_shape", kOnToolBar},
             {ShowPosition, "Show position", "", "show_position", kOnToolBar},
             {ShowClipArea, "Show clip area"},
             {ShowOutputFrame, "Show output frame"},
             {ExportKeys, "MExportKeys", "", "", kStartsGroup},
             {ImportPath, "MPasteAE"},
         }},
        {"MHelp",
         {
             {About, "MAbout"},
         }},
    };
    return table;
}

}  // namespace Zuverida
