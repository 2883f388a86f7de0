#include "engine/pictures/picture_list.h"

#include "engine/base/archive.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr std::int32_t kListMarker = -1;
constexpr int kListVersion = 1;
constexpr int kTrackFormVersion = 1;

/// How many list records a material track holds.
enum class TrackForm : std::int32_t {
    OneRecord = 1,
    DescriptionsThenPictures = 2,
};

}  // namespace

void ATLAS_PLACEMENT::Serialize(Archive& archive)
{
    archive.Transfer(left, top, right, bottom, width, height);
}

void CSequence::InsertSequenceRecord(const FRAME_COUNTS& signature, int index)
{
    records.insert(index >= 0 && index < std::ssize(records) ? records.begin() + index : records.end(), signature);
}

void CSequence::RemoveSequenceRecord(int index)
{
    if (index >= 0 && index < std::ssize(records))
        records.erase(records.begin() + index);
}

void CSequence::Serialize(Archive& archive)
{
    archive.TransferList(records);
}

CPictureListLib::CPictureListLib(const CPictureListLib& other) : CListLib(other.Kind())
{
    *this = other;
}

CPictureListLib& CPictureListLib::operator=(const CPictureListLib& other)
{
    if (this == &other)
        return *this;
    CopyLinkFrom(other);
    CopyFramesOf(other);
    atlasRecords = other.atlasRecords;
    atlasWidth = other.atlasWidth;
    atlasHeight = other.atlasHeight;
    return *this;
}

void CPictureListLib::CopyFrom(const CListLib& other)
{
    *this = dynamic_cast<const CPictureListLib&>(other);
}

void CPictureListLib::CopyFramesOf(const CPictureListLib& other)
{
    frames.clear();
    for (const auto& frame : other.frames)
        frames.push_back(std::make_unique<Filer>(*frame));
    sequenceResult.clear();
}

void CPictureListLib::Clear()
{
    CListLib::Clear();
    atlasRecords.clear();
    atlasWidth = atlasHeight = 0;
    sequence.reset();
    sequenceResult.clear();
}

std::unique_ptr<Filer> CPictureListLib::CreateFiler()
{
    return std::make_unique<Filer>();
}

bool CPictureListLib::SetLinkId(int id)
{
    const ScopedValue keptSequence(sequence, std::nullopt);
    return CListLib::SetLinkId(id);
}

void CPictureListLib::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        Clear();
    BindOwner(archive);

    // The oldest records begin with their usage mark.
    const std::int32_t markerOrMark = archive.Exchange(kListMarker);
    int version = 0;
    if (markerOrMark == kListMarker) {
        version = archive.Version(kListVersion);
        archive.TransferAs<std::int32_t>(usageMark);
    } else {
        usageMark = static_cast<UsageMark>(markerOrMark);
    }
    archive.Transfer(linkId);
    SerializeFrames(archive);

    if (version > 0 && archive.Exchange(sequence.has_value()))
        archive.Transfer(sequence ? *sequence : sequence.emplace());
}

void CPictureListLib::SerializeForItem(Archive& archive)
{
    if (IsExportedBy(archive) && !archive.context.writePictures) {
        WriteExported(archive, false);
        SerializeAtlasRecords(archive, GetFrameCount());
        return;
    }
    Serialize(archive);
    if (IsDescriptionOnly()) {
        SerializeAtlasRecords(archive, GetFrameCount());
        DropDescriptions(archive);
    }
}

void CPictureListLib::SerializeForTrack(Archive& archive, bool withVersion)
{
    const bool exported = IsExportedBy(archive);
    const int version = withVersion ? archive.Version(kTrackFormVersion) : 0;
    TrackForm form = TrackForm::OneRecord;
    if (version > 0) {
        if (exported && archive.context.writePictures)
            form = TrackForm::DescriptionsThenPictures;
        archive.TransferAs<std::int32_t>(form);
    }

    if (exported)
        WriteExported(archive, false);
    else
        Serialize(archive);

    if (exported || IsDescriptionOnly()) {
        if (version < 1 || archive.Exchange(!atlasRecords.empty()))
            SerializeAtlasRecords(archive, GetFrameCount());
        DropDescriptions(archive);
    }

    if (form <= TrackForm::OneRecord)
        return;
    if (exported) {
        WriteExported(archive, true);
    } else {
        const ScopedValue keptRecords(atlasRecords, {});
        Serialize(archive);
    }
}

bool CPictureListLib::IsExportedBy(const Archive& archive) const
{
    return archive.IsStoring() && archive.context.exporting && GetFrameCount() > 0;
}

void CPictureListLib::WriteExported(Archive& archive, bool withBytes) const
{
    const CPictureListLib& linked = ResolvePictures();
    CPictureListLib exported(linked);
    exported.usageMark = linked.usageMark;
    exported.sequence = sequence ? sequence : linked.sequence;
    if (withBytes) {
        exported.linkId = linked.linkId;
    } else {
        for (const auto& frame : exported.frames)
            frame->data = nullptr;
    }
    exported.Serialize(archive);
}

void CPictureListLib::SerializeAtlasRecords(Archive& archive, int frameCount)
{
    if (archive.IsLoading()) {
        archive.TransferElements(atlasRecords, frameCount);
        return;
    }
    for (int i = 0; i < frameCount; ++i)
        archive.Write(i < std::ssize(atlasRecords) ? atlasRecords[i] : ATLAS_PLACEMENT{});
}

void CPictureListLib::DropDescriptions(const Archive& archive)
{
    if (archive.IsStoring() || !archive.context.keepEditorData || archive.context.sharedBlocks)
        return;
    const ScopedValue keptRecords(atlasRecords, {});
    Clear();
}

void CPictureListLib::BuildSequence()
{
    sequenceResult.clear();
    if (!sequence)
        return;
    const auto& filers = GetFilers();
    for (const FRAME_COUNTS& wanted : sequence->records) {
        const auto frame = std::ranges::find(filers, wanted, &Filer::signature);
        if (frame != filers.end())
            sequenceResult.push_back(static_cast<int>(frame - filers.begin()));
    }
}

void CPictureListLib::RebuildFrames()
{
    atlasRecords.clear();
    for (const auto& frame : GetFilers())
        atlasRecords.push_back({.width = frame->keptWidth, .height = frame->keptHeight});
}

const CPictureListLib& CPictureListLib::ResolvePictures() const
{
    const auto* linked = dynamic_cast<const CPictureListLib*>(&Resolve());
    return linked ? *linked : *this;
}

}  // namespace Zuverida
