#include "editor/export/library_export.h"

#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/content/shape_sources.h"
#include "editor/content/source_files.h"
#include "editor/document/document.h"
#include "editor/export/api_save_config.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "engine/graphics/atlas/page_composer.h"
#include "engine/graphics/atlas/texture_list.h"
#include "engine/graphics/materials/material_link.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/tree_operations.h"
#include "engine/pictures/image_file.h"
#include "engine/runtime/contexts/emitter_table.h"
#include "engine/runtime/emitter.h"

#include <QFile>

#include <memory>

namespace Zuverida {
namespace {

/// The emitters of a file, each in a table of the writer's own, for as long as their pictures are packed and written.
class PackedEmitters {
public:
    explicit PackedEmitters(const CFolder& root)
    {
        const auto environment = std::make_shared<RuntimeEnvironment>();
        for (CItem2* item : root.Items()) {
            if (!item->IsParticleSystem())
                continue;
            auto& emitter = *emitters.emplace_back(std::make_unique<CDoruvEmitter>(environment));
            emitter.LoadDefinition(std::static_pointer_cast<CParticleSystemLib>(item->shared_from_this()));
            table.Add(emitter);
        }
    }
    PackedEmitters(const PackedEmitters&) = delete;
    PackedEmitters& operator=(const PackedEmitters&) = delete;
    ~PackedEmitters()
    {
        for (const auto& emitter : emitters)
            table.Remove(*emitter);
    }

    CBridgeEmitter table;

private:
    std::vector<std::unique_ptr<CDoruvEmitter>> emitters;
};

/// "fire.png", "fire2.png", "fire3.png" ... beside "fire.ptc".
std::string GetPagePath(const std::string& effectPath, int page, const std::string& extension)
{
    return RemoveFileExtension(effectPath) + (page == 0 ? "" : std::to_string(page + 1)) + "." + extension;
}

std::string AsFolder(const std::string& path)
{
    if (path.empty() || path.back() == '/' || path.back() == '\\')
        return path;
    return path + "/";
}

/// Removes the files that a failed save has written, unless it is told that the save went through.
class WrittenFiles {
public:
    WrittenFiles() = default;
    WrittenFiles(const WrittenFiles&) = delete;
    WrittenFiles& operator=(const WrittenFiles&) = delete;
    ~WrittenFiles()
    {
        if (!kept)
            for (const std::string& path : created)
                QFile::remove(ToQt(path));
    }

    std::string Write(const std::string& path, ByteView content)
    {
        const bool isNew = !FileExists(path);
        if (const std::error_code error = WriteFileSafely(path, content))
            return path + ": " + error.message();
        if (isNew)
            created.push_back(path);
        return {};
    }
    void Keep() { kept = true; }

private:
    std::vector<std::string> created;
    bool kept = false;
};

std::optional<ImageFileFormat> GetPageFormat(const std::string& extension)
{
    return ImageFileFormatOf("page." + extension);
}

}  // namespace

AtlasExport AtlasExport::From(const CApiSaveConfig& config)
{
    const float startingScale = static_cast<float>(config.startingScale) / 100;
    return {.width = config.atlasWidth,
            .height = config.atlasHeight,
            .spacing = config.frameStep,
            .square = config.squareTextures,
            .extension = config.GetExtension(),
            .startingScale = startingScale,
            .scaleStep = static_cast<float>(config.scaleStep) / 100 * startingScale,
            .path = ToUtf8(ToQt(config.path).trimmed())};
}

LibraryExportResult WriteApiText(CDoruvFileEditor& file, const std::string& effectPath, const AtlasExport& atlas,
                                 SaveOptions options)
{
    const std::optional<ImageFileFormat> format = GetPageFormat(atlas.extension);
    if (!format || atlas.scaleStep <= 0 || atlas.startingScale <= 0 || atlas.width <= 0 || atlas.height <= 0)
        return {"the atlas settings are out of range"};

    try {
        // Packing writes into the frames of the particle types, which is done in a copy.
        CDoruvFileEditor copy;
        copy.settings = file.settings;
        copy.Restore(file.TakeSnapshot());
        ResetAllShapes(copy.Root(), &GetShapeSourceProvider());

        PackedEmitters emitters(copy.Root());
        CTextureList atlases(emitters.table);
        atlases.startingScale = atlas.startingScale;
        atlases.CreateAtlases({.width = atlas.width,
                               .height = atlas.height,
                               .spacing = atlas.spacing,
                               .scaleStep = atlas.scaleStep,
                               .square = atlas.square});
        std::vector<DORUV_IMAGE> pages;
        ComposePages(atlases, pages);

        LibraryExportResult result{{}, {effectPath}};
        std::vector<Bytes> encoded;
        options.atlases.folder = AsFolder(atlas.path);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            std::optional<Bytes> bytes = EncodeImage(pages[page], *format);
            if (!bytes)
                return {"an atlas page cannot be written as " + atlas.extension};
            const std::string pagePath = GetPagePath(effectPath, static_cast<int>(page), atlas.extension);
            options.atlases.pages.push_back({GetFileName(pagePath), pages[page].Width(), pages[page].Height()});
            result.files.push_back(pagePath);
            encoded.push_back(std::move(*bytes));
        }

        for (const int slot : emitters.table.TopLevelSlots()) {
            for (const AtlasLayer& layer : emitters.table.Layers(slot)) {
                for (MATERIAL_FRAME& frame : layer.frames) {
                    const bool placed = frame.page >= 0 && frame.page < std::ssize(options.atlases.pages);
                    frame.fileName = placed ? options.atlases.pages[frame.page].fileName : std::string();
                    frame.path = options.atlases.folder;
                }
            }
        }
        const Bytes effect = copy.SaveToMemory(options);

        WrittenFiles written;
        for (std::size_t page = 0; page < encoded.size(); ++page)
            if (std::string error = written.Write(result.files[page + 1], encoded[page]); !error.empty())
                return {error};
        if (std::string error = written.Write(effectPath, effect); !error.empty())
            return {error};
        written.Keep();
        return result;
    } catch (const ArchiveError& error) {
        return {error.what()};
    }
}

LibraryExportResult SaveApiState(CDoruvFileEditor& file, const std::string& effectPath, const CApiSaveConfig& config)
{
    SaveOptions options = config.release ? SaveOptions::Release(config.saveTextures) : SaveOptions();
    // Picture and text shapes always take their level maps along.
    options.writeLevelData = true;
    options.exporting = config.release || config.createAtlas;

    LibraryExportResult result;
    if (config.createAtlas) {
        result = WriteApiText(file, effectPath, AtlasExport::From(config), options);
    } else {
        ResetAllShapes(file.Root(), &GetShapeSourceProvider());
        const SaveResult saved = file.Save(effectPath, options);
        result = {saved.error, {effectPath}};
    }
    if (!result)
        return result;

    const std::string listPath = RemoveFileExtension(effectPath) + ".txt";
    if (config.fileList) {
        std::string list;
        for (const std::string& written : result.files)
            list += written + "\r\n";
        if (const std::error_code error =
                WriteFileSafely(listPath, ByteView(reinterpret_cast<const std::uint8_t*>(list.data()), list.size())))
            return {listPath + ": " + error.message(), result.files};
        result.files.push_back(listPath);
    } else if (const std::optional<Bytes> old = ReadFile(listPath)) {
        // Only a list that this save wrote before, whose first line names the effect file.
        const std::string text(old->begin(), old->end());
        if (text.substr(0, text.find_first_of("\r\n")) == effectPath)
            QFile::remove(ToQt(listPath));
    }
    return result;
}

LibraryExportResult SaveApiState(CParticlesDoc& document, const QString& effectPath, const CApiSaveConfig& config)
{
    document.CommitUndo();
    // As an ordinary save does, so that hosts are told the same paths of the source files.
    ApplyPathSplitter(document.GetRootFolder(), GetEditorOptions().pathSplitter);
    return SaveApiState(document.File(), ToUtf8(effectPath), config);
}

}  // namespace Zuverida
