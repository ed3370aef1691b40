/*
 * Tests how the Templates menu of the main window follows the template store: the listing at
 * construction, adding, renaming and removing through their dialogs, and skipping entries that
 * lack a name or a script. Each test runs inside a SettingsTestScope opened in init and closed in
 * cleanup, with one.py and two.py written for the templates to point at. Dialogs are answered
 * ahead of time with whenModal, and message boxes with answerMessage. Because the menu is rebuilt
 * from a posted event, each change is checked both before and after processEvents.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "app/netsmith.h"
#include "settings/modalanswer.h"
#include "settings/settingstestscope.h"
#include "settings/removetemplate.h"
#include "settings/scriptprefs.h"
#include "settings/settingsstore.h"
#include "settings/templatestore.h"

using namespace ModalAnswer;

namespace {

// The visible entries of the Templates menu: template names, "-" for the separator, and the
// Add and Remove commands.
QStringList menuEntries(Netsmith &window)
{
    QStringList entries;
    // Actions come in menu order, so Add and Remove come first, then the separator, then the
    // templates in the order they are listed.
    const auto actions = window.ui().menuTemplates->actions();
    for (QAction *action : actions) {
        // Only visible actions count, so an action that is hidden rather than removed does not
        // appear.
        if (!action->isVisible())
            continue;
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return entries;
}

QAction *templateAction(Netsmith &window, const QString &name)
{
    const auto actions = window.ui().menuTemplates->actions();
    for (QAction *action : actions) {
        // Matches the text exactly, including any & mnemonic, and returns the first match.
        if (action->text() == name)
            return action;
    }
    return nullptr;
}

void addThroughDialog(Netsmith &window, const QString &name, const QString &script)
{
    // The answer is registered before addTemplate opens the modal dialog, which would otherwise
    // block the call.
    whenModal<ScriptPrefs>([name, script](ScriptPrefs *dialog) {
        dialog->ui().tempNameEdit->setText(name);
        dialog->ui().pyFilenameEdit->setText(script);
        dialog->ui().okButton->click();
    });
    window.addTemplate();
}

} // namespace

class TstTemplateMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Ends the scope after every test, so settings written by one test do not reach the next.
    void cleanup() { SettingsTestScope::end(scope); }

    void emptyStoreShowsOnlyAddAndDisabledRemove();
    void menuFollowsAddEditRemoveAfterPostedEvent();
    void incompleteEntriesAreSkipped_data();
    void incompleteEntriesAreSkipped();

private:
    std::optional<SettingsTestScope> scope;
};

void TstTemplateMenu::init()
{
    // If begin fails, the test stops before any file is written.
    QVERIFY(SettingsTestScope::begin(scope));
    writeFile("one.py");
    writeFile("two.py");
}

void TstTemplateMenu::emptyStoreShowsOnlyAddAndDisabledRemove()
{
    Netsmith window;
    // With an empty store, only Add and Remove are visible, and Remove is disabled because there
    // is nothing to remove.
    QCOMPARE(menuEntries(window), QStringList({"&Add", "&Remove"}));
    QVERIFY(!window.ui().actionRemoveTemplate->isEnabled());

    // Templates present at start-up are listed by the constructor.
    addTemplateEntry("ready", "one.py");
    Netsmith second;
    QCOMPARE(menuEntries(second), QStringList({"&Add", "&Remove", "-", "ready"}));
    QVERIFY(second.ui().actionRemoveTemplate->isEnabled());
}

void TstTemplateMenu::menuFollowsAddEditRemoveAfterPostedEvent()
{
    Netsmith window;
    const QStringList empty = {"&Add", "&Remove"};

    addThroughDialog(window, "first", "one.py");
    // The slot only posts the rebuild; the menu changes when the event is delivered.
    QCOMPARE(menuEntries(window), empty);
    QCoreApplication::processEvents();
    QCOMPARE(menuEntries(window), QStringList({"&Add", "&Remove", "-", "first"}));
    QVERIFY(window.ui().actionRemoveTemplate->isEnabled());
    // The first template added gets the key template0, which is kept as the action's data.
    QCOMPARE(templateAction(window, "first")->data().toString(), QString("template0"));

    addThroughDialog(window, "second", "two.py");
    QCoreApplication::processEvents();
    QCOMPARE(menuEntries(window), QStringList({"&Add", "&Remove", "-", "first", "second"}));

    // Choosing a template in the menu opens its properties.
    QString title;
    whenModal<ScriptPrefs>([&title](ScriptPrefs *dialog) {
        title = dialog->windowTitle();
        dialog->ui().tempNameEdit->setText("renamed");
        dialog->ui().okButton->click();
    });
    // The answer must be in place before trigger, which opens the properties dialog modally.
    templateAction(window, "first")->trigger();
    QCOMPARE(title, QString("first Properties"));
    // The rename also takes effect only after the posted rebuild.
    QCOMPARE(menuEntries(window), QStringList({"&Add", "&Remove", "-", "first", "second"}));
    QCoreApplication::processEvents();
    QCOMPARE(menuEntries(window), QStringList({"&Add", "&Remove", "-", "renamed", "second"}));

    // Removing asks no question and reports success.
    int listed = -1;
    bool removeEnabled = false;
    whenModal<RemoveTemplate>([&](RemoveTemplate *dialog) {
        listed = dialog->ui().tempListCombo->count();
        removeEnabled = dialog->ui().okButton->isEnabled();
        dialog->ui().tempListCombo->setCurrentIndex(0);
        dialog->ui().okButton->click();
    });
    Message message;
    answerMessage(&message);
    window.removeTemplate();
    // Both templates were offered and OK started enabled; index 0 is the renamed template, whose
    // key template0 is gone from the store afterwards.
    QCOMPARE(listed, 2);
    QVERIFY(removeEnabled);
    QVERIFY(message.shown);
    QCOMPARE(message.title, QString("Remove Template"));
    QCOMPARE(message.text, QString("Template removed successfully."));
    QCOMPARE(message.icon, QMessageBox::Information);
    QCOMPARE(message.buttons, 1);
    QCOMPARE(menuEntries(window), QStringList({"&Add", "&Remove", "-", "renamed", "second"}));
    QCoreApplication::processEvents();
    QCOMPARE(menuEntries(window), QStringList({"&Add", "&Remove", "-", "second"}));
    QString name, script;
    QVERIFY(!readTemplateEntry("template0", name, script));

    // OK is clicked without choosing anything, which removes the only template left; the menu then
    // falls back to Add and Remove, with Remove disabled.
    whenModal<RemoveTemplate>([](RemoveTemplate *dialog) { dialog->ui().okButton->click(); });
    answerMessage(&message);
    window.removeTemplate();
    QCoreApplication::processEvents();
    QCOMPARE(menuEntries(window), empty);
    QVERIFY(!window.ui().actionRemoveTemplate->isEnabled());
}

void TstTemplateMenu::incompleteEntriesAreSkipped_data()
{
    QTest::addColumn<QString>("missingKey");
    QTest::addRow("no name") << "name";
    QTest::addRow("no script") << "script";
}

void TstTemplateMenu::incompleteEntriesAreSkipped()
{
    QFETCH(QString, missingKey);

    // Only a hand-edited settings file leaves such entries.
    const QString entry = addTemplateEntry("partial", "one.py");
    // Deletes one key of the entry, leaving a template entry with no name or no script.
    globalSettings()->remove(QStringLiteral("templates/entries/%1/%2").arg(entry, missingKey));

    Netsmith window;
    // The entry is not listed, yet the store is not empty: the separator and Remove stay.
    QCOMPARE(menuEntries(window), QStringList({"&Add", "&Remove", "-"}));
    QVERIFY(window.ui().actionRemoveTemplate->isEnabled());

    // The remove dialog lists every template that has a name.
    int listed = -1;
    bool removeEnabled = true;
    whenModal<RemoveTemplate>([&](RemoveTemplate *dialog) {
        listed = dialog->ui().tempListCombo->count();
        removeEnabled = dialog->ui().okButton->isEnabled();
        dialog->reject();
    });
    window.removeTemplate();
    // An entry with no name is not offered for removal, while one with a name but no script still
    // is; OK is enabled only when something is listed.
    QCOMPARE(listed, missingKey == "name" ? 0 : 1);
    QCOMPARE(removeEnabled, listed > 0);
}

QTEST_MAIN(TstTemplateMenu)
#include "tst_templatemenu.moc"
