#include "model/numbertext.h"

#include <cmath>

#include <QLocale>

namespace NumberText {

QString format(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // The shortest exact digits, counted from the scientific form "d.ddde+XX".
    const QString shortest = QString::number(value, 'e', QLocale::FloatingPointShortest);
    int digits = 0;
    for (const QChar c : shortest) {
        if (c == QLatin1Char('e'))
            break;
        if (c.isDigit())
            ++digits;
    }
    // %g with at least that precision reads back exactly and drops trailing zeros.
    return QString::number(value, 'g', qMax(6, digits));
}

double parse(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace NumberText
