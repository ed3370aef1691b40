#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QGraphicsObject>
#include <QHash>
#include <QPointer>
#include <QString>

#include "simulation/linkload.h"

class Link;
class QGraphicsScene;

// The mark behind a link's picture that shows its load: a rounded halo in the load's colour,
// with the numbers in its tool tip. A child of the link, so it moves and goes with it; hit
// tests of the editor pass through it.
class LinkLoadMark : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit LinkLoadMark(Link *link);

    void setUse(const LinkLoad::Use &use, double bandwidth);
    double utilisation() const { return shownUse.utilisation; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF area;
    LinkLoad::Use shownUse;
};

// Shows on the drawing how much of each link's bandwidth the transfers of a run use: a link
// that carries data gets a mark whose colour goes from pale yellow to red as its load grows;
// a link that carries nothing looks as it always does.
class LinkLoadDisplay
{
    Q_DECLARE_TR_FUNCTIONS(LinkLoadDisplay)

public:
    explicit LinkLoadDisplay(QGraphicsScene *scene);
    ~LinkLoadDisplay();

    LinkLoadDisplay(const LinkLoadDisplay &) = delete;
    LinkLoadDisplay &operator=(const LinkLoadDisplay &) = delete;

    // Finds the drawing's links by name, at the start of a run (a later link replaces an
    // earlier one of the same name); their bandwidths in bytes per second.
    QHash<QString, double> findLinks();
    // The links in uses get their mark; every other link loses it.
    void show(const QHash<QString, LinkLoad::Use> &uses);
    // Every link looks as it always does.
    void clear();

    static QColor colourFor(double utilisation);
    static QString toolTipFor(const QString &link, const LinkLoad::Use &use, double bandwidth);
    // The load mark a link shows, or null.
    static LinkLoadMark *markOf(const Link *link);

private:
    QGraphicsScene *scene;
    QHash<QString, QPointer<Link>> links;
    // Deleted with their link when it goes; otherwise by this display.
    QHash<QString, QPointer<LinkLoadMark>> marks;
};
