#pragma once

#include <QList>
#include <QObject>

class DesignerItem;
class EditingContext;
class QAction;
class QGraphicsItem;
class QGraphicsView;

// Network > Show Route: with two grid nodes selected, outlines the links and connections of
// the route a run takes from the first one selected to the second, and says in the status bar
// what it crosses, its latency and its narrowest link (or that there is none). Escape, a click
// on the drawing or any change of the network takes the route off again.
class RouteView : public QObject
{
    Q_OBJECT

public:
    RouteView(EditingContext *document, QGraphicsView *view, QObject *parent = nullptr);
    ~RouteView() override;

    QAction *showRouteAction() const { return action; }
    bool isShowing() const { return !marks.isEmpty(); }
    // The items outlined: the route's links and connections, by id.
    QList<int> shownItems() const { return shownIds; }

    void showRoute();
    void clear();

Q_SIGNALS:
    void statusMessage(const QString &text, int timeout);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();
    void outline(DesignerItem *item);

    EditingContext *document;
    QGraphicsView *view;
    QAction *action;
    // Owned by the scene while shown; deleted by clear().
    QList<QGraphicsItem *> marks;
    QList<int> shownIds;
};
