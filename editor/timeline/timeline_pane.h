#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <map>
#include <memory>
#include <string>

namespace Zuverida {

class CItem2;
class CKeyArray;
class CKeyArrayPosition;
class CTrack;
class CParticlesDoc;
class CTrackWnd;
class CTV;
class Commands;

/// The pane below the scene: the track window, showing the track of what the project tree has selected. It binds
/// the window's commands, keeps the window's view with each item, and lets the window and the scene follow each
/// other's time.
class TimelinePane : public QWidget {
public:
    TimelinePane(CParticlesDoc& document, Commands& commands, CTV& scene, QWidget* parent = nullptr);
    ~TimelinePane() override;

    CTrackWnd& GetTrackWindow() const { return *window; }
    QSize sizeHint() const override;
    /// Room for the rows of what is shown, as many as a camera or a path needs and fewer for an obstacle or a wind,
    /// and for the controls above them.
    QSize minimumSizeHint() const override;
    /// Delete and Select All, while the focus is in `pane`, act on the keys of this window, as they do in it; the
    /// other keys typed there go to this window's hot keys first.
    void BindKeyEditing(Commands& commands, QWidget& pane);

private:
    /// Whether a key of any shown track is selected.
    bool HasSelectedKeys() const;

    /// What the window showed of an item, restored when the item is shown again.
    struct ViewState {
        double zoom = 1;
        double viewStart = 0;
        int scrollY = 0;
        double time = 0;
        /// The pane's height, which it takes from the splitter above it; 0 while it was hidden.
        int height = 0;
    };

    void BindCommands(Commands& commands);
    void ShowSelection();
    void KeepViewState();
    /// With `withTime`, for the same item after an undo or a redo, also its time.
    void RestoreViewState(const std::string& key, bool withTime);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FollowPlayback();
    void OnTimeChanged(double seconds);
    /// The dialog of the key's kind; nothing for other kinds.
    void OpenKeyDialog(CTrack& track, CKeyArray& keys, int index);
    CItem2* GetShownItem() const;
    /// Builds the rows of the shown timeline again, as after tracks or masks came or went.
    void RebuildRows();
    /// Lists the path of the selected particle type, when it follows one, under the item's shown track. True when
    /// the tree changed.
    bool ListTypePath(CItem2& item, CTrack& track);
    /// Puts the shown timeline's emitter tracks into the order of the shown group's emitters.
    void MatchEmitterOrder(const CItem2& item);

    CParticlesDoc& document;
    CTV& scene;
    /// The scene may go first when the main window closes.
    QPointer<CTV> sceneAlive;
    CTrackWnd* window = nullptr;
    /// The pane whose keys this window sees first.
    QPointer<QWidget> keyPane;
    /// The least size last asked of the layout.
    QSize askedSize;
    /// By the name and the place of the item in the tree, which undo keeps.
    std::map<std::string, ViewState> viewStates;
    std::string shownKey;
    /// The item whose track lists the path of a particle type, which it borrows.
    std::weak_ptr<CItem2> pathOwner;
    /// The track and the path that the rows were last built with; only compared, never followed.
    const CTrack* listedTrack = nullptr;
    const CKeyArrayPosition* listedPath = nullptr;
    /// What was shown when the model was last replaced.
    std::string replacedKey;
};

}  // namespace Zuverida
