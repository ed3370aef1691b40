#pragma once

#include <QString>

// The one notation in which numbers are written to documents and shown for editing: general
// notation as printf's %g, with as many significant digits as the shortest text that reads
// back to the same double, and never fewer than six (120, 0.0005, 1234567, 1e+07, 1.5e-05,
// 0.30000000000000004). Always the C locale.
namespace NumberText {

QString format(double value);

// A document's number: the text read in the C locale; anything that is not a finite number
// (including an empty text) reads as 0.
double parse(const QString &text);

} // namespace NumberText
