#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM (Ctrl+C, a job being cancelled) into a Qt signal on the thread
// that created the object, through a pipe that the signal handler writes to. One object per
// process; the default handlers come back when it goes.
class InterruptSignal : public QObject
{
    Q_OBJECT

public:
    explicit InterruptSignal(QObject *parent = nullptr);
    ~InterruptSignal() override;

    // How many times a signal came since the object was created.
    int count() const { return received; }

Q_SIGNALS:
    // Emitted for every signal that comes, with the number of signals so far.
    void interrupted(int count);

private:
    void readPipe();

    QSocketNotifier *notifier = nullptr;
    int received = 0;
};
