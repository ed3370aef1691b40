/*
 * Tests what the main window does at start-up with the last opened network, and what cancelling
 * the opening progress dialog leaves behind. Each test first opens a network inside a temporary
 * folder so that it becomes the last opened document, then builds a window in one of the StartUp
 * modes. Cancelling is done by a Canceller whose timer polls for the modal progress dialog. The
 * OpeningProgress show delay is set to zero for those tests and restored in both init and cleanup,
 * so one test's delay never reaches the next.
 */
#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/netsmith.h"
#include "editor/openingprogress.h"
#include "model/itemqueries.h"
#include "settings/settingsstore.h"
#include "support/networkfile.h"
#include "support/testsettings.h"

namespace {

// A network of many grid nodes, large enough to be read and drawn in many steps.
QByteArray largeNetwork(int nodes)
{
    QList<PlacedComponent> components;
    for (int i = 0; i < nodes; ++i)
        components.append({QStringLiteral("GridNode"), QStringLiteral("N%1").arg(i), QPointF(i % 50 * 100, i / 50 * 100)});
    return networkDocument(components);
}

int itemCount(Netsmith &window)
{
    // Counts every item of the scene; the networks written here have no connections, so the count
    // equals the node count.
    return int(ItemQueries::itemsOfType(window.scene(), 0).size());
}

// Presses Cancel in the opening's progress dialog once it tells of the stage named.
class Canceller : public QObject
{
public:
    explicit Canceller(const QString &stage)
        : stage(stage)
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            // The dialog is found as the application's active modal widget, so nothing happens
            // while no modal widget, or another kind, is up.
            auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            // Only the start of the label is compared, so "Reading" matches any reading label;
            // wasCanceled keeps the same dialog from being cancelled twice.
            if (dialog && dialog->labelText().startsWith(this->stage) && !dialog->wasCanceled()) {
                dialog->cancel();
                pressed = true;
            }
        });
        // Polls every 2 ms for as long as the Canceller lives, which is why it is created before
        // the window that opens the network.
        timer.start(2);
    }

    QString stage;
    // Set once Cancel has been pressed; the tests wait on it or check it.
    bool pressed = false;

private:
    QTimer timer;
};

} // namespace

class TstStartUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        resetTestSettings();
        // Restores the default show delay in case an earlier test set it to zero.
        OpeningProgress::setShowDelay(OpeningProgress::ShowDelay);
    }
    void cleanup() { OpeningProgress::setShowDelay(OpeningProgress::ShowDelay); }

    void lastNetworkReopened_data();
    void lastNetworkReopened();
    void cancelledReopeningLeavesAnEmptyNetwork_data();
    void cancelledReopeningLeavesAnEmptyNetwork();
    void cancelledReadingKeepsTheCurrentNetwork();
};

void TstStartUp::lastNetworkReopened_data()
{
    QTest::addColumn<bool>("preference");
    QTest::addColumn<bool>("whenShown");
    QTest::addRow("at once") << true << false;
    QTest::addRow("once shown") << true << true;
    QTest::addRow("preference off, at once") << false << false;
    QTest::addRow("preference off, once shown") << false << true;
}

// The window built for the application shows itself before the last network is opened; the
// preference "Open last network" decides whether it is opened at all.
void TstStartUp::lastNetworkReopened()
{
    QFETCH(bool, preference);
    QFETCH(bool, whenShown);
    QTemporaryDir folder;
    {
        Netsmith first;
        // The first window opens last.net and is destroyed at the end of the block, leaving that
        // file recorded as the last network for the next window.
        QVERIFY(openNetwork(first, folder, largeNetwork(3), QStringLiteral("last.net")));
    }
    setOpenLastNetwork(preference);

    // With ReopenWhenShown, the title stays at New Network until the window is shown, as the
    // following check expects; ReopenAtOnce gets no such check.
    Netsmith window(nullptr, whenShown ? Netsmith::StartUp::ReopenWhenShown : Netsmith::StartUp::ReopenAtOnce);
    if (whenShown)
        QCOMPARE(window.windowTitle(), QStringLiteral("New Network - Tarvello"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // With the preference on, the title changes once the network is opened, and Save stays
    // disabled because nothing has been edited since.
    if (preference) {
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("Placed - Tarvello"));
        QCOMPARE(itemCount(window), 3);
        QVERIFY(!window.ui().actionFile_Save->isEnabled());
    } else {
        // A fixed wait, long enough for a reopening to have happened, so that its absence can be
        // seen.
        QTest::qWait(100);
        QCOMPARE(window.windowTitle(), QStringLiteral("New Network - Tarvello"));
        QCOMPARE(itemCount(window), 0);
    }
}

void TstStartUp::cancelledReopeningLeavesAnEmptyNetwork_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addRow("while reading") << "Reading";
    QTest::addRow("while drawing") << "Drawing";
}

void TstStartUp::cancelledReopeningLeavesAnEmptyNetwork()
{
    QFETCH(QString, stage);
    QTemporaryDir folder;
    {
        Netsmith first;
        // 3000 nodes, so the opening has both a reading and a drawing stage to cancel in.
        QVERIFY(openNetwork(first, folder, largeNetwork(3000), QStringLiteral("large.net")));
        QCOMPARE(itemCount(first), 3000);
    }
    // A zero delay shows the progress dialog at once, so the Canceller can find it even when the
    // opening is fast.
    OpeningProgress::setShowDelay(0);
    Canceller canceller(stage);
    Netsmith window(nullptr, Netsmith::StartUp::ReopenWhenShown);
    window.show();
    QTRY_VERIFY(canceller.pressed);
    // Waits for the dialog to close before checking that the cancelled reopening left an untitled
    // network with no file path and no changes.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(window.windowTitle(), QStringLiteral("New Network - Tarvello"));
    QCOMPARE(itemCount(window), 0);
    QVERIFY(window.filePath().isEmpty());
    QVERIFY(!window.isDirty());
}

// Reading cancelled before anything of the current network was touched leaves it as it was.
void TstStartUp::cancelledReadingKeepsTheCurrentNetwork()
{
    setOpenLastNetwork(false);
    QTemporaryDir folder;
    Netsmith window;
    window.show();
    QVERIFY(openNetwork(window, folder, largeNetwork(2), QStringLiteral("small.net")));
    const QString large = folder.filePath(QStringLiteral("large.net"));
    QVERIFY(openNetwork(window, folder, largeNetwork(3000), QStringLiteral("large.net")));
    // The large file is written and opened once, then small.net is opened again, so small.net is
    // both the current and the last document when the large file is opened below.
    QVERIFY(openNetwork(window, folder, largeNetwork(2), QStringLiteral("small.net")));

    OpeningProgress::setShowDelay(0);
    Canceller canceller(QStringLiteral("Reading"));
    // fileOpen is called directly and the next line checks pressed without waiting, so the cancel
    // must happen within this call.
    window.fileOpen(large);
    QVERIFY(canceller.pressed);
    QCOMPARE(window.filePath(), folder.filePath(QStringLiteral("small.net")));
    QCOMPARE(itemCount(window), 2);
    QVERIFY(!window.isDirty());
    // The cancelled file must not become the last opened document either.
    QCOMPARE(lastOpenedDocument(), folder.filePath(QStringLiteral("small.net")));
}

QTEST_MAIN(TstStartUp)
#include "tst_startup.moc"
