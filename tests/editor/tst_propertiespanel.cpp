/*
 * Checks the Properties panel, placed in a plain window beside a spare line edit that serves only
 * as a place to move the focus. Selections are set through the context's selection, fields are
 * driven with real key clicks, and ModalScript answers property dialogs and message boxes as they
 * open. The tests compare the heading, message and field texts, including the "(differs)"
 * placeholder, and count commands in the history. They also require that the panel and the
 * property dialogs refuse the same input with the same message-box words. Each test builds its own
 * network in the fresh context that init makes.
 */
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "editor/changenodeproperties.h"
#include "editor/editingcontext.h"
#include "editor/gridnodeproperties.h"
#include "editor/linkproperties.h"
#include "editor/propertiespanel.h"
#include "editor/propertyeditor.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "support/modalscript.h"
#include "support/networkbuilder.h"

// The Properties panel on an editing context of its own, with no main window: what it shows
// for each kind of selection, edits applied as single commands, and refusals worded as the
// property dialogs word them.
class TstPropertiesPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test: a new context and a window that must be active, so that focus changes
    // reach the fields.
    void init();
    // The window goes first, taking the panel with it while the context the panel was made on
    // still exists.
    void cleanup();

    void showsWhatTheSelectionShares_data();
    void showsWhatTheSelectionShares();
    void valueTypedForManyIsOneUndoableCommand();
    void blankFieldChangesNothing();
    void refusalsAreTheDialogs_data();
    void refusalsAreTheDialogs();
    void leavingARefusedFieldKeepsTheTextWithoutABox();
    void escapePutsTheShownValueBack();
    void leavingAFieldAppliesIt();
    void followsUndoRedoAndTheDialogs();
    void renamingFromThePanel();

private:
    using Field = PropertyChecks::Field;

    // Selects the named components. A name not found fails the check, and the macro returns from
    // select only.
    void select(const QStringList &names);
    QLineEdit *edit(Field field) const { return panel->field(field); }
    // Types over the field's text as a user would, then presses Enter when asked.
    void type(Field field, const QString &text, bool enter = true);
    // Read from the label named headingLabel.
    QString heading() const;
    // Empty whenever messageLabel is hidden, even if it keeps text.
    QString message() const;
    GridNode *node(const QString &name) const;
    Link *link(const QString &name) const;

    std::unique_ptr<EditingContext> context;
    // Owns the panel and elsewhere as child widgets, so resetting it deletes both; init sets the
    // raw pointers again.
    std::unique_ptr<QWidget> window;
    PropertiesPanel *panel = nullptr;
    // Moving the focus here takes it out of a panel field.
    QLineEdit *elsewhere = nullptr;
};

namespace {

// Twenty links: bandwidths that differ (1e8 and 2e8 alternately), one latency (5e-05) for all.
QString twentyLinks()
{
    // L0 gets 1e8, L1 gets 2e8, and so on alternately; every link gets 5e-05.
    QString description;
    for (int i = 0; i < 20; ++i)
        description += QStringLiteral("L L%1 %2 5e-05;").arg(i).arg(i % 2 ? 2e8 : 1e8);
    return description;
}

// Visibility relative to the parent, so a hidden row counts as hidden whether or not the window is
// on screen.
bool isVisibleRow(QLineEdit *edit)
{
    return edit->isVisibleTo(edit->parentWidget());
}

// A message box's words: the title, the text and the reason below it.
struct Words
{
    QString title;
    QString text;
    QString reason;
};

ModalScript::Step keepWords(Words *words)
{
    // Only a QMessageBox is recorded and closed with Ok; any other modal window is passed over by
    // this step.
    return [words](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            *words = {box->windowTitle(), box->text(), box->informativeText()};
            box->button(QMessageBox::Ok)->click();
        }
    };
}

} // namespace

void TstPropertiesPanel::init()
{
    context = std::make_unique<EditingContext>();
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    panel = new PropertiesPanel(context.get(), window.get());
    // A second focus target in the same window, so that leaving a field means a real focus-out.
    elsewhere = new QLineEdit(window.get());
    layout->addWidget(panel);
    layout->addWidget(elsewhere);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TstPropertiesPanel::cleanup()
{
    window.reset();
    context.reset();
}

void TstPropertiesPanel::select(const QStringList &names)
{
    ItemSet items;
    for (const QString &name : names) {
        DesignerComponent *component = findComponent(context->scene(), name);
        QVERIFY2(component, qPrintable(name));
        items.insert(component->id(), component);
    }
    context->selection().setSelection(items, true);
}

// selectAll followed by typing replaces the whole text. Empty text is typed as Backspace over the
// selection, which leaves the field blank.
void TstPropertiesPanel::type(Field field, const QString &text, bool enter)
{
    QLineEdit *line = edit(field);
    line->setFocus();
    line->selectAll();
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Backspace);
    else
        QTest::keyClicks(line, text);
    // Without Enter, the text stays unapplied until the focus leaves the field.
    if (enter)
        QTest::keyClick(line, Qt::Key_Return);
}

QString TstPropertiesPanel::heading() const
{
    return panel->findChild<QLabel *>(QStringLiteral("headingLabel"))->text();
}

QString TstPropertiesPanel::message() const
{
    auto *label = panel->findChild<QLabel *>(QStringLiteral("messageLabel"));
    return label->isVisibleTo(panel) ? label->text() : QString();
}

GridNode *TstPropertiesPanel::node(const QString &name) const
{
    return qgraphicsitem_cast<GridNode *>(findComponent(context->scene(), name));
}

Link *TstPropertiesPanel::link(const QString &name) const
{
    return qgraphicsitem_cast<Link *>(findComponent(context->scene(), name));
}

void TstPropertiesPanel::showsWhatTheSelectionShares_data()
{
    // message is matched as a prefix of the panel's message.
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("message"); // the start of it; empty for none
    // The fields shown, each "field=text" with "(differs)" for a blank field that says so.
    QTest::addColumn<QStringList>("fields");
    QTest::addRow("nothing") << QStringList() << "No selection" << "Select a grid node or a link" << QStringList();
    QTest::addRow("one grid node") << QStringList{"A"} << "Grid node" << ""
                                   << QStringList{"nameEdit=A", "powerEdit=1Gf"};
    QTest::addRow("one link") << QStringList{"L1"} << "Link" << ""
                              << QStringList{"nameEdit=L1", "bandwidthEdit=125MBps", "latencyEdit=100us"};
    QTest::addRow("grid nodes sharing their power") << QStringList{"A", "B"} << "2 grid nodes" << ""
                                                    << QStringList{"powerEdit=1Gf"};
    QTest::addRow("grid nodes of different powers") << QStringList{"A", "B", "C"} << "3 grid nodes" << ""
                                                    << QStringList{"powerEdit=(differs)"};
    // L1 and L2 have different bandwidths but share a latency of 1e-4, shown as 100us.
    QTest::addRow("links sharing only a latency") << QStringList{"L1", "L2"} << "2 links" << ""
                                                  << QStringList{"bandwidthEdit=(differs)", "latencyEdit=100us"};
    // Connections selected with links leave the link fields in place and add a message.
    QTest::addRow("links with their connections") << QStringList{"L1", "L2", "c1"} << "2 links"
                                                  << "The connections selected with them"
                                                  << QStringList{"bandwidthEdit=(differs)", "latencyEdit=100us"};
    QTest::addRow("grid nodes and links") << QStringList{"A", "L1"} << "1 grid node and 1 link"
                                          << "Grid nodes and links share no editable value" << QStringList();
    QTest::addRow("connections alone") << QStringList{"c1", "c2"} << "2 connections"
                                       << "Connections have no editable values" << QStringList();
}

void TstPropertiesPanel::showsWhatTheSelectionShares()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, heading);
    QFETCH(QString, message);
    QFETCH(QStringList, fields);
    // A and B share a power of 1e9, C has 2e9; L1 and L2 share only their latency; connections run
    // A to L1 and L1 to L2.
    buildNetwork(context->scene(), "N A 1e9; N B 1e9; N C 2e9; L L1 1.25e8 1e-4; L L2 1e9 1e-4; C A L1; C L1 L2");
    // Connections have no names: c1 is the first drawn, c2 the last.
    ItemSet items;
    const ItemSet connections = ItemQueries::itemsOfType(context->scene(), Connection::Type);
    for (const QString &name : selected) {
        // c1 and c2 depend on the order of the ItemSet.
        DesignerItem *item = name == "c1"   ? connections.first()
                             : name == "c2" ? connections.last()
                                            : findComponent(context->scene(), name);
        items.insert(item->id(), item);
    }
    context->selection().setSelection(items, true);

    QCOMPARE(this->heading(), heading);
    QVERIFY2(message.isEmpty() ? this->message().isEmpty() : this->message().startsWith(message),
             qPrintable(this->message()));
    QStringList shown;
    // Fields are listed in the order findChildren returns them, which the expected lists follow.
    for (QLineEdit *line : panel->findChildren<QLineEdit *>()) {
        if (!isVisibleRow(line))
            continue;
        // A blank field reports its placeholder, which gives "(differs)" for mixed values.
        const QString text = line->text().isEmpty() ? line->placeholderText() : line->text();
        shown << line->objectName() + "=" + text;
    }
    QCOMPARE(shown, fields);
    // Fields out of sight keep no text that could be applied to anything.
    for (QLineEdit *line : panel->findChildren<QLineEdit *>()) {
        if (!isVisibleRow(line))
            QVERIFY(line->text().isEmpty());
    }
}

void TstPropertiesPanel::valueTypedForManyIsOneUndoableCommand()
{
    buildNetwork(context->scene(), twentyLinks());
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("L%1").arg(i);
    select(names);
    // Mixed bandwidths show a blank field with a placeholder; the shared latency of 5e-05 shows as
    // 50us.
    QCOMPARE(edit(Field::Bandwidth)->text(), QString());
    QCOMPARE(edit(Field::Bandwidth)->placeholderText(), QStringLiteral("(differs)"));
    QCOMPARE(edit(Field::Latency)->text(), QStringLiteral("50us"));

    // Typed with Enter: one command covers all twenty links.
    type(Field::Bandwidth, "1GBps");
    QCOMPARE(context->history().undoCount(), 1);
    for (const QString &name : names) {
        QCOMPARE(link(name)->bandwidth(), 1e9);
        // The latency field was left as it was: every link keeps its own.
        QCOMPARE(link(name)->latency(), 5e-05);
        QCOMPARE(link(name)->name(), name);
    }
    QCOMPARE(edit(Field::Bandwidth)->text(), QStringLiteral("1GBps"));
    QVERIFY(context->isModified());

    context->undo();
    QCOMPARE(context->history().undoCount(), 0);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(link(names.at(i))->bandwidth(), i % 2 ? 2e8 : 1e8);
    QCOMPARE(edit(Field::Bandwidth)->text(), QString());
    QCOMPARE(edit(Field::Bandwidth)->placeholderText(), QStringLiteral("(differs)"));
    // Undoing the only command clears the modified flag.
    QVERIFY(!context->isModified());

    context->redo();
    for (const QString &name : names)
        QCOMPARE(link(name)->bandwidth(), 1e9);
}

void TstPropertiesPanel::blankFieldChangesNothing()
{
    buildNetwork(context->scene(), "N A 1e9; N B 2e9");
    select({"A", "B"});
    // Into the blank field and out again, by Enter and by leaving it.
    type(Field::Power, QString());
    // Into the field and out again, so that leaving it as well as Enter is tried on a blank.
    edit(Field::Power)->setFocus();
    elsewhere->setFocus();
    QCOMPARE(context->history().undoCount(), 0);
    QCOMPARE(node("A")->power(), 1e9);
    QCOMPARE(node("B")->power(), 2e9);
    // Typing the value every component already has records nothing either.
    select({"A"});
    // "1000000000" equals A's power of 1e9, so no command is recorded, and the field shows the
    // value again as 1Gf.
    type(Field::Power, "1000000000");
    QCOMPARE(context->history().undoCount(), 0);
    QCOMPARE(edit(Field::Power)->text(), QStringLiteral("1Gf"));
}

void TstPropertiesPanel::refusalsAreTheDialogs_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    // An empty text means the input is accepted; stored is only checked then.
    QTest::addColumn<QString>("text"); // the message; empty when the value is taken
    QTest::addColumn<double>("stored"); // the value taken (power, bandwidth, latency)
    const int name = PropertyChecks::Name;
    const int power = PropertyChecks::Power;
    const int bandwidth = PropertyChecks::Bandwidth;
    const int latency = PropertyChecks::Latency;
    // Each refusal row pairs a bad input with the message both the dialog and the panel must give.
    QTest::addRow("power zero") << "A" << power << "0" << "Invalid CPU Power." << 0.0;
    QTest::addRow("power below one") << "A" << power << "0.5f" << "Invalid CPU Power." << 0.0;
    QTest::addRow("power negative") << "A" << power << "-2Gf" << "Invalid CPU Power." << 0.0;
    QTest::addRow("power a word") << "A" << power << "fast" << "Invalid CPU Power." << 0.0;
    QTest::addRow("power emptied") << "A" << power << "" << "Invalid CPU Power." << 0.0;
    QTest::addRow("power in a capital kilo") << "A" << power << "1Kf" << "Invalid CPU Power." << 0.0;
    QTest::addRow("power in a bandwidth unit") << "A" << power << "2GBps" << "Invalid CPU Power." << 0.0;
    QTest::addRow("power overflowing") << "A" << power << "1e400" << "Invalid CPU Power." << 0.0;
    // Power is cut to a whole number: 2.9 is stored as 2.
    QTest::addRow("power cut toward zero") << "A" << power << "2.9" << "" << 2.0;
    QTest::addRow("power in gigaflops") << "A" << power << "2.5Gf" << "" << 2.5e9;
    QTest::addRow("bandwidth zero") << "L1" << bandwidth << "0" << "Invalid Bandwidth." << 0.0;
    QTest::addRow("bandwidth below a byte") << "L1" << bandwidth << "4bps" << "Invalid Bandwidth." << 0.0;
    QTest::addRow("bandwidth capital kilo") << "L1" << bandwidth << "1KBps" << "Invalid Bandwidth." << 0.0;
    QTest::addRow("bandwidth negative") << "L1" << bandwidth << "-5MBps" << "Invalid Bandwidth." << 0.0;
    // Bits per second are divided by eight: 100Mbps is 12.5e6 bytes per second.
    QTest::addRow("bandwidth in bits") << "L1" << bandwidth << "100Mbps" << "" << 12.5e6;
    // 12 bits per second are 1.5 bytes per second, cut to 1.
    QTest::addRow("bandwidth cut to whole bytes") << "L1" << bandwidth << "12bps" << "" << 1.0;
    QTest::addRow("latency negative") << "L1" << latency << "-1" << "Invalid Latency." << 0.0;
    QTest::addRow("latency with a comma") << "L1" << latency << "0,5" << "Invalid Latency." << 0.0;
    QTest::addRow("latency in a bandwidth unit") << "L1" << latency << "5Mbps" << "Invalid Latency." << 0.0;
    QTest::addRow("latency in minutes spelt out") << "L1" << latency << "1min" << "Invalid Latency." << 0.0;
    QTest::addRow("latency zero") << "L1" << latency << "0" << "" << 0.0;
    QTest::addRow("latency in microseconds") << "L1" << latency << "50us" << "" << 5e-05;
    QTest::addRow("node name emptied") << "A" << name << "" << "Name cannot be empty." << 0.0;
    QTest::addRow("link name of spaces") << "L1" << name << "   " << "Name cannot be only spaces." << 0.0;
    QTest::addRow("name of another component") << "A" << name << "L1"
                                               << "The name L1 is already used by another grid node or link." << 0.0;
}

// The same text typed into the dialog and into the panel is refused with the same words, or
// stored as the same value.
void TstPropertiesPanel::refusalsAreTheDialogs()
{
    QFETCH(QString, component);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(double, stored);
    // A's power of 42 and L1's bandwidth of 5 and latency of 0.25 differ from every accepted
    // input, so each accepted input records a command.
    buildNetwork(context->scene(), "N A 42; L L1 5 0.25");
    select({component});
    const auto value = [&] {
        DesignerComponent *item = findComponent(context->scene(), component);
        if (field == Field::Power)
            return static_cast<GridNode *>(item)->power();
        return field == Field::Bandwidth ? static_cast<Link *>(item)->bandwidth()
                                         : static_cast<Link *>(item)->latency();
    };

    Words dialogWords;
    {
        // Steps run in order as modal windows open. The first fills the dialog's field and clicks
        // OK. After a refusal, the next step records the box's words, and the last one rejects the
        // dialog that is still open.
        ModalScript script;
        script.then([&](QWidget *modal) {
            QLineEdit *target = nullptr;
            if (auto *nodeDialog = qobject_cast<GridNodeProperties *>(modal))
                target = field == Field::Name ? nodeDialog->nameEdit : nodeDialog->powerEdit;
            else if (auto *linkDialog = qobject_cast<LinkProperties *>(modal))
                target = field == Field::Name        ? linkDialog->nameEdit
                         : field == Field::Bandwidth ? linkDialog->bandwidthEdit
                                                     : linkDialog->latencyEdit;
            QVERIFY(target);
            target->setText(typed);
            modal->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        });
        if (!text.isEmpty())
            script.then(keepWords(&dialogWords)).then(ModalScript::reject());
        // Opens the property dialog for the selection and returns once the script has closed it.
        PropertyEditor::editComponent(context.get(), window.get());
        // Every scripted step must have been used.
        QCOMPARE(script.pending(), 0);
    }
    if (text.isEmpty()) {
        QCOMPARE(value(), stored);
        // Undoing the dialog's command returns the value to where it started; otherwise the panel
        // would be typing a value that is already stored, and would record nothing.
        context->undo();
    }
    // For an accepted input, dialogWords is never written, so its text stays empty.
    QCOMPARE(dialogWords.text, text);
    const int commandsBefore = context->history().undoCount();

    Words panelWords;
    {
        ModalScript script;
        // A refusal from the panel opens one box, which is recorded and closed with Ok.
        if (!text.isEmpty())
            script.then(keepWords(&panelWords));
        type(Field(field), typed);
        QCOMPARE(script.pending(), 0);
        // seen counts every modal window that opened.
        QCOMPARE(script.seen().size(), text.isEmpty() ? 0 : 1);
    }
    // Title, text and reason must all match the dialog's; all three are empty on both sides for an
    // accepted input.
    QCOMPARE(panelWords.title, dialogWords.title);
    QCOMPARE(panelWords.text, dialogWords.text);
    QCOMPARE(panelWords.reason, dialogWords.reason);
    if (text.isEmpty()) {
        QCOMPARE(value(), stored);
        QCOMPARE(context->history().undoCount(), commandsBefore + 1);
    } else {
        QCOMPARE(context->history().undoCount(), commandsBefore);
        // What was typed stays, to be mended.
        QCOMPARE(edit(Field(field))->text(), typed);
        // The focus goes back to it (once its window is active again).
        QCOMPARE(window->focusWidget(), edit(Field(field)));
    }
}

void TstPropertiesPanel::leavingARefusedFieldKeepsTheTextWithoutABox()
{
    buildNetwork(context->scene(), "N A 1e9");
    select({"A"});
    ModalScript script;
    // No Enter: the value is only tried when the focus leaves.
    type(Field::Power, "0.5", false);
    elsewhere->setFocus();
    // Gives any box time to appear before the check.
    QTest::qWait(50);
    // A box would catch the click that left the field: the words stand in the panel instead.
    QVERIFY(script.seen().isEmpty());
    QCOMPARE(node("A")->power(), 1e9);
    QCOMPARE(context->history().undoCount(), 0);
    QCOMPARE(edit(Field::Power)->text(), QStringLiteral("0.5"));
    auto *refusal = panel->findChild<QLabel *>(QStringLiteral("refusalLabel"));
    QVERIFY(refusal->isVisibleTo(panel));
    // The panel's words join the dialog's message and its reason.
    QCOMPARE(refusal->text(), QStringLiteral("Invalid CPU Power. A CPU power must be at least 1 flops."));

    // Mended, it is taken the next time the field is left; the words go.
    type(Field::Power, "3Gf", false);
    elsewhere->setFocus();
    QCOMPARE(node("A")->power(), 3e9);
    QVERIFY(!refusal->isVisibleTo(panel));
}

void TstPropertiesPanel::escapePutsTheShownValueBack()
{
    buildNetwork(context->scene(), "L L1 1e8 0.001");
    select({"L1"});
    type(Field::Latency, "abc", false);
    // Escape drops the typed text and shows the stored 0.001 again as 1ms.
    QTest::keyClick(edit(Field::Latency), Qt::Key_Escape);
    QCOMPARE(edit(Field::Latency)->text(), QStringLiteral("1ms"));
    elsewhere->setFocus();
    // Leaving after Escape applies nothing.
    QCOMPARE(context->history().undoCount(), 0);
    QCOMPARE(link("L1")->latency(), 0.001);
}

void TstPropertiesPanel::leavingAFieldAppliesIt()
{
    buildNetwork(context->scene(), "L L1 1e8 0.001; L L2 1e8 0.002");
    select({"L1", "L2"});
    type(Field::Latency, "10ms", false);
    // Typing without Enter records nothing until the field is left.
    QCOMPARE(context->history().undoCount(), 0);
    elsewhere->setFocus();
    QCOMPARE(context->history().undoCount(), 1);
    QCOMPARE(link("L1")->latency(), 0.01);
    QCOMPARE(link("L2")->latency(), 0.01);
    // One command sets both links, and the field keeps the common value it now shows.
    QCOMPARE(edit(Field::Latency)->text(), QStringLiteral("10ms"));
}

void TstPropertiesPanel::followsUndoRedoAndTheDialogs()
{
    buildNetwork(context->scene(), "N A 1e9; N B 1e9");
    select({"A"});
    QCOMPARE(edit(Field::Power)->text(), QStringLiteral("1Gf"));
    // A dialog's change is a command like any other.
    context->executeCommand(new ChangeNodeProperties(node("A"), QStringLiteral("Alpha"), 4e9));
    // The panel follows a command made outside it, as well as its undo and redo.
    QCOMPARE(edit(Field::Name)->text(), QStringLiteral("Alpha"));
    QCOMPARE(edit(Field::Power)->text(), QStringLiteral("4Gf"));
    context->undo();
    QCOMPARE(edit(Field::Name)->text(), QStringLiteral("A"));
    QCOMPARE(edit(Field::Power)->text(), QStringLiteral("1Gf"));
    context->redo();
    QCOMPARE(edit(Field::Power)->text(), QStringLiteral("4Gf"));

    // Alpha's 4e9 and B's 1e9 differ, so the power field turns blank with its placeholder.
    select({"Alpha", "B"});
    QCOMPARE(heading(), QStringLiteral("2 grid nodes"));
    QCOMPARE(edit(Field::Power)->placeholderText(), QStringLiteral("(differs)"));
    context->selection().clearSelection();
    QCOMPARE(heading(), QStringLiteral("No selection"));
    QVERIFY(panel->shownComponents().isEmpty());

    // A new network takes the components away: the panel lets go of them at once.
    select({"B"});
    // Clearing the network while B is selected must empty the panel without a separate change of
    // selection.
    context->clearNetwork();
    QVERIFY(panel->shownComponents().isEmpty());
    QCOMPARE(heading(), QStringLiteral("No selection"));
}

void TstPropertiesPanel::renamingFromThePanel()
{
    buildNetwork(context->scene(), "N A 1e9; L L1 1e8 0");
    select({"L1"});
    type(Field::Name, "Backbone");
    // link() casts while findComponent does not, so equal results show the renamed component is
    // still a Link.
    QCOMPARE(link("Backbone"), findComponent(context->scene(), "Backbone"));
    QCOMPARE(link("Backbone")->bandwidth(), 1e8);
    QCOMPARE(context->history().undoCount(), 1);
    // The panel's rename is recorded under the same undo text as the link dialog's.
    QCOMPARE(context->history().undoText(), QStringLiteral("Link Properties"));
    context->undo();
    QVERIFY(link("L1"));
    QCOMPARE(edit(Field::Name)->text(), QStringLiteral("L1"));
}

QTEST_MAIN(TstPropertiesPanel)
#include "tst_propertiespanel.moc"
