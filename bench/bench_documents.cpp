// Opening and saving large network documents, compared with Qt's DOM doing the parsing or
// the serialising alone. Prints three ratios with their goals:
//   (a) open into the scene / parse into a QDomDocument          goal <= 3
//   (b) save / serialise an equivalent QDomDocument to a file     goal <= 2
//   (c) growth t(2N) / t(N) of open and of save                  goal <= 2.4

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <QApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/netsmith.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "settings/settingsstore.h"

namespace {

// The smallest of several runs: the least disturbed by the rest of the machine.
double bestOf(int runs, const std::function<double()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(run());
    return *std::min_element(times.begin(), times.end());
}

// components components (grid nodes and links alternating on a grid) and as many
// connections, each from a node to a nearby link, every other one with two bends.
void buildNetwork(Netsmith &window, int components)
{
    std::vector<DesignerComponent *> all;
    const int columns = 100;
    for (int i = 0; i < components; ++i) {
        DesignerComponent *component;
        if (i % 2 == 0) {
            auto *node = new GridNode(window.scene(), window.takeNextId());
            node->setPower(1e9 + i);
            component = node;
        } else {
            auto *link = new Link(window.scene(), window.takeNextId());
            link->setBandwidth(1.25e8);
            link->setLatency(0.0005 * i);
            component = link;
        }
        component->setName(QStringLiteral("%1%2").arg(i % 2 ? "L" : "N").arg(i));
        component->setPos((i % columns) * 80.5, (i / columns) * 90.25);
        all.push_back(component);
    }
    for (int i = 0; i < components; ++i) {
        auto *connection = new Connection(window.scene(), window.takeNextId());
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

struct Times
{
    double open = 0;
    double parse = 0;
    double save = 0;
    double serialise = 0;
    qint64 bytes = 0;
};

Times measure(int components, const QString &folder)
{
    Times t;
    const QString path = folder + QStringLiteral("/bench-%1.net").arg(components);
    const QString domPath = folder + QStringLiteral("/dom-%1.net").arg(components);
    {
        // Every window starts empty: a new window reopens the last document.
        setLastOpenedDocument(QString());
        Netsmith window;
        buildNetwork(window, components);
        window.setFilePath(path);
        t.save = bestOf(5, [&window] {
            QElapsedTimer timer;
            timer.start();
            if (!window.fileSave(true))
                qFatal("save failed");
            return timer.nsecsElapsed() / 1e6;
        });
    }
    t.bytes = QFileInfo(path).size();

    t.parse = bestOf(5, [&path] {
        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        file.open(QIODevice::ReadOnly | QIODevice::Text);
        QDomDocument document;
        if (!document.setContent(&file, true))
            qFatal("parse failed");
        return timer.nsecsElapsed() / 1e6;
    });

    QDomDocument equivalent;
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        equivalent.setContent(&file, true);
    }
    t.serialise = bestOf(5, [&equivalent, &domPath] {
        QElapsedTimer timer;
        timer.start();
        QFile file(domPath);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        QTextStream stream(&file);
        equivalent.save(stream, 4);
        stream.flush();
        file.close();
        return timer.nsecsElapsed() / 1e6;
    });

    t.open = bestOf(5, [&path, components] {
        setLastOpenedDocument(QString());
        Netsmith window;
        QElapsedTimer timer;
        timer.start();
        window.fileOpen(path);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (window.scene()->items().size() < components)
            qFatal("open failed");
        return ms;
    });
    return t;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The bench goes through the document commands, which remember the last document; the
    // user's settings are put back as they were.
    const QString lastDocument = lastOpenedDocument();
    const QString lastFolder = lastOpenedDocumentPath();

    QTemporaryDir folder;
    // BENCH_KEEP leaves the documents for a look.
    if (qEnvironmentVariableIsSet("BENCH_KEEP")) {
        folder.setAutoRemove(false);
        std::printf("documents in %s\n", qPrintable(folder.path()));
    }
    // The size can be given as the first argument, for a quicker look.
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const Times small = measure(n, folder.path());
    const Times large = measure(2 * n, folder.path());

    setLastOpenedDocument(lastDocument);
    setLastOpenedDocumentPath(lastFolder);

    for (const Times *t : {&small, &large}) {
        const int components = t == &small ? n : 2 * n;
        std::printf("%d components + %d connections (%lld bytes): open %.1f ms, parse %.1f ms, save %.1f ms, "
                    "DOM serialise %.1f ms\n",
                    components, components, t->bytes, t->open, t->parse, t->save, t->serialise);
    }
    std::printf("(a) open / parse                 %.2f  (goal <= 3)\n", small.open / small.parse);
    std::printf("(b) save / DOM serialise         %.2f  (goal <= 2)\n", small.save / small.serialise);
    std::printf("(c) growth t(2N)/t(N): open %.2f, save %.2f  (goal <= 2.4)\n", large.open / small.open,
                large.save / small.save);
    return 0;
}
