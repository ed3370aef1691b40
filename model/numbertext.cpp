#include "model/numbertext.h"

#include <charconv>
#include <cmath>

namespace {

// The common case of a document number, read without QLocale's general machinery: plain ASCII
// in the form std::from_chars reads, which rounds exactly as Qt does. False for anything else
// (a sign +, spaces, words, a value out of range), which then goes through Qt.
bool readPlainNumber(QStringView text, double *value)
{
    char buffer[64];
    const qsizetype size = text.size();
    if (size == 0 || size > qsizetype(sizeof buffer))
        return false;
    const char16_t first = text.front().unicode();
    if (!((first >= u'0' && first <= u'9') || first == u'-' || first == u'.'))
        return false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-'))
            return false;
        buffer[i] = char(c);
    }
    const std::from_chars_result result = std::from_chars(buffer, buffer + size, *value);
    return result.ec == std::errc() && result.ptr == buffer + size && std::isfinite(*value);
}

} // namespace

QString numberText(double value)
{
    // The fewest significant digits that read back as the same double, from the shortest
    // scientific form ("d.ddde+x"). Rounded to that many digits or more, a double always reads
    // back exactly, and to fewer it never does; so this is the precision to use when above 6.
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    int digits = 0;
    for (const char *c = buffer; c != result.ptr && *c != 'e'; ++c)
        digits += *c >= '0' && *c <= '9';
    return QString::number(value, 'g', qMax(6, digits));
}

double numberFromText(QStringView text)
{
    double value = 0;
    if (readPlainNumber(text, &value))
        return value;
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}
