#pragma once

#include <vector>

namespace Zuverida {

/// A command's number is the object name of its action.
enum class Command {
    New = 57600,
    Open = 57601,
    Save = 57603,
    SaveAs = 57604,
    SaveEasy = 32858,
    ExportVideo = 32863,
    Merge = 32811,
    SaveSelected = 32808,
    Screensaver = 32980,
    Exit = 57665,

    Undo = 57643,
    Redo = 57644,
    Cut = 57635,
    Copy = 57634,
    Paste = 57637,
    Delete = 57632,
    SelectAll = 32883,
    Rename = 32805,
    Duplicate = 32835,
    MoveUp = 32775,
    MoveDown = 32776,
    GenerateIcon = 32826,
    AnimateFolder = 57701,
    SimultaneousEmitters = 57702,
    Find = 33059,
    FindNext = 33060,
    EmittersDiagrams = 32859,
    Options = 57700,

    CreateFolder = 32771,
    CreateEmitter = 32772,
    CreateParticles = 32773,
    CreateObstacle = 33048,
    CreateWind = 33049,
    CreateCamera = 33081,
    CreatePicture = 33073,
    CreateVideo = 33074,
    CreateText = 33075,
    CreateModel = 33076,
    CreateFolderInside = 32794,
    CreateEmitterInside = 32795,
    CreateParticlesInside = 32796,
    CreateObstacleInside = 33050,
    CreateWindInside = 33051,
    CreateCameraInside = 33082,
    CreatePictureInside = 33077,
    CreateVideoInside = 33078,
    CreateTextInside = 33079,
    CreateModelInside = 33080,

    Play = 32968,
    Loop = 32969,
    FirstFrame = 32972,
    LastFrame = 32973,
    PreviousFrame = 33100,
    NextFrame = 33101,
    PreviousKey = 33102,
    NextKey = 33103,
    MaxMinZoom = 33104,
    TimelineWindow = 33122,
    Composition = 33124,
    ResetScene = 32852,
    ShowGrid = 57710,
    ShowXYZ = 57711,
    ShowPosition = 57712,
    ShowClipArea = 57713,
    ShowOutputFrame = 57714,
    ShowEmitterForm = 57715,
    SnapToGrid = 57716,
    ShowEmitterLines = 57717,
    ShowTrackArea = 57718,
    ImportPath = 33120,
    ExportKeys = 33121,
    NewMask = 33123,
    NewWind = 33125,
    AddObject = 33126,
    EditObject = 33127,

    Events = 33046,
    CustomVariables = 33035,
    AutoVariablesFolder = 33040,
    AutoVariablesEmitter = 33041,
    AutoVariablesType = 33042,
    SelectBackground = 33105,
    Storage = 32829,
    MaximalBox = 33072,
    PhysicSize = 33043,
    TailSettings = 33044,
    LevelsOfDetail = 33083,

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
    /// Neighbouring rows with the same key share one submenu of that name; empty: the row is in the menu itself.
    const char* submenuKey = "";
};

struct MenuRow {
    const char* textKey;
    std::vector<CommandRow> commands;
};

/// Every command of the editor, in the order of the menus.
const std::vector<MenuRow>& GetCommandTable();

}  // namespace Zuverida
