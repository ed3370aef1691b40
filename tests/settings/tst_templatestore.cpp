/*
 * Tests the settings functions that keep simulation templates under ids of the form "templateN",
 * and TemplateIterator, which walks those entries and fills a combo box from them. init opens a
 * SettingsTestScope before every test function and cleanup ends it afterwards, and the tests rely
 * on each one starting with no entries, since the first add is expected to return template0. The
 * cases cover how ids are chosen and reused, what a removal leaves behind, per-template flags that
 * fall back to global preferences, paths stored relative to the current folder, and how the
 * iterator starts over once it has run out.
 */
#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QtTest>

#include "settings/settingsstore.h"
#include "settings/templateiterator.h"
#include "settings/templatestore.h"
#include "settingstestscope.h"
#include "support/testsettings.h"

using FlagGetter = bool (*)(const QString &);
using FlagSetter = void (*)(const QString &, bool);
using GlobalSetter = void (*)(bool);
// QTest::addColumn and QFETCH only take types known to the meta-type system, so the three
// function-pointer types used as data columns are declared here.
Q_DECLARE_METATYPE(FlagGetter)
Q_DECLARE_METATYPE(FlagSetter)
Q_DECLARE_METATYPE(GlobalSetter)

class TstTemplateStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A scope that cannot be begun fails the test before its body runs.
    void init() { QVERIFY(SettingsTestScope::begin(scope)); }
    // QtTest calls cleanup after every test function, including failed ones, so the scope is
    // always ended.
    void cleanup() { SettingsTestScope::end(scope); }

    void idsAreReusedAfterRemoval();
    void removedTemplateKeepsItsDeployFile();
    void removingAnEmptyIdKeepsEveryTemplate();
    void updateRefusesMissingEntry();
    void flagsFallBackToGlobalPreferences_data();
    void flagsFallBackToGlobalPreferences();
    void pathsAreStoredRelative_data();
    void pathsAreStoredRelative();
    void iteratorRestartsAfterLastEntry();
    void fillComboBox_data();
    void fillComboBox();

private:
    // Filled in init and handed to SettingsTestScope::end in cleanup, so it spans one test
    // function at a time.
    std::optional<SettingsTestScope> scope;
};

void TstTemplateStore::idsAreReusedAfterRemoval()
{
    // In an empty store, ids are given out in order starting from template0.
    QCOMPARE(addTemplateEntry("first", "a.py"), QString("template0"));
    QCOMPARE(addTemplateEntry("second", "b.py"), QString("template1"));
    QCOMPARE(addTemplateEntry("third", "c.py"), QString("template2"));

    // A failed read returns false and leaves both out-strings empty.
    removeTemplateEntry("template1");
    QString name, script;
    QVERIFY(!readTemplateEntry("template1", name, script));
    QVERIFY(name.isEmpty());
    QVERIFY(script.isEmpty());

    // The lowest free id is taken, not the one after the highest.
    QCOMPARE(addTemplateEntry("fourth", "d.py"), QString("template1"));
    // template0, template1 and template2 are now all taken, so the next free id is template3.
    QCOMPARE(addTemplateEntry("fifth", "e.py"), QString("template3"));
    QVERIFY(readTemplateEntry("template1", name, script));
    QCOMPARE(name, QString("fourth"));
    QCOMPARE(script, QString("d.py"));
    // Removing and re-adding template1 does not touch its neighbour.
    QVERIFY(readTemplateEntry("template2", name, script));
    QCOMPARE(name, QString("third"));
}

void TstTemplateStore::removedTemplateKeepsItsDeployFile()
{
    const QString entry = addTemplateEntry("sim", "sim.py");
    setTemplateDeploy(entry, "deploy.xml");
    setTemplateCustomPrefs(entry, true);
    setTemplateDebugMode(entry, true);

    // Removal clears the script and the custom-preferences flag, and the debug flag goes back to
    // the global debugMode(), but the deploy file entry survives.
    removeTemplateEntry(entry);
    QCOMPARE(templateScript(entry), QString());
    QCOMPARE(templateCustomPrefs(entry), false);
    QCOMPARE(templateDebugMode(entry), debugMode());
    QCOMPARE(templateDeploy(entry), QString("deploy.xml"));

    // The lowest free id comes back, and the new template finds the deploy file left by the
    // removed one.
    QCOMPARE(addTemplateEntry("again", "again.py"), entry);
    QCOMPARE(templateDeploy(entry), QString("deploy.xml"));
}

void TstTemplateStore::removingAnEmptyIdKeepsEveryTemplate()
{
    addTemplateEntry("one", "one.py");
    addTemplateEntry("two", "two.py");
    // An empty id is passed; both entries still read back afterwards, so the call does not act on
    // every template at once.
    removeTemplateEntry(QString());

    QString name, script;
    QVERIFY(readTemplateEntry("template0", name, script));
    QVERIFY(readTemplateEntry("template1", name, script));
}

void TstTemplateStore::updateRefusesMissingEntry()
{
    // Updating an id that does not exist returns false and must not create a group for it.
    QVERIFY(!updateTemplateEntry("template7", "ghost", "ghost.py"));
    // globalSettings() gives the QSettings holding the entries; a group under templates/entries
    // would show up in childGroups.
    QSettings *store = globalSettings();
    store->beginGroup("templates/entries");
    QVERIFY(store->childGroups().isEmpty());
    store->endGroup();

    const QString entry = addTemplateEntry("real", "real.py");
    // For an existing id the update returns true, and both readTemplateEntry and templateScript
    // see the new values.
    QVERIFY(updateTemplateEntry(entry, "renamed", "other.py"));
    QString name, script;
    QVERIFY(readTemplateEntry(entry, name, script));
    QCOMPARE(name, QString("renamed"));
    QCOMPARE(script, QString("other.py"));
    QCOMPARE(templateScript(entry), QString("other.py"));
}

// One row per per-template flag: its getter and setter, the setter of the matching global
// preference, and the key under which the template's own value is written.
void TstTemplateStore::flagsFallBackToGlobalPreferences_data()
{
    QTest::addColumn<FlagGetter>("get");
    QTest::addColumn<FlagSetter>("set");
    QTest::addColumn<GlobalSetter>("setGlobal");
    QTest::addColumn<QString>("key");

    QTest::addRow("progress output")
        << FlagGetter(templateShowSimulationProgressOutputWindow)
        << FlagSetter(setTemplateShowSimulationProgressOutputWindow)
        << GlobalSetter(setShowSimulationProgressOutputWindow) << "showSimulationProgressOutputWindow";
    QTest::addRow("progress network")
        << FlagGetter(templateShowSimulationProgressNetwork)
        << FlagSetter(setTemplateShowSimulationProgressNetwork)
        << GlobalSetter(setShowSimulationProgressNetwork) << "showSimulationProgressNetwork";
    QTest::addRow("nodes color") << FlagGetter(templateChangeNodesColor)
                                 << FlagSetter(setTemplateChangeNodesColor)
                                 << GlobalSetter(setChangeNodesColor) << "changeNodesColor";
    QTest::addRow("custom progress")
        << FlagGetter(templateCustomSimulationProgress) << FlagSetter(setTemplateCustomSimulationProgress)
        << GlobalSetter(setCustomSimulationProgress) << "customSimulationProgress";
    QTest::addRow("output") << FlagGetter(templateShowSimulationOutput)
                            << FlagSetter(setTemplateShowSimulationOutput)
                            << GlobalSetter(setShowSimulationOutput) << "showSimulationOutput";
    QTest::addRow("errors") << FlagGetter(templateShowSimulationErrors)
                            << FlagSetter(setTemplateShowSimulationErrors)
                            << GlobalSetter(setShowSimulationErrors) << "showSimulationErrors";
    QTest::addRow("debug") << FlagGetter(templateDebugMode) << FlagSetter(setTemplateDebugMode)
                           << GlobalSetter(setDebugMode) << "debugMode";
}

void TstTemplateStore::flagsFallBackToGlobalPreferences()
{
    QFETCH(FlagGetter, get);
    QFETCH(FlagSetter, set);
    QFETCH(GlobalSetter, setGlobal);
    QFETCH(QString, key);

    const QString entry = addTemplateEntry("sim", "sim.py");
    // A new entry has no custom preferences, so every flag starts out following the global value.
    QCOMPARE(templateCustomPrefs(entry), false);

    // Without a value of its own the template follows the current global preference.
    for (bool global : {true, false, true}) {
        // Switching the global value true, false, true changes what the template returns each
        // time, so the fallback is read when asked and is not copied when the entry is added.
        setGlobal(global);
        QCOMPARE(get(entry), global);
    }

    // Its own value, once written, wins in both directions.
    setGlobal(true);
    set(entry, false);
    // The template's own false wins over a global true, and below its own true wins over a global
    // false.
    QCOMPARE(get(entry), false);
    setGlobal(false);
    set(entry, true);
    QCOMPARE(get(entry), true);

    // A second QSettings on the same file reads templates/entries/<id>/<key>, which shows that the
    // last own value was written under the row's key.
    QSettings file(globalSettings()->fileName(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("templates/entries/%1/%2").arg(entry, key)).toBool(), true);
}

void TstTemplateStore::pathsAreStoredRelative_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");

    // "@" stands for the current folder, which each test sets up afresh.
    QTest::addRow("absolute in the current folder") << QString("@/sim.py") << "sim.py";
    QTest::addRow("absolute below") << QString("@/scripts/sim.py") << "scripts/sim.py";
    // A path outside the current folder is kept relative, with "..".
    QTest::addRow("absolute outside") << QString("@/../elsewhere/sim.py") << "../elsewhere/sim.py";
    // A path that is already relative is still cleaned, so the "./" disappears.
    QTest::addRow("already relative") << QString("scripts/./sim.py") << "scripts/sim.py";
    // An empty path stays empty.
    QTest::addRow("empty") << QString() << QString();
}

void TstTemplateStore::pathsAreStoredRelative()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    // Every "@" becomes the current folder before the path is used.
    given.replace("@", QDir::currentPath());

    // The same conversion applies to the script on add and on update, to the deploy file, to the
    // last template folder and to the deploy template folder.
    const QString entry = addTemplateEntry("sim", given);
    QCOMPARE(templateScript(entry), stored);
    QVERIFY(updateTemplateEntry(entry, "sim", given));
    QCOMPARE(templateScript(entry), stored);

    setTemplateDeploy(entry, given);
    QCOMPARE(templateDeploy(entry), stored);
    setLastTemplateDir(given);
    QCOMPARE(lastTemplateDir(), stored);
    setDeployTemplateDir(given);
    QCOMPARE(deployTemplateDir(), stored);

    // The last run template is an id, kept as it is.
    setLastTemplateRun("template12");
    QCOMPARE(lastTemplateRun(), QString("template12"));
}

void TstTemplateStore::iteratorRestartsAfterLastEntry()
{
    addTemplateEntry("a", "a.py");
    addTemplateEntry("b", "b.py");

    // One iterator serves both rounds: once next returns false, the following call begins again at
    // the first entry.
    TemplateIterator it;
    QString entry, name, script;
    for (int round = 0; round < 2; ++round) {
        QStringList seen;
        while (it.next(entry, name, script))
            seen << entry + '=' + name + '=' + script;
        QCOMPARE(seen, QStringList({"template0=a=a.py", "template1=b=b.py"}));
    }

    // Built while two entries exist and used only after the store is reset: next finds nothing,
    // twice, so the iterator reads the store when it walks and not when it is built.
    TemplateIterator empty;
    resetTestSettings();
    QVERIFY(!empty.next(entry, name, script));
    QVERIFY(!empty.next(entry, name, script));
}

void TstTemplateStore::fillComboBox_data()
{
    // currentIndex is the combo index that current should select once the box is filled.
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("currentIndex");

    // Store: template0 "alpha", template1 without a name, template2 "gamma".
    QTest::addRow("first selected") << "template0" << 0;
    // template1 has no name and is skipped, so template2 is the second item, at index 1.
    QTest::addRow("after a skipped entry") << "template2" << 1;
    // The nameless entry never reaches the box, so the selection stays on the first item.
    QTest::addRow("skipped entry keeps the first") << "template1" << 0;
    QTest::addRow("unknown keeps the first") << "template9" << 0;
    // An empty id matches nothing and leaves index 0.
    QTest::addRow("none keeps the first") << QString() << 0;
}

void TstTemplateStore::fillComboBox()
{
    QFETCH(QString, current);
    QFETCH(int, currentIndex);

    addTemplateEntry("alpha", "alpha.py");
    addTemplateEntry("beta", "beta.py");
    addTemplateEntry("gamma", "gamma.py");
    // A hand-edited file may leave an entry without a name.
    globalSettings()->remove("templates/entries/template1/name");

    // The iterator is advanced once before filling, to show that the fill begins at the first
    // entry anyway.
    TemplateIterator it;
    QString entry, name, script;
    QVERIFY(it.next(entry, name, script)); // a half-used iterator must not matter

    QComboBox box;
    // fillComboBox returns the number of items added: two of the three entries, each carrying its
    // id as Qt::UserRole data.
    QCOMPARE(it.fillComboBox(&box, current), 2);
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.itemText(0), QString("alpha"));
    QCOMPARE(box.itemData(0, Qt::UserRole).toString(), QString("template0"));
    QCOMPARE(box.itemText(1), QString("gamma"));
    QCOMPARE(box.itemData(1, Qt::UserRole).toString(), QString("template2"));
    QCOMPARE(box.currentIndex(), currentIndex);

    // The iterator starts over afterwards.
    QVERIFY(it.next(entry, name, script));
    // After the fill the iterator starts over, so its next entry is template0 again.
    QCOMPARE(entry, QString("template0"));
}

QTEST_MAIN(TstTemplateStore)
#include "tst_templatestore.moc"
