#pragma once

#include "editor/editors/frames/frames_page.h"

namespace Zuverida {

class BitmapView;

/// The page of the models that a particle type's particles are, and of how they turn.
class CDialogMesh final : public FramesPage {
public:
    explicit CDialogMesh(CParticlesDoc& document);

private:
    CListLib* GetFrames() const override;
    CManager& GetStore() const override;
    void UpdatePreview() override;
    bool IsEditable() const override;
    bool OffersReload() const override { return false; }

    FileRequest GetLoadRequest() const override;
    bool LinkToStore(int id) override;
    bool Load(const QStringList& paths, FrameLoading loading) override;
    bool Reload() override;
    void Save() const override;

    void AddListRow(QGridLayout& grid, const char* labelKey, QWidget* list);
    void AddColourSetsButton(QGridLayout& grid);
    void AddHint(QGridLayout& grid);

    BitmapView* view;
};

}  // namespace Zuverida
