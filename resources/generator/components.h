#pragma once

// The pictures of the two network components, at any size, and the grid node's load series.

#include <QImage>

// A grid node: a stack of three server units in grey-blue. `ratio` 2 paints the HiDPI twin.
QImage paintGridNode(int size, qreal ratio = 1);
// A network link: a blue router.
QImage paintLink(int size, qreal ratio = 1);
// Recolours a picture toward red, keeping its shading: `strength` 0 leaves it as it is,
// 1 makes every pixel the red of its own brightness. Alpha is kept.
QImage tintedRed(const QImage &source, qreal strength);
// The strength of the red tint of load step `step`, from 0 (idle) to `loadSteps` (full).
qreal loadTint(int step);
inline constexpr int loadSteps = 20;
