#pragma once

// Saving the document for programs that play it through the libraries: the effect file, its atlas pages beside it
// and, if asked for, a list of what was written.

#include "engine/model/file/effect_file.h"

#include <QString>

namespace Zuverida {

class CParticlesDoc;
struct CApiSaveConfig;

/// How `WriteApiText` packs the pictures.
struct AtlasExport {
    int width = 1024;
    int height = 1024;
    /// Pixels between frames.
    int spacing = 1;
    bool square = false;
    /// Of the page files, without the dot.
    std::string extension = "png";
    float startingScale = 1;
    float scaleStep = 0.1f;
    /// What hosts are told of where the pages lie.
    std::string path;

    static AtlasExport From(const CApiSaveConfig& config);
};

struct [[nodiscard]] LibraryExportResult {
    std::string error;  ///< empty on success
    /// The effect file first, then the pages, as written.
    std::vector<std::string> files;

    explicit operator bool() const { return error.empty(); }
};

/// Packs the pictures of every emitter of `file` into pages, saves them beside `effectPath` ("fire.png", "fire2.png"
/// ...), points every frame at its page and writes the effect with `options`. It works on a copy, so `file` is left
/// as it was whatever happens; on failure no page is left behind.
LibraryExportResult WriteApiText(CDoruvFileEditor& file, const std::string& effectPath, const AtlasExport& atlas,
                                 SaveOptions options);

/// The whole save for the libraries with the settings of `config`: the release form or not, atlases or not, and the
/// list of files. `renderText` draws the texts for games, as the document's own saves do. The document itself does not
/// change.
LibraryExportResult SaveApiState(CDoruvFileEditor& file, const std::string& effectPath, const CApiSaveConfig& config,
                                 const decltype(SaveOptions::renderText)& renderText = {});
LibraryExportResult SaveApiState(CParticlesDoc& document, const QString& effectPath, const CApiSaveConfig& config);

}  // namespace Zuverida
