// Times building and painting a run's timeline for a master/worker run of N and 2N trace
// events and prints how the cost grows (goal: at most 2.4 times for twice the events).
// Building is feeding the run record event by event and handing it to the view; painting is
// drawing the whole run, then a window of a tenth of it, into a picture of the view's size.
// Each is also set against a baseline of the same run: appending as many plain event
// structures to a vector (building), and filling the picture's pixels (painting), the least
// that storing the events and showing a frame can cost.
// Usage: bench_timeline [N] (default 20000 events)
//        bench_timeline --screenshot FILE   saves a picture of a small master/worker run
//        bench_timeline --show SECONDS      shows that run in a window for a while

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "graphs/runrecord.h"
#include "graphs/timelinepainter.h"
#include "graphs/timelineview.h"

#include "privaterunhome.h"
#include "threadclock.h"

namespace {

const double goal = 2.4;
const int workers = 8;
const QSize pictureSize(1200, 400);

double timed(const std::function<void()> &step)
{
    const double start = threadMilliseconds();
    step();
    return threadMilliseconds() - start;
}

QStringList hostNames(int workerCount)
{
    QStringList hosts{QStringLiteral("master")};
    for (int w = 0; w < workerCount; ++w)
        hosts << QStringLiteral("worker-%1").arg(w + 1);
    return hosts;
}

// A master hands task i to worker i mod W at 10 ms steps; the transfer takes 4 ms and the
// worker computes the task for 70 ms, so that a worker is idle for a while between tasks.
// Two events per task: the put and the execution (their ends close intervals, no new event).
void feed(RunRecord &record, const QStringList &hosts, int events, bool tracedTransferEnds)
{
    record.addHosts(hosts);
    const int workerCount = int(hosts.size()) - 1;
    for (int i = 0; i < events / 2; ++i) {
        const double t = i * 0.01;
        const QString &worker = hosts.at(1 + i % workerCount);
        const QString task = QStringLiteral("Task %1").arg(i);
        record.addTaskPut(QStringLiteral("master"), worker, task, t, 1e6);
        if (tracedTransferEnds)
            record.addTransferEnd(worker, task, t + 0.004);
        record.addExecutionStart(worker, QStringLiteral("worker"), 2 + i % workerCount,
                                 QStringLiteral("1e+08 flops"), t + 0.004);
        record.addExecutionFinish(worker, QStringLiteral("worker"), 2 + i % workerCount,
                                  QStringLiteral("1e+08 flops"), t + 0.074);
    }
    record.finish(events / 2 * 0.01 + 0.074);
}

struct Times
{
    double build = 0, buildBaseline = 0, paint = 0, paintBaseline = 0;
};

Times measure(int events)
{
    Times times;
    const QStringList hosts = hostNames(workers);
    std::unique_ptr<RunRecord> record;
    TimelineView view;
    view.resize(pictureSize);
    times.build = timed([&] {
        record = std::make_unique<RunRecord>();
        feed(*record, hosts, events, true);
        view.setRecord(record.get(), hosts);
    });
    times.buildBaseline = timed([&] {
        std::vector<RunRecord::Event> plain;
        for (int i = 0; i < events; ++i) {
            RunRecord::Event e;
            e.start = i * 0.005;
            e.host = i % (workers + 1);
            plain.push_back(e);
        }
        if (plain.size() != size_t(events))
            std::abort();
    });

    QImage image(pictureSize, QImage::Format_ARGB32_Premultiplied);
    TimelineFrame frame = view.frame();
    frame.size = pictureSize;
    const int frames = 10;
    times.paint = timed([&] {
        for (int i = 0; i < frames; ++i) {
            image.fill(Qt::white);
            QPainter painter(&image);
            frame.t0 = 0;
            frame.t1 = record->lastTime();
            TimelinePainter::paint(painter, frame);
            frame.t0 = record->lastTime() * 0.45;
            frame.t1 = record->lastTime() * 0.55;
            TimelinePainter::paint(painter, frame);
        }
    });
    times.paintBaseline = timed([&] {
        for (int i = 0; i < 2 * frames; ++i)
            image.fill(QColor(i, i, i));
    });
    return times;
}

int screenshot(const QString &file, int showSeconds)
{
    RunRecord record;
    const QStringList hosts = hostNames(4);
    record.addHosts(hosts);
    for (const QString &host : hosts)
        record.addActorEvent(RunRecord::ActorStart, host, host == hosts.first() ? "master" : "worker", 1, 0);
    // Shaped like a real master/worker run: a put blocks until its worker takes the task, the
    // trace tells when a task was sent but not when it arrived.
    double t = 0;
    std::vector<double> freeAt(4, 0);
    for (int i = 0; i < 40; ++i) {
        const int w = i % 4;
        const double sent = std::max(t, freeAt[w]);
        record.addTaskPut("master", hosts.at(1 + w), QStringLiteral("Task %1").arg(i), sent, 1e6);
        const double start = sent + 0.08;
        record.addExecutionStart(hosts.at(1 + w), "worker", 2 + w, "5e+07 flops", start);
        record.addExecutionFinish(hosts.at(1 + w), "worker", 2 + w, "5e+07 flops", start + 0.5 + 0.1 * w);
        freeAt[w] = start + 0.5 + 0.1 * w;
        t = sent + 0.08;
    }
    record.finish(*std::max_element(freeAt.begin(), freeAt.end()));
    TimelineView view;
    view.setWindowTitle(QStringLiteral("Timeline"));
    view.setRecord(&record, hosts);
    view.resize(1100, 300);
    view.show();
    QCoreApplication::processEvents();
    if (!file.isEmpty()) {
        view.viewport()->grab().save(file);
        std::printf("saved %s\n", qPrintable(file));
    }
    if (showSeconds > 0) {
        QTimer::singleShot(showSeconds * 1000, qApp, &QCoreApplication::quit);
        return QApplication::exec();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // A display when one is there: --show and --screenshot want one.
    const PrivateRunHome home(false);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--screenshot"))
        return screenshot(args.at(2), 0);
    if (args.size() > 2 && args.at(1) == QLatin1String("--show"))
        return screenshot(QString(), args.at(2).toInt());
    const int n = std::max(2000, args.size() > 1 ? args.at(1).toInt() : 20000);

    measure(n / 4); // warm-up: fonts, glyph caches
    const Times small = measure(n);
    const Times large = measure(2 * n);
    std::printf("timeline of a master/worker run: %d and %d events\n", n, 2 * n);
    std::printf("%-28s %10s %10s %8s %16s\n", "step", "N (ms)", "2N (ms)", "growth",
                "2N / baseline");
    bool ok = true;
    auto row = [&](const char *name, double a, double b, double baseline) {
        const double growth = b / std::max(a, 1e-3);
        std::printf("%-28s %10.1f %10.1f %8.2f %16.1f\n", name, a, b, growth,
                    b / std::max(baseline, 1e-3));
        ok &= growth <= goal;
    };
    row("build record and view", small.build, large.build, large.buildBaseline);
    row("paint 10 frames (whole, part)", small.paint, large.paint, large.paintBaseline);
    const Times huge = measure(100000);
    std::printf("100000 events: one frame of the whole run and one of a tenth %.1f ms "
                "(filling the picture: %.2f ms)\n",
                huge.paint / 10, huge.paintBaseline / 20);
    std::printf("%s (goal: growth at most %.1f)\n", ok ? "within the goal" : "OVER THE GOAL", goal);
    return ok ? 0 : 1;
}
