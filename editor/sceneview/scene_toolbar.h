#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QScrollBar;
class QToolButton;

namespace Zuverida {

class CItem2;
class CParticleSystemLib;
class CTV;
class Commands;
enum class Command;

/// The frame of the scene pane: the scene window, with the scroll bars that pan it, a strip of scene tools beside the
/// horizontal bar (the zoom list, the particle mode, clip-area and interpolation switches of the shown emitter) and a
/// column of display switches above the vertical bar. Each follows what is shown whenever the scene window has drawn a
/// frame.
class CSceneToolbar : public QWidget {
    Q_OBJECT

public:
    /// The zoom list's entries, in percent; the first stands for any zoom that is not among the others.
    static constexpr double kZoomSteps[] = {-1, 1.5, 3, 6.25, 12.5, 25, 33.3, 50, 100, 200, 400, 800, 1600, 3200, 6400};
    /// The entries' own texts, which are not all the zoom in the format of a zoom set elsewhere ("6.25%").
    static constexpr const char* kZoomTexts[] = {nullptr,  "1.5%",   "3.0%",    "6.25%",   "12.5%",
                                                 "25.0%",  "33.3%",  "50.0%",   "100.0%",  "200.0%",
                                                 "400.0%", "800.0%", "1600.0%", "3200.0%", "6400.0%"};
    /// The steps of the scroll bars over the pan range.
    static constexpr int kScrollSteps = 1000;

    /// What the frame holds besides the scroll bars and the zoom list.
    enum class Tools {
        None,   ///< a dialog's own scene window
        Frame,  ///< a dialog's own scene window that is zoomed by the dialog: the scroll bars alone, no zoom list
        Scene,  ///< the scene pane: every tool
        Tail,   ///< the tail dialog: the emitter form, the switch that shows all tails, the grid and the axes
    };

    /// Where the zoom list reads and puts the zoom of a window that keeps a zoom of its own besides the scene's,
    /// while `isOwn` answers that it applies.
    struct ZoomAccess {
        std::function<bool()> isOwn;
        std::function<double()> get;
        std::function<void(double zoom)> set;
    };

    CSceneToolbar(CTV& sceneWindow, Commands& commands, QWidget* parent = nullptr);
    CSceneToolbar(CTV& sceneWindow, Commands& commands, Tools tools, QWidget* parent = nullptr);
    /// The frame of a dialog's own scene window: the scroll bars and the zoom list alone, or with `Tools::Frame` the
    /// scroll bars alone.
    explicit CSceneToolbar(CTV& sceneWindow, QWidget* parent = nullptr);
    CSceneToolbar(CTV& sceneWindow, Tools tools, QWidget* parent = nullptr);

    /// Null in a frame without one.
    QComboBox* FindZoomList() const { return zoomList; }
    QComboBox& GetZoomList() const { return *zoomList; }
    QScrollBar& GetHorizontalBar() const { return *horizontal; }
    QScrollBar& GetVerticalBar() const { return *vertical; }
    /// Shows what is shown now.
    void Follow();
    /// Puts a tool of the window's own into the strip, after those there.
    void AddTool(QWidget& tool);
    void SetZoomAccess(ZoomAccess access);

protected:
    /// The wheel over the frame, its bars too, zooms the scene window as the wheel over the window does.
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The tools need the main window's commands.
    void Build(Commands* commands, Tools tools);
    void AddZoomList(QWidget* strip);
    /// Shows the particles of every emitter that the window plays, or each as its own flag says.
    void AddAllTailsSwitch(QWidget* parent);
    QToolButton* AddCommandButton(QWidget* parent, Commands& commands, Command command, const char* icon,
                                  const char* tip);
    /// The particle mixing and sorting list, in the form of a button with a menu.
    void AddSortList(QWidget* parent);
    /// The object whose mode the list shows: the item in view, or for a folder its first child.
    CItem2* GetSortedItem() const;
    void ChooseSorting(int mode);
    /// The clip-area list, in the form of a button with a menu.
    void AddClipList(QWidget* parent);
    /// The emitter in view when it is 2D, the only kind that keeps its particles in the clip area.
    CParticleSystemLib* GetClippedEmitter() const;
    void ChooseClipping(bool shown, bool used);
    /// Whether the selected item draws its emitter layer by layer.
    void AddLayersSwitch(QWidget* parent);
    /// How the particles of the selected type, or a picture standing in the 3D scene, are turned, and the turn of
    /// their own axis, in degrees about X, Y and Z.
    void AddOrientationControls(QWidget* parent);
    void ChooseOrientation(int mode);
    /// `after` follows each toggle, inside its undo step.
    QToolButton* AddEmitterSwitch(QWidget* parent, const char* name, const char* icon, const char* tip,
                                  bool CParticleSystemLib::*flag, std::function<void()> after = {});
    bool HasOwnZoom() const { return zoomAccess.isOwn && zoomAccess.isOwn(); }
    void ChooseZoom(int index);
    void ScrollTo();
    /// The wheel over `tool` zooms the scene, as anywhere in the frame, and leaves the tool as it is.
    void ZoomByWheel(QWidget* tool);

    CTV& scene;
    ZoomAccess zoomAccess;
    QWidget* strip = nullptr;
    QComboBox* zoomList = nullptr;
    QToolButton* sortList = nullptr;
    QToolButton* clipList = nullptr;
    QComboBox* orientationList = nullptr;
    QScrollBar* horizontal = nullptr;
    QScrollBar* vertical = nullptr;
    std::vector<std::function<void()>> followers;
    bool following = false;
};

}  // namespace Zuverida
