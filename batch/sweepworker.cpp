#include "batch/sweepworker.h"

#include <QDir>
#include <QIODevice>
#include <QTextStream>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "batch/singlerun.h"
#include "batch/sweepcommand.h"

SweepWorker::SweepWorker(const QString &outDir, QTextStream *err)
    : outDir(outDir)
    , err(err)
{
}

int SweepWorker::exec()
{
    QString error;
    if (!SweepPlan::load(QDir(outDir).filePath(SweepCommand::planFileName()), &plan, &error)) {
        *err << "tarvello-run: " << error << '\n';
        err->flush();
        return SingleRun::Refused;
    }
    // The answers get standard output to themselves: whatever else writes there (a library,
    // the interpreter) writes to nothing.
    std::fflush(stdout);
    QFile answerFile;
    const int answers = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (answers < 0 || null < 0 || ::dup2(null, STDOUT_FILENO) < 0
        || !answerFile.open(answers, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        *err << "tarvello-run: " << tr("The worker cannot set its output up.") << '\n';
        err->flush();
        return SingleRun::RunFailed;
    }
    ::close(null);
    QTextStream quiet(stdout); // to nothing now; a sweep's runs are quiet anyway

    char *line = nullptr;
    size_t capacity = 0;
    while (!interrupted && ::getline(&line, &capacity, stdin) > 0) {
        bool ok = false;
        const int run = QByteArray(line).trimmed().toInt(&ok);
        if (!ok)
            continue;
        // A Ctrl+C that came while this worker waited for its run.
        QCoreApplication::processEvents();
        if (interrupted)
            break;
        const int code = SweepCommand::runTask(plan, run, outDir, &current, &quiet, err);
        const QByteArray answer = QByteArray::number(run) + ' ' + QByteArray::number(code) + '\n';
        if (answerFile.write(answer) != answer.size() || !answerFile.flush())
            break; // the pool has gone
    }
    std::free(line);
    return interrupted ? SingleRun::Interrupted : SingleRun::Success;
}

void SweepWorker::interrupt()
{
    interrupted = true;
    if (current)
        current->interrupt();
}
