/*
 * Fills a NetworkContent in one forward pass of a QXmlStreamReader. readDocument walks the root's
 * children and hands each known element to readComponent or readConnection. These step through
 * their own children with nextChild and leave each child with skipElement. Every start element
 * passes through elementSeen, which asks progress after each batch and turns a false answer into a
 * parser error, so a cancel ends reading the same way malformed input does. read then empties the
 * content on any error and fills the ParseError.
 */
#include "model/networkreader.h"

#include <QIODevice>

#include "model/numbertext.h"

namespace {

// Elements read between two progress reports: often enough for a responsive cancel, rarely
// enough to cost nothing.
const int elementsPerReport = 4096;

} // namespace

bool NetworkReader::read(QIODevice *device, NetworkContent *content, NetworkDocument::ParseError *error,
                         const LoadProgress &progress)
{
    NetworkReader reader(device, content, progress);
    reader.readDocument();
    if (!reader.xml.hasError())
        return true;
    *content = NetworkContent();
    // error may be null; the content is emptied all the same.
    if (error) {
        error->cancelled = reader.cancelled;
        error->message = reader.cancelled ? QString() : reader.xml.errorString();
        error->line = int(reader.xml.lineNumber());
        error->column = int(reader.xml.columnNumber());
    }
    return false;
}

// progress is held by reference, so the caller's function must live as long as the reader; read
// keeps both within one call.
NetworkReader::NetworkReader(QIODevice *device, NetworkContent *content, const LoadProgress &progress)
    : xml(device), device(device), content(content), progress(progress)
{
    // Names are compared without their namespace prefix, as a namespace-aware DOM does.
    xml.setNamespaceProcessing(true);
}

void NetworkReader::readDocument()
{
    *content = NetworkContent();
    // Steps over the prolog up to the root element; a document with no element leaves the content
    // empty.
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
    }
    if (xml.isStartElement()) {
        content->rootTag = xml.name().toString();
        // An absent attribute gives a null view, so rootHasName tells a missing name from an empty
        // one.
        const QStringView name = attribute(QLatin1String("name"));
        content->rootHasName = !name.isNull();
        content->rootName = name.toString();
        content->rootRouting = attribute(QLatin1String("routing")).toString();
        // Children of any other name are skipped whole, however deeply they nest.
        while (nextChild()) {
            const QStringView tag = xml.name();
            if (tag == QLatin1String("GridNode"))
                readComponent(NetworkContent::Component::GridNode);
            else if (tag == QLatin1String("Link"))
                readComponent(NetworkContent::Component::Link);
            else if (tag == QLatin1String("Connection"))
                readConnection();
            else
                skipElement();
        }
    }
    // Whatever follows the root must still be well-formed: comments, or nothing.
    while (!xml.atEnd())
        xml.readNext();
}

// The seen flags keep the first power, latency and bandwidth, while x, y and name are overwritten,
// so the last one wins. For example, power 1 then power 2 gives a power of 1.
void NetworkReader::readComponent(NetworkContent::Component::Kind kind)
{
    NetworkContent::Component component;
    component.kind = kind;
    bool powerSeen = false;
    bool latencySeen = false;
    bool bandwidthSeen = false;
    const QLatin1String value("value");
    while (nextChild()) {
        const QStringView tag = xml.name();
        if (tag == QLatin1String("x")) {
            component.pos.setX(numberAttribute(value));
        } else if (tag == QLatin1String("y")) {
            component.pos.setY(numberAttribute(value));
        } else if (tag == QLatin1String("name")) {
            component.hasName = true;
            component.name = attribute(value).toString();
        } else if (kind == NetworkContent::Component::GridNode && tag == QLatin1String("power") && !powerSeen) {
            powerSeen = true;
            component.power = numberAttribute(value);
        } else if (kind == NetworkContent::Component::Link && tag == QLatin1String("latency") && !latencySeen) {
            latencySeen = true;
            component.latency = numberAttribute(value);
        } else if (kind == NetworkContent::Component::Link && tag == QLatin1String("bandwidth")
                   && !bandwidthSeen) {
            bandwidthSeen = true;
            component.bandwidth = numberAttribute(value);
        }
        // Every child, read or not, is skipped to its end, which also steps over anything nested
        // inside it.
        skipElement();
    }
    content->components.append(std::move(component));
}

void NetworkReader::readConnection()
{
    NetworkContent::Connection connection;
    bool pointsSeen = false;
    const QLatin1String name("name");
    while (nextChild()) {
        const QStringView tag = xml.name();
        // hasSource is set even when source has no name attribute; the end then names the empty
        // string.
        if (tag == QLatin1String("source") && !connection.hasSource) {
            connection.hasSource = true;
            connection.source = attribute(name).toString();
        } else if (tag == QLatin1String("destination") && !connection.hasDestination) {
            connection.hasDestination = true;
            connection.destination = attribute(name).toString();
        } else if (tag == QLatin1String("points") && !pointsSeen) {
            pointsSeen = true;
            connection.points = readPoints();
            continue; // readPoints has read up to the end of points
        }
        skipElement();
    }
    content->connections.append(std::move(connection));
}

// A point without x or y reads 0 for it, since a null view reads as 0. Children other than point
// are skipped.
QList<QPointF> NetworkReader::readPoints()
{
    QList<QPointF> points;
    while (nextChild()) {
        if (xml.name() == QLatin1String("point"))
            points.append(QPointF(numberAttribute(QLatin1String("x")), numberAttribute(QLatin1String("y"))));
        skipElement();
    }
    return points;
}

bool NetworkReader::nextChild()
{
    // readNextStartElement returns false at the current element's end tag.
    if (!xml.readNextStartElement())
        return false;
    elementSeen();
    // elementSeen may have raised the cancel error, so the caller's loop stops at once.
    return !xml.hasError();
}

void NetworkReader::skipElement()
{
    // depth counts open elements, starting at 1 for the current one. For <a><b/></a> entered at a,
    // b's start makes 2, its end 1, and a's end 0. atEnd also ends the loop after an error.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            // Nested elements count too, so a cancel is noticed inside a skipped subtree.
            elementSeen();
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
}

void NetworkReader::elementSeen()
{
    // Only one element in elementsPerReport calls progress: the first 4095 return early and the
    // 4096th reports.
    if (!progress || ++elementsSinceReport < elementsPerReport)
        return;
    elementsSinceReport = 0;
    if (!progress(device->pos(), device->size())) {
        cancelled = true;
        // After raiseError, hasError and atEnd are true, so every reading loop ends, and read
        // reports the cancel with an empty message.
        xml.raiseError(QStringLiteral("cancelled"));
    }
}

QStringView NetworkReader::attribute(QLatin1String name) const
{
    // Matched by local name, the last one of that name winning, as a namespace-aware DOM does.
    QStringView value;
    const QXmlStreamAttributes attributes = xml.attributes(); // const: a loop must not detach it
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == name)
            value = attribute.value();
    }
    return value;
}

double NetworkReader::numberAttribute(QLatin1String name) const
{
    // An absent attribute is a null view, which numberFromText reads as 0.
    return numberFromText(attribute(name));
}
