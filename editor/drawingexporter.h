#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

class EditingContext;

// Pictures of the drawing for other programs: the whole network or the selected part (the
// selected components and the connections between them), on a white background and without
// selection markers, with a small margin around them. A PNG is
// drawn at a scale (1 is one pixel per scene unit); an SVG is drawn at the actual size and
// keeps names as text.
class DrawingExporter
{
public:
    enum Format { Png, Svg };
    // The largest PNG side, in pixels: a larger picture would take gigabytes of memory.
    static constexpr int MaxPngSide = 16384;

    DrawingExporter(EditingContext *context, bool selectionOnly);

    // False when there is nothing to draw (an empty network, an empty selection).
    bool hasContent() const { return !source.isEmpty(); }
    // The part of the scene that is drawn.
    QRectF sourceRect() const { return source; }
    // The size of the PNG at a scale, or at a width in pixels when width is positive.
    QSize pngSize(double scale, int width = 0) const;

    // Writes the picture; on failure returns false with a message that says why.
    bool writePng(const QString &path, const QSize &size, QString *error) const;
    bool writeSvg(const QString &path, QString *error) const;

private:
    EditingContext *context;
    bool selectionOnly;
    QRectF source;
};
