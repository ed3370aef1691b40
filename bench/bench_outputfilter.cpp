// Times the output panel's filter on 100,000 lines of a run (goal: an answer within 200 ms)
// against the least any filter costs: reading the text of every line of the panel once.
// Each is the best of five; filters by host name, by kind of line, and both.
// Usage: bench_outputfilter [lines] (default 100000)

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "rundisplay/outputpanel.h"
#include "rundisplay/outputtools.h"

#include "privaterunhome.h"

namespace {

// The limit for each filter, measured from setting the filter until the filtered view is laid out
// and painted; any case above it makes the exit status 1.
const double goalMs = 200;

// Runs the step five times and keeps the shortest wall-clock time; dividing nanoseconds by 1e6
// keeps fractions of a millisecond.
double bestMs(const std::function<void()> &step)
{
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    const PrivateRunHome home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A missing or non-numeric argument gives 0 from atoi, which is raised to the floor of 10
    // lines.
    const int lines = std::max(10, argc > 1 ? std::atoi(argv[1]) : 100000);

    QWidget window;
    auto *edit = new QTextEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    OutputPanel panel(edit, lines);
    auto *tools = new OutputTools(&panel);
    const char *hosts[] = {"Alpha", "Beta", "Gamma", "Delta"};
    // Hosts cycle through four names, so with 100,000 lines Beta owns 25,000 of them; every tenth
    // line (i % 10 == 9) is script output, the rest trace lines.
    for (int i = 0; i < lines; ++i) {
        const QString host = QString::fromLatin1(hosts[i % 4]);
        if (i % 10 == 9)
            panel.append(QStringLiteral("The worker on %1 computed %2 tasks.").arg(host).arg(i), false, OutputPanel::ScriptLine);
        else
            panel.append(QStringLiteral("%1: Executing task Task %2").arg(host).arg(i), false, OutputPanel::TraceLine);
    }
    window.resize(1000, 600);
    window.show();
    QCoreApplication::processEvents();

    qint64 read = 0;
    // The least any filter must do is touch every block's text once; read keeps the character
    // count so the concatenation is used and printed.
    const double baseline = bestMs([&] {
        QString all;
        for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
            all += block.text();
        read = all.size();
    });
    struct Case
    {
        const char *what;
        QString name;
        int kind;
    };
    const Case cases[] = {{"by host name (Beta)", QStringLiteral("Beta"), int(OutputTools::AllLines)},
                          {"by kind (script output)", QString(), int(OutputPanel::ScriptLine)},
                          {"by host and kind", QStringLiteral("Gamma"), int(OutputPanel::TraceLine)}};
    std::printf("output panel of %d lines (%lld characters); reading every line once: %7.1f ms\n", lines,
                static_cast<long long>(read), baseline);
    bool ok = true;
    for (const Case &c : cases) {
        int shown = 0;
        double ms = 1e300;
        for (int i = 0; i < 5; ++i) {
            // Each timed run starts from the panel with no name and all kinds shown, settled by
            // the event loop, so the five runs do the same work.
            tools->setFilter(QString(), OutputTools::AllLines);
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            tools->setFilter(c.name, c.kind);
            QCoreApplication::processEvents(); // the filtered view laid out and painted
            ms = std::min(ms, timer.nsecsElapsed() / 1e6);
            // The block count of the last run's filtered view.
            shown = tools->filteredView()->blockCount();
        }
        std::printf("filter %-24s %7.1f ms (%d lines shown), ratio to reading %.1f%s\n", c.what, ms, shown,
                    ms / baseline, ms <= goalMs ? "" : "  (above the 200 ms goal)");
        // The check shown > 1 requires a case to show more than one line; once any case fails, ok
        // stays false.
        ok = ok && ms <= goalMs && shown > 1;
    }
    return ok ? 0 : 1;
}
