#pragma once

#include <QString>

// A double as documents, platform files and dialogs write it: C locale, general format at its
// usual six significant digits (1e+07, 0.0005, 120), with more digits only where six would
// not read back as exactly the same double (1234567, 0.30000000000000004).
QString numberText(double value);
