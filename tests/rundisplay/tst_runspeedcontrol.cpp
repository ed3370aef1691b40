#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "rundisplay/runspeedcontrol.h"

// The run speed control of the tool bar, as the user sets it.
class TstRunSpeedControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosingAndTyping();
};

void TstRunSpeedControl::choosingAndTyping()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // a decimal comma
    RunSpeedControl control;
    auto *mode = control.findChild<QComboBox *>("runSpeedMode");
    auto *amount = control.findChild<QDoubleSpinBox *>("runSpeedAmount");
    QVERIFY(mode && amount);
    QSignalSpy changed(&control, &RunSpeedControl::speedChanged);
    // As fast as possible by default, with no number to type.
    QCOMPARE(control.speed(), RunSpeed());
    QVERIFY(!amount->isEnabled());

    mode->setCurrentIndex(mode->findData(int(RunSpeed::EventsPerSecond)));
    Q_EMIT mode->activated(mode->currentIndex());
    QVERIFY(amount->isEnabled());
    QCOMPARE(changed.last().first().value<RunSpeed>(), (RunSpeed{RunSpeed::EventsPerSecond, 10}));

    // Typed in the C locale, whatever the user's locale: a point, not a comma.
    auto *field = amount->findChild<QLineEdit *>();
    QVERIFY(field);
    field->selectAll();
    QTest::keyClicks(amount, "2.5");
    QTest::keyClick(amount, Qt::Key_Return);
    QCOMPARE(control.speed(), (RunSpeed{RunSpeed::EventsPerSecond, 2.5}));
    QCOMPARE(changed.last().first().value<RunSpeed>(), control.speed());

    // Each paced mode keeps its own number.
    mode->setCurrentIndex(mode->findData(int(RunSpeed::SimulatedTime)));
    Q_EMIT mode->activated(mode->currentIndex());
    QCOMPARE(control.speed(), (RunSpeed{RunSpeed::SimulatedTime, 1}));
    mode->setCurrentIndex(mode->findData(int(RunSpeed::EventsPerSecond)));
    Q_EMIT mode->activated(mode->currentIndex());
    QCOMPARE(control.speed(), (RunSpeed{RunSpeed::EventsPerSecond, 2.5}));

    control.setSpeed(RunSpeed());
    QVERIFY(!amount->isEnabled());
    QCOMPARE(changed.last().first().value<RunSpeed>(), RunSpeed());
}

QTEST_MAIN(TstRunSpeedControl)
#include "tst_runspeedcontrol.moc"
