#include "engine/model/file/effect_file.h"

#include "engine/base/archive.h"
#include "engine/base/file_io.h"
#include "engine/model/file/effect_writer.h"
#include "engine/model/file/item_sections.h"
#include "engine/model/file/name_index.h"

namespace Zuverida {
namespace {

constexpr std::int32_t kTemplatesMarker = 0x004E79C5;

/// The sections for the libraries are made anew by every save. They are read only to notice a file that is cut short.
void CheckLibrarySections(Archive& archive, const SectionPositions& positions)
{
    CPhysicFileData physics;
    CCameraFileData cameras;
    NameIndex index;
    ReadSection(archive, positions.physics, physics);
    ReadSection(archive, positions.cameras, cameras);
    ReadSection(archive, positions.nameIndex, index);
}

}  // namespace

void MetaTemplates::Serialize(Archive& archive)
{
    if (archive.Exchange(kTemplatesMarker) == kTemplatesMarker && archive.Exchange<std::int32_t>(1) != 0)
        archive.Transfer(folder, emitter, particlesType);
}

SaveOptions SaveOptions::Release(bool withPictures)
{
    SaveOptions options;
    options.exporting = true;
    options.writeIcons = options.keepAllGraphics = options.writeSourceFiles = false;
    options.writePictures = withPictures;
    return options;
}

CDoruvFileEditor::CDoruvFileEditor()
{
    settings.handleScale = kDefaultHandleScale;
}

CDoruvFileEditor CDoruvFileEditor::MakeBlank() const
{
    CDoruvFileEditor blank;
    blank.settings = settings;
    blank.metaTemplates = metaTemplates;
    return blank;
}

OpenResult CDoruvFileEditor::Open(const std::string& path)
{
    const std::optional<Bytes> file = ReadFile(path);
    return file ? OpenFromMemory(*file) : OpenResult{OpenStatus::Unreadable, {}};
}

OpenResult CDoruvFileEditor::OpenFromMemory(ByteView file)
{
    try {
        CDoruvFileEditor opened = MakeBlank();
        OpenResult result = opened.Read(file);
        if (result)
            *this = std::move(opened);
        return result;
    } catch (const ArchiveError& error) {
        return {OpenStatus::Damaged, error.what()};
    }
}

OpenResult CDoruvFileEditor::Read(ByteView file)
{
    CDoruvStreamMemory stream(file);
    Archive archive(stream, MakeContext());
    PTC_HEADER header;
    if (OpenResult result = ReadHeader(archive, header); !result)
        return result;
    if (header.positions.effectTree == 0)
        return {OpenStatus::TooOld, header.versionName};

    CheckLibrarySections(archive, header.positions);

    texturesOptimised = header.texturesOptimised;
    archive.context.storedFirstItemIcon = header.firstItemIcon;
    if (header.hasIcons && header.positions.icons != 0) {
        archive.Seek(header.positions.icons);
        icons.Read(archive, header);
    }
    resources->ReadSections(archive, header.positions);
    ReadSection(archive, header.positions.effectTree, *root, metaTemplates);
    return {};
}

SaveResult CDoruvFileEditor::Save(const std::string& path, const SaveOptions& options)
{
    try {
        const std::error_code error = WriteFileSafely(path, SaveToMemory(options));
        return {error ? error.message() : std::string()};
    } catch (const ArchiveError& error) {
        return {error.what()};
    }
}

Bytes CDoruvFileEditor::SaveToMemory(const SaveOptions& options)
{
    return WriteEffectFile(*this, options);
}

EffectSnapshot CDoruvFileEditor::TakeSnapshot()
{
    EffectSnapshot snapshot;
    CDoruvStreamMemory stream;
    Archive archive(stream, MakeContext());
    archive.context.sharedBlocks = &snapshot.blocks;
    SerializeSnapshot(archive);
    snapshot.bytes = stream.TakeBytes();
    return snapshot;
}

void CDoruvFileEditor::Restore(const EffectSnapshot& snapshot)
{
    CDoruvFileEditor restored = MakeBlank();
    SharedBlocks blocks = snapshot.blocks;
    CDoruvStreamMemory stream(snapshot.bytes);
    Archive archive(stream, restored.MakeContext());
    archive.context.sharedBlocks = &blocks;
    restored.SerializeSnapshot(archive);
    *this = std::move(restored);
}

void CDoruvFileEditor::SerializeSnapshot(Archive& archive)
{
    archive.Transfer(texturesOptimised, icons, *resources, *root, metaTemplates);
}

}  // namespace Zuverida
