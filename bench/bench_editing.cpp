// Times the editing of a whole network on networks of N and 2N components and prints how the
// cost of each step grows: select all, drag the selection by a few steps, record the move on
// release, undo and redo it, delete everything and undo the delete. The gestures go through
// the view's viewport as mouse events, and the event loop runs after every step, as it does
// between a user's actions, so that work Qt defers (index updates, repaints) is counted too.
// Doubling the network should roughly double each time (goal: at most 2.4 times).
// Usage: bench_editing [N] (default 3000 components, at least 2000).

#include <QApplication>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#include "app/netsmith.h"
#include "editor/selection.h"
#include "editor/undohistory.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"

#include "privaterunhome.h"
#include "threadclock.h"

namespace {

const double goal = 2.4;
const int dragSteps = 5;

enum Step { SelectAll, Drag, RecordMove, Undo, Redo, DeleteAll, UndoDelete, StepCount };
const char *const stepNames[StepCount] = {"select all",  "drag (press and moves)", "record the move (release)",
                                          "undo the move", "redo the move", "delete all", "undo the delete"};

// Processor time of this thread, the step and the event loop run after it: on a busy machine
// the time the thread waits while other processes run does not count.
double timed(const std::function<void()> &step)
{
    const double start = threadMilliseconds();
    step();
    const double mid = threadMilliseconds();
    QCoreApplication::processEvents();
    if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
        std::fprintf(stderr, "  step %.1f ms, events %.1f ms\n", mid - start, threadMilliseconds() - mid);
    return threadMilliseconds() - start;
}

// A window showing rows of alternating grid nodes and links, each joined to its right-hand
// neighbour; every third connection has an intermediate point. The components stand 120
// units apart, and the scene rectangle grows with the network to hold it: the larger network
// is twice the size, not twice as crowded, so that the times compare the work per item.
struct Network
{
    explicit Network(int components)
    {
        QGraphicsScene *scene = window.scene();
        const int columns = int(std::ceil(std::sqrt(double(components))));
        const double spacing = 120;
        scene->setSceneRect(0, 0, columns * spacing + 100, columns * spacing + 100);
        DesignerComponent *left = nullptr;
        for (int i = 0; i < components; ++i) {
            const int column = i % columns;
            const int row = i / columns;
            DesignerComponent *component = nullptr;
            if ((row + column) % 2 == 0)
                component = new GridNode(scene, window.takeNextId());
            else
                component = new Link(scene, window.takeNextId());
            component->setName(QStringLiteral("C%1").arg(i));
            component->setPos(20 + column * spacing, 20 + row * spacing);
            if (column > 0) {
                auto *connection = new Connection(scene, window.takeNextId());
                connection->setSource(left);
                connection->setDestination(component);
                if (i % 3 == 0) {
                    const QLineF line = connection->segments().first()->line();
                    connection->splitSegment(connection->segments().first(),
                                             line.center() + QPointF(0, spacing / 4));
                }
                ++connections;
            }
            if (i == 0)
                first = component;
            left = component;
        }
        window.show();
        QCoreApplication::processEvents();
        itemCount = components + connections;
    }

    void mouse(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget *viewport = window.ui().graphicsView->viewport();
        const QPoint local = window.ui().graphicsView->mapFromScene(scenePos);
        QMouseEvent event(type, QPointF(local), QPointF(viewport->mapToGlobal(local)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // One round of every step; false when a step did not do what it should.
    bool round(double *times)
    {
        bool correct = true;
        const QPointF start = Connection::anchor(first);
        const QPointF step(7, 5);
        times[SelectAll] = timed([&] { window.editSelectAll(); });
        correct &= window.selection().size() == itemCount;
        times[Drag] = 0;
        times[Drag] += timed([&] { mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton); });
        for (int i = 1; i <= dragSteps; ++i)
            times[Drag] += timed([&] { mouse(QEvent::MouseMove, start + i * step, Qt::NoButton, Qt::LeftButton); });
        const int commands = window.undoHistory().undoCount();
        times[RecordMove] = timed(
            [&] { mouse(QEvent::MouseButtonRelease, start + dragSteps * step, Qt::LeftButton, Qt::NoButton); });
        correct &= Connection::anchor(first) == start + dragSteps * step;
        correct &= window.undoHistory().undoCount() == std::min(commands + 1, UndoHistory::MaxUndoCommands + 1);
        times[Undo] = timed([&] { window.editUndo(); });
        correct &= Connection::anchor(first) == start;
        times[Redo] = timed([&] { window.editRedo(); });
        correct &= Connection::anchor(first) == start + dragSteps * step;
        times[DeleteAll] = timed([&] { window.deleteComponents(); });
        correct &= ItemQueries::itemsOfType(window.scene(), 0).isEmpty();
        times[UndoDelete] = timed([&] { window.editUndo(); });
        correct &= ItemQueries::itemsOfType(window.scene(), 0).size() == itemCount;
        return correct;
    }

    Netsmith window;
    DesignerComponent *first = nullptr;
    int connections = 0;
    int itemCount = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // Settings of its own: the window must not reopen the user's last network.
    const PrivateRunHome home;
    QApplication app(argc, argv);

    const int n = std::max(2000, argc > 1 ? std::atoi(argv[1]) : 3000);
    if (argc > 2) { // exploration: one network only
        Network one(n);
        double times[StepCount];
        for (int r = 0; r < 3; ++r) one.round(times);
        return 0;
    }

    // Both sizes in turn, several rounds, each on a network of its own built for the round and
    // gone before the next one is built: with both networks alive at once, the smaller one's
    // steps ran in a heap the larger one had spread out, and its times said more about the
    // processor's caches than about the editor. The best time of each step is the one least
    // disturbed by whatever else the machine does.
    double best[2][StepCount];
    std::fill(&best[0][0], &best[0][0] + 2 * StepCount, 1e300);
    int connections[2] = {0, 0};
    bool correct = true;
    for (int round = 0; round < 5; ++round) {
        for (int size = 0; size < 2; ++size) {
            Network network(size == 0 ? n : 2 * n);
            connections[size] = network.connections;
            double times[StepCount];
            correct &= network.round(times);
            for (int step = 0; step < StepCount; ++step)
                best[size][step] = std::min(best[size][step], times[step]);
        }
    }
    std::printf("networks of N = %d components (%d connections) and 2N = %d components (%d connections)\n", n,
                connections[0], 2 * n, connections[1]);

    std::printf("times are the best of 5 rounds, in processor time of the GUI thread\n");
    std::printf("%-28s %10s %10s %8s\n", "step", "t(N) ms", "t(2N) ms", "ratio");
    bool fast = true;
    for (int step = 0; step < StepCount; ++step) {
        const double ratio = best[1][step] / best[0][step];
        fast &= ratio <= goal;
        std::printf("%-28s %10.2f %10.2f %8.2f%s\n", stepNames[step], best[0][step], best[1][step], ratio,
                    ratio <= goal ? "" : "  (above the goal)");
    }
    std::printf("goal: every ratio at most %.1f\n", goal);
    std::printf("results %s\n", correct ? "correct: every step did what it should"
                                        : "WRONG: some step did not do what it should");
    return correct && fast ? 0 : 1;
}
