#include "graphs/axisticks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Plain decimals are used while the numbers stay within these sizes; beyond them a label
// would need too many digits and the exponent form is shorter.
constexpr double SmallestPlainStep = 1e-4;
constexpr double LargestPlainValue = 1e9;

} // namespace

AxisTicks::AxisTicks(double low, double high, int maxIntervals)
{
    const double span = high - low;
    if (!(span > 0) || !std::isfinite(span))
        return;
    const double raw = span / std::max(maxIntervals, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    // Rounding up to the next nice step keeps the count of intervals within the bound.
    const double nice = fraction <= 1 + 1e-9 ? 1 : fraction <= 2 + 1e-9 ? 2 : fraction <= 5 + 1e-9 ? 5 : 10;
    tickStep = nice * magnitude;

    // Multiples of the step by index, so that no rounding error builds up along the axis;
    // a value within a tiny fraction of a step from the range's ends still counts.
    const double slack = tickStep * 1e-9;
    const double first = std::ceil((low - slack) / tickStep);
    const double last = std::floor((high + slack) / tickStep);
    for (double i = first; i <= last; ++i) {
        double value = i * tickStep;
        if (std::fabs(value) < slack)
            value = 0; // no "-0" and no 1e-17 where zero is meant
        tickValues.append(value);
    }
    double largest = 0;
    for (double value : std::as_const(tickValues))
        largest = std::max(largest, std::fabs(value));
    exponentForm = tickStep < SmallestPlainStep || largest >= LargestPlainValue;
}

QString AxisTicks::label(double value) const
{
    const double stepExponent = std::floor(std::log10(tickStep) + 1e-9);
    if (!exponentForm) {
        // Every label of the axis has the same number of decimals.
        const int decimals = std::max(0, int(-stepExponent));
        return QString::number(value, 'f', decimals);
    }
    if (value == 0)
        return QStringLiteral("0");
    // Exponent form with the significant digits that tell this tick from its neighbours.
    const double valueExponent = std::floor(std::log10(std::fabs(value)) + 1e-9);
    const int digits = std::max(1, int(valueExponent - stepExponent) + 1);
    return QString::number(value, 'g', digits);
}
