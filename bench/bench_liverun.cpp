// Times a run of the master/worker example in the window with the timeline window open and
// following the run, against the same run with the timeline closed (goal: at most 1.3). The
// run is the example's network and template with many tasks; every display flag is on, so
// the closed case is the window's ordinary cost, the baseline that the timeline adds to.
// Each way is the best of a few runs, taken in turn, the least disturbed by the machine.
// Usage: bench_liverun [tasks] (default 4000)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>

#include "app/netsmith.h"
#include "graphs/runrecord.h"
#include "model/itemset.h"
#include "model/networkdocument.h"
#include "settings/settingsstore.h"
#include "settings/templatestore.h"
#include "rundisplay/runcontroller.h"
#include "rundisplay/runwatch.h"
#include "rundisplay/timelinewindow.h"

#include "privaterunhome.h"

namespace {

const double goal = 1.3;
const QString examples = QStringLiteral(TARVELLO_PYTHON_DIR "/../examples");

QString deployment(int tasks)
{
    return QStringLiteral("<?xml version='1.0'?>\n<platform version=\"4.1\">\n"
                          "<actor host=\"Alpha\" function=\"master\"><argument value=\"%1\"/>"
                          "<argument value=\"50000000\"/><argument value=\"1000000\"/><argument value=\"Alpha\"/>"
                          "<argument value=\"Beta\"/><argument value=\"Gamma\"/></actor>\n"
                          "<actor host=\"Alpha\" function=\"worker\"/>\n<actor host=\"Beta\" function=\"worker\"/>\n"
                          "<actor host=\"Gamma\" function=\"worker\"/>\n</platform>\n")
        .arg(tasks);
}

bool loadExampleNetwork(Netsmith &window)
{
    QFile file(examples + QStringLiteral("/grid.net"));
    NetworkContent content;
    if (!file.open(QIODevice::ReadOnly) || !NetworkDocument::parse(&file, &content, nullptr))
        return false;
    ItemSet items;
    return items.loadItems(window.scene(), [&window] { return window.takeNextId(); }, content);
}

} // namespace

int main(int argc, char **argv)
{
    const PrivateRunHome home;
    QApplication app(argc, argv);
    QDir::setCurrent(QStringLiteral(TARVELLO_BUILD_DIR)); // where the Python side of a run lives

    const int tasks = std::max(1, argc > 1 ? std::atoi(argv[1]) : 4000);
    const QString deploy = home.filePath("deployment.xml");
    QFile file(deploy);
    if (!file.open(QIODevice::WriteOnly) || file.write(deployment(tasks).toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write the deployment\n");
        return 1;
    }
    file.close();
    setShowSimulationOutput(true);
    setShowSimulationErrors(true);
    setShowSimulationProgressOutputWindow(true);
    setShowSimulationProgressNetwork(true);
    setChangeNodesColor(true);
    setCustomSimulationProgress(true);
    setDebugMode(false);
    const QString script = examples + QStringLiteral("/master_worker.py");
    const QString entry = addTemplateEntry(QStringLiteral("master_worker"), script);

    Netsmith window;
    if (!loadExampleNetwork(window)) {
        std::fprintf(stderr, "cannot load the example network\n");
        return 1;
    }
    window.setFilePath(home.filePath("grid.net"));
    window.markSaved();
    window.resize(1200, 800);
    window.show();
    QCoreApplication::processEvents();

    double closed = 1e300;
    double open = 1e300;
    qint64 events = 0;
    qint64 executions = 0;
    for (int round = 0; round < 4; ++round) {
        for (const bool withTimeline : {false, true}) {
            window.ui().outputEdit->clear();
            if (withTimeline)
                window.runWatch().showTimeline();
            else if (TimelineWindow *timeline = window.runWatch().timeline())
                timeline->hide();
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            window.run(entry, script, deploy);
            const double seconds = timer.elapsed() / 1000.0;
            (withTimeline ? open : closed) = std::min(withTimeline ? open : closed, seconds);
            QCoreApplication::processEvents();
            const RunAnalysis &analysis = window.runController()->analysis();
            events = analysis.eventCount();
            executions = analysis.record().countOf(RunRecord::Execution);
        }
    }

    std::printf("master/worker example, %d tasks: %lld trace events, %lld executions in the record\n", tasks,
                static_cast<long long>(events), static_cast<long long>(executions));
    std::printf("run with the timeline closed: %8.2f s (best of 4)\n", closed);
    std::printf("run with the timeline open:   %8.2f s (best of 4)\n", open);
    const double ratio = open / closed;
    std::printf("ratio %.2f (goal: at most %.1f)%s\n", ratio, goal, ratio <= goal ? "" : "  (above the goal)");
    if (executions < tasks) {
        std::printf("WRONG: the run did not record its executions\n");
        return 1;
    }
    return ratio <= goal ? 0 : 1;
}
