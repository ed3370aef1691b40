#pragma once

// The pictures of the two network components, at any size.

#include <QImage>

// A grid node: a stack of three server units in grey-blue.
QImage paintGridNode(int size);
// A network link: a blue router.
QImage paintLink(int size);
// Recolours a picture toward red, keeping its shading: `strength` 0 leaves it as it is,
// 1 makes every pixel the red of its own brightness. Alpha is kept.
QImage tintedRed(const QImage &source, qreal strength);
