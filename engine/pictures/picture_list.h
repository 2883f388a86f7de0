#pragma once

#include "engine/pictures/list.h"

#include <optional>
#include <vector>

namespace Zuverida {

/// Where a frame lies on its atlas page.
struct ATLAS_PLACEMENT {
    /// Texture coordinates.
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    /// Pixels; -1 when they follow from the coordinates and the size of the page.
    int width = 0;
    int height = 0;

    void Serialize(Archive& archive);
    bool operator==(const ATLAS_PLACEMENT&) const = default;
};

/// A play order. It names frames by content, so that it survives insertions and removals.
struct CSequence {
    std::vector<FRAME_COUNTS> records;

    /// An index outside the sequence appends.
    void InsertSequenceRecord(const FRAME_COUNTS& signature, int index = -1);
    void RemoveSequenceRecord(int index);
    void Serialize(Archive& archive);
    bool operator==(const CSequence&) const = default;
};

/// The frame indexes that a play order comes to; empty when frames play in list order.
using SEQUENCE_RESULT = std::vector<int>;

/// A list of pictures, with their places on an atlas page and an optional play order.
/// Copies are cheap, since they share the stored bytes.
class CPictureListLib : public CListLib {
public:
    explicit CPictureListLib(ListKind listKind = ListKind::Picture) : CListLib(listKind) {}
    /// A copy has the frames or the link, and the atlas records. It has no identifier, and the play order stays behind.
    CPictureListLib(const CPictureListLib& other);
    CPictureListLib& operator=(const CPictureListLib& other);

    void Clear() override;
    void CopyFrom(const CListLib& other) override;
    std::unique_ptr<Filer> CreateFiler() override;
    /// Keeps the play order.
    bool SetLinkId(int id) override;

    /// The plain record.
    void Serialize(Archive& archive) override;
    /// The record inside a tree item. An export without pictures holds the frames' descriptions and atlas records.
    void SerializeForItem(Archive& archive);
    /// The record inside a material track. An export holds descriptions and atlas records, then the pictures if wanted.
    void SerializeForTrack(Archive& archive, bool withVersion);

    /// Brings `sequenceResult` up to date with the play order and the frames.
    void BuildSequence();
    /// Gives every frame an atlas record that has its size but no place yet.
    void RebuildFrames();
    /// The list that a link names, for its atlas fields.
    const CPictureListLib& ResolvePictures() const;

    /// One for each frame, or none. A list read from a file may have fewer, so check before indexing.
    std::vector<ATLAS_PLACEMENT> atlasRecords;
    /// The size of the page that the records refer to.
    int atlasWidth = 0;
    int atlasHeight = 0;
    std::optional<CSequence> sequence;
    SEQUENCE_RESULT sequenceResult;

protected:
    void GetOwnFrameSize(int& width, int& height) const override
    {
        width = atlasWidth;
        height = atlasHeight;
    }

private:
    /// Whether the list has frames of its own that came without their bytes. Atlas records follow such a record.
    bool IsDescriptionOnly() const { return !frames.empty() && !frames.front()->HasData(); }
    void CopyFramesOf(const CPictureListLib& other);
    bool IsExportedBy(const Archive& archive) const;
    /// Writes the frames that the list shows as if they were its own.
    void WriteExported(Archive& archive, bool withBytes) const;
    /// The editor has no use for frames without bytes. The libraries keep them, for their sizes and atlas names.
    void DropDescriptions(const Archive& archive);
    void SerializeAtlasRecords(Archive& archive, int frameCount);
};

class CBackgroundList : public CPictureListLib {
public:
    CBackgroundList() : CPictureListLib(ListKind::Background) {}
};

class CTexMeshList : public CPictureListLib {
public:
    CTexMeshList() : CPictureListLib(ListKind::ModelTexture) {}
};

}  // namespace Zuverida
