#pragma once

namespace Zuverida {

/// Lets every document draw its texts, import its models and cut the paths of its pictures as the editor does
/// (`DocumentContent`). The program calls it at its start, before it makes a document.
void InstallDocumentContent();

}  // namespace Zuverida
