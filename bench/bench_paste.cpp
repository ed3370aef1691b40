// Pasting a large part of a network in the window: how long the paste takes and the longest
// stretch in it during which the window handles no event (it neither repaints nor answers a
// click), against the same for opening the same network as a document, which shows its
// progress, measured in the same run. Goal: no stretch longer than a second however long the
// paste, or the whole paste within a second.
// Usage: bench_paste [components]   (default 100000 components and as many connections)

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/netsmith.h"
#include "editor/drawingtools.h"
#include "editor/networkclipboard.h"
#include "model/itemqueries.h"

#include "privaterunhome.h"

namespace {

// components components, grid nodes and links in turn, each node joined to the next link.
QByteArray network(int components)
{
    QByteArray text = "<network name=\"bench\">\n";
    for (int i = 0; i < components; ++i) {
        const QByteArray kind = i % 2 ? "Link" : "GridNode";
        text += "    <" + kind + ">\n        <x value=\"" + QByteArray::number((i % 200) * 90) + "\"/>\n"
              + "        <y value=\"" + QByteArray::number((i / 200) * 100) + "\"/>\n"
              + "        <name value=\"C" + QByteArray::number(i) + "\"/>\n"
              + (i % 2 ? "        <latency value=\"0.0001\"/>\n        <bandwidth value=\"1.25e+08\"/>\n"
                       : "        <power value=\"1e+09\"/>\n")
              + "    </" + kind + ">\n";
    }
    for (int i = 0; i + 1 < components; i += 2) {
        text += "    <Connection>\n        <source name=\"C" + QByteArray::number(i) + "\"/>\n"
              + "        <destination name=\"C" + QByteArray::number(i + 1) + "\"/>\n    </Connection>\n";
    }
    return text + "</network>\n";
}

struct Freeze
{
    double seconds = 0;
    double longestStretch = 0;
};

// Runs the job with a timer ticking every 10 ms: the longest time between two ticks (or the
// start, or the end) is the longest the window handled no event.
Freeze watch(const std::function<void()> &job)
{
    QElapsedTimer clock;
    double last = 0;
    Freeze freeze;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        const double now = clock.nsecsElapsed() / 1e9;
        freeze.longestStretch = std::max(freeze.longestStretch, now - last);
        last = now;
    });
    ticker.start();
    clock.start();
    job();
    const double end = clock.nsecsElapsed() / 1e9;
    freeze.longestStretch = std::max(freeze.longestStretch, end - last);
    freeze.seconds = end;
    return freeze;
}

} // namespace

int main(int argc, char **argv)
{
    PrivateRunHome home;
    QApplication application(argc, argv);
    const int components = argc > 1 ? std::max(2, atoi(argv[1])) : 100000;
    const QString path = home.filePath(QStringLiteral("bench.net"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(network(components)) < 0)
        return 1;
    file.close();

    Netsmith window(nullptr, Netsmith::StartUp::NoReopen);
    window.resize(1200, 800);
    window.show();
    QCoreApplication::processEvents();
    const Freeze opening = watch([&] { window.openFile(path); });
    QCoreApplication::processEvents();

    window.editSelectAll();
    window.drawingTools().clipboard().copy();
    window.selection().clearSelection();
    QCoreApplication::processEvents();
    const qsizetype before = ItemQueries::itemsOfType(window.scene(), 0).size();
    const Freeze pasting = watch([&] { window.drawingTools().clipboard().paste(); });
    QCoreApplication::processEvents();
    const qsizetype pasted = ItemQueries::itemsOfType(window.scene(), 0).size() - before;
    if (pasted != before) {
        std::printf("the paste made %lld items of %lld\n", qint64(pasted), qint64(before));
        return 1;
    }
    const Freeze undoing = watch([&] { window.editUndo(); });

    std::printf("opening %d components as a document: %.2f s, longest without events %.2f s\n", components,
                opening.seconds, opening.longestStretch);
    std::printf("pasting them: %.2f s, longest without events %.2f s (goal <= 1 s): %s\n", pasting.seconds,
                pasting.longestStretch, pasting.longestStretch <= 1 || pasting.seconds <= 1 ? "met" : "MISSED");
    std::printf("undoing the paste: %.2f s, longest without events %.2f s\n", undoing.seconds,
                undoing.longestStretch);
    return 0;
}
