/*
 * Streams CSV records straight to the device. Each field call writes its separator and quoted text
 * at once, and endRow writes CR LF and resets the separator flag. One failed write stops all later
 * writes, so ok() reports the first failure.
 */
#include "graphs/csvwriter.h"

#include <QIODevice>
#include <QLocale>

#include <cmath>

CsvWriter::CsvWriter(QIODevice *device)
    : device(device)
{
}

CsvWriter &CsvWriter::field(const QString &text)
{
    QByteArray bytes;
    // The comma goes before every field but the first of a record, so a record never ends in a
    // separator.
    if (rowStarted)
        bytes.append(',');
    bytes.append(quoted(text).toUtf8());
    write(bytes);
    rowStarted = true;
    return *this;
}

CsvWriter &CsvWriter::field(double value)
{
    return field(numberText(value));
}

CsvWriter &CsvWriter::field(qint64 value)
{
    return field(QString::number(value));
}

void CsvWriter::endRow()
{
    write(QByteArrayLiteral("\r\n"));
    rowStarted = false;
}

void CsvWriter::writeRow(const QStringList &fields)
{
    for (const QString &text : fields)
        field(text);
    endRow();
}

QString CsvWriter::quoted(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool needsQuotes = false;
    for (const QChar c : text) {
        if (special.contains(c)) {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes)
        return text;
    QString result = text;
    result.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + result + QLatin1Char('"');
}

QString CsvWriter::numberText(double value)
{
    if (std::isnan(value))
        return QString();
    // QString::number always uses the C locale, whatever the user's locale is. Plain
    // decimals where they stay short (0.0005 rather than 5e-04), the exponent form beyond.
    const double size = std::fabs(value);
    // Example: 0.0005 stays plain, 1e-6 and 1e15 fall outside and take the 'g' form, and zero is
    // always plain.
    const bool plain = size == 0 || (size >= 1e-5 && size < 1e15);
    return QString::number(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

void CsvWriter::write(const QByteArray &bytes)
{
    // Once a write came up short, later bytes are skipped, so the output never has a gap followed
    // by more fields.
    if (failed)
        return;
    if (device->write(bytes) != bytes.size())
        failed = true;
}
