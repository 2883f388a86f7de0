#pragma once

#include "editor/grid/grid_pattern.h"

#include <QIcon>

#include <functional>
#include <vector>

namespace Zuverida {

enum class TrackType;

// The small pictures of the track window, drawn as shapes so that they are sharp at any scale.

/// A key: a diamond, filled while selected.
void DrawKeyMark(QPainter& painter, const GridRect& box, bool selected);
enum class NavigationGlyph { Previous, AtFrame, Next };
/// A key button of an array's row; greyed when there is no key to go to or at the frame.
void DrawNavigationGlyph(QPainter& painter, const GridRect& box, NavigationGlyph glyph, bool active);
/// The switch of an array's keys: a stopwatch, filled while the array has keys.
void DrawKeyToggle(QPainter& painter, const GridRect& box, bool keyed);
void DrawLockGlyph(QPainter& painter, const GridRect& box, int alpha = 255);
/// An empty box, or one with a tick.
void DrawCheckGlyph(QPainter& painter, const GridRect& box, bool checked);
/// A switch that is off: an empty box.
void DrawEmptySwitchGlyph(QPainter& painter, const GridRect& box);
/// Whether a track is shown: an open eye, or an empty box.
void DrawVisibilityGlyph(QPainter& painter, const GridRect& box, bool shown);
/// Whether a track plays alone: a filled circle, or an empty box.
void DrawSoloGlyph(QPainter& painter, const GridRect& box, bool solo);
/// The way a position's path runs between its keys: a curve, or straight lines.
void DrawPathKindGlyph(QPainter& painter, const GridRect& box, bool curved);
/// The link of a scale's components: closed while their proportions are kept.
void DrawProportionGlyph(QPainter& painter, const GridRect& box, bool locked);
/// One of the two switches of an emitter track's scale: the first scales the particles, the second the emitter's
/// shape; filled while on.
void DrawEmitterScaleGlyph(QPainter& painter, const GridRect& box, bool particles, bool on);
/// The picture of a track's kind, in front of its name.
void DrawTrackKindGlyph(QPainter& painter, const GridRect& box, TrackType type);

/// What stands in front of a track's name: the picture of its kind, a plain one, or, on the timeline of a group of
/// emitters, the group itself and the kind of item that each member shows.
enum class TrackNameGlyph { OfKind, Plain, Folder, Picture, Video, Text, OtherItem };
enum class BindingKind;
struct TrackNameGlyphSource {
    /// The window has a header band.
    bool header = false;
    TrackType type{};
    /// Frames of the sequence that the track shows.
    int frameCount = 0;
    /// How each member is bound, given while the timeline is played by a group that has no definition of its own.
    const std::vector<BindingKind>* groupParts = nullptr;
    int row = 0;
    int trackCount = 0;
};
TrackNameGlyph ChooseTrackNameGlyph(const TrackNameGlyphSource& source);
void DrawTrackNameGlyph(QPainter& painter, const GridRect& box, TrackNameGlyph glyph, TrackType type);
/// A tag: what the column of the tracks' colour labels holds.
void DrawLabelGlyph(QPainter& painter, const GridRect& box);

/// The pictures over the switch columns, which tell what each switch does.
enum class HeaderGlyph { Visibility, Solo, Lock, Label };
/// An icon that draws a header picture at whatever size and scale it is painted.
QIcon MakeHeaderIcon(HeaderGlyph glyph);

}  // namespace Zuverida
