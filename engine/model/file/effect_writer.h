#pragma once

#include "engine/base/bytes.h"

namespace Zuverida {

class CDoruvFileEditor;
struct SaveOptions;

/// The body of `CDoruvFileEditor::SaveToMemory`.
Bytes WriteEffectFile(CDoruvFileEditor& file, const SaveOptions& options);

}  // namespace Zuverida
