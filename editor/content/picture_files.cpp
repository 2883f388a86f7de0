#include "editor/content/picture_files.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/content/file_helpers.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "engine/base/text.h"

namespace Zuverida {
namespace {

/// Stored names may hold folders, lack an extension or be equal; the files stay in the folder of `path`, and apart.
QStringList MakeOwnPaths(const CPictureListLib& list, const std::string& path)
{
    std::vector<std::string> stems;
    QStringList paths;
    for (const auto& frame : list.GetFilers()) {
        const std::string name = GetSafeFileName(frame->DisplayName()).value_or(GetFileName(path));
        const std::string extension = GetFileExtension(ImageFileFormatOf(name) ? name : path);
        stems.push_back(MakeUniqueName(RemoveFileExtension(name), stems));
        paths << ToQt(GetFolderName(path) + stems.back() + '.' + extension);
    }
    return paths;
}

/// Asks where to save pictures, offering the name and type of `offered`. Only several pictures can keep their own
/// names.
QString AskPicturePath(const Filer* offered, FolderSlot slot, bool several)
{
    CEditorOptions& options = GetEditorOptions();
    const std::string ownName = offered ? GetSafeFileName(offered->DisplayName()).value_or("") : "";
    const QString extension = ImageFileFormatOf(ownName) ? ToQt(GetFileExtension(ownName)) : "tga";
    std::vector<FileSwitch> switches{{"1427", Text("Save sourse size"), &options.savePicturesAtFullSize}};
    if (several)
        switches.push_back({"1043", Text("Old Name"), &options.savePicturesUnderOwnNames});
    return GetPrompts().AskSavePath({
        .slot = slot,
        .filter = PutFilterFirst(MakeFileFilter(FileFilter::Pictures, false), extension),
        .name = ToQt(ownName),
        .extension = extension,
        .confirmOverwrite = false,
        .switches = std::move(switches),
    });
}

}  // namespace

std::optional<Bytes> EncodeFrame(const Filer& frame, const QString& path, bool fullSize)
{
    const std::optional<ImageFileFormat> format = ImageFileFormatOf(ToUtf8(path));
    const std::optional<DORUV_IMAGE> picture = fullSize ? frame.LoadFullPicture() : frame.LoadPicture();
    return format && picture ? EncodeImage(*picture, *format) : std::nullopt;
}

bool AddPictureFile(CPictureListLib& list, const QString& path, int index, bool decode)
{
    const std::string source = ToUtf8(path);
    auto file = std::make_unique<Filer>();
    if (!ImageFormatTable::IsPicture(GetFileExtension(source))) {
        ReportFileTrouble(path, "invalid extension");
        return false;
    }
    if (!file->LoadFromFile(source) || !(decode ? file->DecodePicture() : file->LoadPicture().has_value())) {
        ReportUnreadableFile(path, path);
        return false;
    }
    file->textureName = file->name;
    list.InsertFiler(std::move(file), index);
    return true;
}

QImage LoadFrameImage(const CListLib& list, int index)
{
    const Filer* frame = list.GetFiler(index) ? list.GetFiler(index) : list.GetFiler();
    const std::optional<DORUV_IMAGE> picture = frame ? frame->LoadPicture() : std::nullopt;
    return picture ? ToQImage(*picture) : QImage();
}

Preview MakePreviewBitmap(const CPictureListLib& list, QSize room, int index)
{
    const QImage image = LoadFrameImage(list, index);
    return {ShrinkToFit(image, room), image.size()};
}

bool SaveFrames(const CPictureListLib& list, const QString& path, FrameSaving saving)
{
    const QStringList ownPaths = saving.ownNames ? MakeOwnPaths(list, ToUtf8(path)) : QStringList();
    std::vector<OutputFile> files;
    for (int index = 0; index < list.GetFrameCount(); ++index) {
        const QString target = saving.ownNames ? ownPaths[index] : GetFrameFileName(path, index, list.GetFrameCount());
        files.push_back({target, [=, &list] { return EncodeFrame(*list.GetFiler(index), target, saving.fullSize); }});
    }
    return WriteOutputFiles(files);
}

bool SaveFramesAs(const CPictureListLib& list, FolderSlot slot)
{
    CEditorOptions& options = GetEditorOptions();
    // The first picture's own name and type are offered.
    const QString path = AskPicturePath(list.GetFiler(0), slot, true);
    return !path.isEmpty() &&
           SaveFrames(list, path, {options.savePicturesAtFullSize, options.savePicturesUnderOwnNames});
}

bool SaveCurrentFrameAs(const CPictureListLib& list, FolderSlot slot)
{
    const Filer* frame = list.GetFiler();
    if (!frame)
        return false;
    const QString path = AskPicturePath(frame, slot, false);
    if (path.isEmpty())
        return false;
    const bool fullSize = GetEditorOptions().savePicturesAtFullSize;
    const OutputFile output{path, [=] { return EncodeFrame(*frame, path, fullSize); }};
    return WriteOutputFiles(std::span(&output, 1));
}

}  // namespace Zuverida
