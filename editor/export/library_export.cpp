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
#include "engine/model/items/graphics.h"
#include "engine/model/items/tree_operations.h"
#include "engine/pictures/image_file.h"
#include "engine/runtime/contexts/emitter_table.h"
#include "engine/runtime/state/emitter.h"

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

/// Whether a game can load the item and draw it from pages: a picture or a text that is listed for games.
bool IsPackedGraphics(const CItem2& item)
{
    if (!item.IsGraphics() || IsEditorOnly(item) || !(item.IsImage() || item.IsText()))
        return false;
    return static_cast<const CGraphics&>(item).HasFrames();
}

/// What a game can load of a file, each in a table of the writer's own, for as long as their pictures are packed and
/// written. The tree is walked as a game sees it: a group plays as one with all emitters and graphics items below it,
/// any other folder holds what it holds, and an emitter or a graphics item plays on its own.
class PackedEmitters {
public:
    explicit PackedEmitters(const CFolder& root) : environment(std::make_shared<RuntimeEnvironment>())
    {
        Walk(root);
        for (const auto& emitter : emitters)
            table.Add(*emitter);
    }
    PackedEmitters(const PackedEmitters&) = delete;
    PackedEmitters& operator=(const PackedEmitters&) = delete;
    ~PackedEmitters()
    {
        for (const auto& emitter : emitters)
            table.Remove(*emitter);
    }

    /// Each graphics item that was packed, with the particle type that plays it.
    std::vector<std::pair<CGraphics*, CParticlesLib*>> PlayedGraphics() const
    {
        std::vector<std::pair<CGraphics*, CParticlesLib*>> played;
        for (const auto& emitter : emitters) {
            for (CDoruvEmitter* part : emitter->Parts()) {
                if (part->GetGraphics())
                    played.emplace_back(part->GetGraphics(), part->GetDefinition()->GetParticlesType(0));
            }
        }
        return played;
    }

    CBridgeEmitter table{CBridgeEmitter::PictureRecords::Rebuilt};

private:
    void Walk(const CFolder& folder)
    {
        for (const auto& child : folder.Children()) {
            CItem2& item = *child;
            if (item.IsFolder() && static_cast<CFolder&>(item).animated)
                AddGroup(static_cast<CFolder&>(item));
            else if (item.IsFolder())
                Walk(static_cast<CFolder&>(item));
            else if (item.IsParticleSystem())
                Add().LoadDefinition(std::static_pointer_cast<CParticleSystemLib>(child));
            else if (IsPackedGraphics(item))
                LoadGraphics(Add(), static_cast<CGraphics&>(item));
        }
    }

    void AddGroup(CFolder& folder)
    {
        CDoruvEmitter& group = Add();
        group.LoadFolder(&folder);
        for (CItem2* item : folder.Items()) {
            if (IsPackedGraphics(*item))
                LoadGraphics(group.AddChildEmitter(nullptr), static_cast<CGraphics&>(*item));
        }
    }

    static void LoadGraphics(CDoruvEmitter& emitter, CGraphics& item)
    {
        emitter.LoadCopy(item, std::make_shared<CParticleSystemLib>());
    }

    CDoruvEmitter& Add() { return *emitters.emplace_back(std::make_unique<CDoruvEmitter>(environment)); }

    std::shared_ptr<RuntimeEnvironment> environment;
    std::vector<std::unique_ptr<CDoruvEmitter>> emitters;
};

/// A text is packed as games get it: drawn anew when there is a way to, else as the file holds it for them.
void PrepareTextsForHosts(CDoruvFileEditor& file, const SaveOptions& options)
{
    CManager& backgrounds = file.Resources().backgrounds;
    for (CItem2* item : file.Root().Items()) {
        if (!item->IsText() || IsEditorOnly(*item))
            continue;
        auto& text = static_cast<CGraphicsText&>(*item);
        CBackgroundList& own = text.backgroundPictures;
        if (std::optional<Filer> picture = options.renderText ? options.renderText(text) : std::nullopt) {
            own.Clear();
            own.InsertFiler(std::make_unique<Filer>(std::move(*picture)));
            own.SetCurrentFrame(0);
        } else if (!options.renderText && backgrounds.FindById(text.renderedListId)) {
            own.SetOwnerManager(&backgrounds);
            own.SetLinkId(text.renderedListId);
        }
    }
}

/// Makes the item's own pictures a description of where its frames lie: the names of their pages and their places on
/// them, without the pixels, which the pages hold. Games read it in place of the pictures.
void DescribePlacedFrames(CGraphics& item, const CParticlesLib& player)
{
    const CMaterial* material = player.materialLink.Resolve();
    const LAYER_FRAMES* packed = material ? player.materialLink.FindFrames(material->GetLayer(0)) : nullptr;
    if (!packed)
        return;
    std::vector<Filer> frames;
    for (const auto& picture : item.backgroundPictures.Resolve().GetFilers())
        frames.push_back(*picture);
    if (frames.empty() || packed->frames.size() < frames.size())
        return;

    CPictureListLib& own = item.backgroundPictures;
    own.Clear();
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const MATERIAL_FRAME& place = packed->frames[index];
        Filer& frame = frames[index];
        frame.data = nullptr;
        frame.name = frame.textureName = place.fileName;
        frame.exportPath = place.path;
        own.InsertFiler(std::make_unique<Filer>(std::move(frame)));
        const auto [left, right] = std::minmax(place.rect.left, place.rect.right);
        const auto [top, bottom] = std::minmax(place.rect.top, place.rect.bottom);
        own.atlasRecords.push_back({left, top, right, bottom, place.width, place.height});
    }
    own.atlasWidth = packed->frames.front().pageWidth;
    own.atlasHeight = packed->frames.front().pageHeight;
    own.SetCurrentFrame(0);
}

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
        PrepareTextsForHosts(copy, options);

        PackedEmitters emitters(copy.Root());
        CTextureList atlases(emitters.table, false);
        const ActiveAtlasWork work(atlases);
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
        // The effect file lists each page with the size that the builder describes for it. There is a description
        // for every composed page, since with pages there is one for each page.
        for (int page = 0; page < std::ssize(pages); ++page) {
            const ATLAS_INFO* info = atlases.GetAtlasInfo(page);
            std::optional<Bytes> bytes = EncodeImage(pages[page], *format);
            if (!bytes)
                return {"an atlas page cannot be written as " + atlas.extension};
            const std::string pagePath = GetPagePath(effectPath, page, atlas.extension, family);
            options.atlases.pages.push_back({GetFileName(pagePath), info->width, info->height});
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
        for (const auto& [item, player] : emitters.PlayedGraphics())
            DescribePlacedFrames(*item, *player);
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

LibraryExportResult SaveApiState(CDoruvFileEditor& file, const std::string& effectPath, const CApiSaveConfig& config,
                                 const decltype(SaveOptions::renderText)& renderText)
{
    SaveOptions options = config.release ? SaveOptions::Release(config.saveTextures) : SaveOptions();
    options.renderText = renderText;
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
    return SaveApiState(document.File(), ToUtf8(effectPath), config, document.GetSaveOptions().renderText);
}

}  // namespace Zuverida
