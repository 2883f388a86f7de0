#include "library/core/file_table.h"

#include "engine/model/emitter/emitter_definition.h"
#include "library/core/library_context.h"
#include "library/core/picture_release.h"

namespace Zuverida {
namespace {

/// The emitters that run from an earlier file of the same identity take this one's shader folders, as those that are
/// loaded from it do. The materials are the same for both.
void LinkFileEmitters(const LibraryContext& context, const CDoruvFile& file)
{
    for (const int slot : context.TopLevelSlots()) {
        const CDoruvEmitter& emitter = *context.GetEmitter(slot);
        if (emitter.origin.fileId != file.GetIdentity())
            continue;
        for (const CDoruvEmitter* part : emitter.Parts()) {
            if (!part->GetDefinition())
                continue;
            for (const auto& type : part->GetDefinition()->GetParticlesTypes())
                type->materialLink.library = file.ShareResources()->library;
        }
    }
}

}  // namespace

OpenedFile CBridgeFile::OpenFromPath(const std::string& path)
{
    auto stream = std::make_unique<CDoruvStreamFile>();
    return stream->Open(path, StreamMode::Read) ? AddOwned(std::move(stream)) : OpenedFile();
}

OpenedFile CBridgeFile::OpenFromMemory(const void* image)
{
    auto stream = std::make_unique<CDoruvStreamMemory>();
    return stream->Open(image, 0, StreamMode::Read) ? AddOwned(std::move(stream)) : OpenedFile();
}

OpenedFile CBridgeFile::AddOwned(std::unique_ptr<CDoruvStream> stream)
{
    const OpenedFile opened = Add(*stream);
    if (opened.slot != 0 && !opened.wasOpen)
        GetFile(opened.slot)->OwnStream(std::move(stream));
    return opened;
}

OpenedFile CBridgeFile::Add(CDoruvStream& stream)
{
    auto file = std::make_unique<CDoruvFile>();
    const OpenResult result = file->Load(stream, [this](std::uint32_t identity) {
        const auto known = resourcesByIdentity.find(identity);
        return known != resourcesByIdentity.end() ? known->second : nullptr;
    });
    // A file that is not kept closes what it read from, as a closed file does; a host still destroys its own stream.
    if (!result) {
        file->CloseStream();
        return {result.status};
    }

    if (const int slot =
            files.FindIf([&](const CDoruvFile& open) { return open.GetIdentity() == file->GetIdentity(); })) {
        file->CloseStream();
        if (!context.GetEnvironment().revision.uncountedFiles)
            ++GetFile(slot)->references;
        return {OpenStatus::Opened, slot, true};
    }
    if (!Admit(*file)) {
        file->CloseStream();
        return {OpenStatus::Damaged};
    }
    return {OpenStatus::Opened, files.Add(std::move(file))};
}

bool CBridgeFile::Admit(CDoruvFile& file)
{
    if (!resourcesByIdentity.try_emplace(file.Header().GetFileIdentity(), file.ShareResources()).second) {
        if (!RestorePictures(context, file))
            return false;
        LinkFileEmitters(context, file);
        return true;
    }

    for (std::shared_ptr<CCamera>& camera : file.ReadCameras())
        context.cameras.Add(std::make_unique<CDoruvCamera>(std::move(camera), file.GetIdentity()));
    return true;
}

void CBridgeFile::ForgetStream(const CDoruvStream& stream)
{
    for (const int slot : UsedSlots())
        GetFile(slot)->ForgetStream(stream);
}

bool CBridgeFile::Close(int slot)
{
    CDoruvFile* file = GetFile(slot);
    if (file && --file->references == 0)
        Remove(slot);
    return file != nullptr;
}

void CBridgeFile::CloseAll()
{
    for (const int slot : UsedSlots())
        Remove(slot);
}

void CBridgeFile::Remove(int slot)
{
    const std::unique_ptr<CDoruvFile> file = files.Take(slot);
    file->CloseStream();
    ReleasePictures(context, *file);
}

}  // namespace Zuverida
