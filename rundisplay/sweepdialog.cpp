/*
 * Runs a sweep file through the external tarvello-run program while a window-modal progress dialog
 * spins a local event loop until the process ends. readProgress turns the program's standard
 * output lines into the dialog's value and label; it reads process and progress, which point at
 * objects on run's stack and are set only while run is inside its loop. Cancel sends SIGINT and
 * waits for the program to stop. Afterwards a failed start or an abnormal end is reported, and
 * otherwise the summary of the output folder is shown modally.
 */
#include "rundisplay/sweepdialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

#include "rundisplay/summarywindow.h"
#include "batch/sweepcommand.h"
#include "settings/startfolder.h"

SweepDialog::SweepDialog(QWidget *parent)
    : parent(parent)
{
}

SweepDialog::~SweepDialog() = default;

QString SweepDialog::runProgram()
{
    // The program beside the running executable wins when it is executable; otherwise the path
    // fixed at build time is used.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tarvello-run"));
    return QFileInfo(beside).isExecutable() ? beside : QStringLiteral(TARVELLO_RUN_BUILD_PATH);
}

QString SweepDialog::outDirOf(const QString &sweepFile)
{
    return SweepCommand::defaultOutDir(sweepFile);
}

void SweepDialog::chooseAndRun(const QString &currentDocument)
{
    // A cancelled file dialog gives an empty name, and nothing runs.
    const QString file = QFileDialog::getOpenFileName(parent, tr("Run Sweep"), StartFolder::forDocuments(currentDocument),
                                                      tr("Sweep files (*.toml)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (!file.isEmpty())
        run(file);
}

// tarvello-run writes one line per finished run, "[3/40] run-003 succeeded", when its output
// is not a terminal.
void SweepDialog::readProgress()
{
    // Output is appended to pendingText and only whole lines are handled; a line cut off between
    // reads waits for the rest. Captures: done, total, run name, the rest; "[3/40] run-003
    // succeeded" sets 40 as maximum, 3 as value, and the label "Run 3 of 40 finished: run-003
    // succeeded". Lines of any other form are skipped.
    static const QRegularExpression finished(QStringLiteral("^\\[(\\d+)/(\\d+)\\] (\\S+) (.*)$"));
    pendingText += QString::fromUtf8(process->readAllStandardOutput());
    qsizetype end;
    while ((end = pendingText.indexOf(QLatin1Char('\n'))) >= 0) {
        const QString line = pendingText.left(end);
        pendingText.remove(0, end + 1);
        const QRegularExpressionMatch match = finished.match(line);
        if (!match.hasMatch())
            continue;
        // The maximum goes first, because a progress bar ignores a value outside its current
        // range.
        progress->setMaximum(match.captured(2).toInt());
        progress->setValue(match.captured(1).toInt());
        progress->setLabelText(tr("Run %1 of %2 finished: %3 %4")
                                   .arg(match.captured(1), match.captured(2), match.captured(3), match.captured(4)));
    }
}

bool SweepDialog::run(const QString &sweepFile)
{
    const QString outDir = outDirOf(sweepFile);
    QProcess worker;
    // A range of 0 to 0 shows a busy indicator until the first line; with auto close and reset
    // off, reaching the maximum neither hides nor resets the dialog before the program exits.
    QProgressDialog dialog(tr("Starting the sweep %1...").arg(QFileInfo(sweepFile).fileName()), tr("Cancel"), 0, 0,
                           parent);
    dialog.setObjectName(QStringLiteral("SweepProgress"));
    dialog.setWindowTitle(tr("Run Sweep"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    process = &worker;
    progress = &dialog;
    pendingText.clear();

    QEventLoop loop;
    connect(&worker, &QProcess::readyReadStandardOutput, this, &SweepDialog::readProgress);
    // A program that fails to start never sends finished, so that error quits the loop too; other
    // errors leave it running.
    connect(&worker, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&worker, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    // Cancel interrupts the sweep as Ctrl+C does: finished runs stay, the rest can follow later.
    connect(&dialog, &QProgressDialog::canceled, this, [&worker, &dialog] {
        dialog.setLabelText(tr("Stopping the sweep..."));
        if (worker.processId() > 0)
            ::kill(pid_t(worker.processId()), SIGINT);
    });
    worker.start(runProgram(), {QStringLiteral("--sweep"), sweepFile, QStringLiteral("--out"), outDir,
                                QStringLiteral("--jobs"), QString::number(QThread::idealThreadCount())});
    dialog.show();
    // When starting has already failed, the loop is skipped rather than waiting for a quit that
    // might never come.
    if (worker.state() != QProcess::NotRunning || worker.waitForStarted())
        loop.exec();
    // Output left after the last readyRead is read while the pointers are still set.
    readProgress();
    process = nullptr;
    progress = nullptr;
    dialog.hide();

    const QString errors = QString::fromUtf8(worker.readAllStandardError()).trimmed();
    if (worker.error() == QProcess::FailedToStart) {
        QMessageBox::warning(parent, QStringLiteral("Tarvello"),
                             tr("Cannot start %1: %2.").arg(runProgram(), worker.errorString()));
        return false;
    }
    // Exit code 2: the sweep file cannot be used; nothing ran.
    if (worker.exitStatus() != QProcess::NormalExit || worker.exitCode() == 2) {
        QMessageBox::warning(parent, QStringLiteral("Tarvello"),
                             errors.isEmpty() ? tr("The sweep ended abnormally.") : errors);
        return false;
    }
    SummaryWindow summary(parent);
    QString error;
    if (!summary.load(outDir, &error)) {
        QMessageBox::warning(parent, QStringLiteral("Tarvello"), error);
        return false;
    }
    // Emitted before exec so a receiver can reach the modal summary; true is returned even when
    // some runs failed.
    Q_EMIT summaryShown(&summary);
    summary.exec();
    return true;
}
