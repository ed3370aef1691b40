/*
 * Tests the grid node, link and network property dialogs by driving them from a Netsmith window,
 * with a ModalScript whose queued steps each act on the next modal that opens and which records
 * what it saw. Components are placed straight on the scene, a property action is invoked, and the
 * results are read back from the item, the undo history and the window's modified state. A refused
 * value follows one path in every case: a critical message box, then the same dialog again with
 * the typed text, which the script either corrects or rejects. Locale and settings are reset
 * around each test.
 */
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/netsmith.h"
#include "editor/gridnodeproperties.h"
#include "editor/linkproperties.h"
#include "editor/properties.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "support/editorfixture.h"
#include "support/modalscript.h"
#include "support/testsettings.h"

// The grid node, link and network property dialogs, run from the main window.
class TstPropertyDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Settings are reset before each test, so stored state from an earlier test cannot change how
    // a dialog behaves in a later one.
    void init() { resetTestSettings(); }
    // nodePower sets a de_DE default locale for some rows. Restoring C after every test keeps
    // later tests parsing and showing numbers in the C notation.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void formsAreBuiltAsDescribed_data();
    void formsAreBuiltAsDescribed();
    void nodePower_data();
    void nodePower();
    void linkValues_data();
    void linkValues();
    void showsValuesSoThatAcceptingKeepsThem_data();
    void showsValuesSoThatAcceptingKeepsThem();
    void acceptedChangeIsOneUndoableCommand();
    void refusedInputIsKeptForTheNextTry();
    void cancelDiscardsWhatWasTyped();
    void onlyAFirstSelectedComponentIsEdited();
    void typedMinusIsKeptAndExplained();
    void unitsAreStoredAsPlainNumbers();
    void networkName_data();
    void networkName();
    void contextMenuOpensTheDialog();
};

namespace {

// Fills a property dialog's fields (a null text leaves the field as it is) and presses OK.
ModalScript::Step fillAndAccept(const QString &name, const QString &first, const QString &second = QString())
{
    // The step captures its arguments by value because it runs later, when the dialog opens, after
    // fillAndAccept has already returned.
    return [=](QWidget *modal) {
        QLineEdit *nameEdit = modal->findChild<QLineEdit *>(QStringLiteral("nameEdit"));
        QLineEdit *firstEdit = nullptr;
        QLineEdit *secondEdit = nullptr;
        // The value fields are found by dialog class. The network Properties dialog matches
        // neither class, so only its name field can be filled.
        if (auto *node = qobject_cast<GridNodeProperties *>(modal)) {
            firstEdit = node->powerEdit;
        } else if (auto *link = qobject_cast<LinkProperties *>(modal)) {
            firstEdit = link->bandwidthEdit;
            secondEdit = link->latencyEdit;
        }
        // A null string and an empty one differ here. QString() leaves the field untouched, while
        // "" clears it. For example, fillAndAccept(QString(), "7") changes only the power or
        // bandwidth.
        if (!name.isNull() && nameEdit)
            nameEdit->setText(name);
        if (!first.isNull() && firstEdit)
            firstEdit->setText(first);
        if (!second.isNull() && secondEdit)
            secondEdit->setText(second);
        // OK is clicked even when no field was changed, so the step always asks the dialog to
        // accept.
        modal->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    };
}

// The node is created directly on the scene rather than through a command, so the undo history
// starts at zero.
GridNode *addNode(Netsmith &window, const QString &name, double power)
{
    auto *node = new GridNode(window.scene(), window.takeNextId());
    node->setName(name);
    node->setPower(power);
    return node;
}

// Like addNode, this adds the link without an undo command.
Link *addLink(Netsmith &window, const QString &name, double bandwidth, double latency)
{
    auto *link = new Link(window.scene(), window.takeNextId());
    link->setName(name);
    link->setBandwidth(bandwidth);
    link->setLatency(latency);
    return link;
}

// Closes a message box with OK, keeping the reason shown below its text.
ModalScript::Step okKeepingReason(QString *reason)
{
    // The informative text is the line shown below the main message. It is read before OK is
    // clicked, while the box still exists.
    return [reason](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        *reason = box->informativeText();
        box->button(QMessageBox::Ok)->click();
    };
}

// Only message boxes of kind "critical" are kept, each formatted as "title: text", for example
// "Link Properties: Invalid Bandwidth.". Dialogs and other boxes in the script are skipped.
QStringList messages(const ModalScript &script)
{
    QStringList result;
    for (const ModalScript::Seen &seen : script.seen()) {
        if (seen.kind == QLatin1String("critical"))
            result << seen.title + QStringLiteral(": ") + seen.text;
    }
    return result;
}

} // namespace

void TstPropertyDialogs::formsAreBuiltAsDescribed_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("title");
    // Each entry has the form "objectName=text". formsAreBuiltAsDescribed splits it on '='.
    QTest::addColumn<QStringList>("labels"); // object name=text, in grid order
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("units"); // beside each edit; empty where there is none
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("margin");
    QTest::addRow("grid node") << "GridNodeProperties" << "Node Properties"
                               << QStringList{"label=Name:", "label_2=CPU Power:"}
                               << QStringList{"nameEdit", "powerEdit"} << QStringList{"", "flops"} << QSize(283, 105)
                               << 4;
    QTest::addRow("link") << "LinkProperties" << "Link Properties"
                          << QStringList{"label=Name:", "label_2=Bandwidth:", "label_3=Latency:"}
                          << QStringList{"nameEdit", "bandwidthEdit", "latencyEdit"}
                          << QStringList{"", "bytes/s", "seconds"} << QSize(281, 132) << 4;
    // The network form has one row and a wider margin (9) than the component forms (4).
    QTest::addRow("network") << "Properties" << "Network Properties" << QStringList{"label=Network Name:"}
                             << QStringList{"nameEdit"} << QStringList{""} << QSize(300, 100) << 9;
}

// Each dialog is built on its own, without a main window, and only its structure and its button
// signals are checked.
void TstPropertyDialogs::formsAreBuiltAsDescribed()
{
    QFETCH(QString, form);
    QFETCH(QString, title);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, units);
    QFETCH(QSize, size);
    QFETCH(int, margin);

    QScopedPointer<QDialog> dialog;
    if (form == QLatin1String("GridNodeProperties"))
        dialog.reset(new GridNodeProperties);
    else if (form == QLatin1String("LinkProperties"))
        dialog.reset(new LinkProperties);
    else
        dialog.reset(new Properties);

    QCOMPARE(dialog->objectName(), form);
    QCOMPARE(dialog->windowTitle(), title);
    // Of the three forms, only the network Properties dialog is expected to be non-modal.
    QCOMPARE(dialog->isModal(), form != QLatin1String("Properties"));
    // The recorded size is a lower bound, so a dialog that grows to fit its fonts still passes.
    QVERIFY(dialog->width() >= size.width() && dialog->height() >= size.height());
    auto *grid = dialog->findChild<QGridLayout *>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    QCOMPARE(grid->spacing(), 6);
    QCOMPARE(grid->contentsMargins(), QMargins(margin, margin, margin, margin));
    for (int row = 0; row < labels.size(); ++row) {
        const QStringList pair = labels.at(row).split(QLatin1Char('='));
        auto *label = qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget());
        QVERIFY(label);
        QCOMPARE(label->objectName(), pair.at(0));
        QCOMPARE(label->text(), pair.at(1));
        auto *edit = qobject_cast<QLineEdit *>(grid->itemAtPosition(row, 1)->widget());
        QVERIFY(edit);
        QCOMPARE(edit->objectName(), edits.at(row));
        // A unit label can exist only if the grid has a third column. The network form has two
        // columns, so it gets a null label, and that compares equal to its "" entry.
        QLayoutItem *beside = grid->columnCount() > 2 ? grid->itemAtPosition(row, 2) : nullptr;
        auto *unit = beside ? qobject_cast<QLabel *>(beside->widget()) : nullptr;
        QCOMPARE(unit ? unit->text() : QString(), units.at(row));
    }
    // The button row spans every column of the last row: spacer, OK, Cancel.
    const int buttonRow = grid->rowCount() - 1;
    auto *buttons = qobject_cast<QHBoxLayout *>(grid->itemAtPosition(buttonRow, 0)->layout());
    QVERIFY(buttons);
    // The same layout found at column 0 and at the last column shows that the button row spans the
    // whole width.
    QCOMPARE(grid->itemAtPosition(buttonRow, grid->columnCount() - 1)->layout(), buttons);
    QCOMPARE(buttons->objectName(), QStringLiteral("hboxLayout"));
    QCOMPARE(buttons->count(), 3);
    QVERIFY(buttons->itemAt(0)->spacerItem());
    QCOMPARE(buttons->itemAt(1)->widget()->objectName(), QStringLiteral("okButton"));
    QCOMPARE(static_cast<QPushButton *>(buttons->itemAt(1)->widget())->text(), QStringLiteral("OK"));
    QCOMPARE(buttons->itemAt(2)->widget()->objectName(), QStringLiteral("cancelButton"));
    QCOMPARE(static_cast<QPushButton *>(buttons->itemAt(2)->widget())->text(), QStringLiteral("Cancel"));

    // The dialog is not exec'd, so the two clicks only emit their signals. Each signal must fire
    // exactly once.
    QSignalSpy accepted(dialog.data(), &QDialog::accepted);
    QSignalSpy rejected(dialog.data(), &QDialog::rejected);
    dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(rejected.count(), 1);
}

void TstPropertyDialogs::nodePower_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    // A stored value of 0 marks a refused row. This works because no accepted power can be below
    // 1.
    QTest::addColumn<double>("stored"); // 0: refused with "Invalid CPU Power."
    QTest::addColumn<QString>("reason"); // shown below the message; empty for none
    const QString belowOne = "A CPU power must be at least 1 flops.";
    const QString negative = "A CPU power cannot be negative.";
    QTest::addRow("one") << "C" << "1" << 1.0 << "";
    QTest::addRow("zero") << "C" << "0" << 0.0 << belowOne;
    QTest::addRow("half") << "C" << "0.5" << 0.0 << belowOne;
    // Fractions are cut toward zero, not rounded: 2.9 is stored as 2.
    QTest::addRow("cut toward zero") << "C" << "2.9" << 2.0 << "";
    QTest::addRow("scientific") << "C" << "1e+07" << 1e7 << "";
    QTest::addRow("beyond 32 bits") << "C" << "6.5e9" << 6.5e9 << "";
    // The value is far above any 32-bit integer, which shows power is kept as a double rather than
    // narrowed.
    QTest::addRow("far beyond 32 bits") << "C" << "123456789012345" << 123456789012345.0 << "";
    QTest::addRow("negative") << "C" << "-5" << 0.0 << negative;
    QTest::addRow("word") << "C" << "fast" << 0.0 << "";
    QTest::addRow("empty") << "C" << "" << 0.0 << "";
    QTest::addRow("overflow") << "C" << "1e400" << 0.0 << "";
    QTest::addRow("group separator") << "C" << "1,500" << 0.0 << "";
    // SimGrid's units for speeds.
    QTest::addRow("gigaflops") << "C" << "2Gf" << 2e9 << "";
    QTest::addRow("megaflops, fraction") << "C" << "1.5Mf" << 1.5e6 << "";
    // 2.0005kf is 2000.5 flops, which is cut to 2000.
    QTest::addRow("kiloflops cut toward zero") << "C" << "2.0005kf" << 2000.0 << "";
    QTest::addRow("flops spelt out") << "C" << "3flops" << 3.0 << "";
    QTest::addRow("negative with a unit") << "C" << "-2Gf" << 0.0 << negative;
    QTest::addRow("below one with a unit") << "C" << "0.5f" << 0.0 << belowOne;
    // Prefixes are case-sensitive: "kf" is accepted but "Kf" is refused.
    QTest::addRow("capital kilo") << "C" << "1Kf" << 0.0 << "\"Kf\" is not a unit of CPU power.";
    QTest::addRow("binary prefix") << "C" << "2Gif" << 0.0 << "\"Gif\" is not a unit of CPU power.";
    QTest::addRow("a bandwidth unit") << "C" << "2GBps" << 0.0 << "\"GBps\" is not a unit of CPU power.";
    // A user whose own locale writes decimal commas gets exactly the same notation.
    QTest::addRow("de_DE point") << "de_DE" << "1.5" << 1.0 << "";
    QTest::addRow("de_DE comma") << "de_DE" << "1,5" << 0.0 << "";
    QTest::addRow("de_DE grouped") << "de_DE" << "1.500,5" << 0.0 << "";
    QTest::addRow("de_DE scientific") << "de_DE" << "2.5e9" << 2.5e9 << "";
    QTest::addRow("de_DE unit") << "de_DE" << "2.5Gf" << 2.5e9 << "";
}

void TstPropertyDialogs::nodePower()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, reason);
    // This changes the application-wide default locale; cleanup puts it back.
    QLocale::setDefault(QLocale(locale));

    Netsmith window;
    GridNode *node = addNode(window, QStringLiteral("N1"), 42);
    window.selection().selectItem(node, true);

    ModalScript script;
    QString shownReason;
    script.then(fillAndAccept(QStringLiteral("N2"), typed));
    // On a refused row the script closes the message box and then rejects the reopened dialog.
    // Without that last step the dialog would stay open with no step left for it.
    if (stored == 0)
        script.then(okKeepingReason(&shownReason)).then(ModalScript::reject());
    window.componentProperties();

    QCOMPARE(script.pending(), 0);
    if (stored == 0) {
        QCOMPARE(messages(script), QStringList{"Grid Node Properties: Invalid CPU Power."});
        // The reason is matched as a prefix, so extra text may follow it. An empty expected reason
        // requires that no informative text was shown.
        QVERIFY2(reason.isEmpty() ? shownReason.isEmpty() : shownReason.startsWith(reason), qPrintable(shownReason));
        // Three modals appear: the first dialog, the message box, and the dialog again.
        QCOMPARE(script.seen().size(), 3); // dialog, message, dialog again
        // A refusal changes nothing: neither the valid new name "N2" nor the power is applied.
        QCOMPARE(node->power(), 42.0);
        QCOMPARE(node->name(), QStringLiteral("N1"));
        QCOMPARE(window.undoHistory().undoCount(), 0);
    } else {
        QVERIFY(messages(script).isEmpty());
        QCOMPARE(node->power(), stored);
        QCOMPARE(node->name(), QStringLiteral("N2"));
        QCOMPARE(window.undoHistory().undoCount(), 1);
    }
}

void TstPropertyDialogs::linkValues_data()
{
    QTest::addColumn<QString>("bandwidth");
    QTest::addColumn<QString>("latency");
    QTest::addColumn<QString>("message"); // empty when accepted
    QTest::addColumn<double>("storedBandwidth");
    QTest::addColumn<double>("storedLatency");
    QTest::addColumn<QString>("reason"); // shown below the message; empty for none
    QTest::addRow("zero latency") << "100" << "0" << "" << 100.0 << 0.0 << "";
    QTest::addRow("scientific bandwidth") << "1e+07" << "0.0005" << "" << 1e7 << 0.0005 << "";
    // Bandwidth is cut to whole bytes (99.99 becomes 99), but latency keeps its fraction.
    QTest::addRow("bandwidth cut, latency kept") << "99.99" << "1.5e-05" << "" << 99.0 << 1.5e-05 << "";
    QTest::addRow("100 gigabit") << "12500000000" << "1e-06" << "" << 1.25e10 << 1e-06 << "";
    QTest::addRow("zero bandwidth") << "0" << "0.1" << "Invalid Bandwidth." << 0.0 << 0.0
                                    << "A bandwidth must be at least 1 byte/s.";
    QTest::addRow("negative latency") << "10" << "-1" << "Invalid Latency." << 0.0 << 0.0
                                      << "A latency cannot be negative.";
    // When both fields are bad, only the bandwidth is reported, so bandwidth is checked first.
    QTest::addRow("both invalid: bandwidth first") << "0" << "x" << "Invalid Bandwidth." << 0.0 << 0.0
                                                   << "A bandwidth must be at least 1 byte/s.";
    QTest::addRow("latency with a comma") << "10" << "0,5" << "Invalid Latency." << 0.0 << 0.0 << "";
    // SimGrid's units: bytes or bits (8 to a byte), decimal or binary prefixes; times.
    QTest::addRow("megabits, milliseconds") << "100Mbps" << "10ms" << "" << 12.5e6 << 0.01 << "";
    QTest::addRow("gigabytes, microseconds") << "1.5GBps" << "50us" << "" << 1.5e9 << 5e-05 << "";
    // GiB is 2^30 = 1073741824, and 2m is minutes: 120 s.
    QTest::addRow("gibibytes, minutes") << "1GiBps" << "2m" << "" << 1073741824.0 << 120.0 << "";
    // 3Kibps is 3 * 1024 / 8 = 384 bytes/s.
    QTest::addRow("kibibits, nanoseconds") << "3Kibps" << "7ns" << "" << 384.0 << 7e-09 << "";
    // 12bps is 1.5 bytes/s, cut to 1. In the next row, 4bps is 0.5, which falls below the 1 byte/s
    // minimum.
    QTest::addRow("bits cut to whole bytes") << "12bps" << "1s" << "" << 1.0 << 1.0 << "";
    QTest::addRow("less than a byte") << "4bps" << "1s" << "Invalid Bandwidth." << 0.0 << 0.0
                                      << "A bandwidth must be at least 1 byte/s.";
    QTest::addRow("capital kilo") << "1KBps" << "0" << "Invalid Bandwidth." << 0.0 << 0.0
                                  << "\"KBps\" is not a unit of bandwidth.";
    QTest::addRow("milli is no prefix") << "100mbps" << "0" << "Invalid Bandwidth." << 0.0 << 0.0
                                        << "\"mbps\" is not a unit of bandwidth.";
    QTest::addRow("negative with a unit") << "-5MBps" << "0" << "Invalid Bandwidth." << 0.0 << 0.0
                                          << "A bandwidth cannot be negative.";
    QTest::addRow("latency in a bandwidth unit") << "10" << "5Mbps" << "Invalid Latency." << 0.0 << 0.0
                                                 << "\"Mbps\" is not a unit of latency.";
    QTest::addRow("minutes spelt out") << "10" << "1min" << "Invalid Latency." << 0.0 << 0.0
                                       << "\"min\" is not a unit of latency.";
}

void TstPropertyDialogs::linkValues()
{
    QFETCH(QString, bandwidth);
    QFETCH(QString, latency);
    QFETCH(QString, message);
    QFETCH(double, storedBandwidth);
    QFETCH(double, storedLatency);
    QFETCH(QString, reason);

    Netsmith window;
    // These starting values (5 and 0.25) are what a refused row must leave in place.
    Link *link = addLink(window, QStringLiteral("L1"), 5, 0.25);
    window.selection().selectItem(link, true);

    ModalScript script;
    QString shownReason;
    script.then(fillAndAccept(QStringLiteral("L2"), bandwidth, latency));
    if (!message.isEmpty())
        script.then(okKeepingReason(&shownReason)).then(ModalScript::reject());
    window.componentProperties();

    QCOMPARE(script.pending(), 0);
    if (!message.isEmpty()) {
        QCOMPARE(messages(script), QStringList{QStringLiteral("Link Properties: ") + message});
        QVERIFY2(reason.isEmpty() ? shownReason.isEmpty() : shownReason.startsWith(reason), qPrintable(shownReason));
        QCOMPARE(link->bandwidth(), 5.0);
        QCOMPARE(link->latency(), 0.25);
        QCOMPARE(window.undoHistory().undoCount(), 0);
    } else {
        QVERIFY(messages(script).isEmpty());
        QCOMPARE(link->name(), QStringLiteral("L2"));
        QCOMPARE(link->bandwidth(), storedBandwidth);
        QCOMPARE(link->latency(), storedLatency);
    }
}

// What the dialog shows is read back unchanged when it is accepted as it stands.
void TstPropertyDialogs::showsValuesSoThatAcceptingKeepsThem_data()
{
    QTest::addColumn<double>("bandwidth");
    QTest::addColumn<double>("latency");
    QTest::addColumn<QString>("shownBandwidth");
    QTest::addColumn<QString>("shownLatency");
    QTest::addRow("defaults of a new link") << 1e7 << 0.0005 << "1e+07" << "0.0005";
    QTest::addRow("seven digits") << 1234567.0 << 0.1234567 << "1234567" << "0.1234567";
    // 3 * 2^32 = 12884901888 must be shown in full, with no exponent, to survive being accepted
    // unchanged.
    QTest::addRow("beyond 32 bits") << 4294967296.0 * 3 << 0.0 << "12884901888" << "0";
    QTest::addRow("latency fraction") << 3.0 << 0.5 << "3" << "0.5";
}

void TstPropertyDialogs::showsValuesSoThatAcceptingKeepsThem()
{
    QFETCH(double, bandwidth);
    QFETCH(double, latency);
    QFETCH(QString, shownBandwidth);
    QFETCH(QString, shownLatency);

    Netsmith window;
    Link *link = addLink(window, QStringLiteral("L1"), bandwidth, latency);
    window.selection().selectItem(link, true);
    QStringList shown;
    QString selectedName;
    ModalScript script;
    script.then([&](QWidget *modal) {
        auto *dialog = qobject_cast<LinkProperties *>(modal);
        QVERIFY(dialog);
        shown << dialog->nameEdit->text() << dialog->bandwidthEdit->text() << dialog->latencyEdit->text();
        // The name text is expected to be fully selected when the dialog opens.
        selectedName = dialog->nameEdit->selectedText();
        dialog->okButton->click();
    });
    window.componentProperties();

    QCOMPARE(shown, (QStringList{"L1", shownBandwidth, shownLatency}));
    QCOMPARE(selectedName, QStringLiteral("L1"));
    QCOMPARE(link->bandwidth(), bandwidth);
    QCOMPARE(link->latency(), latency);
}

void TstPropertyDialogs::acceptedChangeIsOneUndoableCommand()
{
    Netsmith window;
    GridNode *node = addNode(window, QStringLiteral("N1"), 3);
    window.selection().selectItem(node, true);
    QVERIFY(!window.isDirty());

    {
        // Nothing changed, yet a command is recorded and the document is modified.
        ModalScript script;
        // Both arguments are null, so every field keeps its value. Accepting still records one
        // command and marks the document modified.
        script.then(fillAndAccept(QString(), QString()));
        window.componentProperties();
    }
    QCOMPARE(window.undoHistory().undoCount(), 1);
    QVERIFY(window.isDirty());
    QCOMPARE(node->power(), 3.0);

    {
        ModalScript script;
        script.then(fillAndAccept(QStringLiteral("Big"), QStringLiteral("5e9")));
        window.componentProperties();
    }
    QCOMPARE(node->power(), 5e9);
    QCOMPARE(node->name(), QStringLiteral("Big"));
    // A single undo restores both the name and the power, because the whole accepted change is one
    // command.
    window.editUndo();
    QCOMPARE(node->power(), 3.0);
    QCOMPARE(node->name(), QStringLiteral("N1"));
    window.editRedo();
    QCOMPARE(node->power(), 5e9);
}

void TstPropertyDialogs::refusedInputIsKeptForTheNextTry()
{
    Netsmith window;
    Link *link = addLink(window, QStringLiteral("L1"), 5, 1);
    window.selection().selectItem(link, true);
    QStringList again;
    bool focusOnBandwidth = false;
    ModalScript script;
    // A bandwidth of 0.5 is below 1 byte/s, so the first try is refused. The message box is closed
    // with OK, and the reopened dialog is inspected.
    script.then(fillAndAccept(QStringLiteral("typed"), QStringLiteral("0.5"), QStringLiteral("3")))
        .then(ModalScript::click(QMessageBox::Ok))
        .then([&](QWidget *modal) {
            auto *dialog = qobject_cast<LinkProperties *>(modal);
            again << dialog->nameEdit->text() << dialog->bandwidthEdit->text() << dialog->latencyEdit->text();
            focusOnBandwidth = dialog->focusWidget() == dialog->bandwidthEdit;
            // The second try changes only the bandwidth. The name "typed" and the latency "3"
            // carried over from the first try are what get stored.
            fillAndAccept(QString(), QStringLiteral("7"))(modal);
        });
    window.componentProperties();

    QCOMPARE(again, (QStringList{"typed", "0.5", "3"}));
    QVERIFY(focusOnBandwidth);
    QCOMPARE(link->bandwidth(), 7.0);
    QCOMPARE(link->latency(), 3.0);
    QCOMPARE(link->name(), QStringLiteral("typed"));
    // The refused try leaves no command, so only the accepted retry is recorded.
    QCOMPARE(window.undoHistory().undoCount(), 1);
}

void TstPropertyDialogs::cancelDiscardsWhatWasTyped()
{
    Netsmith window;
    GridNode *node = addNode(window, QStringLiteral("N1"), 8);
    window.selection().selectItem(node, true);
    ModalScript script;
    script.then([](QWidget *modal) {
        auto *dialog = qobject_cast<GridNodeProperties *>(modal);
        dialog->nameEdit->setText(QStringLiteral("other"));
        dialog->powerEdit->setText(QStringLiteral("99"));
        dialog->cancelButton->click();
    });
    window.componentProperties();
    // A cancelled dialog leads to exactly one modal: no message box and no second dialog.
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(node->name(), QStringLiteral("N1"));
    QCOMPARE(node->power(), 8.0);
    QCOMPARE(window.undoHistory().undoCount(), 0);
    QVERIFY(!window.isDirty());
}

void TstPropertyDialogs::onlyAFirstSelectedComponentIsEdited()
{
    Netsmith window;
    GridNode *node = addNode(window, QStringLiteral("N1"), 8);
    Link *link = addLink(window, QStringLiteral("L1"), 1, 1);
    // The connection is given id -1 rather than a fresh id.
    auto *connection = new Connection(window.scene(), -1);
    connection->setSource(node);
    connection->setDestination(link);

    ModalScript script;
    // With nothing selected, no dialog opens.
    window.componentProperties(); // nothing selected
    window.selection().selectItem(connection, true);
    // The first selected item is a connection, which has no property dialog, so nothing opens.
    window.componentProperties(); // a connection comes first
    // This short wait lets any dialog that was queued get the chance to appear before the test
    // asserts that none did.
    QTest::qWait(20);
    QVERIFY(script.seen().isEmpty());

    // With a link and a node selected, the one with the lower id is edited.
    ItemSet both;
    // The link is inserted first, yet the node is expected to be edited because it was added first
    // and so has the lower id.
    both.insert(link->id(), link);
    both.insert(node->id(), node);
    window.selection().setSelection(both, true);
    script.then(ModalScript::reject());
    window.componentProperties();
    QCOMPARE(script.seen().size(), 1);
    // A dialog's kind is recorded as its class name.
    QCOMPARE(script.seen().first().kind, QStringLiteral("GridNodeProperties"));
}

// Typing a minus shows it: the field keeps every keystroke and says why the value is refused.
void TstPropertyDialogs::typedMinusIsKeptAndExplained()
{
    Netsmith window;
    GridNode *node = addNode(window, QStringLiteral("N1"), 8);
    window.selection().selectItem(node, true);
    QStringList shown;
    QString reason;
    ModalScript script;
    script
        .then([&](QWidget *modal) {
            auto *dialog = qobject_cast<GridNodeProperties *>(modal);
            dialog->powerEdit->clear();
            // keyClicks sends real keystrokes, so anything filtering input on the field would act
            // on the minus sign. The text is read back right after typing and again after the
            // refusal.
            QTest::keyClicks(dialog->powerEdit, QStringLiteral("-2Gf"));
            shown << dialog->powerEdit->text();
            dialog->okButton->click();
        })
        .then(okKeepingReason(&reason))
        .then([&](QWidget *modal) {
            auto *dialog = qobject_cast<GridNodeProperties *>(modal);
            shown << dialog->powerEdit->text();
            dialog->cancelButton->click();
        });
    window.componentProperties();

    QCOMPARE(shown, (QStringList{"-2Gf", "-2Gf"}));
    QCOMPARE(messages(script), QStringList{"Grid Node Properties: Invalid CPU Power."});
    QCOMPARE(reason, QStringLiteral("A CPU power cannot be negative."));
    QCOMPARE(node->power(), 8.0);
}

// Values typed with units are kept as plain numbers, and shown as such the next time.
void TstPropertyDialogs::unitsAreStoredAsPlainNumbers()
{
    Netsmith window;
    Link *link = addLink(window, QStringLiteral("L1"), 5, 1);
    window.selection().selectItem(link, true);
    QStringList shown;
    {
        ModalScript script;
        // The name is passed as null, so it keeps "L1"; only the two values are typed with units.
        script.then(fillAndAccept(QString(), QStringLiteral("100Mbps"), QStringLiteral("50us")));
        window.componentProperties();
    }
    ModalScript script;
    script.then([&](QWidget *modal) {
        auto *dialog = qobject_cast<LinkProperties *>(modal);
        shown << dialog->bandwidthEdit->text() << dialog->latencyEdit->text();
        dialog->cancelButton->click();
    });
    window.componentProperties();

    // 100Mbps is 12.5e6 bytes/s and 50us is 5e-05 s. The units are not kept, and the next dialog
    // shows these numbers.
    QCOMPARE(link->bandwidth(), 12500000.0);
    QCOMPARE(link->latency(), 5e-05);
    QCOMPARE(shown, (QStringList{"1.25e+07", "5e-05"}));
}

void TstPropertyDialogs::networkName_data()
{
    QTest::addColumn<QStringList>("typed"); // one entry per try
    QTest::addColumn<QString>("name");      // the name afterwards
    QTest::addColumn<int>("refusals");
    QTest::addRow("renamed") << QStringList{"Grid 2"} << "Grid 2" << 0;
    // Unlike component names, a network name made only of spaces is accepted.
    QTest::addRow("spaces are a name") << QStringList{"   "} << "   " << 0;
    QTest::addRow("empty, then a name") << QStringList{"", "G"} << "G" << 1;
    QTest::addRow("empty, then cancelled") << QStringList{""} << "Grid1" << 1;
}

void TstPropertyDialogs::networkName()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, name);
    QFETCH(int, refusals);

    Netsmith window;
    window.setNetworkName(QStringLiteral("Grid1"));
    // The document starts saved, so any modified state afterwards comes from the rename alone.
    window.markSaved();
    QString shown;
    ModalScript script;
    for (int i = 0; i < typed.size(); ++i) {
        const QString text = typed.at(i);
        script.then([text, &shown](QWidget *modal) {
            auto *dialog = qobject_cast<Properties *>(modal);
            QVERIFY(dialog);
            // Only the first dialog's selected text is captured. Later tries show what was typed
            // before, not the name.
            if (shown.isNull())
                shown = dialog->nameEdit->selectedText();
            dialog->nameEdit->setText(text);
            dialog->okButton->click();
        });
        // An empty name is refused with a message box, so an extra step closes it before the next
        // try.
        if (text.isEmpty())
            script.then(ModalScript::click(QMessageBox::Ok));
    }
    // When every try is refused, the dialog reopens once more and is rejected. For {""} the steps
    // are: fill, OK on the box, reject.
    if (refusals == int(typed.size()))
        script.then(ModalScript::reject());
    window.networkProperties();

    QCOMPARE(script.pending(), 0);
    QCOMPARE(shown, QStringLiteral("Grid1"));
    QCOMPARE(messages(script), QStringList(refusals, QStringLiteral("Network Properties: Name cannot be empty.")));
    QCOMPARE(window.networkName(), name);
    // Not a command: nothing to undo; but a new name makes the document differ from its file.
    const bool renamed = name != QLatin1String("Grid1");
    QCOMPARE(window.windowTitle(), name + QLatin1String(renamed ? " * - Tarvello" : " - Tarvello"));
    QCOMPARE(window.undoHistory().undoCount(), 0);
    QCOMPARE(window.isDirty(), renamed);
}

// The gesture a user makes: right click on a node, "Properties" from its menu.
void TstPropertyDialogs::contextMenuOpensTheDialog()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(150, 120));
    // The fixture is switched to pointer mode so the right click lands on the node rather than
    // placing another one.
    f.pointerMode();

    ModalScript script;
    script.then(fillAndAccept(QStringLiteral("Wörker 1"), QStringLiteral("3e9")));
    // rightClick opens the context menu at the node's anchor and triggers action_Properties. It
    // returns the names of the menu's actions.
    const QStringList actions = f.rightClick(EditorFixture::anchorOf(node), QStringLiteral("action_Properties"));
    QVERIFY(actions.contains(QStringLiteral("action_Properties")));
    // QTRY_COMPARE polls until the name matches or it times out, so the check does not depend on
    // the dialog running before rightClick returns. The non-ASCII name must be stored as typed.
    QTRY_COMPARE(node->name(), QStringLiteral("Wörker 1"));
    QCOMPARE(node->power(), 3e9);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstPropertyDialogs)
#include "tst_propertydialogs.moc"
