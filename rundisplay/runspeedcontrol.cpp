/*
 * Lets the user choose how fast a run is shown and announces each choice as a RunSpeed through
 * speedChanged. The combo box carries the mode as item data and the spin box the amount, and
 * speed() reads both back. Each paced mode keeps its own last amount in simulatedSeconds or
 * eventsPerSecond. modeChosen loads that amount into the spin box with its signals blocked, so
 * that one change sends one speedChanged.
 */
#include "rundisplay/runspeedcontrol.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLocale>

RunSpeedControl::RunSpeedControl(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("runSpeedControl"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);

    mode = new QComboBox(this);
    mode->setObjectName(QStringLiteral("runSpeedMode"));
    mode->addItem(tr("As fast as possible"), int(RunSpeed::Fastest));
    mode->addItem(tr("Simulated s per second:"), int(RunSpeed::SimulatedTime));
    mode->addItem(tr("Events per second:"), int(RunSpeed::EventsPerSecond));
    mode->setToolTip(tr("How fast a run is shown: as fast as it goes, or slowed down so that "
                        "it can be watched"));
    layout->addWidget(mode);

    amount = new QDoubleSpinBox(this);
    amount->setObjectName(QStringLiteral("runSpeedAmount"));
    amount->setLocale(QLocale::c());
    amount->setDecimals(3);
    // The lowest amount is 0.001, not 0: RunSpeed::isPaced treats an amount of 0 as not paced.
    amount->setRange(0.001, 1e6);
    // With keyboard tracking off, valueChanged fires when editing ends, so typing 250 does not
    // announce 2 and 25 first.
    amount->setKeyboardTracking(false);
    // Room for the usual amounts; a larger one scrolls inside the field.
    amount->setFixedWidth(amount->fontMetrics().horizontalAdvance(QStringLiteral("10000.000")) + 30);
    layout->addWidget(amount);

    // activated fires only on the user's choice and not on setCurrentIndex, which is why setSpeed
    // calls modeChosen itself.
    connect(mode, qOverload<int>(&QComboBox::activated), this, &RunSpeedControl::modeChosen);
    connect(amount, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this](double value) {
        if (speed().mode == RunSpeed::SimulatedTime)
            simulatedSeconds = value;
        else if (speed().mode == RunSpeed::EventsPerSecond)
            eventsPerSecond = value;
        announce();
    });
    // speedChanged goes out here before any outside connection exists, so nobody receives it.
    setSpeed(RunSpeed());
}

RunSpeed RunSpeedControl::speed() const
{
    RunSpeed speed;
    speed.mode = RunSpeed::Mode(mode->currentData().toInt());
    // Fastest always reports amount 1, so two Fastest speeds compare equal whatever the spin box
    // holds.
    speed.amount = speed.mode == RunSpeed::Fastest ? 1 : amount->value();
    return speed;
}

void RunSpeedControl::setSpeed(const RunSpeed &speed)
{
    mode->setCurrentIndex(mode->findData(int(speed.mode)));
    if (speed.mode == RunSpeed::SimulatedTime)
        simulatedSeconds = speed.amount;
    else if (speed.mode == RunSpeed::EventsPerSecond)
        eventsPerSecond = speed.amount;
    modeChosen();
}

void RunSpeedControl::modeChosen()
{
    const RunSpeed::Mode chosen = RunSpeed::Mode(mode->currentData().toInt());
    // Without the blocker, setValue would fire valueChanged, and the lambda would announce a
    // second time.
    const QSignalBlocker blocker(amount);
    amount->setEnabled(chosen != RunSpeed::Fastest);
    if (chosen == RunSpeed::SimulatedTime)
        amount->setValue(simulatedSeconds);
    else if (chosen == RunSpeed::EventsPerSecond)
        amount->setValue(eventsPerSecond);
    announce();
}

void RunSpeedControl::announce()
{
    Q_EMIT speedChanged(speed());
}
