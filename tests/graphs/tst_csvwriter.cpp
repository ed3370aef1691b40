/*
 * Tests CsvWriter by writing into a QBuffer backed by a QByteArray, so the exact bytes can be
 * compared. The quoting cases write one row with writeRow, and the number cases chain field calls
 * for a double and an integer before endRow. Separate slots call numberText under a German default
 * locale and write to a read-only buffer to see ok() turn false. The expected bytes show records
 * ending in CR LF and quotes doubled inside a field. In these cases a field is quoted only when it
 * holds a comma, quote, CR or LF.
 */
#include <QBuffer>
#include <QtTest>

#include <cmath>
#include <limits>

#include "graphs/csvwriter.h"

// The CSV writer: quoting as RFC 4180 has it, numbers that read back exactly, write errors.
class TstCsvWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quotesFields_data();
    void quotesFields();
    void numbersReadBack_data();
    void numbersReadBack();
    void numbersIgnoreTheLocale();
    void failedWriteIsReported();
};

void TstCsvWriter::quotesFields_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("record");

    // An empty last field leaves a trailing comma before the CR LF.
    QTest::addRow("plain") << QStringList{"a", "b c", ""} << QByteArray("a,b c,\r\n");
    QTest::addRow("comma") << QStringList{"x,y", "z"} << QByteArray("\"x,y\",z\r\n");
    QTest::addRow("quotes doubled")
        << QStringList{"say \"hi\""} << QByteArray("\"say \"\"hi\"\"\"\r\n");
    // A bare CR and a bare LF each force quoting, and both are written unchanged between the
    // quotes.
    QTest::addRow("line feed and carriage return")
        << QStringList{"one\ntwo", "three\rfour"} << QByteArray("\"one\ntwo\",\"three\rfour\"\r\n");
    // Non-ASCII text is written as its UTF-8 bytes without quoting.
    QTest::addRow("UTF-8") << QStringList{QStringLiteral("h\u00f4te \u2192 n\u0153ud")}
                           << QStringLiteral("h\u00f4te \u2192 n\u0153ud\r\n").toUtf8();
    // Spaces at either end are neither trimmed nor a reason to quote.
    QTest::addRow("leading and trailing spaces kept") << QStringList{" a "} << QByteArray(" a \r\n");
}

void TstCsvWriter::quotesFields()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, record);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CsvWriter csv(&buffer);
    csv.writeRow(fields);
    // ok() is checked first, so a failed write is reported as such and not as a byte mismatch.
    QVERIFY(csv.ok());
    QCOMPARE(bytes, record);
}

void TstCsvWriter::numbersReadBack_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Each expected text reads back to the same double: 1e7 is written as plain digits, 2.5e20 in
    // exponent form, and 0.1 + 0.2 needs 17 significant digits.
    QTest::addRow("integer") << 120.0 << "120";
    QTest::addRow("short fraction") << 0.0005 << "0.0005";
    QTest::addRow("large") << 1e7 << "10000000";
    QTest::addRow("huge") << 2.5e20 << "2.5e+20";
    QTest::addRow("needs seventeen digits") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::addRow("seven digits") << 1234567.0 << "1234567";
    QTest::addRow("tiny") << 1.5e-300 << "1.5e-300";
    QTest::addRow("negative") << -2.25 << "-2.25";
    // NaN is written as an empty field; the read-back below is skipped for it.
    QTest::addRow("unknown") << qQNaN() << "";
}

void TstCsvWriter::numbersReadBack()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CsvWriter csv(&buffer);
    // The integer after the double checks the comma between fields and the plain form of a qint64.
    csv.field(value).field(qint64(7));
    csv.endRow();
    QCOMPARE(QString::fromUtf8(bytes), text + QStringLiteral(",7\r\n"));
    // NaN never compares equal to itself, so only other values are read back.
    if (!std::isnan(value)) {
        bool ok = false;
        QCOMPARE(text.toDouble(&ok), value); // exactly the same double
        QVERIFY(ok);
    }
}

void TstCsvWriter::numbersIgnoreTheLocale()
{
    // The locale is restored before the QCOMPARE, because a failing QCOMPARE returns at once and
    // would otherwise leave German as the default for the later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // German uses a comma as the decimal sign and a dot for grouping, so locale-aware formatting
    // would not give "1234.5".
    const QString text = CsvWriter::numberText(1234.5);
    QLocale::setDefault(saved);
    QCOMPARE(text, QStringLiteral("1234.5"));
}

void TstCsvWriter::failedWriteIsReported()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly); // every write fails
    CsvWriter csv(&buffer);
    // The result of writeRow is ignored, so the failure has to be remembered for ok().
    csv.writeRow({QStringLiteral("a")});
    QVERIFY(!csv.ok());
}

QTEST_GUILESS_MAIN(TstCsvWriter)
#include "tst_csvwriter.moc"
