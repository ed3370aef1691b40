#include <cmath>
#include <limits>

#include <QTest>

#include "model/numbertext.h"

// The notation of numbers in documents and in the property dialogs.
class TstNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatsInGeneralNotation_data();
    void formatsInGeneralNotation();
    void readsBackExactly_data();
    void readsBackExactly();
    void parsesOnlyFiniteNumbers_data();
    void parsesOnlyFiniteNumbers();
};

void TstNumberText::formatsInGeneralNotation_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addRow("whole") << 120.0 << "120";
    QTest::addRow("half") << 0.5 << "0.5";
    QTest::addRow("default bandwidth") << 1e7 << "1e+07";
    QTest::addRow("default latency") << 0.0005 << "0.0005";
    QTest::addRow("small") << 1.5e-05 << "1.5e-05";
    QTest::addRow("seven digits stay whole") << 1234567.0 << "1234567";
    QTest::addRow("above 32 bits") << 12884901888.0 << "12884901888";
    QTest::addRow("seventeen digits") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::addRow("negative") << -12.75 << "-12.75";
    QTest::addRow("zero") << 0.0 << "0";
    QTest::addRow("huge") << 1e300 << "1e+300";
}

void TstNumberText::formatsInGeneralNotation()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberText::format(value), text);
}

void TstNumberText::readsBackExactly_data()
{
    QTest::addColumn<double>("value");
    QTest::addRow("third") << 1.0 / 3;
    QTest::addRow("pi large") << M_PI * 1e12;
    QTest::addRow("tiny") << 4.9406564584124654e-324;
    QTest::addRow("max") << std::numeric_limits<double>::max();
    QTest::addRow("2^53 + 2") << 9007199254740994.0;
    QTest::addRow("bandwidth near 2^32") << 4294967295.5;
}

void TstNumberText::readsBackExactly()
{
    QFETCH(double, value);
    const QString text = NumberText::format(value);
    QCOMPARE(NumberText::parse(text), value);
    QVERIFY2(text.toDouble() == value, qPrintable(text));
}

void TstNumberText::parsesOnlyFiniteNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addRow("number") << "1e+07" << 1e7;
    QTest::addRow("empty") << "" << 0.0;
    QTest::addRow("word") << "abc" << 0.0;
    QTest::addRow("comma is no decimal point") << "1,5" << 0.0;
    QTest::addRow("nan") << "nan" << 0.0;
    QTest::addRow("infinity") << "inf" << 0.0;
    QTest::addRow("overflow") << "1e999" << 0.0;
}

void TstNumberText::parsesOnlyFiniteNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(NumberText::parse(text), value);
}

QTEST_MAIN(TstNumberText)
#include "tst_numbertext.moc"
