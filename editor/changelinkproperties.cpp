#include "editor/changelinkproperties.h"

#include "model/link.h"
#include "model/windowtexts.h"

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
    oldPosition = link->pos();
    oldBandwidth = link->bandwidth();
    oldLatency = link->latency();
    // The picture stays where it is; connections follow the label's new width.
    link->rename(newName);
    link->setBandwidth(newBandwidth);
    link->setLatency(newLatency);
    done = true;
}

void ChangeLinkProperties::undo()
{
    // Exactly where it was: the position that renaming worked out again could differ in the
    // last bit.
    link->setName(oldName);
    link->moveTo(oldPosition);
    link->setBandwidth(oldBandwidth);
    link->setLatency(oldLatency);
    done = false;
}
