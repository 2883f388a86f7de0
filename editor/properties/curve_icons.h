#pragma once

#include <QIcon>

namespace Zuverida {

class CParamLib;

/// The small picture of a parameter: blue for an emitter's, grey for what a particle is born with, red for a factor
/// over its life. Null for a curve that has none.
QIcon GetCurveIcon(const CParamLib& curve);

}  // namespace Zuverida
