#pragma once

#include "engine/curves/curve.h"

namespace Zuverida {

/// A curve whose kind is part of its type. It adds nothing, so pass and store it as a plain CParamLib at will.
template <CurveKind Kind>
struct CurveOfKind : CParamLib {
    CurveOfKind() : CParamLib(Kind) {}
};

// Curves that stand for no parameter in particular.
using CParamCoefLib = CurveOfKind<CurveKind::BareCoefficient>;
using CParamIntervalLib = CurveOfKind<CurveKind::BareInterval>;
using CParamNLib = CurveOfKind<CurveKind::BareMulti>;
using CParam = CurveOfKind<CurveKind::Single>;
using CParamCoef = CurveOfKind<CurveKind::Coefficient>;
using CParamInterval = CurveOfKind<CurveKind::Interval>;
using CParamN = CurveOfKind<CurveKind::Multi>;

// Over an emitter's time.
using CParamSystemEmissionRange = CurveOfKind<CurveKind::EmissionRange>;
using CParamSystemAngle = CurveOfKind<CurveKind::Angle>;
using CParamSystemTint = CurveOfKind<CurveKind::SystemTint>;
using CParamSystemZoom = CurveOfKind<CurveKind::SystemZoom>;
using CParamSystemLife = CurveOfKind<CurveKind::SystemLife>;
using CParamSystemNumber = CurveOfKind<CurveKind::SystemNumber>;
using CParamSystemSize = CurveOfKind<CurveKind::SystemSize>;
using CParamSystemVelocity = CurveOfKind<CurveKind::SystemVelocity>;
using CParamSystemWeight = CurveOfKind<CurveKind::SystemWeight>;
using CParamSystemSpin = CurveOfKind<CurveKind::SystemSpin>;
using CParamSystemAngularVelocity = CurveOfKind<CurveKind::SystemAngularVelocity>;
using CParamSystemMotionRand = CurveOfKind<CurveKind::SystemMotionRand>;
using CParamSystemVisible = CurveOfKind<CurveKind::SystemVisible>;

// The values that a particle is born with.
using CParamLife = CurveOfKind<CurveKind::Life>;
using CParamNumber = CurveOfKind<CurveKind::Number>;
using CParamSize = CurveOfKind<CurveKind::Size>;
using CParamVelocity = CurveOfKind<CurveKind::Velocity>;
using CParamWeight = CurveOfKind<CurveKind::Weight>;
using CParamSpin = CurveOfKind<CurveKind::Spin>;
using CParamAngularVelocity = CurveOfKind<CurveKind::AngularVelocity>;
using CParamMotionRand = CurveOfKind<CurveKind::MotionRand>;
using CParamVisibility = CurveOfKind<CurveKind::Visibility>;

// Over a particle's life.
using CParamColor = CurveOfKind<CurveKind::Color>;
using CParamAlpha = CurveOfKind<CurveKind::Alpha>;
using CParamLifeSize = CurveOfKind<CurveKind::LifeSize>;
using CParamLifeSize3 = CurveOfKind<CurveKind::LifeSize3>;
using CParamLifeVelocity = CurveOfKind<CurveKind::LifeVelocity>;
using CParamLifeWeight = CurveOfKind<CurveKind::LifeWeight>;
using CParamLifeSpin = CurveOfKind<CurveKind::LifeSpin>;
using CParamLifeAngularVelocity = CurveOfKind<CurveKind::LifeAngularVelocity>;
using CParamLifeMotionRand = CurveOfKind<CurveKind::LifeMotionRand>;
using CParamLifeVisibility = CurveOfKind<CurveKind::LifeVisibility>;

// The size of an emitter shape.
using CParamSystemPoint = CurveOfKind<CurveKind::ShapePoint>;
using CParamSystemLine = CurveOfKind<CurveKind::ShapeLine>;
using CParamSystemRadius = CurveOfKind<CurveKind::ShapeCircle>;
using CParamSystemElipse = CurveOfKind<CurveKind::ShapeEllipse>;
using CParamSystemSquare = CurveOfKind<CurveKind::ShapeSquare>;
using CParamSystemRectangle = CurveOfKind<CurveKind::ShapeRectangle>;
using CParamSystemImage = CurveOfKind<CurveKind::ShapeImage>;
using CParamSystemText = CurveOfKind<CurveKind::ShapeText>;
using CParamSystemModel = CurveOfKind<CurveKind::ShapeModel>;

// Of a user variable.
using CParamSystemUser = CurveOfKind<CurveKind::SystemUser>;
using CParamUser = CurveOfKind<CurveKind::User>;
using CParamLifeUser = CurveOfKind<CurveKind::LifeUser>;

}  // namespace Zuverida
