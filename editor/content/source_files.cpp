#include "editor/content/source_files.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/content/dialogs/update_report_dialog.h"
#include "editor/content/model_files.h"
#include "editor/content/picture_files.h"
#include "editor/document/document.h"
#include "engine/base/file_io.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/tree_operations.h"

#include <QApplication>

namespace Zuverida {
namespace {

using Subject = CDialogUpdateTexture::Subject;
/// The files named in a message at most; more are left as "...".
constexpr qsizetype kMostMissingListed = 20;
/// Inserts the file of that path at that index, or says why it cannot.
using FileAdder = std::function<bool(const QString& path, int index)>;

/// Whether the files that are gone are to be deleted; nothing when there is nothing to do, or the user cancels.
std::optional<bool> AskAboutMissingFiles(const CListLib& list, Subject subject)
{
    const auto found = static_cast<int>(
        std::ranges::count_if(list.GetFilers(), [](const auto& file) { return FileExists(file->sourcePath); }));
    if (found == list.GetFrameCount())
        return false;
    if (found == 0) {
        // Each file that was looked for, so that the user can put it back.
        QStringList missing;
        for (const auto& file : list.GetFilers()) {
            if (missing.size() == kMostMissingListed) {
                missing << "...";
                break;
            }
            missing << ToQt(file->sourcePath.empty() ? file->DisplayName() : file->sourcePath);
        }
        GetPrompts().ShowWarning(Text("Warning"), (subject == Subject::Models ? Text("Not models to update")
                                                                              : Text("Not textures to update")) +
                                                      ":\n\n" + missing.join('\n'));
        return std::nullopt;
    }
    CDialogUpdateTexture report(found, list.GetFrameCount(), subject, QApplication::activeWindow());
    return report.exec() == QDialog::Accepted ? std::optional(report.DeletesMissing()) : std::nullopt;
}

bool Reload(CListLib& list, Subject subject, const FileAdder& add)
{
    if (list.IsLink() || list.GetFrameCount() == 0)
        return false;
    const std::optional<bool> deleteMissing = AskAboutMissingFiles(list, subject);
    if (!deleteMissing)
        return false;

    const int current = list.currentFrame;
    for (int index = list.GetFrameCount() - 1; index >= 0; --index) {
        const std::string source = list.GetFiler(index)->sourcePath;
        if (FileExists(source) ? add(ToQt(source), index + 1) : *deleteMissing && !source.empty())
            list.RemoveFrame(index);
    }
    list.SetCurrentFrame(std::min(current, list.GetFrameCount() - 1));
    return true;
}

bool ReloadPictures(CPictureListLib& pictures)
{
    return Reload(pictures, Subject::Textures, [&](const QString& path, int index) {
        if (!AddPictureFile(pictures, path, index))
            return false;
        // A play order names frames by their content, which may just have changed.
        if (pictures.sequence)
            std::ranges::replace(pictures.sequence->records, pictures.GetFiler(index - 1)->signature,
                                 pictures.GetFiler(index)->signature);
        return true;
    });
}

std::vector<CTrackMaterial*> GetLayers(CParticlesLib& type)
{
    CMaterial* material = type.materialLink.Resolve();
    return material ? material->composition.GetLayers() : std::vector<CTrackMaterial*>();
}

std::string CutBehind(const std::string& path, const QString& splitter)
{
    const QString text = ToQt(path);
    const qsizetype found = splitter.isEmpty() ? -1 : text.indexOf(splitter, 0, Qt::CaseInsensitive);
    return found < 0 ? path : ToUtf8(text.mid(found + splitter.size()));
}

}  // namespace

bool ReloadTextures(CParticlesDoc& document, CParticlesLib& type)
{
    // Each layer is asked about and taken back on its own, in the order of the layers.
    bool tried = false;
    for (CTrackMaterial* layer : GetLayers(type)) {
        const UndoScope step(document);
        tried |= ReloadPictures(layer->pictures);
    }
    return tried;
}

bool ReloadModels(CParticlesDoc& document, CParticlesLib& type)
{
    const UndoScope step(document);
    return Reload(type.models, Subject::Models,
                  [&](const QString& path, int index) { return AddModelFile(type.models, path, index); });
}

void ApplyPathSplitter(const CFolder& root, const QString& splitter)
{
    for (CParticlesLib* type : ListParticlesTypes(root))
        for (CTrackMaterial* layer : GetLayers(*type))
            for (const auto& picture : layer->pictures.GetFilers())
                picture->exportPath = CutBehind(picture->sourcePath, splitter);
}

}  // namespace Zuverida
