#pragma once

#include "engine/base/background_settings.h"
#include "engine/base/math.h"
#include "engine/pictures/picture_list.h"
#include "engine/tracks/picture_data.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace Zuverida {

class CListLib;
class CManager;
struct SAMPLER_VALUE;

/// Where a texture coordinate lands in the picture under an address mode: in [0, 1), or nothing for the border.
std::optional<double> ApplyAddress(double coordinate, TextureAddress mode);
/// The colour at texture coordinates, filtered between the four nearest texels as a device's linear filter does;
/// texels beyond the picture are found by the address modes, and the border is transparent black.
QRgb SampleLinear(const QImage& texture, VECTOR2 uv, TextureAddress addressU, TextureAddress addressV);

/// Shows a sampler variable's texture: the picture of a list at its own size in the middle, repeated over the rest of
/// the window by the two address modes, with a red outline around the middle copy. Black when there is no picture.
///
/// A sampler whose texture the renderer supplies shows in background mode instead: an empty scene with the
/// background that its record names, a picture of the backgrounds in the middle over the chequerboard of the record.
class CTVVariable : public QWidget {
public:
    enum Mode : std::uint8_t { kTextureMode, kBackgroundMode };

    /// `pictures` and `backgrounds` are where identifiers are looked up; either may be null.
    explicit CTVVariable(const CManager* pictures, const CManager* backgrounds = nullptr, QWidget* parent = nullptr);

    /// Texture mode. -1 shows none. An identifier that no list has keeps the list shown before.
    void ShowTexture(int identifier);
    /// Background mode. -1, or an identifier that no background list has, keeps the background shown before; the
    /// colour behind it and the chequerboard are always the record's.
    void ShowBackground(const SAMPLER_VALUE& record);
    void SetMode(Mode shown);
    Mode GetMode() const { return mode; }
    const CPictureListLib& GetBackgroundList() const { return backgroundList; }
    void SetAddressU(TextureAddress mode);
    void SetAddressV(TextureAddress mode);

    const CListLib* GetShownList() const { return shownList; }
    /// What the window shows, at its size.
    QImage Draw() const;
    QSize sizeHint() const override { return {320, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawBackground(QImage& image) const;

    const CManager* pictures;
    const CManager* backgrounds;
    Mode mode = kTextureMode;
    /// What the empty scene of background mode shows.
    CPictureListLib backgroundList{ListKind::Background};
    BACKGROUND_SETTINGS backgroundView;
    /// The colour behind the background, from the record's word that follows its address modes; 0xRRGGBB.
    std::uint32_t backgroundColour = 0;
    std::optional<QImage> cachedBackground;
    int currentId = -1;
    const CListLib* shownList = nullptr;
    /// The shown list's first picture, decoded once; null when it has none or it does not decode.
    std::optional<QImage> cachedTexture;
    TextureAddress addressU = TextureAddress::Clamp;
    TextureAddress addressV = TextureAddress::Clamp;
};

}  // namespace Zuverida
