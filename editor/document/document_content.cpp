#include "editor/document/document_content.h"

namespace Zuverida {
namespace {

const DocumentContent* installedContent = nullptr;

}  // namespace

void SetDocumentContent(const DocumentContent* content)
{
    installedContent = content;
}

const DocumentContent* GetDocumentContent()
{
    return installedContent;
}

}  // namespace Zuverida
