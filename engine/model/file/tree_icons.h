#pragma once

#include "engine/base/bytes.h"

namespace Zuverida {

class Archive;
struct PTC_HEADER;

/// The pictures that items show in the editor's project tree: `images[0]` is picture `kFirstItemIcon`.
/// The engine only carries them.
struct TreeIcons {
    /// Each is a whole BMP file. The editor shows a default picture for one that is null, missing or undecodable.
    std::vector<SharedBytes> images;
    int width = 32;
    int height = 32;
    /// Of the section, and of every image that is written into it (codecs/bmp.h writes them).
    static constexpr std::uint16_t kBitsPerPixel = 32;
    std::uint16_t bitsPerPixel = kBitsPerPixel;

    /// The section in its newest encoding.
    void Serialize(Archive& archive);
    /// The section in the encoding of the file that `header` came from.
    void Read(Archive& archive, const PTC_HEADER& header);

private:
    void ReadRawBitmaps(Archive& archive);
    /// The oldest encoding, the image list of the platform that wrote it. A list of pictures of another size than the
    /// tree's gives a default picture for each of its pairs.
    void ReadImageList(Archive& archive);
    SharedBytes MakeBitmapFile(ByteView rows) const;
};

}  // namespace Zuverida
