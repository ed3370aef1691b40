#include "model/parameternotes.h"

#include <QGraphicsScene>
#include <QList>
#include <QPointer>

#include "model/designercomponent.h"

namespace {

// The scenes that show parameters; GUI thread only. Asked whenever a component's value
// changes, so the usual answer (no scene shows them) costs one test. A scene that goes leaves
// a null pointer behind, never a stale address that a new scene could be taken for.
QList<QPointer<QGraphicsScene>> &shownScenes()
{
    static QList<QPointer<QGraphicsScene>> scenes;
    return scenes;
}

} // namespace

bool ParameterNotes::shownIn(const QGraphicsScene *scene)
{
    const QList<QPointer<QGraphicsScene>> &scenes = shownScenes();
    if (scenes.isEmpty() || !scene)
        return false;
    for (const QPointer<QGraphicsScene> &shown : scenes) {
        if (shown == scene)
            return true;
    }
    return false;
}

void ParameterNotes::setShown(QGraphicsScene *scene, bool shown)
{
    if (shownIn(scene) == shown)
        return;
    QList<QPointer<QGraphicsScene>> &scenes = shownScenes();
    scenes.removeIf([scene](const QPointer<QGraphicsScene> &s) { return s.isNull() || s == scene; });
    if (shown)
        scenes.append(scene);
    // The components first: a selected one renews its markers, which are items of the scene too.
    QList<DesignerComponent *> components;
    for (QGraphicsItem *item : scene->items(Qt::SortOrder(-1))) {
        if (DesignerComponent *component = item->parentItem() ? nullptr : DesignerComponent::fromItem(item))
            components.append(component);
    }
    for (DesignerComponent *component : std::as_const(components))
        component->refreshNote();
}
