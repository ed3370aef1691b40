#include <QTest>

#include "model/numbertext.h"

class TstNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesGeneralNotation_data();
    void writesGeneralNotation();
};

void TstNumberText::writesGeneralNotation_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addRow("ten million") << 1e7 << "1e+07";
    QTest::addRow("latency") << 0.0005 << "0.0005";
    QTest::addRow("small") << 1.5e-05 << "1.5e-05";
    QTest::addRow("integer") << 120.0 << "120";
    QTest::addRow("half") << 0.5 << "0.5";
    QTest::addRow("zero") << 0.0 << "0";
    QTest::addRow("seven digits") << 1234567.0 << "1234567";
    QTest::addRow("beyond 32 bits") << 4294967296.0 << "4294967296";
    QTest::addRow("needs seventeen") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::addRow("negative") << -2.5e9 << "-2.5e+09";
}

void TstNumberText::writesGeneralNotation()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(numberText(value), text);
    QCOMPARE(text.toDouble(), value);
}

QTEST_MAIN(TstNumberText)
#include "tst_numbertext.moc"
