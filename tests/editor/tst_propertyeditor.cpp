/*
 * Drives the editor's property dialogs with scripted modal steps and checks what they store. Each
 * test builds an EditorFixture, places and selects an item, queues steps on a ModalScript, then
 * calls the window action that opens a dialog. The script answers each modal in turn and records
 * what it saw, which the checks read through seen() and messageTexts. The tests cover which typed
 * numbers are stored or refused, the undo count and dirty state after an accept, the context-menu
 * path, and the network name. The default locale is set to German once, so any number that is read
 * by the user's locale would show up.
 */
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "editor/selection.h"
#include "editor/undohistory.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "support/editorfixture.h"
#include "support/modalscript.h"
#include "support/testsettings.h"

namespace {

// A step that types into the named line edits of a dialog, then presses its OK button.
ModalScript::Step typeAndAccept(const QList<QPair<QString, QString>> &texts)
{
    // The list is captured by value, so the step stays valid after this call returns. Edits that
    // are not found are skipped, and if there is no okButton, nothing here closes the modal.
    return [texts](QWidget *modal) {
        for (const auto &entry : texts) {
            if (auto *edit = modal->findChild<QLineEdit *>(entry.first))
                edit->setText(entry.second);
        }
        if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
            ok->click();
    };
}

// A step that reads what the named line edits show, then cancels the dialog.
ModalScript::Step readAndReject(QStringList *shown, const QStringList &names)
{
    // shown is a raw pointer, so that list must outlive the script. A missing edit appends
    // "<missing>", which keeps later names in their positions.
    return [shown, names](QWidget *modal) {
        for (const QString &name : names) {
            auto *edit = modal->findChild<QLineEdit *>(name);
            shown->append(edit ? edit->text() : QStringLiteral("<missing>"));
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    };
}

// Only entries with text are kept, as "title: text". In nodePower the three entries seen give a
// single text, so the two dialog runs drop out and the message box remains.
QStringList messageTexts(const ModalScript &script)
{
    QStringList texts;
    for (const ModalScript::Seen &seen : script.seen()) {
        if (!seen.text.isEmpty())
            texts << seen.title + QStringLiteral(": ") + seen.text;
    }
    return texts;
}

} // namespace

class TstPropertyEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The dialogs read numbers in the C locale whatever the user's locale is.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // QtTest calls init before each test function and before each data row, so settings never
    // carry from one row to the next.
    void init() { resetTestSettings(); }

    void nodePower_data();
    void nodePower();
    void linkValues_data();
    void linkValues();
    void dialogsShowValuesThatReadBackExactly();
    void unchangedAcceptIsAnUndoableCommand();
    void contextMenuOpensTheDialog();
    void onlyComponentsHaveADialog();
    void networkName();
};

// Each row: what is typed as the power; the power stored, or 0 when the input must be
// refused, in which case the dialog runs again and is then cancelled.
void TstPropertyEditor::nodePower_data()
{
    // A stored value of 0 can mark refusal because zero itself is refused, so no accepted row
    // expects 0.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::newRow("one") << "1" << 1.0;
    // 2.9 becomes 2, so the fraction is cut off, not rounded.
    QTest::newRow("fraction cut") << "2.9" << 2.0;
    QTest::newRow("exponent") << "1e+07" << 1e7;
    // 5e9 is above the 32-bit range of about 4.29e9, yet it is still cut to a whole 5000000000
    // without wrapping.
    QTest::newRow("above 32 bits stays whole") << "5000000000.7" << 5e9;
    QTest::newRow("zero") << "0" << 0.0;
    // 0.5 cuts to 0 and is then refused like zero.
    QTest::newRow("half") << "0.5" << 0.0;
    QTest::newRow("negative") << "-3" << 0.0;
    // Under the German default, "2,5" would read as 2.5 and "1,000" as 1. Refusing both shows that
    // the locale is not used.
    QTest::newRow("decimal comma") << "2,5" << 0.0;
    QTest::newRow("group separator") << "1,000" << 0.0;
    QTest::newRow("word") << "fast" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TstPropertyEditor::nodePower()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(100, 100));
    const double before = node->power();
    f.window.selection().selectItem(node, true);
    // Counting after the node is placed and selected measures only the command from the dialog.
    const int commands = f.window.undoHistory().undoCount();

    ModalScript script;
    // On refusal, the second step presses OK on the message and the third cancels the dialog shown
    // again.
    script.then(typeAndAccept({{"nameEdit", "Host A"}, {"powerEdit", typed}}));
    if (stored == 0)
        script.then(ModalScript::click(QMessageBox::Ok)).then(ModalScript::reject());
    f.window.componentProperties();

    if (stored == 0) {
        QCOMPARE(messageTexts(script), QStringList{"Grid Node Properties: Invalid CPU Power."});
        // Index 1 is the message box, between the first and second run of the dialog.
        QCOMPARE(script.seen().at(1).kind, QStringLiteral("critical"));
        // The dialog ran again with what was typed; cancelling it leaves the node as it was.
        QCOMPARE(script.seen().size(), 3);
        QCOMPARE(node->power(), before);
        // The typed name "Host A" is discarded too: a refused input stores nothing at all.
        QCOMPARE(node->name(), QStringLiteral("NewGridNode0"));
        QCOMPARE(f.window.undoHistory().undoCount(), commands);
    } else {
        QCOMPARE(messageTexts(script), QStringList());
        QCOMPARE(node->power(), stored);
        QCOMPARE(node->name(), QStringLiteral("Host A"));
        QCOMPARE(f.window.undoHistory().undoCount(), commands + 1);
        // One undo restores the power, so the name and power change form one command.
        f.window.editUndo();
        QCOMPARE(node->power(), before);
    }
}

// Each row: the typed bandwidth and latency; the message expected, empty when both are
// acceptable, and then the values stored.
void TstPropertyEditor::linkValues_data()
{
    QTest::addColumn<QString>("bandwidth");
    QTest::addColumn<QString>("latency");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("storedBandwidth");
    QTest::addColumn<double>("storedLatency");
    QTest::newRow("defaults") << "1e+07" << "0.0005" << "" << 1e7 << 0.0005;
    // 125000000.9 cuts to 125e6. Zero latency is accepted, while zero bandwidth is refused.
    QTest::newRow("zero latency") << "125000000.9" << "0" << "" << 125e6 << 0.0;
    QTest::newRow("zero bandwidth") << "0" << "0.001" << "Invalid Bandwidth." << 0.0 << 0.0;
    // With both fields invalid, only the bandwidth message appears, so no second message follows
    // it.
    QTest::newRow("both invalid: bandwidth only") << "0" << "-1" << "Invalid Bandwidth." << 0.0 << 0.0;
    QTest::newRow("negative latency") << "100" << "-0.5" << "Invalid Latency." << 0.0 << 0.0;
    QTest::newRow("latency with comma") << "100" << "0,5" << "Invalid Latency." << 0.0 << 0.0;
}

void TstPropertyEditor::linkValues()
{
    QFETCH(QString, bandwidth);
    QFETCH(QString, latency);
    QFETCH(QString, message);
    QFETCH(double, storedBandwidth);
    QFETCH(double, storedLatency);
    EditorFixture f;
    QVERIFY(f.isReady());
    Link *link = f.placeLink(QPointF(100, 100));
    // Values other than the defaults show that a refused dialog leaves them as they were, rather
    // than resetting them.
    link->setBandwidth(42);
    link->setLatency(0.25);
    f.window.selection().selectItem(link, true);

    ModalScript script;
    script.then(typeAndAccept({{"nameEdit", "Backbone"}, {"bandwidthEdit", bandwidth}, {"latencyEdit", latency}}));
    if (!message.isEmpty())
        script.then(ModalScript::click(QMessageBox::Ok)).then(ModalScript::reject());
    f.window.componentProperties();

    if (message.isEmpty()) {
        QCOMPARE(messageTexts(script), QStringList());
        QCOMPARE(link->name(), QStringLiteral("Backbone"));
        QCOMPARE(link->bandwidth(), storedBandwidth);
        QCOMPARE(link->latency(), storedLatency);
    } else {
        QCOMPARE(messageTexts(script), QStringList{"Link Properties: " + message});
        QCOMPARE(link->name(), QStringLiteral("NewLink0"));
        QCOMPARE(link->bandwidth(), 42.0);
        QCOMPARE(link->latency(), 0.25);
    }
}

// Six significant digits would show 1234567 as 1.23457e+06, and accepting the dialog
// unchanged would then store 1234570.
void TstPropertyEditor::dialogsShowValuesThatReadBackExactly()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Link *link = f.placeLink(QPointF(100, 100));
    GridNode *node = f.placeNode(QPointF(300, 100));
    node->setPower(1234567);

    QStringList shown;
    {
        // Each script sits in its own block, so the first is destroyed before the second is made.
        ModalScript script;
        script.then(readAndReject(&shown, {"nameEdit", "bandwidthEdit", "latencyEdit"}));
        f.window.selection().selectItem(link, true);
        f.window.componentProperties();
    }
    {
        ModalScript script;
        script.then(readAndReject(&shown, {"nameEdit", "powerEdit"}));
        // Clearing first leaves the node as the only selected item, so the dialog opens for it and
        // not for the link.
        f.window.selection().clearSelection();
        f.window.selection().selectItem(node, true);
        f.window.componentProperties();
    }
    // The link fields show its defaults, and the power shows all seven digits.
    QCOMPARE(shown, (QStringList{"NewLink0", "1e+07", "0.0005", "NewGridNode0", "1234567"}));

    ModalScript script;
    // Accepting with nothing typed writes back exactly what was shown.
    script.then(typeAndAccept({}));
    f.window.componentProperties();
    QCOMPARE(node->power(), 1234567.0);
}

void TstPropertyEditor::unchangedAcceptIsAnUndoableCommand()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(100, 100));
    // Marking saved after placing the node means the dirty flag reflects only the dialog.
    f.window.markSaved();
    QVERIFY(!f.window.isDirty());
    f.window.selection().selectItem(node, true);
    const int commands = f.window.undoHistory().undoCount();

    ModalScript script;
    script.then(typeAndAccept({}));
    f.window.componentProperties();
    // An accept with no edits still adds a command and dirties the window. Undoing it returns to
    // the saved state.
    QCOMPARE(f.window.undoHistory().undoCount(), commands + 1);
    QVERIFY(f.window.isDirty());
    f.window.editUndo();
    QVERIFY(!f.window.isDirty());
}

// The gesture a user makes: right click on a node, "Properties" from its menu.
void TstPropertyEditor::contextMenuOpensTheDialog()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(150, 120));
    f.pointerMode();

    ModalScript script;
    // The name has a non-ASCII letter and 3e9 is above the 32-bit range, and both must survive the
    // dialog.
    script.then(typeAndAccept({{"nameEdit", "Wörker 1"}, {"powerEdit", "3e9"}}));
    // The returned action names prove the menu offered Properties, and the named action is then
    // triggered.
    const QStringList actions = f.rightClick(EditorFixture::anchorOf(node), QStringLiteral("action_Properties"));
    QVERIFY(actions.contains(QStringLiteral("action_Properties")));
    // QTRY_COMPARE polls until the values match or it times out, since the dialog started from the
    // menu may finish after rightClick returns.
    QTRY_COMPARE(node->name(), QStringLiteral("Wörker 1"));
    QCOMPARE(node->power(), 3e9);
}

void TstPropertyEditor::onlyComponentsHaveADialog()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    // The script has no steps, so any modal that opened would still be recorded in seen().
    ModalScript script;
    f.window.componentProperties(); // nothing selected
    Connection *connection = f.drawConnection(f.placeNode(QPointF(100, 100)), f.placeLink(QPointF(300, 100)));
    QVERIFY(connection);
    f.window.selection().clearSelection();
    f.window.selection().selectItem(connection, true);
    f.window.componentProperties(); // the first selected item is a connection
    // Waiting 50 ms gives any deferred dialog time to appear before the count is checked.
    QTest::qWait(50);
    QCOMPARE(script.seen().size(), 0);
}

// The network name is not a command: it is not undone and leaves the modified state alone.
void TstPropertyEditor::networkName()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    f.window.markSaved();
    const int commands = f.window.undoHistory().undoCount();

    {
        ModalScript script;
        // The empty name is refused and the dialog runs again. A name of three spaces is then
        // accepted, so the emptiness check does not trim.
        script.then(typeAndAccept({{"nameEdit", ""}}))
            .then(ModalScript::click(QMessageBox::Ok))
            .then(typeAndAccept({{"nameEdit", "   "}}));
        f.window.networkProperties();
        QCOMPARE(messageTexts(script), QStringList{"Network Properties: Name cannot be empty."});
    }
    QCOMPARE(f.window.networkName(), QStringLiteral("   "));
    // The name change adds no command and leaves the saved state clean.
    QCOMPARE(f.window.undoHistory().undoCount(), commands);
    QVERIFY(!f.window.isDirty());

    // A second run shows the name; what is typed before cancelling is dropped.
    QStringList shown;
    ModalScript cancelled;
    cancelled.then([&shown](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("nameEdit"));
        // When the dialog opens, the current name is shown and fully selected.
        shown << edit->text() << edit->selectedText();
        edit->setText(QStringLiteral("Dropped"));
        qobject_cast<QDialog *>(modal)->reject();
    });
    f.window.networkProperties();
    QCOMPARE(shown, (QStringList{"   ", "   "}));
    QCOMPARE(f.window.networkName(), QStringLiteral("   "));
}

QTEST_MAIN(TstPropertyEditor)
#include "tst_propertyeditor.moc"
