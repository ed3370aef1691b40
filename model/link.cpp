#include "model/link.h"

Link::Link(QGraphicsScene *scene, int id)
    : DesignerComponent(sharedPicture(pictureFile()), scene, id)
{
    refreshNote();
}

void Link::setLatency(double latency)
{
    linkLatency = latency;
    refreshNote();
}

void Link::setBandwidth(double bandwidth)
{
    linkBandwidth = bandwidth;
    refreshNote();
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
    setBandwidth(element.bandwidth);
}

QDomElement Link::save(QDomDocument &doc, QDomElement &parent)
{
    QDomElement element = DesignerComponent::save(doc, parent);
    appendValueElement(doc, element, QStringLiteral("latency"), numberText(linkLatency));
    appendValueElement(doc, element, QStringLiteral("bandwidth"), numberText(linkBandwidth));
    return element;
}
