#include "editor/changelinkproperties.h"

#include "model/link.h"
#include "model/windowtexts.h"

namespace {

// A new name changes the component's width and with it the anchor of its connections; an
// empty move makes them meet it again.
void followLinkRename(DesignerComponent *component)
{
    component->moveBy(0, 0);
}

} // namespace

ChangeLinkProperties::ChangeLinkProperties(Link *link, const QString &name, double bandwidth,
                                           double latency)
    : link(link)
    , newName(name)
    , newBandwidth(bandwidth)
    , newLatency(latency)
{
    setActionText(WindowTexts::tr("Link Properties"));
}

void ChangeLinkProperties::redo()
{
    oldName = link->name();
    oldBandwidth = link->bandwidth();
    oldLatency = link->latency();
    link->setName(newName);
    followLinkRename(link);
    link->setBandwidth(newBandwidth);
    link->setLatency(newLatency);
    done = true;
}

void ChangeLinkProperties::undo()
{
    link->setName(oldName);
    followLinkRename(link);
    link->setBandwidth(oldBandwidth);
    link->setLatency(oldLatency);
    done = false;
}
