#pragma once

#include <QWidget>

#include "rundisplay/runpacer.h"

class QComboBox;
class QDoubleSpinBox;

// The run speed control of the tool bar: as fast as possible, or paced by simulated time (so
// many simulated seconds per second) or by events (so many a second). The number is typed in
// the C locale; it is offered only for the paced speeds.
class RunSpeedControl : public QWidget
{
    Q_OBJECT

public:
    explicit RunSpeedControl(QWidget *parent = nullptr);

    RunSpeed speed() const;
    void setSpeed(const RunSpeed &speed);

Q_SIGNALS:
    void speedChanged(const RunSpeed &speed);

private:
    void modeChosen();
    void announce();

    QComboBox *mode = nullptr;
    QDoubleSpinBox *amount = nullptr;
    // The number last typed for each paced mode, so that switching back keeps it.
    double simulatedSeconds = 1;
    double eventsPerSecond = 10;
};
