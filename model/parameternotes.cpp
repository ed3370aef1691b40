#include "model/parameternotes.h"

#include <QGraphicsScene>
#include <QVariant>

#include "model/designercomponent.h"

namespace {

// A dynamic property of the scene: it lives and goes with the scene it describes.
const char shownProperty[] = "tarvelloShowParameters";

} // namespace

bool ParameterNotes::shownIn(const QGraphicsScene *scene)
{
    return scene && scene->property(shownProperty).toBool();
}

void ParameterNotes::setShown(QGraphicsScene *scene, bool shown)
{
    if (shownIn(scene) == shown)
        return;
    scene->setProperty(shownProperty, shown);
    const QList<QGraphicsItem *> all = scene->items(Qt::SortOrder(-1));
    for (QGraphicsItem *item : all) {
        DesignerComponent *component = item->parentItem() ? nullptr : DesignerComponent::fromItem(item);
        if (component)
            component->refreshNote();
    }
}
