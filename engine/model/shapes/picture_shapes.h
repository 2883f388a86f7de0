#pragma once

#include "engine/model/shapes/level_map.h"
#include "engine/model/shapes/shape.h"
#include "engine/pictures/filer.h"

#include <array>
#include <memory>
#include <string>

namespace Zuverida {

/// Emits from the bright pixels of a picture. A is the scale in percent and B the angle in degrees.
///
/// The stored file is the source, and the level map and the colours are made from it. A file for games may carry only
/// those two, and a host may replace them. Copies share all three.
class CEmiterTypeImageLib : public CEmiterTypeLib {
public:
    /// The source, with its dark borders cut away.
    Filer picture;
    /// The size of the picture before it was cut; a width of 0 stands for the size of the level map.
    int pictureWidth = 0;
    int pictureHeight = 0;
    /// Where the level map lies within that size.
    int offsetX = 0;
    int offsetY = 0;

    CEmiterTypeImageLib() : CEmiterTypeLib(ShapeKind::Image) {}

    /// Whether a brighter pixel emits more often.
    bool UsesProbability() const { return probability; }
    /// Whether particles are tinted with the colour of their pixel.
    bool UsesColours() const { return useColours; }
    /// Both rebuild the pixels from the stored picture, where there is one. Set them before `SetPixels`.
    void SetProbability(bool on);
    void SetTint(bool on);

    /// Makes a picture file the source. False, with nothing changed, when it cannot be decoded.
    bool SetPicture(Filer file);
    /// The same for a picture in memory, which is stored as "image.png".
    bool SetPicture(const DORUV_IMAGE& image);
    /// Emits from `image` as it is, and leaves the stored file alone.
    void SetPixels(const DORUV_IMAGE& image);
    /// Drops the source and what was made from it.
    void ClearPicture();
    /// Drops the level map and the colours, so that `PrepareSource` makes them again.
    void FreePixels();
    /// Given a provider, a shape that came without its picture also gets one painted from its pixels, to edit.
    void PrepareSource(const ShapeSourceProvider* provider = nullptr) override;

    /// Null while there is nothing to emit from.
    const std::shared_ptr<const EmiterImageSupportLib>& GetLevelMap() const { return levelMap; }
    /// The size whose middle lies at the emitter's position.
    VECTOR2 GetFullSize() const;
    /// The colour word (red in the low byte) of a pixel of the level map; none when the emitter's tint stays.
    std::optional<std::uint32_t> GetPixelColour(PixelPosition pixel) const;
    /// The level map as a picture, in the pixels' colours or else in the greys that give their levels. Empty without
    /// one.
    DORUV_IMAGE PaintPixels() const;

protected:
    explicit CEmiterTypeImageLib(ShapeKind shapeKind) : CEmiterTypeLib(shapeKind) {}

    void SerializeSwitches(Archive& archive);
    void SerializePictureFile(Archive& archive);
    /// Copies and snapshots in memory hold the pixels by reference, and never rebuild them. False for other records.
    bool SharePixels(Archive& archive);
    /// Answers whether a level map was transferred.
    bool SerializeLevelMap(Archive& archive);

private:
    void SerializeSettings(Archive& archive, int form) override;
    void ReadColours(Archive& archive, int form);
    void WriteColours(Archive& archive) const;

    void BuildPixels(const DORUV_IMAGE& image);
    void SetSwitch(bool& flag, bool on);
    void RestorePicture();
    /// The pixel's colour, or else the grey that gives its level.
    std::uint32_t GetShownColour(PixelPosition pixel) const;

    bool probability = false;
    bool useColours = false;
    std::shared_ptr<const EmiterImageSupportLib> levelMap;
    /// Red, green and blue of every pixel of the level map, in its order; or null.
    SharedBytes colours;
};

/// Emits from the letters of a text, once a provider has drawn them. After changing the text or the font, call
/// `FreePixels` and `PrepareSource`.
class CEmiterTypeFontLib final : public CEmiterTypeImageLib {
public:
    static constexpr std::array kOfferedSizes{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160};
    static constexpr char kLineBreak = '\\';

    /// The editor shows the font settings instead of the text field.
    bool showsFontSettings = false;
    std::string text;
    std::string fontFace = "Arial";
    /// The height of a line in pixels, unchecked.
    int fontSize = 50;
    bool bold = false;
    bool italic = false;

    CEmiterTypeFontLib() : CEmiterTypeImageLib(ShapeKind::Text) {}

    void PrepareSource(const ShapeSourceProvider* provider = nullptr) override;

private:
    void SerializeSettings(Archive& archive, int form) override;
};

}  // namespace Zuverida
