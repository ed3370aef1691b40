/*
 * Creates a link with the given id and the default bandwidth and latency from the settings before
 * the base constructor places and names it.
 */
#include "editor/newlink.h"

#include "model/link.h"
#include "model/windowtexts.h"
#include "settings/settingsstore.h"

namespace {

Link *createLink(int id)
{
    auto *link = new Link(nullptr, id);
    link->setBandwidth(defaultBandwidth());
    link->setLatency(defaultLatency());
    return link;
}

} // namespace

NewLink::NewLink(EditingContext *context, double x, double y, int id, const QString &name)
    : NewComponent(context, createLink(id), x, y, name)
{
    setActionText(WindowTexts::tr("New Link"));
}

Link *NewLink::link() const
{
    // The cast holds because the component is always the Link created above.
    return static_cast<Link *>(component());
}
