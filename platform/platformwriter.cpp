/*
 * Produces the bytes of a platform description through a fixed buffer of FlushSize bytes. Each
 * write method appends pieces with put, which copies them into the buffer and hands the buffer to
 * the device only when the next piece would not fit. Nothing reaches the device until the buffer
 * fills or flush is called, so a caller ends with writeFooter, then flush, and reads its result.
 * Names are escaped once by attributeText, and each distinct number is turned into text once.
 */
#include "platform/platformwriter.h"

#include <QIODevice>
#include <QLocale>

#include "model/numbertext.h"

namespace {

// The size of the buffer, handed to the device whenever the next piece does not fit.
constexpr qsizetype FlushSize = 1 << 20;

} // namespace

// The buffer is allocated once for the writer's lifetime; end marks the first free byte and
// capacityEnd one past the last.
PlatformWriter::PlatformWriter(QIODevice *device)
    : device(device)
    , buffer(new char[FlushSize])
    , end(buffer.get())
    , capacityEnd(buffer.get() + FlushSize)
{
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
    put(cachedNumberText(power));
    put("\"/>\n");
}

void PlatformWriter::writeNetworkLink(const QByteArray &name, double bandwidth, double latency)
{
    put("<network_link name=\"");
    put(name);
    put("\" bandwidth=\"");
    put(cachedNumberText(bandwidth));
    put("\" latency=\"");
    put(cachedNumberText(latency));
    put("\"/>\n");
}

void PlatformWriter::writeLoopbackLink()
{
    // The bandwidth is a whole number and written as one; the latency is 0.000015.
    put("<network_link name=\"loopback\" bandwidth=\"498000000\" latency=\"");
    // The loopback latency is a constant, so it bypasses the number cache.
    put(numberText(0.000015));
    put("\"/>\n");
}

void PlatformWriter::writeLoopbackRoute(const QByteArray &node)
{
    // Built on the first call and shared by every loopback route after it.
    static const std::string loopback = routeElement(QByteArrayLiteral("loopback")).toStdString();
    writeRoute(routeOpening(node), node, loopback);
}

QByteArray PlatformWriter::routeOpening(const QByteArray &source)
{
    return QByteArrayLiteral("<route src=\"") + source + QByteArrayLiteral("\" dst=\"");
}

QByteArray PlatformWriter::routeElement(const QByteArray &link)
{
    return QByteArrayLiteral("    <route_element name=\"") + link + QByteArrayLiteral("\"/>\n");
}

void PlatformWriter::writeRoutesOmitted(qint64 pairs)
{
    put("<routes_omitted pairs=\"");
    put(QByteArray::number(pairs));
    put("\"/>\n");
}

void PlatformWriter::writeFooter()
{
    put("</platform_description>");
}

bool PlatformWriter::flush()
{
    // Once a write has failed, later flushes drop the buffered text without writing but still
    // empty the buffer. The result stays false and later puts always have room.
    const qint64 size = end - buffer.get();
    if (size > 0 && !failed)
        failed = device->write(buffer.get(), size) != size;
    end = buffer.get();
    return !failed;
}

void PlatformWriter::putAfterFlush(const char *text, size_t size)
{
    // Flushing first keeps the bytes in order: anything already buffered reaches the device before
    // this piece.
    flush();
    // A piece as large as the buffer, such as the elements of a long route, goes straight on.
    if (size >= size_t(FlushSize)) {
        if (!failed)
            failed = device->write(text, qint64(size)) != qint64(size);
        return;
    }
    // After the flush the buffer is empty and size is below FlushSize, so the piece fits.
    std::memcpy(end, text, size);
    end += size;
}

QByteArray PlatformWriter::attributeText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // Walks the UTF-16 units. For example, "a&b" becomes "a&amp;b" and a tab becomes "&#9;".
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
            // A well-formed surrogate pair is copied whole, and the index skips its second unit.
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

const QByteArray &PlatformWriter::cachedNumberText(double value)
{
    // Keyed by the bits: 0 and -0 are written differently.
    quint64 bits;
    // The bits are copied out rather than cast, so the key is exact for every value, including -0
    // and each NaN pattern.
    std::memcpy(&bits, &value, sizeof bits);
    auto found = numbers.find(bits);
    if (found == numbers.end())
        found = numbers.insert(bits, numberText(value));
    // Each caller puts the returned text at once, before another insertion could rehash the table.
    return *found;
}

QByteArray PlatformWriter::numberText(double value)
{
    return ::numberText(value).toLatin1();
}
