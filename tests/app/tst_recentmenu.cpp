/*
 * Tests for the File > Open Recent menu of the Netsmith window. Each test starts from reset
 * settings and a new temporary folder, and writes small network files into it. It opens or saves
 * those files through the window, then reads the menu back by popping it up and listing its action
 * texts. Choosing an entry means triggering the QAction at a menu index, and the results are
 * checked against the window and the RecentDocuments list. A ModalScript answers the message box
 * shown for a deleted file.
 */
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/netsmith.h"
#include "settings/recentdocuments.h"
#include "settings/settingsstore.h"
#include "support/modalscript.h"
#include "support/testsettings.h"

// File > Open Recent: what was opened or saved, newest first, and what choosing an entry does.
class TstRecentMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test, so each one starts with an empty recent list and its own folder.
    void init();

    void openedAndSavedDocumentsComeFirst();
    void choosingAnEntryOpensIt();
    void aMissingDocumentIsTakenOffWithAMessage();
    void clearListEmptiesTheMenu();

private:
    QString writeNetwork(const QString &file, const QString &name);
    // Opens the menu as the user does and returns its entries' texts ("-" for a separator).
    static QStringList shownEntries(Netsmith &window);
    static QAction *entry(Netsmith &window, int index);

    QScopedPointer<QTemporaryDir> dir;
};

void TstRecentMenu::init()
{
    resetTestSettings();
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

// Writes a one-element network with the given name and returns its full path in this test's
// folder.
QString TstRecentMenu::writeNetwork(const QString &file, const QString &name)
{
    const QString path = dir->filePath(file);
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write("<network name=\"" + name.toUtf8() + "\"/>\n");
    return path;
}

QStringList TstRecentMenu::shownEntries(Netsmith &window)
{
    QMenu *menu = window.ui().menuOpen_Recent;
    // Popping the menu up emits aboutToShow as a real opening would, and hiding it afterwards
    // leaves it closed for the next call.
    menu->popup(QPoint(0, 0));
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    menu->hide();
    return texts;
}

QAction *TstRecentMenu::entry(Netsmith &window, int index)
{
    // Reads the menu first so the actions reflect the current list; value() gives null for an
    // index past the end.
    shownEntries(window);
    return window.ui().menuOpen_Recent->actions().value(index);
}

void TstRecentMenu::openedAndSavedDocumentsComeFirst()
{
    const QString a = writeNetwork("a.net", "A");
    const QString b = writeNetwork("b.net", "B");
    Netsmith window;
    // An empty list shows one placeholder entry, which is disabled.
    QCOMPARE(shownEntries(window), QStringList{"No Recent Documents"});
    QVERIFY(!entry(window, 0)->isEnabled());

    window.fileOpen(a);
    window.fileOpen(b);
    // Trace: opening a and then b gives [b, a], saving as c gives [c, b, a], and reopening a moves
    // it to the front, giving [a, c, b].
    window.setFilePath(dir->filePath("c.net"));
    QVERIFY(window.fileSave(true));
    window.fileOpen(a);
    const QString folder = QDir::toNativeSeparators(dir->path());
    QCOMPARE(shownEntries(window), (QStringList{"&1 a.net  (" + folder + ")", "&2 c.net  (" + folder + ")",
                                                "&3 b.net  (" + folder + ")", "-", "&Clear List"}));

    // Every window reads the same list: another one shows it too.
    Netsmith other;
    QCOMPARE(shownEntries(other).first(), "&1 a.net  (" + folder + ")");
}

void TstRecentMenu::choosingAnEntryOpensIt()
{
    const QString a = writeNetwork("a.net", "First");
    const QString b = writeNetwork("b.net", "Second");
    Netsmith window;
    window.fileOpen(a);
    window.fileOpen(b);

    // The newest entry is b at index 0, so index 1 is a; opening it makes a the newest.
    entry(window, 1)->trigger();
    QCOMPARE(window.filePath(), a);
    QCOMPARE(window.networkName(), QStringLiteral("First"));
    QCOMPARE(RecentDocuments::list(), (QStringList{a, b}));
}

void TstRecentMenu::aMissingDocumentIsTakenOffWithAMessage()
{
    const QString a = writeNetwork("a.net", "First");
    const QString b = writeNetwork("b.net", "Second");
    Netsmith window;
    window.fileOpen(a);
    window.fileOpen(b);
    // Deleting a makes its menu entry point at a missing file.
    QVERIFY(QFile::remove(a));

    ModalScript script;
    script.then(ModalScript::click(QMessageBox::Ok));
    entry(window, 1)->trigger();
    // One box appears, naming the missing path; b stays open and only b remains listed.
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen().at(0).title, QStringLiteral("Tarvello"));
    QVERIFY2(script.seen().at(0).text.contains(a), qPrintable(script.seen().at(0).text));
    QCOMPARE(window.filePath(), b);
    QCOMPARE(RecentDocuments::list(), QStringList{b});
    QCOMPARE(shownEntries(window).size(), 3); // b, the separator, Clear List
}

void TstRecentMenu::clearListEmptiesTheMenu()
{
    Netsmith window;
    window.fileOpen(writeNetwork("a.net", "A"));
    // With one document the menu is the entry, a separator, then Clear List at index 2.
    QAction *clear = entry(window, 2);
    QCOMPARE(clear->text(), QStringLiteral("&Clear List"));
    clear->trigger();
    QVERIFY(RecentDocuments::list().isEmpty());
    QCOMPARE(shownEntries(window), QStringList{"No Recent Documents"});
}

QTEST_MAIN(TstRecentMenu)
#include "tst_recentmenu.moc"
