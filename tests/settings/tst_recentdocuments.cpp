/*
 * Tests RecentDocuments in a fresh folder with an empty store for each test function. Data rows
 * give sequences of adds and removes; the resulting list is checked by file name and against the
 * store's recentDocuments(), so the in-memory list and the stored list agree. A second test passes
 * one file under different spellings.
 */
#include <QDir>
#include <QTest>

#include <optional>

#include "settings/recentdocuments.h"
#include "settings/settingsstore.h"
#include "settingstestscope.h"

// The list behind File > Open Recent: newest first, each file once, at most eight.
class TstRecentDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(SettingsTestScope::begin(scope)); }
    void cleanup() { SettingsTestScope::end(scope); }

    void orderAndPruning_data();
    void orderAndPruning();
    void oneEntryPerFileHoweverNamed();

private:
    std::optional<SettingsTestScope> scope;
};

// Each step adds (+name) or removes (-name) a document of the current folder; the list is
// then compared by file name.
void TstRecentDocuments::orderAndPruning_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("newest first") << QStringList{"+a", "+b", "+c"} << QStringList{"c", "b", "a"};
    QTest::addRow("reopening moves to the front") << QStringList{"+a", "+b", "+c", "+a"} << QStringList{"a", "c", "b"};
    QTest::addRow("the newest again changes nothing") << QStringList{"+a", "+b", "+b"} << QStringList{"b", "a"};
    QTest::addRow("eight kept, the oldest dropped")
        << QStringList{"+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9"}
        << QStringList{"9", "8", "7", "6", "5", "4", "3", "2"};
    // The ninth add pushed out "1"; adding it again puts it first and drops "2", the oldest left.
    QTest::addRow("a dropped one comes back in front")
        << QStringList{"+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+1"}
        << QStringList{"1", "9", "8", "7", "6", "5", "4", "3"};
    QTest::addRow("removing keeps the others in order") << QStringList{"+a", "+b", "+c", "-b"} << QStringList{"c", "a"};
    QTest::addRow("removing one not listed") << QStringList{"+a", "-z"} << QStringList{"a"};
    QTest::addRow("removed then added") << QStringList{"+a", "+b", "-a", "+a"} << QStringList{"a", "b"};
}

void TstRecentDocuments::orderAndPruning()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    for (const QString &step : steps) {
        // mid(1) drops the sign, so "+a" adds "<current folder>/a.net" and "-b" removes "<current
        // folder>/b.net".
        const QString path = QDir::current().absoluteFilePath(step.mid(1) + ".net");
        if (step.startsWith('+'))
            RecentDocuments::add(path);
        else
            RecentDocuments::remove(path);
    }
    QStringList names;
    for (const QString &path : RecentDocuments::list()) {
        // Every entry must be an absolute path in the current folder; completeBaseName then turns
        // "a.net" into "a".
        QCOMPARE(QFileInfo(path).absolutePath(), QDir::currentPath());
        names << QFileInfo(path).completeBaseName();
    }
    QCOMPARE(names, expected);
    // What another window reads from the settings file is the same list.
    QCOMPARE(recentDocuments(), RecentDocuments::list());
}

void TstRecentDocuments::oneEntryPerFileHoweverNamed()
{
    // The folder is made so that "sub/../grid.net" runs through a folder that exists.
    QDir::current().mkpath("sub");
    RecentDocuments::add("grid.net");
    RecentDocuments::add("sub/../grid.net");
    RecentDocuments::add(QDir::current().absoluteFilePath("grid.net"));
    // A bare name, a detour through sub and an absolute path all name one file, so only one entry
    // remains, and it is stored as the absolute path.
    QCOMPARE(RecentDocuments::list(), QStringList{QDir::current().absoluteFilePath("grid.net")});
    // Removing under yet another spelling still finds that entry.
    RecentDocuments::remove("./grid.net");
    QVERIFY(RecentDocuments::list().isEmpty());
}

QTEST_MAIN(TstRecentDocuments)
#include "tst_recentdocuments.moc"
