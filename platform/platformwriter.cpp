#include "platform/platformwriter.h"

#include <QLocale>
#include <QTextStream>

namespace {

// Text is handed to the stream once the buffer holds about this many characters.
constexpr qsizetype FlushSize = 1 << 16;

bool needsReplacing(char16_t c)
{
    return c < 0x20 || c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == 0xFFFE || c == 0xFFFF
           || QChar::isSurrogate(c);
}

} // namespace

PlatformWriter::PlatformWriter(QTextStream &stream)
    : out(stream)
{
    buffer.reserve(FlushSize + 1024);
}

PlatformWriter::~PlatformWriter()
{
    flush();
}

void PlatformWriter::writeHeader()
{
    buffer += QLatin1String("<?xml version='1.0'?>\n"
                            "<!DOCTYPE platform_description SYSTEM \"surfxml.dtd\">\n"
                            "<platform_description version=\"1\">\n");
}

void PlatformWriter::writeCpu(const QString &name, double power)
{
    buffer += QLatin1String("<cpu name=\"");
    buffer += name;
    buffer += QLatin1String("\" power=\"");
    buffer += numberText(power);
    buffer += QLatin1String("\"/>\n");
    flushIfFull();
}

void PlatformWriter::writeNetworkLink(const QString &name, double bandwidth, double latency)
{
    buffer += QLatin1String("<network_link name=\"");
    buffer += name;
    buffer += QLatin1String("\" bandwidth=\"");
    buffer += numberText(bandwidth);
    buffer += QLatin1String("\" latency=\"");
    buffer += numberText(latency);
    buffer += QLatin1String("\"/>\n");
    flushIfFull();
}

void PlatformWriter::writeLoopbackLink()
{
    // The bandwidth is a whole number and is written as one; the latency is 0.000015.
    buffer += QLatin1String("<network_link name=\"loopback\" bandwidth=\"498000000\" latency=\"");
    buffer += numberText(0.000015);
    buffer += QLatin1String("\"/>\n");
}

void PlatformWriter::writeLoopbackRoute(const QString &node)
{
    startRoute(node, node, true);
    writeRouteElement(QStringLiteral("loopback"));
    endRoute();
}

void PlatformWriter::startRoute(const QString &source, const QString &destination, bool hasElements)
{
    buffer += QLatin1String("<route src=\"");
    buffer += source;
    buffer += QLatin1String("\" dst=\"");
    buffer += destination;
    buffer += hasElements ? QLatin1String("\">\n") : QLatin1String("\"/>\n");
    if (!hasElements)
        flushIfFull();
}

void PlatformWriter::writeRouteElement(const QString &link)
{
    buffer += QLatin1String("    <route_element name=\"");
    buffer += link;
    buffer += QLatin1String("\"/>\n");
}

void PlatformWriter::endRoute()
{
    buffer += QLatin1String("</route>\n");
    flushIfFull();
}

void PlatformWriter::writeFooter()
{
    buffer += QLatin1String("</platform_description>");
}

void PlatformWriter::flush()
{
    if (buffer.isEmpty())
        return;
    out << buffer;
    buffer.clear();
}

void PlatformWriter::flushIfFull()
{
    if (buffer.size() >= FlushSize)
        flush();
}

QString PlatformWriter::attributeText(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && !needsReplacing(text.at(i).unicode()))
        ++i;
    if (i == text.size())
        return text;

    QString result = text.left(i);
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!needsReplacing(c)) {
            result += QChar(c);
            continue;
        }
        switch (c) {
        case u'&': result += QLatin1String("&amp;"); break;
        case u'<': result += QLatin1String("&lt;"); break;
        case u'>': result += QLatin1String("&gt;"); break;
        case u'"': result += QLatin1String("&quot;"); break;
        case u'\t': result += QLatin1String("&#9;"); break;
        case u'\n': result += QLatin1String("&#10;"); break;
        case u'\r': result += QLatin1String("&#13;"); break;
        default:
            // A surrogate pair is kept whole; a lone half, like the other characters that
            // XML cannot carry, becomes the replacement character.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                result += QChar(c);
                result += text.at(++i);
            } else {
                result += QChar(QChar::ReplacementCharacter);
            }
        }
    }
    return result;
}

QString PlatformWriter::numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
