#pragma once

#include <QObject>
#include <QPointF>
#include <QTimer>

#include "model/itemset.h"

class EditingContext;
class MoveItems;
class QGraphicsView;

// Arrow keys on the drawing move the selection by a small step, with Shift by a larger one.
// A burst of keys is one move of the undo history: the burst ends after a short pause, when
// anything else changes the network or the history, when the mouse is pressed on the drawing,
// or when the selection is another one. With nothing selected the keys scroll the view.
class SelectionNudger : public QObject
{
    Q_OBJECT

public:
    static constexpr qreal Step = 1;
    static constexpr qreal LargeStep = 10;
    // Milliseconds without a key after which the next key starts a new move.
    static constexpr int BurstPause = 800;

    // Watches the view's keys and the mouse presses on its viewport.
    SelectionNudger(EditingContext *context, QGraphicsView *view, QObject *parent = nullptr);

    // Moves the selection by delta, as part of the burst in progress if there is one; false
    // when nothing is selected.
    bool nudge(const QPointF &delta);
    bool isBurstOpen() const { return burst != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void endBurst();

    EditingContext *context;
    QGraphicsView *view;
    QTimer pause;
    // The move of the burst in progress, owned by the history, where it is the newest command;
    // null between bursts. Anything that could make it another command ends the burst first.
    MoveItems *burst = nullptr;
    // The selection the burst moves.
    ItemSet burstItems;
};
