/*
 * Tests TimelineView, which draws a RunRecord as one row per host, with computing bars in an
 * execution band and transfer bars in a transfer band. The fill helper records a fixed
 * master/worker run. The Shown fixture ties a record to a shown view. TimelineFrame maps times and
 * rows to pixels, so tests can grab the viewport and compare pixel colours with near. Synthetic
 * wheel, mouse and help events then drive zoom, pan, drag selection, double-click fit, tool tips
 * and host clicks. The tests check the visible time window and whether the view still follows the
 * run, the frame timer that batches repaints, and the PNG, SVG and CSV exports.
 */
#include <QBuffer>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

#include "graphs/csvtable.h"
#include "graphs/runrecord.h"
#include "graphs/timelinepainter.h"
#include "graphs/timelineview.h"

namespace {

// Every test resizes its view to this size, so frame geometry is the same from test to test.
const QSize ViewSize(900, 320);
// Row order follows this list: Tremblay is row 0, Jupiter row 1 and Fafard row 2.
const QStringList Hosts{"Tremblay", "Jupiter", "Fafard"};

// A small master/worker run. Tremblay sends Task 0 to Jupiter (a traced transfer, 0 to 0.5)
// and Task 1 to Fafard (whose end is not traced, at 0.5); Jupiter computes from 0.5 to 1.5,
// Fafard from 2 to 4, and Jupiter again from 3 to 3.25. Task 1's end may be traced too, at 0.75.
void fill(RunRecord &record, bool task1Traced = false)
{
    record.addHosts(Hosts);
    // Task 0 is given a size of 1e6 bytes; Task 1 below is not, and its tool tip then reads "Size:
    // not traced".
    record.addTaskPut("Tremblay", "Jupiter", "Task 0", 0, 1e6);
    record.addTransferEnd("Jupiter", "Task 0", 0.5);
    record.addTaskPut("Tremblay", "Fafard", "Task 1", 0.5);
    record.addExecutionStart("Jupiter", "worker", 2, "2e+06 flops", 0.5);
    if (task1Traced)
        record.addTransferEnd("Fafard", "Task 1", 0.75);
    record.addExecutionFinish("Jupiter", "worker", 2, "2e+06 flops", 1.5);
    record.addExecutionStart("Fafard", "worker", 3, "4e+06 flops", 2);
    record.addExecutionFinish("Fafard", "worker", 3, "4e+06 flops", 4);
    record.addExecutionStart("Jupiter", "worker", 2, "5e+05 flops", 3);
    record.addExecutionFinish("Jupiter", "worker", 2, "5e+05 flops", 3.25);
    // The run ends at 4, and the view's default window is 0 to 4 × 1.02 = 4.08.
    record.finish(4);
}

// Where the middle of an execution bar or a transfer bar of a row lies at a time.
QPoint executionPoint(const TimelineFrame &f, int row, double t)
{
    // The x comes from the frame's time-to-pixel map, rounded to the nearest pixel. The y is 10 px
    // below the row's top, inside its execution band; transferPoint uses 20 px for the transfer
    // band. For example, row 1 gives rowTop(1) + 10.
    return QPoint(int(std::lround(f.xOf(t))), f.rowTop(row) + 10);
}

QPoint transferPoint(const TimelineFrame &f, int row, double t)
{
    return QPoint(int(std::lround(f.xOf(t))), f.rowTop(row) + 20);
}

// Each channel may differ by up to 11 to allow for antialiasing: (200,100,50) is near (210,100,50)
// but not near (212,100,50).
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12
        && std::abs(a.blue() - b.blue()) < 12;
}

struct Shown
{
    // The record is declared before the view, so it is destroyed after the view that points to it.
    RunRecord record;
    TimelineView view;
    Shown()
    {
        fill(record);
        view.setRecord(&record, Hosts);
        view.resize(ViewSize);
        view.show();
    }
    // Only the viewport is grabbed, so frame coordinates apply to the image without any offset.
    QImage picture() { return view.viewport()->grab().toImage(); }
    QWidget *viewport() { return view.viewport(); }
};

void wheel(QWidget *target, const QPoint &at, int notches, Qt::KeyboardModifiers modifiers)
{
    // One notch is an angleDelta of 120, the standard wheel step; positive values zoom in or
    // scroll toward the top, as the tests below rely on.
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

// The timeline: rows and bars where the record puts them, tool tips, clicks, zoom, pan, fit,
// live updates and exports.
class TstTimelineView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barsWhereTheRecordPutsThem_data();
    void barsWhereTheRecordPutsThem();
    void idleTimeStaysEmpty();
    void toolTipsDescribeBars_data();
    void toolTipsDescribeBars();
    void clickOnBarReportsItsHost();
    void ctrlWheelZoomsAroundPointer();
    void dragSelectsRange();
    void shiftWheelAndScrollBarPan();
    void doubleClickFits();
    void growingRecordRepaintsOncePerFrame();
    void exports_data();
    void exports();
    void exportErrors();
    void zoomedPictureStaysWithinThePlot_data();
    void zoomedPictureStaysWithinThePlot();
    void legendNamesArrowsOnlyWhenDrawn_data();
    void legendNamesArrowsOnlyWhenDrawn();
    void rowsScrollWhenTheyDoNotFit();
};

void TstTimelineView::barsWhereTheRecordPutsThem_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("time");
    QTest::addColumn<bool>("execution");
    QTest::addRow("Jupiter computes") << 1 << 1.0 << true;
    QTest::addRow("Fafard computes") << 2 << 3.0 << true;
    QTest::addRow("Jupiter's short execution") << 1 << 3.125 << true;
    QTest::addRow("transfer on the sender's row") << 0 << 0.25 << false;
    QTest::addRow("transfer on the receiver's row") << 1 << 0.25 << false;
}

void TstTimelineView::barsWhereTheRecordPutsThem()
{
    QFETCH(int, row);
    QFETCH(double, time);
    QFETCH(bool, execution);
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    const TimelineFrame f = shown.view.frame();
    QCOMPARE(f.hosts, Hosts);
    const QImage picture = shown.picture();
    // Which band to probe follows from the bar kind; a transfer shows on both the sender's and the
    // receiver's rows.
    const QPoint at = execution ? executionPoint(f, row, time) : transferPoint(f, row, time);
    const QColor expected = execution ? TimelinePainter::computingColour()
                                      : TimelinePainter::communicatingColour();
    QVERIFY2(near(picture.pixelColor(at), expected),
             qPrintable(picture.pixelColor(at).name()));
    // The other band of the row at that moment holds nothing of that colour.
    const QPoint other = execution ? transferPoint(f, row, time) : executionPoint(f, row, time);
    QVERIFY(!near(picture.pixelColor(other), expected));
}

void TstTimelineView::idleTimeStaysEmpty()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    const TimelineFrame f = shown.view.frame();
    const QImage picture = shown.picture();
    // Jupiter rests between 1.5 and 3; Fafard before 2 (its task's end is not traced, so no
    // transfer bar); Tremblay never computes.
    for (double t : {1.7, 2.2, 2.8})
        QVERIFY(!near(picture.pixelColor(executionPoint(f, 1, t)), TimelinePainter::computingColour()));
    for (double t : {1.0, 1.9})
        QVERIFY(!near(picture.pixelColor(executionPoint(f, 2, t)), TimelinePainter::computingColour()));
    for (double t : {0.25, 1.0, 3.0})
        QVERIFY(!near(picture.pixelColor(executionPoint(f, 0, t)), TimelinePainter::computingColour()));
    // The bar ends where the execution ends, to the pixel.
    const int end = int(std::lround(f.xOf(1.5)));
    QVERIFY(near(picture.pixelColor(end - 2, f.rowTop(1) + 10), TimelinePainter::computingColour()));
    QVERIFY(!near(picture.pixelColor(end + 2, f.rowTop(1) + 10), TimelinePainter::computingColour()));
}

void TstTimelineView::toolTipsDescribeBars_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("time");
    QTest::addColumn<bool>("execution");
    QTest::addColumn<QStringList>("lines");
    QTest::addRow("execution")
        << 1 << 1.0 << true
        << QStringList{"Execution on Jupiter", "Actor: worker (2)", "Start: 0.5 s", "End: 1.5 s",
                       "Duration: 1 s", "Flops: 2000000"};
    QTest::addRow("traced transfer on the receiver's row")
        << 1 << 0.25 << false
        << QStringList{"Transfer from Tremblay to Jupiter", "Task: Task 0", "Size: 1000000 bytes",
                       "Start: 0 s", "End: 0.5 s", "Duration: 0.5 s"};
    QTest::addRow("transfer whose end is not traced")
        << 0 << 0.5 << false
        << QStringList{"Transfer from Tremblay to Fafard", "Task: Task 1", "Size: not traced",
                       "Start: 0.5 s", "End: not traced"};
}

void TstTimelineView::toolTipsDescribeBars()
{
    QFETCH(int, row);
    QFETCH(double, time);
    QFETCH(bool, execution);
    QFETCH(QStringList, lines);
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    const TimelineFrame f = shown.view.frame();
    const QPoint at = execution ? executionPoint(f, row, time) : transferPoint(f, row, time);
    // The help event goes straight to the viewport at the probe point, the same path a hover tool
    // tip takes.
    QHelpEvent help(QEvent::ToolTip, at, shown.viewport()->mapToGlobal(at));
    QApplication::sendEvent(shown.viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text().split('\n'), lines);

    // Where nothing is drawn there is no tool tip.
    const QPoint empty = executionPoint(f, 0, 2.0);
    QHelpEvent none(QEvent::ToolTip, empty, shown.viewport()->mapToGlobal(empty));
    QApplication::sendEvent(shown.viewport(), &none);
    // QTRY waits, because an open tool tip may take a moment to hide.
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TstTimelineView::clickOnBarReportsItsHost()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    QSignalSpy clicked(&shown.view, &TimelineView::hostClicked);
    const TimelineFrame f = shown.view.frame();
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, executionPoint(f, 2, 3.0));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.takeFirst().first().toString(), QStringLiteral("Fafard"));
    // A transfer bar on the receiver's row reports the receiver.
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, transferPoint(f, 1, 0.25));
    QCOMPARE(clicked.takeFirst().first().toString(), QStringLiteral("Jupiter"));
    // Empty time reports nothing, and a click does not change the window.
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, executionPoint(f, 0, 2.0));
    QVERIFY(clicked.isEmpty());
    // Clicks leave the view following the run; only zooming, dragging or setting a range stops
    // that.
    QVERIFY(shown.view.isFollowing());
}

void TstTimelineView::ctrlWheelZoomsAroundPointer()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    const TimelineFrame before = shown.view.frame();
    QCOMPARE(shown.view.timeStart(), 0.0);
    QCOMPARE(shown.view.timeEnd(), 4 * 1.02);
    const QPoint pointer = executionPoint(before, 1, 3.0);
    // This is the time under the pointer, which zooming must keep in place.
    const double under = before.timeAt(pointer.x());

    wheel(shown.viewport(), pointer, 1, Qt::NoModifier); // scrolls rows, does not zoom
    QCOMPARE(shown.view.timeEnd(), 4 * 1.02);

    wheel(shown.viewport(), pointer, 2, Qt::ControlModifier);
    QVERIFY(!shown.view.isFollowing());
    const double span = shown.view.timeEnd() - shown.view.timeStart();
    // Two notches shrink the span to 0.8² = 0.64 of 4.08, which is 2.6112 s, with the pointer's
    // time fixed to within 1e-9.
    QVERIFY(std::fabs(span - 4 * 1.02 * 0.64) < 1e-9);
    QVERIFY(std::fabs(shown.view.frame().timeAt(pointer.x()) - under) < 1e-9);

    // Zoomed in, the short execution is wide enough to be found under its middle.
    wheel(shown.viewport(), pointer, 6, Qt::ControlModifier);
    // Six more notches give 2.6112 × 0.8⁶ ≈ 0.685 s, wide enough that the 3 to 3.25 execution
    // covers many pixels.
    QVERIFY(shown.view.timeEnd() - shown.view.timeStart() < 1);
    const QImage picture = shown.picture();
    QVERIFY(near(picture.pixelColor(executionPoint(shown.view.frame(), 1, 3.1)),
                 TimelinePainter::computingColour()));

    // Zooming out past the whole run snaps back to the default window, and the view follows the
    // run again.
    wheel(shown.viewport(), pointer, -30, Qt::ControlModifier); // out past the whole run
    QVERIFY(shown.view.isFollowing());
    QCOMPARE(shown.view.timeStart(), 0.0);
    QCOMPARE(shown.view.timeEnd(), 4 * 1.02);
}

void TstTimelineView::dragSelectsRange()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    const TimelineFrame f = shown.view.frame();
    const QPoint from = executionPoint(f, 0, 1.0);
    const QPoint to = executionPoint(f, 2, 3.0); // a drag may cross rows
    QTest::mousePress(shown.viewport(), Qt::LeftButton, {}, from);
    // The move is built by hand so it reports the left button as held, which makes it a drag.
    QMouseEvent move(QEvent::MouseMove, to, shown.viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shown.viewport(), &move);
    QTest::mouseRelease(shown.viewport(), Qt::LeftButton, {}, to);
    // One pixel's worth of time is the tolerance, since press and release points are rounded to
    // whole pixels.
    const double pixel = (f.t1 - f.t0) / f.plotRect().width();
    QVERIFY(std::fabs(shown.view.timeStart() - 1.0) <= pixel);
    QVERIFY(std::fabs(shown.view.timeEnd() - 3.0) <= pixel);
    QVERIFY(!shown.view.isFollowing());
}

void TstTimelineView::shiftWheelAndScrollBarPan()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    // A window 1 s wide is narrower than the run, so the horizontal scroll bar gets a range.
    shown.view.setTimeRange(1, 2);
    QScrollBar *bar = shown.view.horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    const int value = bar->value();

    // One negative Shift notch pans later in time and keeps the width at 1 s; the scroll bar moves
    // with it.
    wheel(shown.viewport(), executionPoint(shown.view.frame(), 1, 1.5), -1, Qt::ShiftModifier);
    QVERIFY(shown.view.timeStart() > 1);
    QVERIFY(std::fabs(shown.view.timeEnd() - shown.view.timeStart() - 1) < 1e-9);
    QVERIFY(bar->value() > value); // the bar follows the window

    bar->setValue(0);
    // Moving the bar to 0 puts the window at 0 to 1, and moving it to the maximum puts its end
    // near 4.08.
    QCOMPARE(shown.view.timeStart(), 0.0);
    QVERIFY(std::fabs(shown.view.timeEnd() - 1) < 1e-9);
    bar->setValue(bar->maximum());
    QVERIFY(std::fabs(shown.view.timeEnd() - 4 * 1.02) < 0.01);
}

void TstTimelineView::doubleClickFits()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    shown.view.setTimeRange(2, 2.5);
    // A double click anywhere restores the default window and resumes following.
    QTest::mouseDClick(shown.viewport(), Qt::LeftButton, {}, executionPoint(shown.view.frame(), 1, 2.2));
    QVERIFY(shown.view.isFollowing());
    QCOMPARE(shown.view.timeStart(), 0.0);
    QCOMPARE(shown.view.timeEnd(), 4 * 1.02);
}

void TstTimelineView::growingRecordRepaintsOncePerFrame()
{
    RunRecord record;
    record.addHosts(Hosts);
    TimelineView view;
    view.setRecord(&record, Hosts);
    view.resize(ViewSize);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *frameTimer = view.findChild<QTimer *>(QStringLiteral("frameTimer"));
    QVERIFY(frameTimer);
    int paints = 0;
    // The filter counts Paint events on the viewport and returns false, so painting still happens.
    struct Counter : QObject
    {
        int *count;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &paints;
    view.viewport()->installEventFilter(&counter);
    // Paints left over from showing the view are processed before the counter is reset.
    QCoreApplication::processEvents();
    paints = 0;

    // Many events within one frame: one repaint, once the frame's timer has run.
    for (int i = 0; i < 200; ++i) {
        record.addExecutionStart("Jupiter", "worker", 2, "x", i * 0.1);
        record.addExecutionFinish("Jupiter", "worker", 2, "x", i * 0.1 + 0.05);
        view.recordChanged();
        QVERIFY(frameTimer->isActive());
    }
    // The timer's 16 ms interval is about one frame at 60 Hz, and no paint has happened before it
    // fires.
    QCOMPARE(frameTimer->interval(), 16);
    QCOMPARE(paints, 0);
    QTRY_VERIFY(!frameTimer->isActive());
    // After the timer fires, the 400 changes lead to exactly one repaint.
    QTRY_COMPARE(paints, 1);
    // The view follows the run's growth while the user has not zoomed.
    QCOMPARE(view.timeEnd(), record.lastTime() * 1.02);
    const TimelineFrame f = view.frame();
    QVERIFY(near(view.viewport()->grab().toImage().pixelColor(executionPoint(f, 1, 19.925)),
                 TimelinePainter::computingColour()));

    // Zoomed, the window stays where the user put it.
    view.setTimeRange(1, 2);
    record.addExecutionStart("Fafard", "worker", 3, "x", 30);
    view.recordChanged();
    QTRY_VERIFY(!frameTimer->isActive());
    QCOMPARE(view.timeStart(), 1.0);
    QCOMPARE(view.timeEnd(), 2.0);
}

void TstTimelineView::exports_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("PNG") << "timeline.png";
    QTest::addRow("SVG") << "timeline.svg";
    QTest::addRow("CSV") << "events.csv";
}

void TstTimelineView::exports()
{
    QFETCH(QString, name);
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QString error;
    QVERIFY2(shown.view.saveAs(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    // Exports are as wide as the viewport but only as tall as the header, the three rows and the
    // axis, not the viewport's full height.
    const QSize picture(shown.viewport()->width(), TimelineFrame::HeaderHeight
                                                       + 3 * TimelineFrame::RowHeight
                                                       + TimelineFrame::AxisHeight);
    if (name.endsWith(".png")) {
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        QCOMPARE(image.size(), picture);
        // Jupiter's first execution is there, where the view draws it.
        TimelineFrame f = shown.view.frame();
        // Giving the frame the picture's size makes executionPoint map into the exported image.
        f.size = picture;
        QVERIFY(near(image.pixelColor(executionPoint(f, 1, 1.0)), TimelinePainter::computingColour()));
    } else if (name.endsWith(".svg")) {
        QSvgRenderer renderer(bytes);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), picture));
        for (const QString &host : Hosts)
            QVERIFY2(bytes.contains(host.toUtf8()), qPrintable(host));
        QVERIFY(bytes.contains("Computing"));
    } else {
        const QList<QStringList> rows = parseCsv(bytes);
        // The CSV holds a header plus one row for each record entry from firstId up to endId.
        QCOMPARE(rows.size(), 1 + int(shown.record.endId() - shown.record.firstId()));
        QCOMPARE(rows.first(), (QStringList{"kind", "host", "actor", "start", "end", "peer",
                                            "size", "flops", "text"}));
        // Execution rows leave peer and size empty and give flops as a number; transfer rows sit
        // on the sender, with the receiver as peer and no actor or flops.
        QVERIFY(rows.contains(QStringList{"execution", "Fafard", "worker", "2", "4", "", "",
                                          "4000000", "4e+06 flops"}));
        QVERIFY(rows.contains(QStringList{"transfer", "Tremblay", "", "0", "0.5", "Jupiter",
                                          "1000000", "", "Task 0"}));
    }
}

void TstTimelineView::exportErrors()
{
    Shown shown;
    QTemporaryDir dir;
    QString error;
    // The ".jpg" export is refused before any file is made, and the error lists the supported
    // suffixes.
    QVERIFY(!shown.view.saveAs(dir.filePath("timeline.jpg"), &error));
    QVERIFY(error.contains(".png") && error.contains(".csv"));
    QVERIFY(!QFile::exists(dir.filePath("timeline.jpg")));

    // A missing folder makes the write fail, and the error names the file.
    const QString missing = dir.filePath("no such folder/timeline.png");
    QVERIFY(!shown.view.saveAs(missing, &error));
    QVERIFY2(error.contains("timeline.png"), qPrintable(error));
}

void TstTimelineView::zoomedPictureStaysWithinThePlot_data()
{
    QTest::addColumn<QString>("format");
    QTest::addRow("PNG") << "png";
    // An SVG painter keeps no clip: a zoomed view once ran its bars over the host names.
    QTest::addRow("SVG") << "svg";
}

void TstTimelineView::zoomedPictureStaysWithinThePlot()
{
    QFETCH(QString, format);
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    // Jupiter computes from 0.5 to 1.5 and Fafard from 2 to 4: both run past the window.
    shown.view.setTimeRange(1, 3);
    TimelineFrame f = shown.view.frame();
    f.size = QSize(shown.viewport()->width(), TimelineFrame::HeaderHeight + 3 * TimelineFrame::RowHeight
                                                  + TimelineFrame::AxisHeight);
    QImage image(f.size, QImage::Format_ARGB32);
    if (format == "png") {
        QVERIFY(image.loadFromData(shown.view.pngData(), "PNG"));
    } else {
        QSvgRenderer renderer(shown.view.svgData());
        QVERIFY(renderer.isValid());
        // The SVG is drawn onto a white image so its pixels can be checked the same way as the
        // PNG's.
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
    }
    QCOMPARE(image.size(), f.size);
    const QRect plot = f.plotRect();
    const QColor computing = TimelinePainter::computingColour();
    const int jupiter = f.rowTop(1) + 10;
    const int fafard = f.rowTop(2) + 10;
    // The bars reach the plot's edges ...
    QVERIFY(near(image.pixelColor(plot.left() + 3, jupiter), computing));
    QVERIFY(near(image.pixelColor(plot.right() - 3, fafard), computing));
    // ... and stop there: nothing of them under the host names or in the right margin.
    for (int x = 0; x < plot.left() - 1; ++x)
        QVERIFY2(!near(image.pixelColor(x, jupiter), computing), qPrintable(QString::number(x)));
    for (int x = plot.right() + 2; x < f.size.width(); ++x)
        QVERIFY2(!near(image.pixelColor(x, fafard), computing), qPrintable(QString::number(x)));
}

void TstTimelineView::legendNamesArrowsOnlyWhenDrawn_data()
{
    QTest::addColumn<bool>("allTraced");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("named");
    // Task 1 is sent to Fafard at 0.5 and its end is not traced: an arrow.
    QTest::addRow("an untraced transfer in view") << false << 0.0 << 4.0 << true;
    QTest::addRow("zoomed away from it") << false << 1.0 << 3.0 << false;
    QTest::addRow("every transfer traced") << true << 0.0 << 4.0 << false;
}

void TstTimelineView::legendNamesArrowsOnlyWhenDrawn()
{
    QFETCH(bool, allTraced);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, named);
    RunRecord record;
    fill(record, allTraced);
    TimelineView view;
    view.setRecord(&record, Hosts);
    view.resize(ViewSize);
    view.setTimeRange(start, end);
    // The view is never shown; svgData draws from its size and the range set just above.
    const QByteArray svg = view.svgData();
    QVERIFY(svg.contains("Computing"));
    QCOMPARE(svg.contains("Task sent"), named);
}

void TstTimelineView::rowsScrollWhenTheyDoNotFit()
{
    RunRecord record;
    QStringList hosts;
    // Forty hosts cannot fit into 320 px of rows, so the vertical scroll bar gets a range.
    for (int i = 0; i < 40; ++i)
        hosts << QStringLiteral("node-%1").arg(i);
    record.addHosts(hosts);
    record.addExecutionStart("node-39", "w", 1, "x", 1);
    record.addExecutionFinish("node-39", "w", 1, "x", 2);
    TimelineView view;
    view.setRecord(&record, hosts);
    view.resize(ViewSize);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QScrollBar *bar = view.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const TimelineFrame f = view.frame();
    // Scrolled to the bottom, the frame starts at a later row, and rowTop maps row 39 into the
    // viewport.
    QVERIFY(f.firstRow > 0);
    const QPoint at = executionPoint(f, 39, 1.5);
    QVERIFY(view.viewport()->rect().contains(at));
    QVERIFY(near(view.viewport()->grab().toImage().pixelColor(at), TimelinePainter::computingColour()));
    QSignalSpy clicked(&view, &TimelineView::hostClicked);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(clicked.size(), 1);
    // The click at row 39's bar reports its host, so hit-testing takes the scroll offset into
    // account.
    QCOMPARE(clicked.first().first().toString(), QStringLiteral("node-39"));
}

QTEST_MAIN(TstTimelineView)
#include "tst_timelineview.moc"
