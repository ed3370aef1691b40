#include "model/parametertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "model/gridnode.h"
#include "model/link.h"
#include "model/numbertext.h"

namespace {

// Decimal prefixes by power of a thousand, from pico to yotta.
const char *prefixFor(int thousands)
{
    static const char *const prefixes[] = {"p", "n", "u", "m", "", "k", "M", "G", "T", "P", "E", "Z", "Y"};
    return prefixes[thousands + 4];
}

// The value with the prefix of the given range of powers of a thousand that leaves one to
// three digits before the point, then the unit; the plain number with the unit when no prefix
// of the range does. The digits are the shortest that read back as the value (std::to_chars);
// the prefix only moves the decimal point, so the text reads back exactly.
QString withPrefix(double value, int lowest, int highest, const char *unit)
{
    if (value == 0 || !std::isfinite(value))
        return numberText(value) + QLatin1String(unit);
    char buffer[40];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string text(buffer, written.ptr);
    const std::size_t e = text.find('e');
    const int exponent = std::stoi(text.substr(e + 1));
    std::string digits = text.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());

    const int thousands = int(std::floor(exponent / 3.0));
    if (thousands < lowest || thousands > highest)
        return numberText(value) + QLatin1String(unit);
    // Digits before the point: one to three.
    const std::size_t whole = std::size_t(exponent - 3 * thousands + 1);
    while (digits.size() < whole)
        digits += '0';
    std::string mantissa = digits.substr(0, whole);
    if (digits.size() > whole)
        mantissa += '.' + digits.substr(whole);
    if (value < 0)
        mantissa.insert(0, 1, '-');
    return QString::fromLatin1(mantissa.c_str()) + QLatin1String(prefixFor(thousands)) + QLatin1String(unit);
}

} // namespace

QString ParameterText::power(double flops)
{
    // SimGrid has no prefix below one for speeds.
    return withPrefix(flops, 0, 8, "f");
}

QString ParameterText::bandwidth(double bytesPerSecond)
{
    return withPrefix(bytesPerSecond, 0, 8, "Bps");
}

QString ParameterText::latency(double seconds)
{
    return withPrefix(seconds, -4, 0, "s");
}

QStringList ParameterText::lines(const DesignerComponent *component)
{
    if (!component)
        return {};
    if (component->type() == GridNode::Type)
        return {tr("Power: %1").arg(power(static_cast<const GridNode *>(component)->power()))};
    if (component->type() == Link::Type) {
        const auto *link = static_cast<const Link *>(component);
        return {tr("Bandwidth: %1").arg(bandwidth(link->bandwidth())),
                tr("Latency: %1").arg(latency(link->latency()))};
    }
    return {};
}

QString ParameterText::shortLine(const DesignerComponent *component)
{
    if (!component)
        return QString();
    if (component->type() == GridNode::Type)
        return power(static_cast<const GridNode *>(component)->power());
    if (component->type() == Link::Type) {
        const auto *link = static_cast<const Link *>(component);
        return bandwidth(link->bandwidth()) + QStringLiteral(" \u00b7 ") + latency(link->latency());
    }
    return QString();
}
