#pragma once

#include "engine/pictures/filer.h"

#include <QImage>

namespace Zuverida {

class CGraphicsText;

struct TextStyle {
    std::string fontName;
    int lineHeight = 0;  ///< pixels
    bool bold = false;
    bool italic = false;
};

/// The text in white on black, with a third of the line height to spare on the right. A backslash breaks the line.
/// Null without a text or a font name, and when the picture would be too large.
QImage RenderTextBitmap(const std::string& text, const TextStyle& style);
QImage RenderTextBitmap(const CGraphicsText& item);

enum class TextGround {
    Black,        ///< as a file holds it for hosts
    Transparent,  ///< as the scene shows it
};

/// The same as a stored picture.
std::optional<Filer> RenderTextFile(const CGraphicsText& item, TextGround ground);
std::optional<Filer> RenderTextFile(const std::string& text, const TextStyle& style, TextGround ground,
                                    const std::string& name);

bool IsFontInstalled(const std::string& fontName);

}  // namespace Zuverida
