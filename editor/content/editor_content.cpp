#include "editor/content/editor_content.h"

#include "editor/content/shape_sources.h"
#include "editor/content/source_files.h"
#include "editor/content/text_rendering.h"
#include "editor/document/document_content.h"

namespace Zuverida {
namespace {

class EditorContent : public DocumentContent {
public:
    const ShapeSourceProvider& GetShapeSources() const override { return GetShapeSourceProvider(); }

    std::optional<Filer> RenderText(const CGraphicsText& item) const override
    {
        return RenderTextFile(item, TextGround::Black);
    }

    void ApplyPathSplitter(const CFolder& root, const QString& splitter) const override
    {
        Zuverida::ApplyPathSplitter(root, splitter);
    }
};

}  // namespace

void InstallDocumentContent()
{
    static const EditorContent content;
    SetDocumentContent(&content);
}

}  // namespace Zuverida
