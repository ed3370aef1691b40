#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The light rounded plate drawn under a text of the drawing (a component's name, a run's
// message), so that no connection crosses the text. The plate lies 1 unit inside the
// rectangle of the text's item: it is part of the item's bounding rectangle and shape, and the
// item repaints it with its text.
class TextPlate
{
public:
    enum Kind {
        Label,
        // A message a run left on a component: a pale yellow plate with an amber strip.
        RunMessage
    };

    static void paint(QPainter *painter, const QRectF &itemRect, Kind kind);
    static QColor fillColor(Kind kind);
};
