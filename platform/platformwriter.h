#pragma once

#include <QByteArray>
#include <QString>

#include <string>

class QIODevice;

// Writes the text of a SimGrid platform description in UTF-8: elements one per line,
// attributes in a fixed order, numbers in the shortest general notation that reads back to
// the same value, so that the same network always gives the same bytes. Text is gathered in
// a buffer and handed to the device in large pieces.
//
// Names are passed already escaped and encoded by attributeText(): a generator prepares each
// component name once per file instead of once per route that mentions it.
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
    // A route with no element is written as an empty element.
    void startRoute(const QByteArray &source, const QByteArray &destination, bool hasElements);
    void writeRouteElement(const QByteArray &link);
    void endRoute();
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
        buffer.append(text, N - 1);
    }
    void put(const QByteArray &text) { buffer.append(text.constData(), size_t(text.size())); }
    void flushIfFull();

    QIODevice *device;
    std::string buffer;
    bool failed = false;
};
