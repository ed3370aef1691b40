#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include "model/networkcontent.h"

// The network that SimGrid's <cluster> element describes, drawn the way an import of it is:
// a host PREFIX<radical>SUFFIX per radical, each on a private link ID_link_<radical>, the
// private links joined to a backbone link ID_backbone; without a backbone, to a junction link
// ID_junction of latency 0 and the bandwidth of all private links together (SimGrid's
// crossbar, where no two routes share a link but their private ones).
class ClusterShape
{
    Q_DECLARE_TR_FUNCTIONS(ClusterShape)

public:
    QString id;
    QString prefix;
    QString suffix;
    // SimGrid's radical: numbers and ranges separated by commas, "0-15" or "1,3,8-11".
    QString radical;
    double speed = 0;
    double bandwidth = 0;
    double latency = 0;
    // No backbone when its bandwidth is 0.
    double backboneBandwidth = 0;
    double backboneLatency = 0;

    // The radicals in order; empty with a reason when the radical cannot be read, or names
    // more than maxHosts hosts.
    QList<qint64> radicals(QString *problem) const;
    static constexpr qint64 maxHosts = 100000;

    // The components and connections, laid out from (40, 40); empty after a problem.
    NetworkContent content(QString *problem) const;
};
