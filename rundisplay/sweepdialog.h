#pragma once

#include <QObject>
#include <QString>

class QProcess;
class QProgressDialog;
class QWidget;

// Simulation > Run Sweep...: runs a sweep file through tarvello-run on the local pool of
// workers, with a progress dialog whose Cancel interrupts the sweep (it can be run again to
// go on), then shows its summary.
class SweepDialog : public QObject
{
    Q_OBJECT

public:
    explicit SweepDialog(QWidget *parent);
    ~SweepDialog() override;

    // Asks for a sweep file, starting where the user works (see StartFolder), and runs it.
    void chooseAndRun(const QString &currentDocument);
    // Runs the sweep into its default folder beside it and shows the summary. False when
    // tarvello-run could not run it at all; the reason has been shown.
    bool run(const QString &sweepFile);

    // The tarvello-run beside this executable, or the one of the build that made it.
    static QString runProgram();
    // The folder of the sweep's runs and summary.
    static QString outDirOf(const QString &sweepFile);

Q_SIGNALS:
    // The summary is about to be shown; tests answer the dialog from here.
    void summaryShown(QWidget *summary);

private:
    void readProgress();

    QWidget *parent;
    QProcess *process = nullptr;          // while a sweep runs
    QProgressDialog *progress = nullptr;  // while a sweep runs
    QString pendingText;
    QString lastError;
};
