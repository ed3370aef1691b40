/*
 * Tests PaintThrottle, which holds back painting of the widgets it is given until frame() is
 * called. PaintCounter counts paint events on a plain widget, and appendLines fills a QTextEdit
 * with numbered lines. The tests check four things: update() calls paint nothing while the
 * throttle lives; frame() paints only after a noted change or after changes made before the
 * throttle began; a log at its end follows new lines, while one scrolled back stays put; and
 * updates come back once the throttle is destroyed.
 */
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include "rundisplay/paintthrottle.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Appends count lines numbered from from; each append adds one block.
void appendLines(QTextEdit *log, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        log->append(QStringLiteral("line %1").arg(i));
}

} // namespace

class TstPaintThrottle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paintsOnlyInFramesWithChanges();
    void logFollowsItsEndUnlessScrolledBack();
    void logCanBeClearedBetweenFrames();
};

void TstPaintThrottle::paintsOnlyInFramesWithChanges()
{
    PaintCounter drawing;
    drawing.resize(200, 200);
    drawing.show();
    QVERIFY(QTest::qWaitForWindowExposed(&drawing));
    // Waits for the first expose paint, so that later counts start from a settled widget.
    QTRY_VERIFY(drawing.paints > 0);
    {
        PaintThrottle throttle({&drawing}, nullptr);
        drawing.paints = 0;
        for (int i = 0; i < 20; ++i) {
            drawing.update();
            QCoreApplication::processEvents();
        }
        QCOMPARE(drawing.paints, 0);
        // The first frame shows what changed before the throttle began.
        throttle.frame();
        QCOMPARE(drawing.paints, 1);
        drawing.paints = 0;
        throttle.frame(); // nothing shown since the last frame
        QCOMPARE(drawing.paints, 0);
        throttle.noteChange();
        throttle.frame();
        QCOMPARE(drawing.paints, 1);
        // While the throttle lives, the widget's updates stay disabled; leaving the scope turns
        // them back on.
        QVERIFY(!drawing.updatesEnabled());
    }
    QVERIFY(drawing.updatesEnabled());
    drawing.paints = 0;
    drawing.update();
    QTRY_COMPARE(drawing.paints, 1);
}

void TstPaintThrottle::logFollowsItsEndUnlessScrolledBack()
{
    QTextEdit log;
    log.setReadOnly(true);
    log.resize(300, 150);
    log.show();
    QVERIFY(QTest::qWaitForWindowExposed(&log));
    QScrollBar *bar = log.verticalScrollBar();
    {
        // The log is also passed as the second argument; the checks on following the end rely on
        // it.
        PaintThrottle throttle({&log}, &log);
        appendLines(&log, 0, 200);
        // The lines are in the document at once; only their layout waits for the frame.
        QVERIFY(log.toPlainText().endsWith(QStringLiteral("line 199")));
        throttle.noteChange();
        throttle.frame();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());

        bar->setValue(bar->maximum() / 2);
        const int scrolledTo = bar->value();
        appendLines(&log, 200, 100);
        throttle.noteChange();
        throttle.frame();
        QCOMPARE(bar->value(), scrolledTo);

        // Back at the end, the lines appended with no frame are still followed once the throttle
        // is destroyed at the scope's end.
        bar->setValue(bar->maximum());
        appendLines(&log, 300, 100);
    }
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(log.document()->blockCount(), 400);
}

// The output panel's "Clear" works while a run goes on, between two frames.
void TstPaintThrottle::logCanBeClearedBetweenFrames()
{
    QTextEdit log;
    log.resize(300, 150);
    log.show();
    QVERIFY(QTest::qWaitForWindowExposed(&log));
    PaintThrottle throttle({&log}, &log);
    appendLines(&log, 0, 50);
    log.clear();
    appendLines(&log, 50, 2);
    throttle.noteChange();
    throttle.frame();
    QCOMPARE(log.toPlainText(), QStringLiteral("line 50\nline 51"));
    appendLines(&log, 52, 1);
    QCOMPARE(log.toPlainText(), QStringLiteral("line 50\nline 51\nline 52"));
}

QTEST_MAIN(TstPaintThrottle)
#include "tst_paintthrottle.moc"
