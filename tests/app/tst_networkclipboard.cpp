/*
 * Checks copy, cut, paste and duplicate of network parts through the system clipboard. Most tests
 * open the network of sourceNetwork in an EditorFixture window, select grid node A and link L by
 * clicks, and press Ctrl keys on the graphics view. The outcome is read back by component name,
 * position, values, connections, selection and undo count. init resets the settings, clears the
 * clipboard and moves the pointer off every window, so a paste lands at a fixed 20-unit offset.
 * Other tests cover a paste under the pointer, an unreadable or foreign clipboard, and the
 * progress dialog and cancel of a very large paste.
 */
#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QDomDocument>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMimeData>
#include <QProgressDialog>
#include <QTimer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "editor/editingcontext.h"
#include "editor/networkclipboard.h"
#include "editor/openingprogress.h"
#include "editor/scenegeometry.h"
#include "editor/selection.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "settings/settingsstore.h"
#include "support/editorfixture.h"
#include "support/modalscript.h"
#include "support/networkbuilder.h"
#include "support/networkdescription.h"
#include "support/networkfile.h"
#include "support/testsettings.h"

namespace {

// Grid node A and link L joined through a bend at (200, 160); L also goes to grid node B and
// to link M, which are not part of what is copied.
QByteArray sourceNetwork()
{
    // The last argument holds the bend points per connection, in order: only the first connection,
    // A to L, has one.
    return networkDocument({{QStringLiteral("GridNode"), QStringLiteral("A"), {100, 100}},
                            {QStringLiteral("Link"), QStringLiteral("L"), {300, 100}},
                            {QStringLiteral("GridNode"), QStringLiteral("B"), {300, 300}},
                            {QStringLiteral("Link"), QStringLiteral("M"), {500, 100}}},
                           {{QStringLiteral("A"), QStringLiteral("L")},
                            {QStringLiteral("L"), QStringLiteral("B")},
                            {QStringLiteral("L"), QStringLiteral("M")}},
                           {{QPointF(200, 160)}});
}

// Keeps the pointer away from every window, so that a paste lands offset.
void pointerAway()
{
    // processEvents lets the pointer move be delivered before the test goes on.
    QCursor::setPos(QPoint(3000, 3000));
    QCoreApplication::processEvents();
}

void press(EditorFixture &f, Qt::Key key)
{
    // Keys go to the graphics view with Ctrl held, so the window's shortcuts run: C copies, V
    // pastes, X cuts and D duplicates.
    QTest::keyClick(f.window.ui().graphicsView, key, Qt::ControlModifier);
}

// Selects A and L (and nothing else) with clicks on their pictures.
void selectAandL(EditorFixture &f)
{
    // The first click selects A alone; the Ctrl click adds L without dropping A. The connection
    // between them is not clicked, yet the copy is expected to include it.
    f.mouse.click(EditorFixture::anchorOf(findComponent(f.window.scene(), QStringLiteral("A"))));
    f.mouse.click(EditorFixture::anchorOf(findComponent(f.window.scene(), QStringLiteral("L"))), Qt::LeftButton,
                  Qt::ControlModifier);
}

QList<Connection *> connectionsOf(EditorFixture &f)
{
    QList<Connection *> result;
    for (DesignerItem *item : f.networkItems(Connection::Type))
        result << static_cast<Connection *>(item);
    return result;
}

} // namespace

class TstNetworkClipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        resetTestSettings();
        // The clipboard is shared by every window, and a paste lands near the pointer when the
        // pointer is over the view, so both are reset for each test.
        QGuiApplication::clipboard()->clear();
        pointerAway();
    }

    void partTravelsWithItsConnections_data();
    void partTravelsWithItsConnections();
    void pasteIntoAnotherWindow();
    void pasteLandsUnderThePointer();
    void repeatedPastesGoFurther();
    void nothingSelectedLeavesTheClipboard();
    void unreadableClipboardIsRefused();
    void pasteFollowsTheClipboard_data();
    void pasteFollowsTheClipboard();
    void longPasteShowsProgress_data();
    void longPasteShowsProgress();
};

void TstNetworkClipboard::partTravelsWithItsConnections_data()
{
    QTest::addColumn<QList<int>>("keys"); // pressed with Ctrl
    // The number of undo entries the keys add. Copy adds none, so copy and paste gives 1, while
    // cut and paste gives 2.
    QTest::addColumn<int>("commands");
    QTest::addColumn<bool>("originalsStay");
    QTest::addColumn<QStringList>("names");
    QTest::addRow("copy and paste") << QList<int>{Qt::Key_C, Qt::Key_V} << 1 << true
                                    << QStringList{"NewGridNode0", "NewLink0"};
    QTest::addRow("duplicate") << QList<int>{Qt::Key_D} << 1 << true << QStringList{"NewGridNode0", "NewLink0"};
    // After a cut the names A and L are free again, so the pasted copies keep them. Copy and
    // duplicate leave the originals in place, so the copies get NewGridNode0 and NewLink0.
    QTest::addRow("cut and paste") << QList<int>{Qt::Key_X, Qt::Key_V} << 2 << false << QStringList{"A", "L"};
}

// A and L go with their values and the connection between them, bend included, 20 units
// further; the connections to B and M stay behind. Each step is one command.
void TstNetworkClipboard::partTravelsWithItsConnections()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, commands);
    QFETCH(bool, originalsStay);
    QFETCH(QStringList, names);
    EditorFixture f;
    QTemporaryDir folder;
    QVERIFY(f.isReady() && openNetwork(f.window, folder, sourceNetwork()));
    const QString before = describeNetwork(f.window.scene());
    const QPointF aAt = findComponent(f.window.scene(), QStringLiteral("A"))->pos();
    const QPointF lAt = findComponent(f.window.scene(), QStringLiteral("L"))->pos();
    selectAandL(f);
    // Taken after the selection, so only the key presses count against commands.
    const int done = f.window.undoHistory().undoCount();

    for (int key : keys)
        press(f, Qt::Key(key));

    QCOMPARE(f.window.undoHistory().undoCount(), done + commands);
    auto *node = static_cast<GridNode *>(findComponent(f.window.scene(), names.at(0)));
    auto *link = static_cast<Link *>(findComponent(f.window.scene(), names.at(1)));
    QVERIFY(node && link);
    // For example, A at (100, 100) lands at (120, 120); likewise the bend at (200, 160) becomes
    // (220, 180) below.
    QCOMPARE(node->pos(), aAt + QPointF(20, 20));
    QCOMPARE(link->pos(), lAt + QPointF(20, 20));
    QCOMPARE(node->power(), 2e9);
    QCOMPARE(link->latency(), 5e-4);
    QCOMPARE(link->bandwidth(), 1.25e8);
    // The originals stay with their names, or are gone with the cut.
    QCOMPARE(findComponent(f.window.scene(), QStringLiteral("A")) != node, originalsStay);
    // With the originals there are three grid nodes (A, B and the copy); after a cut there are two
    // (B and the pasted A).
    QCOMPARE(f.networkItems(GridNode::Type).size(), originalsStay ? 3 : 2);

    QList<Connection *> pasted;
    // Only connections that touch the pasted node or link are kept. Exactly one must exist, from
    // node to link, so the L–B and L–M connections did not travel with the part.
    for (Connection *c : connectionsOf(f)) {
        if (c->source() == node || c->destination() == node || c->source() == link || c->destination() == link)
            pasted << c;
    }
    QCOMPARE(pasted.size(), 1);
    QCOMPARE(pasted.first()->source(), node);
    QCOMPARE(pasted.first()->destination(), link);
    QCOMPARE(pasted.first()->points(), QList<QPointF>{QPointF(220, 180)});
    // With the originals, A–L, L–B, L–M and the pasted connection make 4. After a cut, L's
    // connections went with it, and only the pasted one remains.
    QCOMPARE(connectionsOf(f).size(), originalsStay ? 4 : 1);
    // Afterwards exactly the pasted items are selected: the node, the link and their connection.
    QCOMPARE(f.selectedIds(), (QList<int>{node->id(), link->id(), pasted.first()->id()}));

    const QString after = describeNetwork(f.window.scene());
    // Undoing back to the recorded count must restore the exact description, and redoing
    // everything must give back the state after the keys. Together these check that each command
    // undoes and redoes as a whole.
    while (f.window.undoHistory().undoCount() > done)
        f.window.ui().actionEditUndo->trigger();
    QCOMPARE(describeNetwork(f.window.scene()), before);
    while (f.window.undoHistory().redoCount() > 0)
        f.window.ui().actionEditRedo->trigger();
    QCOMPARE(describeNetwork(f.window.scene()), after);
}

// The system clipboard carries the part to another window, names and values unchanged.
void TstNetworkClipboard::pasteIntoAnotherWindow()
{
    EditorFixture source;
    QTemporaryDir folder;
    QVERIFY(source.isReady() && openNetwork(source.window, folder, sourceNetwork()));
    selectAandL(source);
    press(source, Qt::Key_C);
    // On the clipboard: A, L and the connection between them, as a document and as text.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QDomDocument part;
    // The part is stored under the application's MIME type as an XML document. The text form holds
    // the same bytes, which is what lets a network pasted as plain text work in
    // pasteFollowsTheClipboard.
    QVERIFY(part.setContent(data->data(QLatin1String(NetworkClipboard::MimeType))));
    QCOMPARE(part.documentElement().elementsByTagName(QStringLiteral("GridNode")).size(), 1);
    QCOMPARE(part.documentElement().elementsByTagName(QStringLiteral("Link")).size(), 1);
    QCOMPARE(part.documentElement().elementsByTagName(QStringLiteral("Connection")).size(), 1);
    QCOMPARE(data->text().toUtf8(), data->data(QLatin1String(NetworkClipboard::MimeType)));

    setOpenLastNetwork(false); // the other window starts empty
    EditorFixture target;
    QVERIFY(target.isReady());
    QVERIFY(target.networkItems().isEmpty());
    QVERIFY(target.window.ui().action_Paste->isEnabled());
    target.window.ui().action_Paste->trigger();
    auto *node = static_cast<GridNode *>(findComponent(target.window.scene(), QStringLiteral("A")));
    auto *link = static_cast<Link *>(findComponent(target.window.scene(), QStringLiteral("L")));
    QVERIFY(node && link);
    // The offset is taken from the position in the source window: the same 20 units as a paste
    // within one window.
    QCOMPARE(node->pos(), findComponent(source.window.scene(), QStringLiteral("A"))->pos() + QPointF(20, 20));
    QCOMPARE(node->power(), 2e9);
    QCOMPARE(link->bandwidth(), 1.25e8);
    QCOMPARE(connectionsOf(target).size(), 1);
    QCOMPARE(connectionsOf(target).first()->points(), QList<QPointF>{QPointF(220, 180)});
    QVERIFY(target.window.isDirty());
    // Pasted into the empty window, the part is one command and marks the window modified.
    QCOMPARE(target.window.undoHistory().undoCount(), 1);
}

void TstNetworkClipboard::pasteLandsUnderThePointer()
{
    EditorFixture f;
    QTemporaryDir folder;
    QVERIFY(f.isReady() && openNetwork(f.window, folder, sourceNetwork()));
    selectAandL(f);
    press(f, Qt::Key_C);
    QGraphicsView *view = f.window.ui().graphicsView;
    const QPoint pointer(400, 380);
    // With the pointer over the viewport, the paste centres its part on the pointer instead of
    // offsetting it.
    QCursor::setPos(view->viewport()->mapToGlobal(pointer));
    // QTRY waits until the viewport reports the mouse over it before Ctrl+V is pressed.
    QTRY_VERIFY(view->viewport()->underMouse());

    press(f, Qt::Key_V);

    const ItemSet pasted = f.window.selection().items();
    QCOMPARE(pasted.size(), 3);
    // The centre of the bounds of all three pasted items must lie within one unit of the pointer's
    // scene position.
    const QPointF centre = SceneGeometry::boundsOf(pasted).center();
    QVERIFY(QLineF(centre, view->mapToScene(pointer)).length() <= 1);
}

void TstNetworkClipboard::repeatedPastesGoFurther()
{
    EditorFixture f;
    QTemporaryDir folder;
    QVERIFY(f.isReady() && openNetwork(f.window, folder, sourceNetwork()));
    const QPointF aAt = findComponent(f.window.scene(), QStringLiteral("A"))->pos();
    selectAandL(f);
    press(f, Qt::Key_C);
    // Each paste of the same clipboard goes 20 units further: the first lands at +20, the second
    // at +40, and the new names count up from 0.
    press(f, Qt::Key_V);
    press(f, Qt::Key_V);
    QCOMPARE(findComponent(f.window.scene(), QStringLiteral("NewGridNode0"))->pos(), aAt + QPointF(20, 20));
    QCOMPARE(findComponent(f.window.scene(), QStringLiteral("NewGridNode1"))->pos(), aAt + QPointF(40, 40));
    // Four of each: A and B with the two pasted nodes, and L and M with the two pasted links.
    QCOMPARE(f.networkItems(GridNode::Type).size(), 4);
    QCOMPARE(f.networkItems(Link::Type).size(), 4);
}

void TstNetworkClipboard::nothingSelectedLeavesTheClipboard()
{
    EditorFixture f;
    QTemporaryDir folder;
    QVERIFY(f.isReady() && openNetwork(f.window, folder, sourceNetwork()));
    // Setting text beforehand shows that a copy with nothing to copy leaves the clipboard as it
    // was.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    // Only a connection selected: no component, nothing to copy.
    const QPointF l = EditorFixture::anchorOf(findComponent(f.window.scene(), QStringLiteral("L")));
    const QPointF b = EditorFixture::anchorOf(findComponent(f.window.scene(), QStringLiteral("B")));
    // Clicking midway between the anchors of L and B hits the straight L–B connection, not a
    // component.
    f.mouse.click((l + b) / 2);
    QCOMPARE(f.window.selection().size(), 1);
    press(f, Qt::Key_C);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    QVERIFY(f.window.statusBar()->currentMessage().startsWith(QStringLiteral("Nothing to copy")));
    press(f, Qt::Key_X);
    // A cut with nothing to copy does nothing either: all 7 items remain (4 components and 3
    // connections) and no command is recorded.
    QCOMPARE(f.networkItems().size(), 7);
    QCOMPARE(f.window.undoHistory().undoCount(), 0);
}

void TstNetworkClipboard::unreadableClipboardIsRefused()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    auto *data = new QMimeData;
    // The GridNode element is never closed, so this content is not well-formed XML.
    data->setData(QLatin1String(NetworkClipboard::MimeType), "<network><GridNode></network>");
    QGuiApplication::clipboard()->setMimeData(data);
    ModalScript script;
    f.window.ui().action_Paste->trigger();
    // The paste ends in one warning; it adds no items and no command, and the window stays
    // unmodified.
    QTRY_COMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen().first().kind, QStringLiteral("warning"));
    QVERIFY(script.seen().first().text.startsWith(QStringLiteral("The clipboard cannot be pasted.")));
    QVERIFY(f.networkItems().isEmpty());
    QCOMPARE(f.window.undoHistory().undoCount(), 0);
    QVERIFY(!f.window.isDirty());
}

void TstNetworkClipboard::pasteFollowsTheClipboard_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("enabled");
    const QByteArray part = networkDocument({{QStringLiteral("GridNode"), QStringLiteral("T"), {10, 10}}});
    // Paste is enabled by a network document under either type, and not by other text or an image.
    QTest::addRow("a part") << NetworkClipboard::MimeType << part << true;
    QTest::addRow("a network as plain text") << "text/plain" << part << true;
    QTest::addRow("other text") << "text/plain" << QByteArray("hello") << false;
    QTest::addRow("an image") << "image/png" << QByteArray("\x89PNG") << false;
}

void TstNetworkClipboard::pasteFollowsTheClipboard()
{
    QFETCH(QString, mimeType);
    QFETCH(QByteArray, content);
    QFETCH(bool, enabled);
    EditorFixture f;
    QVERIFY(f.isReady());
    auto *data = new QMimeData;
    data->setData(mimeType, content);
    QGuiApplication::clipboard()->setMimeData(data);
    // QTRY waits for the enabled state of Paste to follow the clipboard change.
    QTRY_COMPARE(f.window.ui().action_Paste->isEnabled(), enabled);
    if (!enabled)
        return;
    f.window.ui().action_Paste->trigger();
    QVERIFY(findComponent(f.window.scene(), QStringLiteral("T")));
}

void TstNetworkClipboard::longPasteShowsProgress_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addRow("pasted to the end") << false;
    QTest::addRow("cancelled") << true;
}

// A paste of thousands of components shows the progress dialog of an opening; cancelled, it
// pastes nothing and records no command.
void TstNetworkClipboard::longPasteShowsProgress()
{
    QFETCH(bool, cancel);
    EditorFixture f;
    QVERIFY(f.isReady());
    // 5000 nodes in rows of 100, spaced 80 units across and 90 down. For example, node P250 sits
    // at x = 50 × 80 = 4000 and y = 2 × 90 = 180.
    const int components = 5000;
    QByteArray part = "<network name=\"part\">";
    for (int i = 0; i < components; ++i) {
        part += "<GridNode><x value=\"" + QByteArray::number(i % 100 * 80) + "\"/><y value=\""
              + QByteArray::number(i / 100 * 90) + "\"/><name value=\"P" + QByteArray::number(i)
              + "\"/><power value=\"1e+09\"/></GridNode>";
    }
    part += "</network>";
    auto *data = new QMimeData;
    data->setData(QLatin1String(NetworkClipboard::MimeType), part);
    QGuiApplication::clipboard()->setMimeData(data);

    // A show delay of 0 makes the dialog appear at once. The scope guard restores the normal delay
    // on every return, failed checks included.
    OpeningProgress::setShowDelay(0);
    const auto restoreDelay = qScopeGuard([] { OpeningProgress::setShowDelay(OpeningProgress::ShowDelay); });
    bool shown = false;
    QTimer watcher;
    watcher.setInterval(0);
    // This zero-interval timer can only fire while the paste processes events. It records that the
    // dialog became visible and, in the cancel row, cancels it.
    connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto *dialog = f.window.findChild<QProgressDialog *>(QStringLiteral("openingProgress"));
        if (!dialog || !dialog->isVisible())
            return;
        shown = true;
        if (cancel)
            dialog->cancel();
    });
    watcher.start();
    f.window.ui().action_Paste->trigger();
    watcher.stop();

    QVERIFY(shown);
    // Cancelled, the paste adds no items and no command; otherwise all 5000 nodes arrive as one
    // command.
    QCOMPARE(f.networkItems().size(), cancel ? 0 : components);
    QCOMPARE(f.window.undoHistory().undoCount(), cancel ? 0 : 1);
    auto *dialog = f.window.findChild<QProgressDialog *>(QStringLiteral("openingProgress"));
    // Once the paste returns, the dialog is either gone or hidden.
    QVERIFY(!dialog || !dialog->isVisible());
}

QTEST_MAIN(TstNetworkClipboard)
#include "tst_networkclipboard.moc"
