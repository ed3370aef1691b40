#pragma once

#include <QDialog>
#include <QProcess>
#include <QTimer>

class QLabel;

// Help > About Tarvello: the version, the licence, and the versions of what a run depends on.
// Qt's is known at once; Python's and SimGrid's are asked of the interpreter that runs the
// simulations, in a child process, so that the dialog opens at once and shows them when the
// answer comes (or why there is none).
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    // python: the interpreter asked, the one that runs the simulations; timeoutMs: how long
    // it may take to answer.
    explicit AboutDialog(QWidget *parent = nullptr, const QString &python = QStringLiteral("/usr/bin/python3"),
                         int timeoutMs = 15000);
    ~AboutDialog() override;

    // Filled once the interpreter has answered or failed to.
    QLabel *pythonLabel() const { return pythonVersion; }
    QLabel *simgridLabel() const { return simgridVersion; }
    bool probeFinished() const { return finished; }

private:
    void showProbeResult();
    void showProbeFailure(const QString &reason);

    const QString python;
    QLabel *pythonVersion = nullptr;
    QLabel *simgridVersion = nullptr;
    QProcess probe;
    QTimer probeTimer;
    bool finished = false;
};
