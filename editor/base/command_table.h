#pragma once

#include <vector>

namespace Zuverida {

/// A command's number is the object name of its action.
enum class Command {
    New = 57600,
    Open = 57601,
    Save = 57603,
    SaveAs = 57604,
    Exit = 57665,

    Undo = 57643,
    Redo = 57644,
    Cut = 57635,
    Copy = 57634,
    Paste = 57637,
    Delete = 57632,
    SelectAll = 32883,
    EmittersDiagrams = 32859,
    Options = 57700,

    Play = 32968,
    Loop = 32969,
    FirstFrame = 32972,
    ResetScene = 32852,
    ShowGrid = 57710,
    ShowXYZ = 57711,
    ShowPosition = 57712,
    ShowClipArea = 57713,
    ShowOutputFrame = 57714,

    About = 57664,
};

enum CommandFlags { kStartsGroup = 1, kOnToolBar = 2 };

struct CommandRow {
    Command command;
    const char* textKey;
    /// Several are separated by "; ".
    const char* shortcuts = "";
    const char* icon = "";
    int flags = 0;
};

struct MenuRow {
    const char* textKey;
    std::vector<CommandRow> commands;
};

/// Every command of the editor, in the order of the menus.
const std::vector<MenuRow>& GetCommandTable();

}  // namespace Zuverida
