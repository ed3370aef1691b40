#pragma once

#include <QPointF>
#include <QString>

#include "editor/command.h"

class Link;

// Gives a link a new name, bandwidth and latency; undo restores the values and
// the position it had before.
class ChangeLinkProperties : public Command
{
public:
    // The bandwidth is a whole number, as the property dialog reads it; it is carried as a
    // double so that bandwidths of 2^32 and more are kept whole.
    ChangeLinkProperties(Link *link, const QString &name, double bandwidth, double latency);

    void redo() override;
    void undo() override;

private:
    Link *link;
    QString newName;
    QString oldName;
    QPointF oldPosition;
    double newBandwidth;
    double oldBandwidth = 0;
    double newLatency;
    double oldLatency = 0;
};
