// Times the Properties panel on a network of 1,000 links and 1,000 grid nodes in a chain (2,000
// connections between them), with the panel and the view shown:
//  - reading a selection of 1,000 links into the panel (goal: at most 50 ms), and what the
//    panel adds to selecting them;
//  - a bandwidth typed for the 1,000 selected links and applied with Enter, which is one
//    command of the history, and its undo, against the baseline of the same change made
//    through the item API directly (Link::setBandwidth on each link; goal: at most 3 times),
//    with the parameters under the names hidden and shown;
//  - for comparison, what measuring and repainting the whole network costs, which every step
//    of the history paid before value changes told what they changed.
// Times are processor time of the GUI thread, the best of several rounds, the event loop run
// after each step (work Qt defers, the repaint, counts too).
// Usage: bench_properties [links [rounds]] (default 1000 links, 7 rounds)

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "editor/editingcontext.h"
#include "editor/propertiespanel.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "model/parameternotes.h"

#include "privaterunhome.h"
#include "threadclock.h"

namespace {

const double refreshGoal = 50;
const double editGoal = 3;
int rounds = 7;

// The step and the event loop run after it.
double timed(const std::function<void()> &step)
{
    const double start = threadMilliseconds();
    step();
    QCoreApplication::processEvents();
    return threadMilliseconds() - start;
}

double best(const std::function<double()> &measure)
{
    double result = 1e300;
    for (int i = 0; i < rounds; ++i)
        result = std::min(result, measure());
    return result;
}

struct Bench
{
    explicit Bench(int count)
    {
        QGraphicsScene *scene = context.scene();
        auto *layout = new QHBoxLayout(&window);
        view = new QGraphicsView(scene, &window);
        panel = new PropertiesPanel(&context, &window);
        layout->addWidget(view, 1);
        layout->addWidget(panel);
        window.resize(1200, 800);
        DesignerComponent *previous = nullptr;
        const int columns = 40;
        for (int i = 0; i < 2 * count; ++i) {
            DesignerComponent *component = nullptr;
            if (i % 2 == 0) {
                auto *node = new GridNode(scene, context.takeNextId());
                node->setPower(1e9);
                component = node;
            } else {
                auto *link = new Link(scene, context.takeNextId());
                link->setBandwidth(1.25e8);
                link->setLatency(1e-4);
                links.push_back(link);
                component = link;
            }
            component->setName(QStringLiteral("C%1").arg(i));
            component->setPos(20 + (i % columns) * 120, 20 + (i / columns) * 120);
            if (previous) {
                auto *connection = new Connection(scene, context.takeNextId());
                connection->setSource(previous);
                connection->setDestination(component);
            }
            previous = component;
        }
        context.extendSceneRect();
        for (Link *link : links)
            selection.insert(link->id(), link);
        window.show();
        QCoreApplication::processEvents();
    }

    void press(QWidget *widget, int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &up);
    }

    // The text typed into the bandwidth field and Enter; true when it reached every link as
    // one command.
    bool typeBandwidth(const QString &text, double expected, double *time)
    {
        QLineEdit *field = panel->field(PropertyChecks::Bandwidth);
        field->setText(text);
        // The typing's own repaint is no part of the edit.
        QCoreApplication::processEvents();
        const int before = context.history().undoCount();
        *time = timed([&] { press(field, Qt::Key_Return); });
        // One command more, unless the history already holds as many as it keeps.
        bool correct = context.history().undoCount() == std::min(before + 1, UndoHistory::MaxUndoCommands + 1);
        for (Link *link : links)
            correct &= link->bandwidth() == expected;
        return correct;
    }

    EditingContext context;
    QWidget window;
    QGraphicsView *view = nullptr;
    PropertiesPanel *panel = nullptr;
    std::vector<Link *> links;
    ItemSet selection;
};

} // namespace

int main(int argc, char **argv)
{
    const PrivateRunHome home;
    QApplication app(argc, argv);
    const int count = std::max(100, argc > 1 ? std::atoi(argv[1]) : 1000);
    rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : rounds);
    Bench bench(count);
    bool correct = true;

    // Reading the selection: the panel's refresh alone, and selecting with and without it.
    bench.context.selection().setSelection(bench.selection, true);
    const double refresh = best([&] { return timed([&] { bench.panel->refresh(); }); });
    correct &= bench.panel->shownComponents().size() == std::size_t(count);
    const auto selectAll = [&] {
        bench.context.selection().clearSelection();
        QCoreApplication::processEvents();
        return timed([&] { bench.context.selection().setSelection(bench.selection, true); });
    };
    const double selectShown = best(selectAll);
    bench.panel->hide();
    const double selectHidden = best(selectAll);
    bench.panel->show();
    QCoreApplication::processEvents();
    correct &= bench.panel->shownComponents().size() == std::size_t(count);

    std::printf("%d links and %d grid nodes in a chain, %zu items in all; best of %d rounds, processor time\n",
                count, count, std::size_t(bench.context.scene()->items().size()), rounds);
    std::printf("%-58s %9s\n", "step", "ms");
    std::printf("%-58s %9.3f%s\n", "panel reads 1,000 selected links (refresh)", refresh,
                refresh <= refreshGoal ? "" : "  (above the goal)");
    std::printf("%-58s %9.3f\n", "select the links, panel shown", selectShown);
    std::printf("%-58s %9.3f\n", "select the links, panel hidden", selectHidden);

    // The fixed cost that every step of the history paid: the whole network measured and
    // repainted.
    const double measure = best([&] {
        return timed([&] {
            bench.context.scene()->update();
            bench.context.extendSceneRect();
        });
    });
    std::printf("%-58s %9.3f\n", "measure and repaint the whole network (for comparison)", measure);

    bool fast = refresh <= refreshGoal;
    for (const bool notes : {false, true}) {
        ParameterNotes::setShown(bench.context.scene(), notes);
        QCoreApplication::processEvents();
        double value = 2e8;
        const double direct = best([&] {
            value = value == 2e8 ? 3e8 : 2e8;
            return timed([&] {
                for (Link *link : bench.links)
                    link->setBandwidth(value);
            });
        });
        // The panel hears nothing of changes made behind the history's back.
        bench.panel->refresh();
        double edit = 1e300;
        double undo = 1e300;
        for (int i = 0; i < rounds; ++i) {
            double t = 0;
            correct &= bench.typeBandwidth(i % 2 ? QStringLiteral("1GBps") : QStringLiteral("2GBps"), i % 2 ? 1e9 : 2e9, &t);
            edit = std::min(edit, t);
            undo = std::min(undo, timed([&] { bench.context.undo(); }));
            bench.context.redo();
        }
        const double ratio = edit / direct;
        const double undoRatio = undo / direct;
        fast &= ratio <= editGoal;
        const char *shown = notes ? "shown" : "hidden";
        std::printf("parameters under the names %s:\n", shown);
        std::printf("  %-56s %9.3f\n", "baseline: Link::setBandwidth on each of the links", direct);
        std::printf("  %-56s %9.3f  ratio %.2f%s\n", "bandwidth typed in the panel, Enter (one command)", edit, ratio,
                    ratio <= editGoal ? "" : "  (above the goal)");
        std::printf("  %-56s %9.3f  ratio %.2f\n", "undo of it", undo, undoRatio);
    }
    std::printf("goals: refresh at most %.0f ms; the edit at most %.0f times the baseline\n", refreshGoal, editGoal);
    std::printf("results %s\n", correct ? "correct: every edit reached every link as one command"
                                        : "WRONG: some edit did not reach every link as one command");
    return correct && fast ? 0 : 1;
}
