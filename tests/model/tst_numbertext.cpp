/*
 * Tests the conversion of doubles to text and back: the exact text written for chosen values, that
 * written text reads back to the same double, and which texts are read as numbers at all. The
 * three data tables feed their test slots row by row through QFETCH. numberText is the writer and
 * numberFromText the reader.
 */
#include <cmath>
#include <limits>

#include <QTest>

#include "model/numbertext.h"

// The notation of numbers in documents, platform files and dialogs.
class TstNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesGeneralNotation_data();
    void writesGeneralNotation();
    void readsBackExactly_data();
    void readsBackExactly();
    void readsOnlyFiniteNumbers_data();
    void readsOnlyFiniteNumbers();
};

void TstNumberText::writesGeneralNotation_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // 1e7 is written with an exponent, while the seven-digit 1234567 and the ten-digit 4294967296
    // stay plain; these rows fix where the notation switches.
    QTest::addRow("ten million") << 1e7 << "1e+07";
    QTest::addRow("latency") << 0.0005 << "0.0005";
    QTest::addRow("small") << 1.5e-05 << "1.5e-05";
    QTest::addRow("integer") << 120.0 << "120";
    QTest::addRow("half") << 0.5 << "0.5";
    QTest::addRow("zero") << 0.0 << "0";
    QTest::addRow("seven digits") << 1234567.0 << "1234567";
    QTest::addRow("beyond 32 bits") << 4294967296.0 << "4294967296";
    // The sum 0.1 + 0.2 is not the double nearest 0.3, so it needs seventeen significant digits to
    // be told apart from it.
    QTest::addRow("needs seventeen") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::addRow("negative") << -2.5e9 << "-2.5e+09";
    QTest::addRow("huge") << 1e300 << "1e+300";
}

void TstNumberText::writesGeneralNotation()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(numberText(value), text);
    // The expected text must parse back to the value itself, so a row cannot hold a text that
    // rounds to a different double.
    QCOMPARE(text.toDouble(), value);
}

void TstNumberText::readsBackExactly_data()
{
    QTest::addColumn<double>("value");
    QTest::addRow("third") << 1.0 / 3;
    QTest::addRow("pi large") << M_PI * 1e12;
    // The smallest and largest doubles bound the range that the round trip must keep exact.
    QTest::addRow("smallest subnormal") << 4.9406564584124654e-324;
    QTest::addRow("largest") << std::numeric_limits<double>::max();
    // Above 2^53 the doubles are even integers only, so any lost digit would land on a neighbour.
    QTest::addRow("2^53 + 2") << 9007199254740994.0;
    QTest::addRow("bandwidth near 2^32") << 4294967295.5;
}

void TstNumberText::readsBackExactly()
{
    QFETCH(double, value);
    // The round trip must give the identical double, not merely a close one.
    QCOMPARE(numberFromText(numberText(value)), value);
}

void TstNumberText::readsOnlyFiniteNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addRow("number") << "1e+07" << 1e7;
    // Every refused text reads as 0.0, so these rows cannot tell a refusal from a text that really
    // reads zero.
    QTest::addRow("empty") << "" << 0.0;
    QTest::addRow("word") << "abc" << 0.0;
    // A comma is refused as a decimal point; only '.' counts.
    QTest::addRow("comma is no decimal point") << "1,5" << 0.0;
    QTest::addRow("nan") << "nan" << 0.0;
    QTest::addRow("infinity") << "inf" << 0.0;
    QTest::addRow("overflow") << "1e999" << 0.0;
    // 1e-400 is below the smallest subnormal and is refused, while the subnormal itself is read
    // exactly.
    QTest::addRow("underflow") << "1e-400" << 0.0;
    QTest::addRow("subnormal") << "4.9406564584124654e-324" << 4.9406564584124654e-324;
    QTest::addRow("plus sign") << "+1.5" << 1.5;
    QTest::addRow("surrounding spaces") << " 2 " << 2.0;
    QTest::addRow("leading point") << ".5" << 0.5;
    QTest::addRow("capital exponent") << "1E+3" << 1000.0;
    QTest::addRow("exponent without digits") << "1e" << 0.0;
    QTest::addRow("two points") << "1.2.3" << 0.0;
    QTest::addRow("two signs") << "--1" << 0.0;
    QTest::addRow("sign alone") << "-" << 0.0;
    QTest::addRow("hexadecimal") << "0x10" << 0.0;
}

void TstNumberText::readsOnlyFiniteNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(numberFromText(text), value);
}

QTEST_MAIN(TstNumberText)
#include "tst_numbertext.moc"
