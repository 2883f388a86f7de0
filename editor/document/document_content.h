#pragma once

#include "engine/pictures/filer.h"

#include <QString>

#include <optional>

namespace Zuverida {

class CFolder;
class CGraphicsText;
class ShapeSourceProvider;

/// What the document asks of the pictures, texts and models that its items show, which lie above it: `editor/content`
/// fills it, and the program installs it at its start (`InstallDocumentContent`).
class DocumentContent {
public:
    virtual ~DocumentContent() = default;

    /// Draws the texts and imports the models of emitter shapes.
    virtual const ShapeSourceProvider& GetShapeSources() const = 0;
    /// The picture of a text item as a saved file holds it for hosts; none when it cannot be drawn.
    virtual std::optional<Filer> RenderText(const CGraphicsText& item) const = 0;
    /// Gives the pictures of every particle type the path that hosts are told, as `splitter` cuts their source path.
    virtual void ApplyPathSplitter(const CFolder& root, const QString& splitter) const = 0;
};

/// What every document asks of its content; null for none. It must outlive the documents.
void SetDocumentContent(const DocumentContent* content);
/// Null until one is set: shapes then keep the pixels and triangles they hold, and a save draws no text and keeps the
/// paths that hosts are told.
const DocumentContent* GetDocumentContent();

}  // namespace Zuverida
