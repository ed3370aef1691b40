#include "platform/platformwriter.h"

#include <QIODevice>
#include <QLocale>

#include "model/numbertext.h"

namespace {

// Text is handed to the device once the buffer holds about this many bytes.
constexpr qsizetype FlushSize = 1 << 16;

} // namespace

PlatformWriter::PlatformWriter(QIODevice *device)
    : device(device)
{
    buffer.reserve(FlushSize + 4096);
}

void PlatformWriter::writeHeader()
{
    put("<?xml version='1.0'?>\n"
              "<!DOCTYPE platform_description SYSTEM \"surfxml.dtd\">\n"
              "<platform_description version=\"1\">\n");
}

void PlatformWriter::writeCpu(const QByteArray &name, double power)
{
    put("<cpu name=\"");
    put(name);
    put("\" power=\"");
    put(numberText(power));
    put("\"/>\n");
    flushIfFull();
}

void PlatformWriter::writeNetworkLink(const QByteArray &name, double bandwidth, double latency)
{
    put("<network_link name=\"");
    put(name);
    put("\" bandwidth=\"");
    put(numberText(bandwidth));
    put("\" latency=\"");
    put(numberText(latency));
    put("\"/>\n");
    flushIfFull();
}

void PlatformWriter::writeLoopbackLink()
{
    // The bandwidth is a whole number and written as one; the latency is 0.000015.
    put("<network_link name=\"loopback\" bandwidth=\"498000000\" latency=\"");
    put(numberText(0.000015));
    put("\"/>\n");
}

void PlatformWriter::writeLoopbackRoute(const QByteArray &node)
{
    startRoute(node, node, true);
    writeRouteElement(QByteArrayLiteral("loopback"));
    endRoute();
}

void PlatformWriter::startRoute(const QByteArray &source, const QByteArray &destination, bool hasElements)
{
    put("<route src=\"");
    put(source);
    put("\" dst=\"");
    put(destination);
    if (hasElements) {
        put("\">\n");
    } else {
        put("\"/>\n");
        flushIfFull();
    }
}

void PlatformWriter::writeRouteElement(const QByteArray &link)
{
    put("    <route_element name=\"");
    put(link);
    put("\"/>\n");
}

void PlatformWriter::endRoute()
{
    put("</route>\n");
    flushIfFull();
}

void PlatformWriter::writeFooter()
{
    put("</platform_description>");
}

bool PlatformWriter::flush()
{
    if (!buffer.empty() && !failed)
        failed = device->write(buffer.data(), qint64(buffer.size())) != qint64(buffer.size());
    buffer.clear(); // keeps the capacity for the next piece
    return !failed;
}

void PlatformWriter::flushIfFull()
{
    if (buffer.size() >= size_t(FlushSize))
        flush();
}

QByteArray PlatformWriter::attributeText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'&': escaped += QLatin1String("&amp;"); break;
        case u'<': escaped += QLatin1String("&lt;"); break;
        case u'>': escaped += QLatin1String("&gt;"); break;
        case u'"': escaped += QLatin1String("&quot;"); break;
        case u'\t': escaped += QLatin1String("&#9;"); break;
        case u'\n': escaped += QLatin1String("&#10;"); break;
        case u'\r': escaped += QLatin1String("&#13;"); break;
        default:
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                escaped += QChar(c);
                escaped += text.at(++i);
            } else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c)) {
                escaped += QChar(QChar::ReplacementCharacter);
            } else {
                escaped += QChar(c);
            }
        }
    }
    return escaped.toUtf8();
}

QByteArray PlatformWriter::numberText(double value)
{
    return ::numberText(value).toLatin1();
}
