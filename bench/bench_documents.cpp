// Opening and saving large network documents, each compared with the bare job measured in the
// same run. Prints these ratios with their goals:
//   (a) open (read the file, make the items in a scene) / read the same file with the XML reader
//       alone                                                           goal <= 3, at N and 2N
//   (b) save / serialise an equivalent QDomDocument to a file           goal <= 2
//   (e) saving a large network (100,000 components) as the window does: time against writing
//       the same bytes with a plain QFile, and memory at the peak of the save above the open
//       network                                          goal <= 1.5 s and <= 300 MB
//   (c) growth t(2N)/t(N) of open and of save                           goal <= 2.4
//   (d) memory of an opened network / memory of the same items made directly   goal <= 2
// and, for information, the work the scene does after opening before it can be drawn (filing
// every item in its index, its first round of events).
//
// Usage: bench_documents [components [runs [large]]]
//   (defaults: 10000 components, best of 5 runs, 100000 components for (e))

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include "editor/documentcontroller.h"
#include "editor/editingcontext.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/itemset.h"
#include "model/link.h"
#include "model/networkdocument.h"

#include "privaterunhome.h"

namespace {

// Runs every job once per round, the jobs of a round one after the other, and keeps the best
// time of each: a job and its baseline see the same state of the machine.
std::vector<double> bestOfRounds(int rounds, const std::vector<std::function<double()>> &jobs)
{
    std::vector<double> best(jobs.size(), 0);
    for (int round = 0; round < rounds; ++round) {
        for (size_t j = 0; j < jobs.size(); ++j) {
            const double ms = jobs[j]();
            best[j] = round == 0 ? ms : std::min(best[j], ms);
        }
    }
    return best;
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// A scene like the window's.
std::unique_ptr<QGraphicsScene> newScene()
{
    return std::make_unique<QGraphicsScene>(0, 0, 1000, 1000);
}

// components components (grid nodes and links alternating on a grid) and as many connections,
// each from a node to a nearby link, every other one with two bends.
void buildNetwork(QGraphicsScene *scene, int components)
{
    int nextId = 0;
    std::vector<DesignerComponent *> all;
    const int columns = 100;
    for (int i = 0; i < components; ++i) {
        DesignerComponent *component;
        if (i % 2 == 0) {
            auto *node = new GridNode(scene, nextId++);
            node->setPower(1e9 + i);
            component = node;
        } else {
            auto *link = new Link(scene, nextId++);
            link->setBandwidth(1.25e8);
            link->setLatency(0.0005 * i);
            component = link;
        }
        component->setName(QStringLiteral("%1%2").arg(i % 2 ? "L" : "N").arg(i));
        component->setPos((i % columns) * 80.5, (i / columns) * 90.25);
        all.push_back(component);
    }
    for (int i = 0; i < components; ++i) {
        auto *connection = new Connection(scene, nextId++);
        DesignerComponent *from = all[i - i % 2];
        DesignerComponent *to = all[(i - i % 2 + 1 + 2 * (i % 2)) % components];
        connection->setSource(from);
        connection->setDestination(to);
        if (i % 2) {
            const QPointF a = from->pos();
            connection->splitSegment(connection->segments().last(), a + QPointF(30.5, 60));
            connection->splitSegment(connection->segments().last(), a + QPointF(70, 60.125));
        }
    }
}

// What saving does: every network item of the scene into a document, written to the file.
void save(QGraphicsScene *scene, const QString &path)
{
    const QByteArray content =
        NetworkDocument::toXml(NetworkDocument::build(ItemQueries::itemsOfType(scene, 0), QStringLiteral("bench")));
    QString error;
    if (!NetworkDocument::writeFile(path, content, &error))
        qFatal("save failed: %s", qPrintable(error));
}

// What opening does: the file read, its items made in the scene.
void open(QGraphicsScene *scene, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    NetworkContent content;
    NetworkDocument::ParseError error;
    if (!NetworkDocument::parse(&file, &content, &error))
        qFatal("parse failed: %s", qPrintable(error.message));
    int nextId = 0;
    ItemSet items;
    items.loadItems(scene, [&nextId] { return nextId++; }, content);
}

struct Times
{
    qint64 bytes = 0;
    double read = 0;
    double open = 0;
    double ready = 0;
    double save = 0;
    double serialise = 0;
};

Times measure(int components, int runs, const QString &folder)
{
    Times t;
    const QString path = folder + QStringLiteral("/bench-%1.net").arg(components);
    const QString domPath = folder + QStringLiteral("/dom-%1.net").arg(components);
    auto built = newScene();
    buildNetwork(built.get(), components);
    save(built.get(), path);
    t.bytes = QFileInfo(path).size();
    QDomDocument equivalent;
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        equivalent.setContent(&file, true);
    }

    const auto saveJob = [&built, &path] {
        QElapsedTimer timer;
        timer.start();
        save(built.get(), path);
        return msSince(timer);
    };
    const auto serialiseJob = [&equivalent, &domPath] {
        QElapsedTimer timer;
        timer.start();
        QFile file(domPath);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        QTextStream stream(&file);
        equivalent.save(stream, 4);
        stream.flush();
        file.close();
        return msSince(timer);
    };
    const auto readJob = [&path] {
        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        file.open(QIODevice::ReadOnly | QIODevice::Text);
        QXmlStreamReader reader(&file);
        qint64 elements = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                ++elements;
        }
        if (reader.hasError() || elements == 0)
            qFatal("read failed");
        return msSince(timer);
    };
    const auto openJob = [&path, components] {
        auto scene = newScene();
        QElapsedTimer timer;
        timer.start();
        open(scene.get(), path);
        const double ms = msSince(timer);
        if (scene->items().size() < 2 * components)
            qFatal("open failed");
        return ms;
    };
    // Until the scene can be drawn: in a view, its events handled and every item in its index.
    const auto readyJob = [&path] {
        auto scene = newScene();
        QGraphicsView view(scene.get());
        QElapsedTimer timer;
        timer.start();
        open(scene.get(), path);
        QCoreApplication::processEvents();
        scene->items(QPointF(1, 1));
        return msSince(timer);
    };
    const std::vector<double> best = bestOfRounds(runs, {saveJob, serialiseJob, readJob, openJob, readyJob});
    t.save = best[0];
    t.serialise = best[1];
    t.read = best[2];
    t.open = best[3];
    t.ready = best[4];
    return t;
}

// Resident memory of this process, now and at its peak since the last reset, in kB.
qint64 statusField(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// In a child process of its own: the peak memory that making a network takes beyond what the
// process held before, in kB. "build" makes the items directly, "open" opens the file.
int memoryChild(const QString &how, int components, const QString &path)
{
    // Fonts, pictures and the reader are set up once per process: not part of a network.
    {
        auto scene = newScene();
        buildNetwork(scene.get(), 2);
        save(scene.get(), path + QStringLiteral(".warm"));
        auto other = newScene();
        open(other.get(), path + QStringLiteral(".warm"));
    }
    const qint64 before = statusField("VmRSS:");
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        qFatal("cannot reset the peak memory");
    reset.close();
    auto scene = newScene();
    if (how == QLatin1String("build"))
        buildNetwork(scene.get(), components);
    else
        open(scene.get(), path);
    std::printf("%lld\n", statusField("VmHWM:") - before);
    return 0;
}

// In a child process of its own: the window's save of a network of that many components, timed,
// with the peak memory it takes above the open network; then the same bytes written with a
// plain QFile. Prints "seconds kB bytes plainSeconds".
int saveChild(int components, const QString &path)
{
    EditingContext context;
    buildNetwork(context.scene(), components);
    // The scene as the window has it after its event loop has run once.
    QCoreApplication::processEvents();
    context.scene()->items(QPointF(1, 1));
    context.setNetworkName(QStringLiteral("bench"));
    context.setFilePath(path);
    DocumentController documents(&context, nullptr);
    const qint64 before = statusField("VmRSS:");
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        qFatal("cannot reset the peak memory");
    reset.close();
    QElapsedTimer timer;
    timer.start();
    if (!documents.writeDocument())
        qFatal("save failed");
    const double saved = timer.nsecsElapsed() / 1e9;
    const qint64 peak = statusField("VmHWM:") - before;

    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    const QByteArray bytes = written.readAll();
    written.close();
    double plain = 1e9;
    for (int i = 0; i < 3; ++i) {
        timer.restart();
        QFile file(path + QStringLiteral(".plain"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("plain write failed");
        file.close();
        plain = std::min(plain, timer.nsecsElapsed() / 1e9);
    }
    std::printf("%f %lld %lld %f\n", saved, peak, qint64(bytes.size()), plain);
    return 0;
}

qint64 memoryOf(const QString &how, int components, const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory"), how, QString::number(components), path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        qFatal("memory measurement failed: %s", child.readAllStandardError().constData());
    return child.readAllStandardOutput().trimmed().toLongLong();
}

} // namespace

int main(int argc, char *argv[])
{
    const PrivateRunHome home;
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("--memory"))
        return memoryChild(arguments.at(2), arguments.at(3).toInt(), arguments.at(4));
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--save"))
        return saveChild(arguments.at(2).toInt(), arguments.at(3));

    QTemporaryDir folder;
    // BENCH_KEEP leaves the documents for a look.
    if (qEnvironmentVariableIsSet("BENCH_KEEP")) {
        folder.setAutoRemove(false);
        std::printf("documents in %s\n", qPrintable(folder.path()));
    }
    const int n = arguments.size() > 1 ? arguments.at(1).toInt() : 10000;
    const int runs = arguments.size() > 2 ? arguments.at(2).toInt() : 5;
    const int saved = arguments.size() > 3 ? arguments.at(3).toInt() : 100000;
    const Times small = measure(n, runs, folder.path());
    const Times large = measure(2 * n, runs, folder.path());

    for (const Times *t : {&small, &large}) {
        const int components = t == &small ? n : 2 * n;
        std::printf("%d components + %d connections (%lld bytes): open %.1f ms, read alone %.1f ms, "
                    "open until drawable %.1f ms, save %.1f ms, DOM serialise %.1f ms\n",
                    components, components, t->bytes, t->open, t->read, t->ready, t->save, t->serialise);
    }
    std::printf("(a) open / read alone            %.2f at N, %.2f at 2N  (goal <= 3)\n", small.open / small.read,
                large.open / large.read);
    std::printf("    open until drawable / read   %.2f at N, %.2f at 2N  (for information)\n", small.ready / small.read,
                large.ready / large.read);
    std::printf("(b) save / DOM serialise         %.2f  (goal <= 2)\n", small.save / small.serialise);
    std::printf("(c) growth t(2N)/t(N): open %.2f, save %.2f  (goal <= 2.4)\n", large.open / small.open,
                large.save / small.save);

    const QString path = folder.path() + QStringLiteral("/bench-%1.net").arg(n);
    const qint64 built = memoryOf(QStringLiteral("build"), n, path);
    const qint64 opened = memoryOf(QStringLiteral("open"), n, path);
    std::printf("memory for %d components + %d connections: made directly %lld kB (%.2f kB per component), "
                "opened %lld kB at its peak (%.2f kB per component)\n",
                n, n, built, double(built) / n, opened, double(opened) / n);
    std::printf("(d) memory opened / made directly  %.2f  (goal <= 2)\n", double(opened) / built);

    QProcess saving;
    saving.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--save"), QString::number(saved), folder.path() + QStringLiteral("/large.net")});
    if (!saving.waitForFinished(-1) || saving.exitCode() != 0)
        qFatal("save measurement failed: %s", saving.readAllStandardError().constData());
    const QList<QByteArray> figures = saving.readAllStandardOutput().trimmed().split(' ');
    const double saveSeconds = figures.value(0).toDouble();
    const double saveMegabytes = figures.value(1).toDouble() / 1024;
    const double plainSeconds = figures.value(3).toDouble();
    std::printf("save of %d components + %d connections (%lld bytes) as the window does: %.2f s, peak %.0f MB above "
                "the open network; the same bytes with a plain QFile %.3f s\n",
                saved, saved, figures.value(2).toLongLong(), saveSeconds, saveMegabytes, plainSeconds);
    std::printf("(e) save / plain QFile write     %.1f   save %.2f s (goal <= 1.5 s), %.0f MB (goal <= 300 MB): %s\n",
                saveSeconds / plainSeconds, saveSeconds, saveMegabytes,
                saveSeconds <= 1.5 && saveMegabytes <= 300 ? "met" : "MISSED");
    return 0;
}
