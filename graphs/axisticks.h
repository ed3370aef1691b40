#pragma once

#include <QString>
#include <QVector>

// The tick marks of an axis at steps people read easily: 1, 2 or 5 times a power of ten,
// each tick labelled with its value rounded to the precision of the step.
class AxisTicks
{
public:
    // Ticks for the range low to high (low < high, both finite) with at most maxIntervals
    // steps between the first and the last possible tick. Every multiple of the step that
    // lies within the range is a tick.
    AxisTicks(double low, double high, int maxIntervals);

    double step() const { return tickStep; }
    const QVector<double> &values() const { return tickValues; }

    // The label of a tick value: as many decimals as the step needs, the same for every tick.
    // An axis whose steps or values are far from 1 in size writes every label in exponent
    // form, so that one axis never mixes 500000000 with 1e+09.
    QString label(double value) const;

private:
    double tickStep = 1;
    bool exponentForm = false;
    QVector<double> tickValues;
};
