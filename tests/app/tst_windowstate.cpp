/*
 * Checks that the main window's geometry, the output panel's visibility and the splitter sizes are
 * stored when the window closes and restored by the next Netsmith window. It also checks that a
 * close cancelled at the message box stores nothing. Settings are reset before each test, so any
 * restored state can only come from the close under test.
 */
#include <QDockWidget>
#include <QMessageBox>
#include <QSplitter>
#include <QTest>

#include "app/netsmith.h"
#include "editor/newgridnode.h"
#include "settings/settingsstore.h"
#include "support/modalscript.h"
#include "support/testsettings.h"

// The window comes back as the user left it: size, place, splitter and output panel.
class TstWindowState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }

    void closedWindowComesBackAsItWas_data();
    void closedWindowComesBackAsItWas();
    void aCancelledCloseRemembersNothing();
};

void TstWindowState::closedWindowComesBackAsItWas_data()
{
    QTest::addColumn<bool>("outputShown");
    QTest::addRow("output panel shown") << true;
    QTest::addRow("output panel hidden") << false;
}

void TstWindowState::closedWindowComesBackAsItWas()
{
    QFETCH(bool, outputShown);
    QRect geometry;
    QList<int> sizes;
    {
        Netsmith window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(40, 50, 760, 540);
        window.ui().dockOutput->setVisible(outputShown);
        if (outputShown)
            window.ui().splitter->setSizes({300, 150});
        // QTRY_COMPARE waits because the new geometry may be applied only after further events.
        QTRY_COMPARE(window.geometry(), QRect(40, 50, 760, 540));
        // Sizes as the user sees them, once the splitter has made room for its handle.
        QSplitter *splitter = window.ui().splitter;
        if (outputShown) {
            QTRY_COMPARE(splitter->sizes().value(0) + splitter->sizes().value(1) + splitter->handleWidth(),
                         splitter->height());
        }
        geometry = window.geometry();
        // The settled values, which the second window must reproduce exactly.
        sizes = window.ui().splitter->sizes();
        QVERIFY(window.close());
    }

    Netsmith window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.geometry(), geometry);
    QCOMPARE(window.ui().dockOutput->isVisible(), outputShown);
    if (outputShown)
        QCOMPARE(window.ui().splitter->sizes(), sizes);
}

void TstWindowState::aCancelledCloseRemembersNothing()
{
    Netsmith window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.executeCommand(new NewGridNode(&window.document(), 50, 50, window.takeNextId(), "N1"));
    ModalScript script;
    script.then(ModalScript::click(QMessageBox::Cancel));
    // ModalScript answers the one message box with Cancel, so close returns false and the window
    // stays.
    QVERIFY(!window.close());
    QCOMPARE(script.seen().size(), 1);
    // After a cancelled close, both stored states must still be empty.
    QVERIFY(mainWindowGeometry().isEmpty());
    QVERIFY(mainSplitterState().isEmpty());
}

QTEST_MAIN(TstWindowState)
#include "tst_windowstate.moc"
