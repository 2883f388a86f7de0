#pragma once

namespace Zuverida {

class CDoruvFileEditor;

/// Gives each effect at the top level a picture of itself, `seconds` after its start, for the editor's project tree.
void AddEffectIcons(CDoruvFileEditor& file, int seconds);

}  // namespace Zuverida
