#include "model/link.h"

Link::Link(QGraphicsScene *scene, int id)
    : DesignerComponent(sharedPicture(pictureFile()), scene, id)
{
}

DesignerItem *Link::clone()
{
    auto *copy = new Link(scene(), id());
    copyLookTo(copy);
    return copy;
}

void Link::load(const NetworkContent::Component &element)
{
    DesignerComponent::load(element);
    linkLatency = element.latency;
    linkBandwidth = element.bandwidth;
}

QDomElement Link::save(QDomDocument &doc, QDomElement &parent)
{
    QDomElement element = DesignerComponent::save(doc, parent);
    appendValueElement(doc, element, QStringLiteral("latency"), numberText(linkLatency));
    appendValueElement(doc, element, QStringLiteral("bandwidth"), numberText(linkBandwidth));
    return element;
}
