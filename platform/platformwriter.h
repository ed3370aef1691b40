#pragma once

#include <QString>

class QTextStream;

// Writes the text of a SimGrid platform description: elements one per line, attributes in a
// fixed order, numbers in the shortest general notation that reads back to the same value,
// so that the same network always gives the same bytes. Text is gathered in a buffer and
// handed to the stream in large pieces.
//
// Names are passed already escaped with attributeText(): a generator escapes each component
// name once per file instead of once per route that mentions it.
class PlatformWriter
{
public:
    explicit PlatformWriter(QTextStream &stream);
    ~PlatformWriter();

    PlatformWriter(const PlatformWriter &) = delete;
    PlatformWriter &operator=(const PlatformWriter &) = delete;

    void writeHeader();
    void writeCpu(const QString &name, double power);
    void writeNetworkLink(const QString &name, double bandwidth, double latency);
    // The link named "loopback" and the route of a node to itself through it.
    void writeLoopbackLink();
    void writeLoopbackRoute(const QString &node);
    // A route with no element is written as an empty element.
    void startRoute(const QString &source, const QString &destination, bool hasElements);
    void writeRouteElement(const QString &link);
    void endRoute();
    // The closing tag, with no line feed after it.
    void writeFooter();

    // Hands the buffered text to the stream.
    void flush();

    // An attribute value: the markup characters and the white space that attribute
    // normalisation would change become references; characters XML cannot carry at all
    // become U+FFFD. Returns the text itself, unchanged, when nothing needs replacing.
    static QString attributeText(const QString &text);
    // The shortest general notation that reads back to the same double: 250, 0.5, 1e+07.
    static QString numberText(double value);

private:
    void flushIfFull();

    QTextStream &out;
    QString buffer;
};
