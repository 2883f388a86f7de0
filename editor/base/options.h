#pragma once

#include <QSettings>
#include <QSize>

#include <array>

namespace Zuverida {

/// The user's settings file. Windows keep their own state in it under a group of their own.
class Settings : public QSettings {
public:
    Settings() : QSettings("Zuverida", "Ziridiriv") {}
};

/// What a file dialog is for; each purpose remembers its own folder.
enum class FolderSlot {
    Effects = 0,
    LibraryExport = 1,
    LoadParticlePictures = 2,
    LoadBackgrounds = 3,
    SaveParticlePictures = 4,
    SaveBackgrounds = 5,
    LoadShapePicture = 6,
    SaveShapePicture = 7,
    LoadShapeModel = 12,
    SaveShapeModel = 13,
    ScreensaverProgram = 14,
    OpenScreensaverProject = 15,
    SaveScreensaverProject = 16,
    ImportPath = 17,
    ExportKeys = 18,
    LoadParticleModels = 19,
    Models = 20,
    ExportConfigurations = 21,
    VideoExport = 8,
};

/// The values of `CEditorOptions::textureFiltering`; any other that is not 0 filters anisotropically too.
inline constexpr int kPointTextureFilter = 0, kLinearTextureFilter = 1, kAnisotropicTextureFilter = 2;

/// The user's choices that outlast a run. To add one, add a field and its row in `ForEachOption`.
struct CEditorOptions {
    static constexpr float kMinCurveCoefficient = 1, kMaxCurveCoefficient = 10;
    static constexpr int kMinTextureSize = 64, kMaxTextureSize = 8192;

    /// The scale of the Bezier handles of curves.
    float curveCoefficient = 3;
    bool showCoordinates = false;
    /// The markers of the emitter's interval cannot be dragged in the graphs.
    bool lockIntervals = false;
    /// The sequence editor plays its sequence.
    bool animateSequence = true;
    bool animateStorage = true;
    /// A particle type's graph shares its window with its over-life twin.
    bool uniteDiagrams = true;
    /// Picture and text shapes always write their level data.
    bool saveAlways = true;
    /// Source paths are exported from behind the first occurrence of this text.
    QString pathSplitter;
    /// The check boxes of the dialog that saves pictures.
    bool savePicturesAtFullSize = false;
    bool savePicturesUnderOwnNames = false;
    /// Previews frame the part of a picture that trimming has kept.
    bool showUsedPart = true;
    /// The textures that come with a model are turned upside down.
    bool flipV = false;
    /// The notes that looping and full randomness are meant for a host.
    bool showLoopNote = true;
    bool showChaosNote = true;
    /// The note on how to use a screensaver, after one was built.
    bool showScreensaverNote = true;

    /// How the scene samples textures: by `TextureFilterChoice`.
    int textureFiltering = kLinearTextureFilter;
    bool mipMap = false;
    /// The largest atlas page of the preview.
    QSize textureSizeLimit{2048, 2048};

    /// The preview starts again when the effect ends.
    bool repeat = true;
    /// The scene plays effects without their events: no particle action, obstacle or wind is bound.
    bool ignoreActions = false;
    /// A group's first track takes part when its timeline's emitter tracks are put in the order of its members; off,
    /// it stays first.
    bool groupTrack = false;

    // What the scene shows beside the effect.
    bool showGrid = false;
    /// Points dragged in the scene keep to the grid's crossings.
    bool snapToGrid = false;
    bool showXYZ = true;
    /// The outline of the emitter's shape and its range of directions.
    bool showEmitterForm = true;
    /// The marker by which the effect is dragged.
    bool showPosition = false;
    /// The axes and rings by which the shown item is moved and turned.
    bool showEmitterLines = false;
    /// The frame rectangle, which chooses the icon and can limit births.
    bool showClipArea = false;
    /// An outline of the screen that the effect is meant for.
    bool showOutputFrame = false;
    /// The track window below the scene; hidden, it keeps the height that it comes back with.
    bool showTrackArea = true;
    QSize outputFrameSize{640, 480};
    unsigned outputFrameColour = 0xFFD040;  ///< 0xRRGGBB

    std::array<QString, 22> lastFolders;
    /// Of the open document, while it has a file; not kept between runs.
    QString documentFolder;

    /// The slot's folder; for an unused slot, or one whose folder is gone, the open document's folder, the effects'
    /// folder, the user's documents or home, the first of them that exists.
    QString GetLastFolder(FolderSlot slot) const;
    void SetLastFolder(FolderSlot slot, const QString& folder);

    /// A value that is missing keeps its default; one out of range is brought into it.
    void Load();
    void Save();
};

CEditorOptions& GetEditorOptions();

}  // namespace Zuverida
