#pragma once

#include "editor/newcomponent.h"

class Link;

// Places a link with the default bandwidth and latency of the settings.
class NewLink : public NewComponent
{
public:
    NewLink(EditingContext *context, double x, double y, int id, const QString &name);

    Link *link() const;
};
