#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "model/networkcontent.h"

class EditingContext;

// Brings a SimGrid platform in as a network. SimGrid itself reads the platform, in a process
// of its own (gridsim_import.py): every form it reads is accepted. The network gets a grid
// node per host with its speed, a link per link with its bandwidth and latency (a split-duplex
// link as one), and a connection wherever one of SimGrid's routes goes straight from one to the
// other; Graphviz lays it out. Its routes, by the shortest-route rule, are then compared with
// SimGrid's pair by pair (every pair of a platform of up to 300 hosts, a sample of larger
// ones): the same latency and the same narrowest bandwidth give the same simulated time.
// What the drawing cannot carry is listed, grouped.
class PlatformImport
{
    Q_DECLARE_TR_FUNCTIONS(PlatformImport)

public:
    struct Result {
        bool ok = false;
        // Why the platform could not be brought in, in the user's terms (SimGrid's reason).
        QString error;
        // The network as loaded; its name is the platform file's base name.
        NetworkContent content;
        // What the import did and what the drawing does not carry, one line each.
        QStringList notes;
        // Pairs compared, and those whose route in the network differs from SimGrid's.
        qint64 compared = 0;
        qint64 pairs = 0;
        qint64 differing = 0;
    };

    // On success the network is loaded into the context, replacing its own (its name, items
    // and routing rule; the file path and modified state are the caller's); on failure the
    // context is left as it was.
    static Result read(const QString &platformPath, EditingContext *context);

    // The line saying what the drawing does not carry (or what the import added), for a kind
    // of note of the reading process, with how many and the first names.
    static QString noteText(const QString &kind, int count, const QStringList &firstNames);
};
