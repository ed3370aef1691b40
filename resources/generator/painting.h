#pragma once

// The palette and the drawing helpers shared by every picture of the set.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <initializer_list>

// A colour of the palette: its lit shade, its body shade and the shade of its outline.
struct Tone {
    QColor light;
    QColor base;
    QColor edge;
};

inline const Tone steel{QColor(0xd9, 0xe2, 0xec), QColor(0x84, 0x9b, 0xb4), QColor(0x32, 0x40, 0x52)};
inline const Tone blue{QColor(0xa3, 0xcc, 0xf6), QColor(0x3a, 0x7e, 0xd3), QColor(0x1b, 0x46, 0x85)};
inline const Tone green{QColor(0x9e, 0xe0, 0x7f), QColor(0x3d, 0x9a, 0x2f), QColor(0x1c, 0x55, 0x15)};
inline const Tone red{QColor(0xf5, 0x8e, 0x83), QColor(0xd0, 0x33, 0x29), QColor(0x80, 0x18, 0x12)};
inline const Tone amber{QColor(0xfd, 0xe3, 0x94), QColor(0xe3, 0x9d, 0x22), QColor(0x86, 0x57, 0x0b)};
inline const Tone graphite{QColor(0x8a, 0x96, 0xa4), QColor(0x46, 0x51, 0x5e), QColor(0x1e, 0x25, 0x2e)};
inline const Tone paper{QColor(0xff, 0xff, 0xff), QColor(0xe8, 0xed, 0xf2), QColor(0x4b, 0x59, 0x6b)};

// A transparent square picture of `size` pixels. With `ratio` 2 it is the twin for HiDPI
// screens: twice as many pixels, painted through the same `size` x `size` coordinates.
QImage canvas(int size, qreal ratio = 1);
// A square picture of `size` pixels painted by `draw` with anti-aliasing on.
QImage paintIcon(int size, qreal ratio, const std::function<void(QPainter &)> &draw);
// An outline pen one pixel of the picture wide (two pixels of a twin), whatever the
// painter's own scale.
QPen outline(const QPainter &p, const QColor &color);
// Light comes from the top left: the lit shade there, the body shade toward the bottom right.
QLinearGradient lit(const QRectF &box, const QColor &light, const QColor &base);
// Fills a shape with the tone's gradient and outlines it with the tone's edge.
void fillOutlined(QPainter &p, const QPainterPath &shape, const Tone &tone);
// A faint bright line one pixel inside the top and left edges of a shape, which face the light.
void innerHighlight(QPainter &p, const QPainterPath &shape, int alpha = 120);
// A small network: grid node boxes, each joined by a line to a round link at `hub`.
void smallNetwork(QPainter &p, QPointF hub, qreal hubRadius, std::initializer_list<QRectF> nodes);
// The area covered by a stroke of the given width along a centre line.
QPainterPath thick(const QPainterPath &centre, qreal width, Qt::PenCapStyle cap = Qt::FlatCap);
QPainterPath polygon(std::initializer_list<QPointF> points);
QPainterPath line(QPointF from, QPointF to);
// An open line through the points.
QPainterPath polyline(std::initializer_list<QPointF> points);
QPainterPath circle(QPointF centre, qreal radius);
QPainterPath sheet(const QRectF &rect);
