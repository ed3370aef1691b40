// Looking around a large network: fitting it into the view, zooming in and out step by step
// around the centre, and panning across, each step painted in full as the window would. Run on
// N and 2N components; prints the time of each gesture and its growth t(2N)/t(N) (goal <= 2.4:
// a gesture costs at most in proportion to what it shows).
//
// Usage: bench_view [components [runs]]   (defaults: 10000 components, best of 3 runs)

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"

#include "privaterunhome.h"

namespace {

double bestOf(int runs, const std::function<double()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(run());
    return *std::min_element(times.begin(), times.end());
}

// Grid nodes and links alternating on a square grid, each node joined to the next link, every
// other connection with two bends.
void buildNetwork(QGraphicsScene *scene, int components)
{
    int nextId = 0;
    std::vector<DesignerComponent *> all;
    int columns = 1;
    while (columns * columns < components)
        ++columns;
    for (int i = 0; i < components; ++i) {
        DesignerComponent *component;
        if (i % 2 == 0)
            component = new GridNode(scene, nextId++);
        else
            component = new Link(scene, nextId++);
        component->setName(QStringLiteral("%1%2").arg(i % 2 ? "L" : "N").arg(i));
        component->setPos((i % columns) * 80.5, (i / columns) * 90.25);
        all.push_back(component);
    }
    for (int i = 0; i + 1 < components; i += 2) {
        auto *connection = new Connection(scene, nextId++);
        connection->setSource(all[i]);
        connection->setDestination(all[i + 1]);
        if (i % 4) {
            const QPointF a = all[i]->pos();
            connection->splitSegment(connection->segments().last(), a + QPointF(30.5, 60));
            connection->splitSegment(connection->segments().last(), a + QPointF(70, 60.125));
        }
    }
    scene->setSceneRect(scene->itemsBoundingRect());
}

// Paints the view's whole viewport, as a frame of the window would.
void paint(QGraphicsView &view, QImage *frame)
{
    QPainter painter(frame);
    view.render(&painter);
}

struct Times
{
    double fit = 0;
    double zoom = 0;
    double pan = 0;
};

Times measure(int components, int runs)
{
    QGraphicsScene scene;
    buildNetwork(&scene, components);
    QGraphicsView view(&scene);
    view.resize(1200, 800);
    view.show();
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    paint(view, &frame); // the index is built once, as when the network was opened

    Times t;
    t.fit = bestOf(runs, [&] {
        view.resetTransform();
        QElapsedTimer timer;
        timer.start();
        view.fitInView(scene.itemsBoundingRect(), Qt::KeepAspectRatio);
        paint(view, &frame);
        return timer.nsecsElapsed() / 1e6;
    });
    // From actual size, ten steps in and ten steps out again, around the middle.
    t.zoom = bestOf(runs, [&] {
        view.resetTransform();
        view.centerOn(scene.sceneRect().center());
        QElapsedTimer timer;
        timer.start();
        for (int step = 0; step < 20; ++step) {
            const qreal factor = step < 10 ? 1.25 : 0.8;
            view.scale(factor, factor);
            paint(view, &frame);
        }
        return timer.nsecsElapsed() / 1e6;
    });
    // At actual size, across the whole width in twenty steps.
    t.pan = bestOf(runs, [&] {
        view.resetTransform();
        view.centerOn(scene.sceneRect().center());
        QScrollBar *bar = view.horizontalScrollBar();
        QElapsedTimer timer;
        timer.start();
        for (int step = 0; step <= 20; ++step) {
            bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) * step / 20);
            paint(view, &frame);
        }
        return timer.nsecsElapsed() / 1e6;
    });
    return t;
}

} // namespace

int main(int argc, char *argv[])
{
    const PrivateRunHome home(false);
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int n = arguments.size() > 1 ? arguments.at(1).toInt() : 10000;
    const int runs = arguments.size() > 2 ? arguments.at(2).toInt() : 3;
    const Times small = measure(n, runs);
    const Times large = measure(2 * n, runs);
    for (const Times *t : {&small, &large}) {
        std::printf("%d components: fit %.1f ms, 20 zoom steps %.1f ms, pan in 21 steps %.1f ms\n",
                    t == &small ? n : 2 * n, t->fit, t->zoom, t->pan);
    }
    std::printf("growth t(2N)/t(N): fit %.2f, zoom %.2f, pan %.2f  (goal <= 2.4)\n", large.fit / small.fit,
                large.zoom / small.zoom, large.pan / small.pan);
    return 0;
}
