#pragma once

#include "editor/editors/frames/frames_page.h"
#include "engine/tracks/picture_data.h"

namespace Zuverida {

class TextureView;

/// The page of a particle type's pictures: the frames of its material's current layer, their flip and their blending.
class CDialogShape final : public FramesPage {
public:
    explicit CDialogShape(CParticlesDoc& document);

    void Refresh() override;

private:
    CListLib* GetFrames() const override;
    CManager& GetStore() const override;
    void UpdatePreview() override;

    bool CanAppend() const override { return !HasSharedMaterial(); }
    bool CanReload() const override { return !HasSharedMaterial() && HasOwnFrames(); }
    bool CanDeleteAll() const override { return HasSharedMaterial() ? GetFrameCount() > 0 : HasOwnFrames(); }
    bool CanChangeStorage() const override { return GetFrameCount() > (HasSharedMaterial() ? 1 : 0); }

    FileRequest GetLoadRequest() const override;
    bool LinkToStore(int id) override;
    QStringList ChooseDroppedFiles(const QStringList& paths) const override;
    bool Load(const QStringList& paths, FrameLoading loading) override;
    bool Reload() override;
    void Save() const override;
    void DeleteAll() override;

    void AddLookRow(QGridLayout& grid);
    void AddLayerRow(QGridLayout& grid);
    void AddPivotButton(QGridLayout& grid);
    bool HasSharedMaterial() const;
    PICTURE_DATA& GetPictureData();
    template <typename Field>
    ValueBinding BindLayer(Field PICTURE_DATA::*field);

    TextureView* view;
    /// What the disabled controls show while there is no layer.
    PICTURE_DATA noLayer;
};

}  // namespace Zuverida
