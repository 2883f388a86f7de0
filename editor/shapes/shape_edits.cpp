#include "editor/shapes/shape_edits.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/content/file_helpers.h"
#include "editor/content/picture_files.h"
#include "editor/content/shape_sources.h"
#include "editor/document/document.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"

namespace Zuverida {
namespace {

/// Nothing when the user cancels, or has been told that the file cannot be read.
std::optional<Filer> AskForFile(FolderSlot slot, FileFilter filter, const char* extension)
{
    const std::string path =
        ToUtf8(GetPrompts().AskOpenPath({.slot = slot, .filter = MakeFileFilter(filter), .extension = extension}));
    if (path.empty())
        return std::nullopt;
    Filer file;
    if (file.LoadFromFile(path))
        return file;
    ReportUnreadableFile(ToQt(GetFileName(path)), ToQt(path));
    return std::nullopt;
}

void WriteFile(const OutputFile& file)
{
    if (!file.path.isEmpty())
        WriteOutputFiles({&file, 1});
}

bool Confirm(const char* textKey)
{
    return GetPrompts().Confirm(Text("Warning"), Text(textKey));
}

}  // namespace

void ChooseShape(CParticlesDoc& document, CEmiterLib& shapes, ShapeKind kind)
{
    if (kind == shapes.GetCurrentKind())
        return;
    const UndoScope step(document);
    // All shapes share one graph window, whose size is kept with the curve that it shows.
    const CurveView& before = shapes.GetCurrent().sizeCurve;
    CurveView& after = shapes.GetShape(kind).sizeCurve;
    after.graphSize = before.graphSize;
    after.markedPoint = before.markedPoint;

    shapes.SetCurrent(kind);
    document.UpdateViews();
}

void LoadShapePicture(CParticlesDoc& document, CEmiterTypeImageLib& shape)
{
    const std::optional<Filer> file = AskForFile(FolderSlot::LoadShapePicture, FileFilter::Pictures, "tga");
    if (!file)
        return;
    const UndoScope step(document);
    if (!shape.SetPicture(*file))
        ReportFileTrouble(ToQt(file->name), "cannot be read");
}

void SaveShapePicture(const CEmiterTypeImageLib& shape)
{
    const QString path = GetPrompts().AskSavePath({
        .slot = FolderSlot::SaveShapePicture,
        .filter = MakeFileFilter(FileFilter::Pictures),
        .extension = "tga",
        .confirmOverwrite = false,
    });
    WriteFile({path, [&] { return EncodeFrame(shape.picture, path, false); }});
}

void DeleteShapePicture(CParticlesDoc& document, CEmiterTypeImageLib& shape)
{
    if (!Confirm("Delete image?"))
        return;
    const UndoScope step(document);
    shape.ClearPicture();
}

void RenderText(CEmiterTypeFontLib& shape)
{
    shape.FreePixels();
    shape.PrepareSource(&GetShapeSourceProvider());
}

void CopyTextToImage(CParticlesDoc& document, CEmiterLib& shapes)
{
    std::optional<Bytes> letters = EncodeImage(GetShapeSourceProvider().RenderText(shapes.text), ImageFileFormat::Bmp);
    CEmiterTypeImageLib& image = shapes.image;
    const bool replaces = image.picture.HasData();
    if (!letters || (replaces && !Confirm("Is Copy Text to Image")))
        return;

    const UndoScope step(document);
    image.ClearPicture();
    image.SetProbability(false);
    image.SetTint(false);
    image.picture.name = "image.bmp";
    image.picture.SetData(std::move(*letters));
    if (!replaces)
        GetPrompts().ShowInformation(Text("Warning"), Text("Copy Text to Image"));
}

void LoadShapeModel(CParticlesDoc& document, CEmiterTypeModelLib& shape)
{
    const std::optional<Filer> file = AskForFile(FolderSlot::LoadShapeModel, FileFilter::Models, "fbx");
    if (!file)
        return;
    const std::vector<TriangleCorners> triangles = GetShapeSourceProvider().ImportTriangles(*file);
    if (triangles.empty())
        return ReportFileTrouble(ToQt(file->name), "does not contain triangle models");

    const UndoScope step(document);
    shape.modelFile = *file;
    shape.SetTriangles(triangles);
    document.RestartAnimation();
}

void SaveEmitterShapeFile(const Filer& file, FolderSlot slot)
{
    WriteFile({AskSavePathOfSameType(file.name, slot), [&] { return Bytes(file.Data().begin(), file.Data().end()); }});
}

void DeleteShapeModel(CParticlesDoc& document, CEmiterTypeModelLib& shape)
{
    if (!Confirm("Delete model?"))
        return;
    const UndoScope step(document);
    shape.modelFile = {};
    shape.FreeTriangles();
}

}  // namespace Zuverida
