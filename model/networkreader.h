#pragma once

#include <QXmlStreamReader>

#include "model/networkcontent.h"
#include "model/networkdocument.h"

class QIODevice;

// Reads a network document in one pass with a streaming parser, keeping only what the items
// will need. Time and memory grow with the size of the document alone, however deep its
// elements nest or however many points a connection has. Elements of other names are skipped
// at every level, but the whole document must still be well-formed.
class NetworkReader
{
public:
    static bool read(QIODevice *device, NetworkContent *content, NetworkDocument::ParseError *error,
                     const LoadProgress &progress);

private:
    NetworkReader(QIODevice *device, NetworkContent *content, const LoadProgress &progress);

    void readDocument();
    void readComponent(NetworkContent::Component::Kind kind);
    void readConnection();
    QList<QPointF> readPoints();
    // Moves to the next child element of the current element; false at the current element's end
    // (or at an error).
    bool nextChild();
    // Skips the current element with everything in it, without recursion.
    void skipElement();
    void elementSeen();
    // The value of the current element's attribute of that name; null when it has none.
    QStringView attribute(QLatin1String name) const;
    double numberAttribute(QLatin1String name) const;

    QXmlStreamReader xml;
    QIODevice *device;
    NetworkContent *content;
    const LoadProgress &progress;
    int elementsSinceReport = 0;
    bool cancelled = false;
};
