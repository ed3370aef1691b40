/*
 * Keeps a link's latency and bandwidth and renews its parameter note after each change. load and
 * writeValues carry both values between the document and the item.
 */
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
    // Latency is set directly, so the one refreshNote inside setBandwidth covers both new values.
    linkLatency = element.latency;
    setBandwidth(element.bandwidth);
}

void Link::writeValues(ElementWriter &writer) const
{
    writer.valueElement(QStringLiteral("latency"), numberText(linkLatency));
    writer.valueElement(QStringLiteral("bandwidth"), numberText(linkBandwidth));
}
