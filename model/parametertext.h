#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class DesignerComponent;

// A component's values written with SimGrid's own units, as its tool tip, its notes under the
// name (View > Show Parameters) and the Properties panel show them: the largest decimal prefix
// that leaves a number of at least 1 (1Gf, 125MBps, 100us), in the C locale. Each text holds
// every digit the value needs, so that reading it back with SimGrid's units gives exactly the
// same value; values too large or small for the prefixes are written in the plain unit (1e+30f).
class ParameterText
{
    Q_DECLARE_TR_FUNCTIONS(ParameterText)

public:
    static QString power(double flops);
    static QString bandwidth(double bytesPerSecond);
    static QString latency(double seconds);

    // One line per value of a grid node ("Power: 1Gf") or a link ("Bandwidth: 125MBps",
    // "Latency: 100us"); none for any other item.
    static QStringList lines(const DesignerComponent *component);
    // The values alone on one line, as the drawing shows them under the name: "1Gf" for a grid
    // node, "125MBps · 100us" for a link (the units tell which is which); empty for any other.
    static QString shortLine(const DesignerComponent *component);
};
