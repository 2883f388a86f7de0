#pragma once

#include "editor/base/prompts.h"
#include "editor/content/previews/texture_view.h"
#include "editor/editors/frames/particle_frames.h"
#include "editor/properties/property_page.h"

class QGridLayout;

namespace Zuverida {

/// What the pages of a particle type's pictures and of its models have in common: a preview that steps through a list
/// of frames, the commands on that list, where it is stored, and how its frames change over a particle's life.
/// Files that are dropped on the page, or chosen after a click on the preview, replace the frames.
class FramesPage : public PropertyPage {
public:
    /// The client size of the page's picture preview.
    static constexpr QSize kPreviewSize = kPicturePreviewSize;

    void Refresh() override;
    void DropModel() override { previewed.reset(); }
    bool TakesFiles(const QStringList& paths) const override;
    /// They replace the frames, as when they are dropped on the page.
    void TakeFiles(const QStringList& paths) override;

protected:
    /// Language keys.
    struct Captions {
        const char* load;
        const char* save;
        const char* deleteFrame;
        const char* deleteAll;
        const char* reload;
        /// Beside the frame counter.
        const char* frames;
        const char* overLife;
        const char* randomStart;
        const char* speed;
    };

    struct Timing {
        ValueBinding overLife;
        ValueBinding randomStart;
        ValueBinding speed;
        ValueBinding hasSpeedRange;
        ValueBinding maxSpeed;
    };

    using PropertyPage::PropertyPage;

    /// Makes and lays out the common controls. Answers the grid below them, for the page's own.
    QGridLayout& Build(QWidget* previewWindow, const Captions& captions, const Timing& timing);

    CParticlesLib& GetType() const { return *document.GetSelectedParticles(); }
    int GetFrameCount() const;
    /// There are frames, and they are not those of the store.
    bool HasOwnFrames() const { return GetFrameCount() > 0 && !GetFrames()->IsLink(); }

    /// Null when the type has no place for frames.
    virtual CListLib* GetFrames() const = 0;
    virtual CManager& GetStore() const = 0;
    /// Shows the current frame, or nothing. Called only when that is another one.
    virtual void UpdatePreview() = 0;

    /// While false, the frames can only be saved or deleted altogether.
    virtual bool IsEditable() const { return true; }
    virtual bool CanAppend() const { return true; }
    /// Whether the page shows its command that reads the frames again from their files.
    virtual bool OffersReload() const { return true; }
    virtual bool CanReload() const { return HasOwnFrames(); }
    virtual bool CanDeleteAll() const { return HasOwnFrames(); }
    virtual bool CanChangeStorage() const { return GetFrameCount() > 0; }

    virtual FileRequest GetLoadRequest() const = 0;
    /// Makes the type use the stored list `id`; answers whether anything changed.
    virtual bool LinkToStore(int id) = 0;
    /// Those of the dragged files that the page takes.
    virtual QStringList ChooseDroppedFiles(const QStringList& paths) const { return paths; }
    // These two answer whether anything may have changed.
    virtual bool Load(const QStringList& paths, FrameLoading loading) = 0;
    virtual bool Reload() = 0;
    virtual void Save() const = 0;
    virtual void DeleteAll();

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Tells frames apart without pointing into the model.
    struct FrameIdentity {
        FRAME_COUNTS signature;
        std::string name;
        bool editable = true;

        bool operator==(const FrameIdentity&) const = default;
    };

    QLayout* MakeBrowser(const char* framesKey);
    QLayout* MakeCommands(const Captions& captions);
    QLayout* MakeStorageChoice();
    QLayout* MakeTiming(const Captions& captions, const Timing& timing);
    QWidget* MakeCommand(int id, const char* icon, const char* textKey, std::function<void()> run,
                         std::function<bool()> isEnabled);
    /// The control is enabled while the page is editable and the condition holds.
    void EnableEditWhen(QWidget* control, std::function<bool()> condition);

    void OnLoad();
    void OnReload();
    void OnDeleteFrame();
    void OnDeleteAll();
    void StepFrame(int steps);
    void SetInStore(bool inStore);
    void LoadWithDialog(FrameLoading loading);
    void LoadFromStore();
    void LoadAndShow(const QStringList& paths, FrameLoading loading);

    QWidget* preview = nullptr;
    std::optional<FrameIdentity> previewed;
};

}  // namespace Zuverida
