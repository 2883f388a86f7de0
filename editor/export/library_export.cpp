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

#include "engine/base/stream.h"
#include "engine/model/file/effect_reader.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <ranges>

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

    CBridgeEmitter table{CBridgeEmitter::PictureRecords::Rebuilt};

private:
    std::vector<std::unique_ptr<CDoruvEmitter>> emitters;
};

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::ranges::find(names, name) != names.end();
}

/// The kinds of page file that an export writes.
constexpr std::array kPageExtensions = {"png", "tga", "bmp", "dds"};
/// Families of page names: the first is "fire.png", "fire2.png" ..., the others "fire-b.png", "fire-b2.png" ...
constexpr int kNameFamilies = 26;

/// "fire.png", "fire2.png", "fire3.png" ... beside "fire.ptc", or "fire-b.png", "fire-b2.png" ... in the second family.
std::string GetPagePath(const std::string& effectPath, int page, const std::string& extension, int family)
{
    const std::string marker = family == 0 ? "" : std::string("-") + static_cast<char>('a' + family);
    return RemoveFileExtension(effectPath) + marker + (page == 0 ? "" : std::to_string(page + 1)) + "." + extension;
}

/// Whether `name` is one that an export to `effectPath` gives its pages, in any family and of any kind.
bool IsPageName(const std::string& effectPath, const std::string& name, int pageCount)
{
    for (int family = 0; family < kNameFamilies; ++family)
        for (int page = 0; page < pageCount; ++page)
            for (const char* extension : kPageExtensions)
                if (GetFileName(GetPagePath(effectPath, page, extension, family)) == name)
                    return true;
    return false;
}

/// The page names of the effect file that is there now; none when there is none, or it is no effect file.
std::vector<std::string> ReadPageNames(const std::string& effectPath)
{
    CDoruvStreamFile stream;
    if (!stream.Open(effectPath, StreamMode::Read))
        return {};
    EffectFileReader reader;
    if (!reader.Open(stream))
        return {};
    std::vector<std::string> names;
    for (const HEADER_BLOCK& page : reader.Header().atlases.pages)
        names.push_back(page.fileName);
    return names;
}

/// The first family none of whose names the effect file that is there now uses for its pages, so that its pages stay
/// whole until the new effect file has replaced it.
int ChooseNameFamily(const std::string& effectPath, const std::vector<std::string>& oldPages, int pageCount,
                     const std::string& extension)
{
    for (int family = 0; family < kNameFamilies; ++family) {
        const bool free = std::ranges::none_of(std::views::iota(0, pageCount), [&](int page) {
            return Contains(oldPages, GetFileName(GetPagePath(effectPath, page, extension, family)));
        });
        if (free)
            return family;
    }
    return 0;
}

std::string AsFolder(const std::string& path)
{
    if (path.empty() || path.back() == '/' || path.back() == '\\')
        return path;
    return path + "/";
}

/// Removes the pages of the old set that the new one does not use.
void RemoveOldPages(const std::string& effectPath, const std::vector<std::string>& oldPages,
                    const std::vector<std::string>& newFiles)
{
    const std::string folder = GetFolderName(effectPath);
    for (const std::string& name : oldPages) {
        const std::string path = folder + name;
        if (IsPageName(effectPath, name, static_cast<int>(oldPages.size())) && !Contains(newFiles, path))
            QFile::remove(ToQt(path));
    }
}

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
        const std::vector<std::string> oldPages = ReadPageNames(effectPath);
        const int family = ChooseNameFamily(effectPath, oldPages, static_cast<int>(pages.size()), atlas.extension);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            std::optional<Bytes> bytes = EncodeImage(pages[page], *format);
            if (!bytes)
                return {"an atlas page cannot be written as " + atlas.extension};
            const std::string pagePath = GetPagePath(effectPath, static_cast<int>(page), atlas.extension, family);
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

        // What saves that were killed before their end left beside the effect.
        RemoveLeftTemporaries(GetDirectory(std::filesystem::absolute(effectPath).string()));
        // The pages go in place under names that the effect file on disk does not use, and the effect file last, so
        // that a reader, or a kill at any moment, finds the old set or the new one whole. Only then do the old pages
        // go.
        StagedFiles written;
        for (std::size_t page = 0; page < encoded.size(); ++page)
            if (const std::error_code error = written.Stage(result.files[page + 1], encoded[page]))
                return {result.files[page + 1] + ": " + error.message()};
        if (const std::error_code error = written.Stage(effectPath, effect))
            return {effectPath + ": " + error.message()};
        std::size_t failed = 0;
        if (const std::error_code error = written.Commit(&failed))
            return {(failed == encoded.size() ? effectPath : result.files[failed + 1]) + ": " + error.message()};
        RemoveOldPages(effectPath, oldPages, result.files);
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
