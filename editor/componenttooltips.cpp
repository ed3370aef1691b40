#include "editor/componenttooltips.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHelpEvent>
#include <QToolTip>

#include "editor/editingcontext.h"
#include "model/designercomponent.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "model/parametertext.h"
#include "model/windowtexts.h"

namespace {

// Routes listed in a link's tool tip; more are counted.
const int listedRoutes = 10;

// The component whose tool tip a help request at pos asks for: the one of the topmost item
// there, passing through selection markers and marks; null when that item has a tool tip of
// its own, or belongs to no component.
DesignerComponent *componentAt(QGraphicsScene *scene, const QPointF &pos)
{
    const QList<QGraphicsItem *> found = scene->items(pos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *item : found) {
        if (item->data(DesignerItem::MarkerDataKey).toBool())
            continue;
        if (!item->toolTip().isEmpty())
            return nullptr;
        return DesignerComponent::fromItem(item->topLevelItem());
    }
    return nullptr;
}

} // namespace

ComponentToolTips::ComponentToolTips(EditingContext *context, QObject *parent)
    : QObject(parent)
    , context(context)
{
    context->scene()->installEventFilter(this);
    // Runs are told of for the network they ran on.
    connect(context, &EditingContext::aboutToClear, this, &ComponentToolTips::clearRouteCrossings);
}

QStringList ComponentToolTips::lines(const DesignerComponent *component) const
{
    if (!component)
        return {};
    QStringList result;
    if (component->type() == GridNode::Type)
        result << WindowTexts::tr("Grid node %1").arg(component->name());
    else if (component->type() == Link::Type)
        result << WindowTexts::tr("Link %1").arg(component->name());
    else
        return {};
    result << ParameterText::lines(component);
    const QStringList routes = component->type() == Link::Type ? crossings.value(component->name()) : QStringList();
    if (!routes.isEmpty()) {
        result << WindowTexts::tr("Routes across it in the last run: %1").arg(routes.size());
        for (int i = 0; i < routes.size() && i < listedRoutes; ++i)
            result << QStringLiteral("    ") + routes.at(i);
        if (routes.size() > listedRoutes)
            result << QStringLiteral("    ") + WindowTexts::tr("and %1 more").arg(routes.size() - listedRoutes);
    }
    // A mark a run leaves on the component (a link's load) tells its own numbers.
    for (const QGraphicsItem *child : component->childItems()) {
        if (child->data(DesignerItem::MarkerDataKey).toBool() && !child->toolTip().isEmpty())
            result << child->toolTip().split(QLatin1Char('\n'));
    }
    return result;
}

void ComponentToolTips::setRouteCrossings(const QHash<QString, QStringList> &hostPairsByLink)
{
    crossings = hostPairsByLink;
}

void ComponentToolTips::clearRouteCrossings()
{
    crossings.clear();
}

bool ComponentToolTips::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::GraphicsSceneHelp || watched != context->scene())
        return QObject::eventFilter(watched, event);
    auto *help = static_cast<QGraphicsSceneHelpEvent *>(event);
    const QStringList shown = lines(componentAt(context->scene(), help->scenePos()));
    if (shown.isEmpty())
        return false;
    // Rich text, so that no name is ever read as markup, each line kept whole.
    QStringList escaped;
    for (const QString &line : shown)
        escaped << line.toHtmlEscaped();
    escaped.first() = QStringLiteral("<b>%1</b>").arg(escaped.first());
    QToolTip::showText(help->screenPos(), QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(escaped.join(QStringLiteral("<br>"))),
                       help->widget());
    help->setAccepted(true);
    return true;
}
