/*
 * Shows a sweep's progress in one of two ways: as a single bar redrawn in place on a terminal, or
 * as one appended line per finished run anywhere else. The constructor picks the way by asking
 * isatty about the stream, and runEnded, redraw and finish each branch on that choice. Runs
 * finished before this session are added to the counts; only this session's runs feed the time
 * estimate.
 */
#include "batch/progressline.h"

#include <cmath>
#include <unistd.h>

namespace {

// The number of characters between the brackets; the share of them filled is the share of runs
// finished.
constexpr int barWidth = 30;

} // namespace

ProgressLine::ProgressLine(FILE *stream, int total, int alreadyDone)
    : stream(stream)
    , terminal(::isatty(::fileno(stream)))
    , total(total)
    , alreadyDone(alreadyDone)
{
    clock.start();
}

QString ProgressLine::durationText(double seconds)
{
    // Rounded up, so a last fraction never shows as 0 s: 59.2 s becomes 60 and reads as 1 min 0 s.
    const qint64 s = qint64(std::ceil(seconds));
    if (s < 60)
        return tr("%1 s").arg(s);
    if (s < 3600)
        return tr("%1 min %2 s").arg(s / 60).arg(s % 60);
    return tr("%1 h %2 min").arg(s / 3600).arg((s % 3600) / 60);
}

QString ProgressLine::barText() const
{
    const int finished = alreadyDone + done;
    // Integer division rounds down, so 12 of 40 gives 12*30/40 = 9 '#' and 21 '-'. A sweep of zero
    // runs shows a full bar instead of dividing by zero.
    const int filled = total > 0 ? finished * barWidth / total : barWidth;
    QString text = QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(barWidth - filled, QLatin1Char('-'))
        + QLatin1Char(']') + tr(" %1/%2 runs").arg(finished).arg(total);
    if (failed)
        text += tr(", %1 failed").arg(failed);
    // The runs of this session so far tell how long the others will take.
    const int left = total - finished;
    // Elapsed time per run of this session times the runs left: 20 s for 4 runs with 10 left gives
    // about 50 s.
    if (done > 0 && left > 0)
        text += tr(", about %1 left").arg(durationText(clock.elapsed() / 1000.0 / done * left));
    return text;
}

void ProgressLine::runEnded(const QString &folder, bool runFailed, const QString &message)
{
    ++done;
    failed += runFailed ? 1 : 0;
    if (terminal) {
        redraw();
        return;
    }
    QString text = QStringLiteral("[%1/%2] %3 ").arg(alreadyDone + done).arg(total).arg(folder);
    text += runFailed ? tr("failed: %1").arg(message) : tr("succeeded");
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
    std::fflush(stream);
}

void ProgressLine::redraw()
{
    if (!terminal)
        return;
    // Back to the line's start, the bar, then the rest of the old line erased.
    std::fprintf(stream, "\r%s\033[K", barText().toUtf8().constData());
    std::fflush(stream);
}

void ProgressLine::finish()
{
    if (terminal) {
        redraw();
        std::fprintf(stream, "\n");
        std::fflush(stream);
    }
}
