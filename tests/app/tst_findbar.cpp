/*
 * Drives the editor's find bar the way a user does: Ctrl+F on the drawing, typed text, Enter,
 * Shift+Enter and Escape. FindFixture opens a saved network of five components spread over a scene
 * much larger than a screen. Each test can then check both which component was selected and that
 * the view scrolled to put it at its centre. The rows cover case-insensitive matching on any part
 * of a name, matches taken in the order the components were made, and a status label that gives
 * the position or the missing name.
 */
#include <QAction>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "editor/drawingtools.h"
#include "editor/findbar.h"
#include "editor/selection.h"
#include "model/designercomponent.h"
#include "model/itemqueries.h"
#include "support/editorfixture.h"
#include "support/networkfile.h"
#include "support/networkbuilder.h"
#include "support/testsettings.h"

// A window with a network spread far beyond one screen, in this order of making:
// "alpha" (top-left corner), "Beta-1" (far right), link "BETA-link" (far down), "beta-2"
// (middle), "gamma".
class FindFixture
{
public:
    // Writes the components into a network document in the temporary folder and opens it in the
    // fixture's window. opened stays false if the window, the folder or the open fails.
    FindFixture()
    {
        const QList<PlacedComponent> components{
            {QStringLiteral("GridNode"), QStringLiteral("alpha"), {0, 0}},
            {QStringLiteral("GridNode"), QStringLiteral("Beta-1"), {2600, 300}},
            {QStringLiteral("Link"), QStringLiteral("BETA-link"), {400, 2200}},
            {QStringLiteral("GridNode"), QStringLiteral("beta-2"), {1300, 1200}},
            {QStringLiteral("GridNode"), QStringLiteral("gamma"), {700, 600}},
        };
        opened = f.isReady() && folder.isValid() && openNetwork(f.window, folder, networkDocument(components));
        // The pointer is taken even after a failed open. Every test checks isReady before using
        // it.
        bar = &f.window.drawingTools().findBar();
    }

    bool isReady() const { return opened; }

    // Ctrl+F, then the text typed into the bar.
    void find(const QString &text)
    {
        // Sent to the graphics view, so the shortcut is reached from the drawing, where the user's
        // keyboard is.
        QTest::keyClick(f.window.ui().graphicsView, Qt::Key_F, Qt::ControlModifier);
        // Typed one character at a time, so the bar searches after each keystroke, as with
        // "gammax" below.
        QTest::keyClicks(bar->field(), text);
    }

    QString selectedName()
    {
        // Gives a name only when exactly one item is selected. Otherwise it gives text like "0
        // selected", which fails any comparison with a name and shows the count in the message.
        const ItemSet &selected = f.window.selection().items();
        if (selected.size() != 1)
            return QStringLiteral("%1 selected").arg(selected.size());
        return static_cast<DesignerComponent *>(selected.first())->name();
    }

    // How far, in pixels, the item's centre is from the middle of the view.
    qreal offCentre(const QString &name)
    {
        QGraphicsView *view = f.window.ui().graphicsView;
        const QPointF centre = findComponent(f.window.scene(), name)->sceneBoundingRect().center();
        // Maps the item's scene centre into viewport pixels and measures its distance from the
        // viewport's middle. For example, (401, 300) in an 800×600 viewport is 1 px off.
        return QLineF(view->viewportTransform().map(centre), QRectF(view->viewport()->rect()).center()).length();
    }

    EditorFixture f;
    QTemporaryDir folder;
    FindBar *bar = nullptr;

private:
    bool opened = false;
};

class TstFindBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fresh settings each time, so the bar's remembered text or window state from one test cannot
    // reach the next.
    void init() { resetTestSettings(); }

    void findSelectsAndCentres_data();
    void findSelectsAndCentres();
    void enterGoesThroughTheMatches_data();
    void enterGoesThroughTheMatches();
    void nothingMatches();
    void escapeClosesTheBarOnly();
};

void TstFindBar::findSelectsAndCentres_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");
    QTest::addRow("whole name") << "gamma" << "gamma";
    // Typing "BETA-1" finds "Beta-1", so matching ignores case.
    QTest::addRow("other case, far right") << "BETA-1" << "Beta-1";
    QTest::addRow("part of a link's name, far down") << "A-LI" << "BETA-link";
    // alpha sits at (0, 0), the scene's corner. It must still end up centred within a pixel.
    QTest::addRow("at the scene's corner") << "alp" << "alpha";
}

void TstFindBar::findSelectsAndCentres()
{
    QFETCH(QString, text);
    QFETCH(QString, found);
    FindFixture t;
    QVERIFY(t.isReady());
    t.find(text);
    QVERIFY(t.bar->isVisible());
    QCOMPARE(t.selectedName(), found);
    // One pixel of slack allows for rounding when the view centres on a fractional point.
    QVERIFY2(t.offCentre(found) <= 1, qPrintable(QString::number(t.offCentre(found))));
    QCOMPARE(t.bar->status()->text(), QStringLiteral("1 of 1"));
}

// "beta" matches Beta-1, BETA-link and beta-2, in the order they were made.
void TstFindBar::enterGoesThroughTheMatches_data()
{
    QTest::addColumn<QList<int>>("keys"); // Enter, or Shift+Enter as -1
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("status");
    QTest::addRow("typing finds the first") << QList<int>{} << "Beta-1" << "1 of 3";
    QTest::addRow("Enter, the next") << QList<int>{1} << "BETA-link" << "2 of 3";
    // Three Enters from the first of three matches go Beta-1, BETA-link, beta-2, then wrap back to
    // Beta-1.
    QTest::addRow("Enter past the last, the first") << QList<int>{1, 1, 1} << "Beta-1" << "1 of 3";
    // Shift+Enter wraps backwards from the first match to the last, beta-2.
    QTest::addRow("Shift+Enter from the first, the last") << QList<int>{-1} << "beta-2" << "3 of 3";
    QTest::addRow("Enter then Shift+Enter") << QList<int>{1, 1, -1} << "BETA-link" << "2 of 3";
}

void TstFindBar::enterGoesThroughTheMatches()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, found);
    QFETCH(QString, status);
    FindFixture t;
    QVERIFY(t.isReady());
    t.find(QStringLiteral("beta"));
    for (int key : keys)
        QTest::keyClick(t.bar->field(), Qt::Key_Return, key < 0 ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(t.selectedName(), found);
    QCOMPARE(t.bar->status()->text(), status);
    QVERIFY(t.offCentre(found) <= 1);
}

void TstFindBar::nothingMatches()
{
    FindFixture t;
    QVERIFY(t.isReady());
    t.find(QStringLiteral("gamma"));
    QCOMPARE(t.selectedName(), QStringLiteral("gamma"));
    // Adds x to make "gammax", which matches nothing.
    QTest::keyClicks(t.bar->field(), QStringLiteral("x"));
    QCOMPARE(t.bar->status()->text(), QStringLiteral("No component named \"gammax\""));
    // Enter with no match leaves the earlier selection of gamma in place, and the message stays.
    QTest::keyClick(t.bar->field(), Qt::Key_Return);
    QCOMPARE(t.selectedName(), QStringLiteral("gamma"));
    QCOMPARE(t.bar->status()->text(), QStringLiteral("No component named \"gammax\""));
}

// Escape in the bar closes it and gives the keyboard back to the drawing; it is not the
// window's Escape, which would clear the simulation display.
void TstFindBar::escapeClosesTheBarOnly()
{
    FindFixture t;
    QVERIFY(t.isReady());
    // Counts triggers of the window's Cancel action, to prove that Escape in the bar never reaches
    // it.
    QSignalSpy cancels(t.f.window.ui().actionCancel, &QAction::triggered);
    t.find(QStringLiteral("gam"));
    // QTRY, because focus moves to the field through the event loop after Ctrl+F.
    QTRY_VERIFY(t.bar->field()->hasFocus());
    QTest::keyClick(t.bar->field(), Qt::Key_Escape);
    QVERIFY(!t.bar->isVisible());
    QCOMPARE(cancels.count(), 0);
    // The graphics view gets focus back, so the drawing's keys work again at once.
    QTRY_VERIFY(t.f.window.ui().graphicsView->hasFocus());
    // Found again, the text is still there, selected for typing over it.
    t.f.window.ui().actionFind->trigger();
    QVERIFY(t.bar->isVisible());
    QCOMPARE(t.bar->field()->selectedText(), QStringLiteral("gam"));
}

QTEST_MAIN(TstFindBar)
#include "tst_findbar.moc"
