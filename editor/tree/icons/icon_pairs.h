#pragma once

// The pictures that emitters and emitter groups have of their own: a closed and an open one, which the document
// stores as BMP files. An item's `iconIndex` is the number of the first.

#include "engine/base/bytes.h"

#include <QImage>

namespace Zuverida {

class CDoruvFileEditor;
struct TreeIcons;

inline constexpr int kIconImagesPerItem = 2;
inline constexpr QSize kIconSize(32, 32);

/// The name of the picture that an emitter starts with.
const char* GetDefaultIconName(bool open);
const SharedBytes& GetDefaultIcon(bool open);

/// The image is laid on white, since the stored form has no transparency.
SharedBytes EncodeIcon(const QImage& image);
/// Null for what is no BMP file of a sensible size.
QImage DecodeIcon(const SharedBytes& file);

/// Null when the document has no image of that number.
SharedBytes FindIconImage(const TreeIcons& icons, int index);

/// Appends the default pair and answers its number.
int AddIconPair(TreeIcons& icons);

/// Leaves the file with one pair for each item that names one, in their present order. Pairs that nobody names go,
/// one that several name is copied, and a missing one becomes the default.
void CheckCustomIcons(CDoruvFileEditor& file);

}  // namespace Zuverida
