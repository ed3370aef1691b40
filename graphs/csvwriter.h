#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// Writes comma-separated values as RFC 4180 describes them: records end with CR LF, a field
// that holds a comma, a double quote, CR or LF is put in double quotes with its quotes
// doubled. Text is UTF-8; numbers use the C locale and as many digits as they need to read
// back to the same double. Used by every export of tables of numbers (graph points, run
// events, batch results).
class CsvWriter
{
public:
    explicit CsvWriter(QIODevice *device);

    // Appends one field to the record being written.
    CsvWriter &field(const QString &text);
    // A number; NaN (an unknown value) gives an empty field.
    CsvWriter &field(double value);
    CsvWriter &field(qint64 value);
    CsvWriter &field(int value) { return field(qint64(value)); }
    // Ends the record (a record of no fields is written as an empty line).
    void endRow();
    // A whole record of text fields.
    void writeRow(const QStringList &fields);

    // False once a write to the device failed; the device's error string says why.
    bool ok() const { return !failed; }

    // The text of one field as it is written, quoted where it needs to be.
    static QString quoted(const QString &text);
    // The shortest C-locale text that reads back to exactly this value, in plain decimals
    // for sizes from 1e-5 to 1e15 and in exponent form beyond; empty for NaN.
    static QString numberText(double value);

private:
    void write(const QByteArray &bytes);

    QIODevice *device; // not owned
    bool rowStarted = false;
    bool failed = false;
};
