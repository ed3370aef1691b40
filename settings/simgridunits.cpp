#include "settings/simgridunits.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// A unit multiplies the number by ten to the power decimalExponent, then by factor.
struct Scale
{
    int decimalExponent = 0;
    double factor = 1;
};

const char *const decimalPrefixes[] = {"k", "M", "G", "T", "P", "E", "Z", "Y"};
const char *const binaryPrefixes[] = {"Ki", "Mi", "Gi", "Ti", "Pi", "Ei", "Zi", "Yi"};

bool prefixScale(const QString &prefix, bool binaryToo, Scale *scale)
{
    if (prefix.isEmpty())
        return true;
    for (int i = 0; i < 8; ++i) {
        if (prefix == QLatin1String(decimalPrefixes[i])) {
            scale->decimalExponent = 3 * (i + 1);
            return true;
        }
        if (binaryToo && prefix == QLatin1String(binaryPrefixes[i])) {
            scale->factor *= std::ldexp(1.0, 10 * (i + 1));
            return true;
        }
    }
    return false;
}

bool speedScale(const QString &unit, Scale *scale)
{
    if (unit == QLatin1String("flops"))
        return true;
    return unit.endsWith(QLatin1Char('f')) && prefixScale(unit.chopped(1), false, scale);
}

bool bandwidthScale(const QString &unit, Scale *scale)
{
    if (unit.endsWith(QLatin1String("Bps")))
        return prefixScale(unit.chopped(3), true, scale);
    if (unit.endsWith(QLatin1String("bps"))) {
        scale->factor = 1.0 / 8;
        return prefixScale(unit.chopped(3), true, scale);
    }
    return false;
}

bool timeScale(const QString &unit, Scale *scale)
{
    static const struct
    {
        const char *unit;
        int decimalExponent;
        double factor;
    } units[] = {
        {"s", 0, 1},  {"ms", -3, 1},   {"us", -6, 1},  {"ns", -9, 1}, {"ps", -12, 1},
        {"m", 0, 60}, {"h", 0, 3600}, {"d", 0, 86400}, {"w", 0, 604800},
    };
    for (const auto &known : units) {
        if (unit == QLatin1String(known.unit)) {
            *scale = {known.decimalExponent, known.factor};
            return true;
        }
    }
    return false;
}

} // namespace

SimgridUnits::Reading SimgridUnits::read(const QString &text, Kind kind)
{
    // Sign, digits with an optional point, an optional exponent; the rest is the unit.
    static const QRegularExpression number(
        QStringLiteral("^([+-]?)(\\d+\\.?\\d*|\\.\\d+)(?:[eE]([+-]?\\d+))?"));
    Reading reading;
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return reading;
    reading.unit = text.mid(match.capturedLength());

    Scale scale;
    if (!reading.unit.isEmpty()) {
        // Only a word can be a unit: "1,5" and "1 Gf" are not numbers at all.
        if (!reading.unit.at(0).isLetter())
            return reading;
        const bool known = kind == Speed       ? speedScale(reading.unit, &scale)
                           : kind == Bandwidth ? bandwidthScale(reading.unit, &scale)
                                               : timeScale(reading.unit, &scale);
        if (!known) {
            reading.status = UnknownUnit;
            return reading;
        }
    }

    // A decimal prefix moves the exponent of the number as written, so that "50us" is the
    // double nearest to 0.00005 rather than 50 times the double nearest to 0.000001. The
    // remaining factors (powers of two, an eighth, minutes to weeks) are whole or exact.
    bool exponentRead = true;
    const qlonglong written = match.captured(3).isEmpty() ? 0 : match.captured(3).toLongLong(&exponentRead);
    if (!exponentRead)
        return reading;
    const qlonglong exponent = qBound(-99999LL, written + scale.decimalExponent, 99999LL);
    QString mantissa = match.captured(2);
    if (mantissa.startsWith(QLatin1Char('.')))
        mantissa.prepend(QLatin1Char('0'));
    if (mantissa.endsWith(QLatin1Char('.')))
        mantissa.chop(1);
    const QString plain = match.captured(1) + mantissa + QLatin1Char('e') + QString::number(exponent);

    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok) * scale.factor;
    if (!ok || !std::isfinite(value))
        return reading;
    reading.status = Read;
    // -0 is 0, and reads back as such in the documents.
    reading.value = value + 0.0;
    return reading;
}
