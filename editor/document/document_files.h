#pragma once

// The File menu: opening and saving with their questions and messages. Each answers false when the user cancelled or
// it failed, and the document is then as it was.

#include "editor/base/prompts.h"

namespace Zuverida {

class CDoruvFileEditor;
class CParticlesDoc;
struct OpenResult;
struct SaveResult;

/// Whether the document may be dropped: it is saved, or the user has had it saved or given it up.
bool SaveModified(CParticlesDoc& document);

bool NewDocument(CParticlesDoc& document);
/// Without a path it asks for one.
bool OpenDocumentFile(CParticlesDoc& document, QString path = {});
bool SaveDocument(CParticlesDoc& document);
bool SaveDocumentAs(CParticlesDoc& document);

/// So that a file that was just opened plays at once.
void SelectFirstEffect(CParticlesDoc& document);
/// Trims the pictures of a file from before pictures were trimmed.
void OptimiseTextures(CDoruvFileEditor& file);

/// The file's name, or what stands for it until the first save.
QString GetDocumentTitle(const CParticlesDoc& document);
FileRequest MakeEffectFileRequest(FolderSlot slot = FolderSlot::Effects);

/// Why an effect file could not be opened: that it is missing, may not be read, is not an effect file, or where
/// reading a damaged one stopped.
QString DescribeOpenFailure(const OpenResult& result, const QString& path);
/// Tell the user why, if it failed, and answer whether it succeeded.
bool Report(const OpenResult& result, const QString& path);
bool Report(const SaveResult& result, const QString& path);

}  // namespace Zuverida
