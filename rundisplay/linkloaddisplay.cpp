/*
 * Draws a load halo behind each link during a run. findLinks must run first: it indexes the
 * scene's links by name, and show marks only names found there. show deletes the marks of names
 * missing from the new uses and creates or updates the others, each a child item of its link.
 */
#include "rundisplay/linkloaddisplay.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "model/itemqueries.h"
#include "model/link.h"

namespace {

// Room between the link's picture and the edge of its mark.
constexpr double MarkMargin = 5;

// Four significant digits in 'g' form: 1234567 becomes "1.235e+06", 0.5 stays "0.5".
QString number(double value)
{
    return QString::number(value, 'g', 4);
}

} // namespace

LinkLoadMark::LinkLoadMark(Link *link)
    : QGraphicsObject(link)
{
    // Drawn behind the link, so the halo shows around its picture. It takes no mouse buttons, so
    // clicks reach the link, and the marker data lets hit tests skip it.
    setFlag(ItemStacksBehindParent);
    setAcceptedMouseButtons(Qt::NoButton);
    setData(DesignerItem::MarkerDataKey, true);
    const QGraphicsPixmapItem *picture = link->pictureItem();
    // Taken once, here: the picture's rectangle in the link's coordinates, which are also the
    // mark's own, grown by MarkMargin on every side.
    area = picture->mapRectToParent(picture->boundingRect())
               .adjusted(-MarkMargin, -MarkMargin, MarkMargin, MarkMargin);
}

void LinkLoadMark::setUse(const LinkLoad::Use &use, double bandwidth)
{
    shownUse = use;
    // The parent is always the link given to the constructor.
    setToolTip(LinkLoadDisplay::toolTipFor(static_cast<Link *>(parentItem())->name(), use, bandwidth));
    update();
}

QRectF LinkLoadMark::boundingRect() const
{
    return area;
}

void LinkLoadMark::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QColor colour = LinkLoadDisplay::colourFor(shownUse.utilisation);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(colour.darker(130), 1.5));
    painter->setBrush(colour);
    // Inset by half the 1.5 pen width, so the stroke stays inside boundingRect.
    painter->drawRoundedRect(area.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
}

LinkLoadDisplay::LinkLoadDisplay(QGraphicsScene *scene)
    : scene(scene)
{
}

LinkLoadDisplay::~LinkLoadDisplay()
{
    clear();
}

QHash<QString, double> LinkLoadDisplay::findLinks()
{
    clear();
    links.clear();
    QHash<QString, double> bandwidths;
    const ItemSet items = ItemQueries::itemsOfType(scene, Link::Type);
    for (DesignerItem *item : items) {
        auto *link = static_cast<Link *>(item);
        links.insert(link->name(), link);
        bandwidths.insert(link->name(), link->bandwidth());
    }
    return bandwidths;
}

void LinkLoadDisplay::show(const QHash<QString, LinkLoad::Use> &uses)
{
    // A mark deleted with its link already reads as null here, and deleting null does nothing.
    for (auto it = marks.begin(); it != marks.end();) {
        if (!uses.contains(it.key())) {
            delete it.value().data();
            it = marks.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        Link *link = links.value(it.key());
        if (!link)
            continue;
        // operator[] inserts a null pointer for a new name. A null entry, whether new or deleted
        // with its link, gets a fresh mark.
        QPointer<LinkLoadMark> &mark = marks[it.key()];
        if (!mark)
            mark = new LinkLoadMark(link);
        mark->setUse(it.value(), link->bandwidth());
    }
}

void LinkLoadDisplay::clear()
{
    for (const QPointer<LinkLoadMark> &mark : std::as_const(marks))
        delete mark.data();
    marks.clear();
}

QColor LinkLoadDisplay::colourFor(double utilisation)
{
    // From pale yellow through orange to red, more opaque as the load grows.
    const double u = std::clamp(utilisation, 0.0, 1.0);
    const QColor light(255, 226, 110);
    const QColor full(214, 32, 32);
    // At u 0.5: red 255 + (214 − 255) × 0.5 = 234.5, rounded to 235; green 129; blue 71; alpha
    // 192.5, rounded to 193. Out-of-range loads are clamped first.
    const auto mix = [u](int a, int b) { return int(std::lround(a + (b - a) * u)); };
    return QColor(mix(light.red(), full.red()), mix(light.green(), full.green()),
                  mix(light.blue(), full.blue()), mix(150, 235));
}

QString LinkLoadDisplay::toolTipFor(const QString &link, const LinkLoad::Use &use, double bandwidth)
{
    // The four-argument arg fills %1 to %4; the second call fills the %5 left over.
    return tr("%1: %2 % of its bandwidth in use\n%3 of %4 bytes/s, transfers: %5")
        .arg(link, QString::number(use.utilisation * 100, 'f', 0), number(use.rate), number(bandwidth))
        .arg(use.transfers);
}

LinkLoadMark *LinkLoadDisplay::markOf(const Link *link)
{
    // Returns the first child that is a LinkLoadMark. Non-object children give null from
    // toGraphicsObject and are passed over.
    for (QGraphicsItem *child : link->childItems()) {
        if (auto *mark = qobject_cast<LinkLoadMark *>(child->toGraphicsObject()))
            return mark;
    }
    return nullptr;
}
