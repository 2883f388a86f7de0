#pragma once

#include "engine/base/bytes.h"
#include "engine/pictures/content_signature.h"
#include "engine/pictures/image.h"

#include <optional>
#include <string>

namespace Zuverida {

class Archive;

enum class TrimState : std::int32_t {
    Excluded,  ///< Left alone when a manager trims its pictures.
    Trimmed,   ///< The stored bytes hold a part of the picture.
    Whole,
    Last = Whole,
};

enum class Transparency : std::int32_t {
    Opaque,
    Transparent,
    Unknown,
    Last = Unknown,
};

/// A file stored inside an effect file: its bytes, its names and, for a picture, what decoding found out.
///
/// The bytes are immutable and shared, so a copy is cheap. They are absent in files that were exported without their
/// pictures. The names come from the effect file: they are labels, and must never be used as paths unchecked.
class Filer {
public:
    /// The threshold at which nothing is trimmed.
    static constexpr int kKeepAll = 255;
    static constexpr int kNotSet = -1;

    Filer() = default;
    Filer(const Filer&) = default;
    Filer& operator=(const Filer&) = default;
    virtual ~Filer() = default;

    /// Drops the bytes, the names and the picture's geometry; keeps the export path, transparency and signature.
    virtual void Clear();
    virtual void Serialize(Archive& archive);

    /// The stored bytes; empty when there are none.
    ByteView Data() const { return ViewOf(data); }
    bool HasData() const { return !Data().empty(); }
    /// Stores other bytes and computes their signature. Names and picture fields stay.
    void SetData(Bytes bytes);
    /// Starts over as an unnamed file that holds a copy of `length` bytes (none for a length of 0).
    void SetData(std::size_t length, const std::uint8_t* bytes);
    /// Hands the bytes, names and picture fields over to `target`, sharing the bytes. This file is left without
    /// bytes, names or geometry.
    void MoveTo(Filer& target);
    /// Whether both hold the same content; by signature alone when one has no bytes.
    bool HasSameContent(const Filer& other) const;

    /// What LoadFromFile replaces.
    enum class Reload {
        Everything,  ///< The file starts over.
        Bytes,       ///< The labels (display name, export path, exclusion from trimming) stay.
    };
    /// Takes the bytes and the name of a file. False, with no bytes, for one that is empty or cannot be read.
    /// Either way what the old bytes were found to be is forgotten.
    bool LoadFromFile(const std::string& path, Reload replaces = Reload::Everything);
    /// Writes the bytes into the folder under the last component of `name`, and remembers where.
    bool SaveToFolder(const std::string& folder);

    /// The name under which users and hosts know the picture.
    const std::string& DisplayName() const { return textureName.empty() ? name : textureName; }
    bool IsPicture() const { return fullWidth != kNotSet; }
    /// True also while it is not known.
    bool HasTransparency() const { return transparency != Transparency::Opaque; }

    /// Decodes the stored bytes, which for a trimmed picture are the kept part.
    std::optional<DORUV_IMAGE> LoadPicture() const;
    /// Decodes the picture at its full size, with zero bytes where it was trimmed.
    std::optional<DORUV_IMAGE> LoadFullPicture() const;

    /// Records the picture's size and transparency, and cuts away the borders whose alpha is nowhere above
    /// `threshold` (with `byBrightness`: the borders that are nearly black). A picture that cannot be written back in
    /// its format stays whole. False when the bytes are no picture.
    bool DecodePicture(int threshold = kKeepAll, bool byBrightness = false);
    /// Pads a decoded picture back to its full size; it then counts as not decoded. On failure nothing changes.
    bool RestoreFullPicture();
    /// Trims the picture, unless it is excluded or was trimmed at least this hard.
    void Retrim(int threshold);
    /// The threshold that the picture was trimmed with; `kKeepAll` when it was not.
    int GetPictureFormat() const;

    std::string name;         ///< File name without folder. Its extension decides the format of a rewritten picture.
    std::string textureName;  ///< See DisplayName.
    std::string sourcePath;   ///< Where the file was loaded from.
    std::string exportPath;   ///< The path that an export gave the picture.
    /// Where SaveToFolder last wrote the bytes; empty when it has not. It means nothing to another process, so the
    /// record never holds it.
    std::string extractedPath;
    SharedBytes data;
    FRAME_COUNTS signature;

    int fullWidth = kNotSet;
    int fullHeight = kNotSet;
    /// The rectangle of the full picture that the stored bytes hold.
    int keptX = kNotSet;
    int keptY = kNotSet;
    int keptWidth = kNotSet;
    int keptHeight = kNotSet;
    int trimThreshold = kNotSet;  ///< The alpha threshold of the last trimming.
    TrimState trimState = TrimState::Whole;
    Transparency transparency = Transparency::Unknown;

private:
    void SerializePictureFields(Archive& archive, std::uint32_t version);
    bool IsKeptWhole() const { return keptWidth == fullWidth && keptHeight == fullHeight; }
    void SetKept(PixelRect kept);
    void ForgetGeometry();
    /// Replaces the bytes by the picture in the format of `name`. False, with nothing changed, when it cannot be
    /// written.
    bool StorePicture(const DORUV_IMAGE& picture);
};

}  // namespace Zuverida
