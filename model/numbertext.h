#pragma once

#include <QString>
#include <QStringView>

// A double as documents, platform files and dialogs write it: C locale, general format at its
// usual six significant digits (1e+07, 0.0005, 120), with more digits only where six would
// not read back as exactly the same double (1234567, 0.30000000000000004).
QString numberText(double value);

// A number as documents store it, read in the C locale; anything that is not a finite number
// (an empty text, a word, nan, inf, an overflow) reads as 0.
double numberFromText(QStringView text);
