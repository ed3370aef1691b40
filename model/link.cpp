#include "model/link.h"

Link::Link(QGraphicsScene *scene, int id)
    : DesignerComponent(loadPicture(pictureFile()), scene, id)
{
}

DesignerItem *Link::clone()
{
    auto *copy = new Link(scene(), id());
    copyLookTo(copy);
    return copy;
}

bool Link::load(ItemSet &items, const QDomElement &element)
{
    DesignerComponent::load(items, element);
    readValueElement(element, QStringLiteral("latency"), &linkLatency);
    readValueElement(element, QStringLiteral("bandwidth"), &linkBandwidth);
    return true;
}

QDomElement Link::save(QDomDocument &doc, QDomElement &parent)
{
    QDomElement element = DesignerComponent::save(doc, parent);
    appendValueElement(doc, element, QStringLiteral("latency"), numberText(linkLatency));
    appendValueElement(doc, element, QStringLiteral("bandwidth"), numberText(linkBandwidth));
    return element;
}
