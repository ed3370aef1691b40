#include "editor/editingcontext.h"

#include <QCoreApplication>

#include <QGraphicsScene>

#include <cmath>

#include "editor/scenegeometry.h"
#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/itemqueries.h"
#include "model/itemset.h"
#include "model/windowtexts.h"

namespace {

const QRectF initialSceneRect(0, 0, 1000, 1000);
// Room left around the network, and the step in which the scene rectangle grows: every change
// of the rectangle re-indexes the scene, so it grows seldom and by whole steps.
const qreal sceneMargin = 200;
const qreal sceneStep = 100;
const qreal edgeTolerance = 1;

qreal stepDown(qreal value)
{
    return std::floor(value / sceneStep) * sceneStep;
}

qreal stepUp(qreal value)
{
    return std::ceil(value / sceneStep) * sceneStep;
}

} // namespace

EditingContext::EditingContext(QObject *parent)
    : QObject(parent)
    , networkScene(new QGraphicsScene(this))
{
    networkScene->setSceneRect(initialSceneRect);
    editSelection.setChangeHandler([this] { Q_EMIT selectionChanged(); });
}

// The history goes before the scene: commands own items that are outside it.
EditingContext::~EditingContext()
{
    undoHistory.clear();
    polishScene();
}

// A scene polishes the items added to it when its event loop next runs; until then it removes
// each item from its list of items to polish one by one, which makes removing them all take
// time with the square of their number (3.8 s for 40,000 items). A network read and let go
// without an event loop in between (tarvello-run) has them polished first.
void EditingContext::polishScene()
{
    QCoreApplication::sendPostedEvents(networkScene, QEvent::MetaCall);
}

ItemSet EditingContext::selectedPart() const
{
    ItemSet part;
    for (DesignerItem *item : editSelection.items()) {
        if (item->isComponent())
            part.insert(item->id(), item);
    }
    ItemSet attached = part;
    ItemQueries::attachedConnections(networkScene, attached);
    for (DesignerItem *item : std::as_const(attached)) {
        const auto *connection = qgraphicsitem_cast<Connection *>(item);
        if (connection && connection->source() && connection->destination()
            && part.contains(connection->source()->id()) && part.contains(connection->destination()->id()))
            part.insert(connection->id(), item);
    }
    return part;
}

namespace {

// The next name of the pattern, by the counter, that no component has.
QString freeName(const QString &pattern, int &counter, const QSet<QString> &taken)
{
    QString name;
    do
        name = pattern.arg(counter++);
    while (taken.contains(name));
    return name;
}

} // namespace

QString EditingContext::newGridNodeName(const QSet<QString> &taken)
{
    return freeName(WindowTexts::tr("NewGridNode%1"), gridNodeNameCounter, taken);
}

QString EditingContext::newLinkName(const QSet<QString> &taken)
{
    return freeName(WindowTexts::tr("NewLink%1"), linkNameCounter, taken);
}

QSet<QString> EditingContext::componentNames() const
{
    QSet<QString> names;
    for (DesignerItem *item : ItemQueries::itemsOfType(networkScene, 0)) {
        if (const DesignerComponent *component = DesignerComponent::fromItem(item))
            names.insert(component->name());
    }
    return names;
}

void EditingContext::setNetworkName(const QString &name)
{
    netName = name;
    Q_EMIT networkNameChanged(name);
}

void EditingContext::renameNetwork(const QString &name)
{
    setNetworkName(name);
    updateModified();
}

void EditingContext::changeRoutingRule(RoutingRule::Rule rule)
{
    routing = rule;
    updateModified();
}

void EditingContext::setModified(bool value)
{
    if (value == modified)
        return;
    modified = value;
    Q_EMIT modifiedChanged(value);
}

void EditingContext::executeCommand(Command *command)
{
    interruptGestures();
    undoHistory.execute(command);
    afterHistoryStep(undoHistory.undoCommand());
}

void EditingContext::undo()
{
    if (!undoHistory.canUndo())
        return;
    interruptGestures();
    undoHistory.undo();
    afterHistoryStep(undoHistory.redoCommand());
}

void EditingContext::redo()
{
    if (!undoHistory.canRedo())
        return;
    interruptGestures();
    undoHistory.redo();
    afterHistoryStep(undoHistory.undoCommand());
}

void EditingContext::afterHistoryStep(const Command *stepped)
{
    // Measuring and repainting the whole network costs more than a command that changes a
    // few values of a thousand components: such a command tells what it changed.
    const std::optional<QRectF> changed = stepped ? stepped->changedArea() : std::nullopt;
    if (!changed) {
        networkScene->update();
        extendSceneRect();
    } else if (!changed->isNull()) {
        extendSceneRect(*changed);
    }
    updateModified();
    Q_EMIT historyChanged();
}

void EditingContext::updateModified()
{
    setModified(undoHistory.isModified() || netName != savedName || routing != savedRouting);
}

void EditingContext::markSaved()
{
    undoHistory.markSaved();
    savedName = netName;
    savedRouting = routing;
    updateModified();
}

void EditingContext::markUnsaved()
{
    undoHistory.forgetSavedState();
    updateModified();
}

void EditingContext::clearNetwork()
{
    interruptGestures();
    Q_EMIT aboutToClear();
    editSelection.forget();
    undoHistory.clear();
    // Every top-level item goes; child items (markers, segments, labels) go with them.
    polishScene();
    networkScene->clear();
    // Default names count again from 0 in the next network.
    gridNodeNameCounter = 0;
    linkNameCounter = 0;
    networkScene->setSceneRect(initialSceneRect);
    Q_EMIT historyChanged();
}

bool EditingContext::loadNetwork(const NetworkContent &content, const QString &fallbackName,
                                 const LoadProgress &progress)
{
    clearNetwork();
    setNetworkName(content.networkName(fallbackName));
    setRoutingRule(RoutingRule::fromDocumentValue(content.rootRouting));
    ItemSet items;
    return items.loadItems(networkScene, [this] { return takeNextId(); }, content, progress);
}

void EditingContext::extendSceneRect()
{
    extendSceneRect(SceneGeometry::networkBounds(networkScene));
}

void EditingContext::extendSceneRect(const QRectF &bounds)
{
    if (bounds.isNull())
        return;
    // Drawings grow to the right and down: there the margin is kept free. To the left and up
    // the rectangle grows only when an item goes beyond it, so that the top-left corner stays
    // where clamping puts a dragged item; a line drawn on the edge may reach over it by its pen.
    const QRectF current = networkScene->sceneRect();
    QRectF grown = current;
    if (bounds.left() < current.left() - edgeTolerance)
        grown.setLeft(stepDown(bounds.left() - sceneMargin));
    if (bounds.top() < current.top() - edgeTolerance)
        grown.setTop(stepDown(bounds.top() - sceneMargin));
    if (bounds.right() + sceneMargin > current.right())
        grown.setRight(stepUp(bounds.right() + sceneMargin));
    if (bounds.bottom() + sceneMargin > current.bottom())
        grown.setBottom(stepUp(bounds.bottom() + sceneMargin));
    if (grown != current)
        networkScene->setSceneRect(grown);
}
