#pragma once

#include <QGraphicsTextItem>

// The message a run shows above a component. It stays after the run until the run's results
// are cleared, so it is drawn unlike the drawing's own texts: italic, on a pale yellow plate
// with an amber strip, and it names its origin in its tooltip. Empty, it draws nothing.
class RunMessage : public QGraphicsTextItem
{
public:
    explicit RunMessage(QGraphicsItem *parent);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
