#pragma once

#include "engine/tracks/picture_data.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace Zuverida {

class CListLib;
class CManager;

/// Where a texture coordinate lands in the picture under an address mode: in [0, 1), or nothing for the border.
std::optional<double> ApplyAddress(double coordinate, TextureAddress mode);

/// Shows a sampler variable's texture: the picture of a list at its own size in the middle, repeated over the rest of
/// the window by the two address modes, with a red outline around the middle copy. Black when there is no picture.
class CTVVariable : public QWidget {
public:
    /// `pictures` is where identifiers are looked up; may be null.
    explicit CTVVariable(const CManager* pictures, QWidget* parent = nullptr);

    /// -1 shows none. An identifier that no list has keeps the list shown before.
    void ShowTexture(int identifier);
    void SetAddressU(TextureAddress mode);
    void SetAddressV(TextureAddress mode);

    const CListLib* GetShownList() const { return shownList; }
    /// What the window shows, at its size.
    QImage Draw() const;
    QSize sizeHint() const override { return {320, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CManager* pictures;
    int currentId = -1;
    const CListLib* shownList = nullptr;
    /// The shown list's first picture, decoded once; null when it has none or it does not decode.
    std::optional<QImage> cachedTexture;
    TextureAddress addressU = TextureAddress::Clamp;
    TextureAddress addressV = TextureAddress::Clamp;
};

}  // namespace Zuverida
