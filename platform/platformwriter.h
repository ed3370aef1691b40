#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstring>
#include <memory>
#include <string>

class QIODevice;

// Writes the text of a SimGrid platform description in UTF-8: elements one per line,
// attributes in a fixed order, numbers in the shortest general notation that reads back to
// the same value, so that the same network always gives the same bytes. Text is gathered in
// a buffer and handed to the device in large pieces.
//
// Names are passed already escaped and encoded by attributeText(), and routes are joined from
// pieces prepared once: a route costs a few copies of bytes, whatever its length.
class PlatformWriter
{
public:
    explicit PlatformWriter(QIODevice *device);

    PlatformWriter(const PlatformWriter &) = delete;
    PlatformWriter &operator=(const PlatformWriter &) = delete;

    void writeHeader();
    void writeCpu(const QByteArray &name, double power);
    void writeNetworkLink(const QByteArray &name, double bandwidth, double latency);
    // The link named "loopback" and the route of a node to itself through it.
    void writeLoopbackLink();
    void writeLoopbackRoute(const QByteArray &node);
    // Pieces of routes, prepared once and joined for every route: the opening of the routes
    // of a source, up to the destination's name, and the line of a route element.
    static QByteArray routeOpening(const QByteArray &source);
    static QByteArray routeElement(const QByteArray &link);
    // A route: its opening, the destination's name and its route elements, one after the
    // other; a route with no element is written as an empty element.
    void writeRoute(const QByteArray &opening, const QByteArray &destination, const std::string &elements)
    {
        put(opening);
        put(destination);
        if (elements.empty()) {
            put("\"/>\n");
        } else {
            put("\">\n");
            put(elements);
            put("</route>\n");
        }
    }

    // Says that the routes between grid nodes are not listed, and how many there are.
    void writeRoutesOmitted(qint64 pairs);

    // The closing tag, with no line feed after it.
    void writeFooter();

    // Hands the buffered text to the device; false once the device has refused any of it.
    bool flush();

    // An attribute value in UTF-8: the markup characters and the white space that attribute
    // normalisation would change become references; characters XML cannot carry at all
    // become U+FFFD.
    static QByteArray attributeText(const QString &text);
    // The shortest general notation that reads back to the same double: 250, 5e-04, 1e+07.
    static QByteArray numberText(double value);

private:
    template<size_t N>
    void put(const char (&text)[N])
    {
        put(text, N - 1);
    }
    void put(const QByteArray &text) { put(text.constData(), size_t(text.size())); }
    void put(const std::string &text) { put(text.data(), text.size()); }
    // Most routes are a few short pieces: their copy into the buffer is kept inline.
    void put(const char *text, size_t size)
    {
        if (size > size_t(capacityEnd - end)) {
            putAfterFlush(text, size);
            return;
        }
        std::memcpy(end, text, size);
        end += size;
    }
    void putAfterFlush(const char *text, size_t size);
    // Most networks give many components the same value.
    const QByteArray &cachedNumberText(double value);

    QIODevice *device;
    std::unique_ptr<char[]> buffer;
    char *end = nullptr;
    char *capacityEnd = nullptr;
    bool failed = false;
    QHash<quint64, QByteArray> numbers; // the text of each value written, by its bits
};
