/*
 * Qt Test cases for the ScriptPrefs template dialog: each test drives the dialog's widgets and
 * then checks what reached the shared settings and the INI file behind them. The flagRows table
 * ties each of the seven preference check boxes to its template getter and setter, its global
 * setter and its INI key, so the tests loop over row indices and encode a set of check states as a
 * 7-bit pattern. Each test runs inside a SettingsTestScope that init opens and cleanup ends, so
 * every test starts from the same settings. Message boxes and file dialogs are answered through
 * answerMessage and chooseInFileDialog, which must be armed before the action that opens them.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

#include "modalanswer.h"
#include "settingstestscope.h"
#include "settings/scriptprefs.h"
#include "settings/settingsstore.h"
#include "settings/templatestore.h"

using namespace ModalAnswer;

namespace {

// Check boxes of the form and the template flags behind them, row by row.
struct FlagRow
{
    // Object name of the check box, looked up with findChild, so it must match the name the dialog
    // gives the widget.
    const char *check;
    bool (*templateFlag)(const QString &);
    void (*setTemplateFlag)(const QString &, bool);
    void (*setGlobal)(bool);
    // Key under templates/entries/<id>/ in the INI file, used to check the raw stored flag.
    const char *key;
};

// The index of a row is its bit position in a pattern, and the loops below hard-code seven rows,
// so adding a row needs both changed.
const FlagRow flagRows[] = {
    {"showSimProgressOutputCheck", templateShowSimulationProgressOutputWindow,
     setTemplateShowSimulationProgressOutputWindow, setShowSimulationProgressOutputWindow,
     "showSimulationProgressOutputWindow"},
    {"showSimProgressNetworkCheck", templateShowSimulationProgressNetwork,
     setTemplateShowSimulationProgressNetwork, setShowSimulationProgressNetwork,
     "showSimulationProgressNetwork"},
    {"changeNodeColorsCheck", templateChangeNodesColor, setTemplateChangeNodesColor,
     setChangeNodesColor, "changeNodesColor"},
    {"showCustomScriptCheck", templateCustomSimulationProgress, setTemplateCustomSimulationProgress,
     setCustomSimulationProgress, "customSimulationProgress"},
    {"showSimErrorsCheck", templateShowSimulationErrors, setTemplateShowSimulationErrors,
     setShowSimulationErrors, "showSimulationErrors"},
    {"showSimOutputCheck", templateShowSimulationOutput, setTemplateShowSimulationOutput,
     setShowSimulationOutput, "showSimulationOutput"},
    {"debugModeCheck", templateDebugMode, setTemplateDebugMode, setDebugMode, "debugMode"},
};

// One bit per row of flagRows; two patterns with no flag in common.
constexpr int patternA = 0b1010110;
// patternA and patternB share no bit and together set all seven, so every row flips between them
// and a test passes only if each box is read or written.
constexpr int patternB = 0b0101001;
// Row 0 is the lowest bit: for patternA, row 0 gives false and row 1 gives true.
bool bit(int pattern, int row) { return pattern & (1 << row); }

// findChild returns null for an unknown name, and callers dereference the result at once.
QCheckBox *check(QDialog &dialog, const char *name)
{
    return dialog.findChild<QCheckBox *>(QLatin1String(name));
}

// Inverse of bit(): if only the boxes of rows 1 and 2 are checked, the result is 0b110.
int checkPattern(QDialog &dialog)
{
    int pattern = 0;
    for (int row = 0; row < 7; ++row)
        pattern |= check(dialog, flagRows[row].check)->isChecked() << row;
    return pattern;
}

// Template ids are the child groups under templates/entries. The group is closed again so the
// shared settings object is left at its root for later calls.
QStringList storedEntries()
{
    QSettings *store = globalSettings();
    store->beginGroup("templates/entries");
    const QStringList entries = store->childGroups();
    store->endGroup();
    return entries;
}

} // namespace

class TstScriptPrefs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Ends the scope that init opened, so settings from one test do not reach the next.
    void cleanup() { SettingsTestScope::end(scope); }

    void acceptRefusesBadInput_data();
    void acceptRefusesBadInput();
    void newTemplateIsStored_data();
    void newTemplateIsStored();
    void newTemplateStartsFromGlobalPreferences();
    void switchingToDefaultKeepsStoredFlags();
    void missingEntryIsReportedAndNothingWritten();
    void scriptChosenThroughFileDialog_data();
    void scriptChosenThroughFileDialog();

private:
    // Optional so that begin can construct the scope in init and end can clear it after each test.
    std::optional<SettingsTestScope> scope;
};

void TstScriptPrefs::init()
{
    // A failed QVERIFY returns from init, and the test function is then skipped.
    QVERIFY(SettingsTestScope::begin(scope));
    // Rows that name sim.py rely on this file existing, so only the scripts marked missing are
    // refused.
    writeFile("sim.py");
}

// "editing" opens an existing entry named "old" instead of a new dialog. "focus" is the object
// name of the widget that must hold focus after the refusal. The first row has both faults but
// expects only the name message.
void TstScriptPrefs::acceptRefusesBadInput_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");

    QTest::addRow("new, no name, no script")
        << false << "" << "missing.py" << "New Template" << "Name cannot be empty." << "tempNameEdit";
    QTest::addRow("new, missing script") << false << "sim" << "missing.py" << "Add Template"
                                         << "Python file missing.py does not exist." << "pyFilenameEdit";
    QTest::addRow("new, empty script") << false << "sim" << "" << "Add Template"
                                       << "Python file  does not exist." << "pyFilenameEdit";
    QTest::addRow("edit, name cleared") << true << "" << "sim.py" << "old Properties"
                                        << "Name cannot be empty." << "tempNameEdit";
    QTest::addRow("edit, missing script") << true << "sim" << "gone/sim.py" << "Add Template"
                                          << "Python file gone/sim.py does not exist." << "pyFilenameEdit";
}

void TstScriptPrefs::acceptRefusesBadInput()
{
    QFETCH(bool, editing);
    QFETCH(QString, name);
    QFETCH(QString, script);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, focus);

    // An empty id makes the dialog create a new template.
    const QString entry = editing ? addTemplateEntry("old", "sim.py") : QString();
    // Snapshot of the INI text before the dialog runs, compared at the end to show that a refused
    // accept wrote nothing.
    const QString fileBefore = [] {
        QFile file(globalSettings()->fileName());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();

    ScriptPrefs dialog(nullptr, entry);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.show();
    dialog.ui().tempNameEdit->setText(name);
    dialog.ui().pyFilenameEdit->setText(script);
    // Custom preferences are selected so that a refusal must also hold back the flag writes.
    dialog.ui().customPrefsButton->click();

    Message message;
    // Armed before the click, so the critical box is captured and answered instead of blocking the
    // test.
    answerMessage(&message);
    // As after a mouse click: the focus is on the button, not on the field at fault.
    dialog.ui().okButton->setFocus();
    dialog.findChild<QPushButton *>("okButton")->click();

    QVERIFY(message.shown);
    QCOMPARE(message.title, title);
    QCOMPARE(message.text, text);
    QCOMPARE(message.icon, QMessageBox::Critical);
    // The box must offer a single button.
    QCOMPARE(message.buttons, 1);
    QVERIFY(dialog.focusWidget());
    QCOMPARE(dialog.focusWidget()->objectName(), focus);
    QVERIFY(dialog.isVisible());
    // The dialog stays open and never emits accepted.
    QCOMPARE(accepted.count(), 0);

    QFile file(globalSettings()->fileName());
    file.open(QIODevice::ReadOnly);
    QCOMPARE(QString::fromUtf8(file.readAll()), fileBefore);
}

void TstScriptPrefs::newTemplateIsStored_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("pattern");
    // The default row still sets patternA on the boxes, to show that their states are ignored.
    QTest::addRow("default preferences") << false << patternA;
    QTest::addRow("custom preferences A") << true << patternA;
    QTest::addRow("custom preferences B") << true << patternB;
}

void TstScriptPrefs::newTemplateIsStored()
{
    QFETCH(bool, custom);
    QFETCH(int, pattern);

    ScriptPrefs dialog(nullptr, QString());
    dialog.show();
    dialog.ui().tempNameEdit->setText("My simulation");
    // The script is given absolute, as the file dialog returns it.
    dialog.ui().pyFilenameEdit->setText(QDir::current().absoluteFilePath("sim.py"));
    (custom ? dialog.ui().customPrefsButton : dialog.ui().defPrefsButton)->click();
    // With default preferences the group box is disabled, but setChecked still changes the boxes
    // from code.
    for (int row = 0; row < 7; ++row)
        check(dialog, flagRows[row].check)->setChecked(bit(pattern, row));

    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.findChild<QPushButton *>("okButton")->click();
    QCOMPARE(accepted.count(), 1);
    // The first template in an empty store gets the id template0.
    QCOMPARE(dialog.entry(), QString("template0"));

    QString name, script;
    QVERIFY(readTemplateEntry("template0", name, script));
    QCOMPARE(name, QString("My simulation"));
    // The absolute path was stored relative to the current folder.
    QCOMPARE(script, QString("sim.py"));
    QCOMPARE(templateCustomPrefs("template0"), custom);

    // A separate QSettings object reads what is on disk rather than what the shared object holds.
    QSettings file(globalSettings()->fileName(), QSettings::IniFormat);
    for (int row = 0; row < 7; ++row) {
        const QString key = QStringLiteral("templates/entries/template0/%1").arg(flagRows[row].key);
        // Default preferences leave the template's own flags unwritten.
        QCOMPARE(file.contains(key), custom);
        if (custom)
            QCOMPARE(file.value(key).toBool(), bit(pattern, row));
    }
}

void TstScriptPrefs::newTemplateStartsFromGlobalPreferences()
{
    // A new dialog shows the global flags, and both patterns are tried so that each box must
    // follow its global value in both states.
    for (int pattern : {patternA, patternB}) {
        for (int row = 0; row < 7; ++row)
            flagRows[row].setGlobal(bit(pattern, row));

        ScriptPrefs fresh(nullptr, QString());
        QCOMPARE(fresh.windowTitle(), QString("New Template"));
        QVERIFY(fresh.ui().defPrefsButton->isChecked());
        QVERIFY(!fresh.ui().customGroupBox->isEnabled());
        QCOMPARE(checkPattern(fresh), pattern);
    }

    // A template saved with default preferences keeps showing the current globals.
    const QString entry = addTemplateEntry("plain", "sim.py");
    for (int pattern : {patternA, patternB}) {
        for (int row = 0; row < 7; ++row)
            flagRows[row].setGlobal(bit(pattern, row));
        ScriptPrefs reopened(nullptr, entry);
        QCOMPARE(reopened.windowTitle(), QString("plain Properties"));
        QVERIFY(!reopened.ui().customGroupBox->isEnabled());
        QCOMPARE(checkPattern(reopened), pattern);
    }
}

// Globals are set to patternB and the template's own flags to patternA, so the pattern shown tells
// which source the dialog read.
void TstScriptPrefs::switchingToDefaultKeepsStoredFlags()
{
    for (int row = 0; row < 7; ++row)
        flagRows[row].setGlobal(bit(patternB, row));
    const QString entry = addTemplateEntry("tuned", "sim.py");
    setTemplateCustomPrefs(entry, true);
    for (int row = 0; row < 7; ++row)
        flagRows[row].setTemplateFlag(entry, bit(patternA, row));

    {
        // The dialog is destroyed at the end of this block, before the stored values are read.
        ScriptPrefs dialog(nullptr, entry);
        dialog.show();
        QVERIFY(dialog.ui().customPrefsButton->isChecked());
        QVERIFY(dialog.ui().customGroupBox->isEnabled());
        QCOMPARE(checkPattern(dialog), patternA);
        dialog.ui().defPrefsButton->click();
        QVERIFY(!dialog.ui().customGroupBox->isEnabled());
        // Changes in the grayed-out box are not saved with default preferences.
        check(dialog, flagRows[0].check)->setChecked(!bit(patternA, 0));
        dialog.findChild<QPushButton *>("okButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // Switching to default preferences turns off the custom flag but leaves the stored flags at
    // patternA, and the edit to row 0 is dropped.
    QCOMPARE(templateCustomPrefs(entry), false);
    for (int row = 0; row < 7; ++row)
        QCOMPARE(flagRows[row].templateFlag(entry), bit(patternA, row));

    // On reopening, the dialog shows default preferences again. Clicking custom brings back the
    // stored patternA, not the global patternB.
    ScriptPrefs again(nullptr, entry);
    again.show();
    QVERIFY(again.ui().defPrefsButton->isChecked());
    QVERIFY(!again.ui().customGroupBox->isEnabled());
    again.ui().customPrefsButton->click();
    QVERIFY(again.ui().customGroupBox->isEnabled());
    QCOMPARE(checkPattern(again), patternA);
}

void TstScriptPrefs::missingEntryIsReportedAndNothingWritten()
{
    // The constructor reports the missing entry at once, so the answer must be armed before the
    // dialog is built.
    Message message;
    answerMessage(&message);
    ScriptPrefs dialog(nullptr, "template5");
    QVERIFY(message.shown);
    QCOMPARE(message.title, QString("Add Template"));
    QCOMPARE(message.text, QString("Cannot find template entry."));
    QCOMPARE(dialog.windowTitle(), QString("Add Template"));
    QVERIFY(dialog.ui().tempNameEdit->text().isEmpty());
    QVERIFY(dialog.ui().pyFilenameEdit->text().isEmpty());
    // With OK disabled, the test below calls accept() directly.
    QVERIFY(!dialog.ui().okButton->isEnabled());

    // Even when accept() is reached, no flag is written under an id without a template.
    dialog.show();
    dialog.ui().tempNameEdit->setText("ghost");
    dialog.ui().pyFilenameEdit->setText("sim.py");
    dialog.ui().customPrefsButton->click();
    Message again;
    answerMessage(&again);
    dialog.accept();
    QCOMPARE(again.text, QString("Cannot find template entry."));
    QVERIFY(dialog.isVisible());
    // No template group was created under templates/entries.
    QVERIFY(storedEntries().isEmpty());
}

void TstScriptPrefs::scriptChosenThroughFileDialog_data()
{
    // Adds the storedDir, lastDocument, documentOnDisk and startDir columns fetched below.
    addStartFolderRows("scripts");
}

void TstScriptPrefs::scriptChosenThroughFileDialog()
{
    QFETCH(QString, storedDir);
    QFETCH(QString, lastDocument);
    QFETCH(bool, documentOnDisk);
    QFETCH(QString, startDir);
    // The chosen script lies in "other", a folder different from the stored one, so the test can
    // see lastTemplateDir being updated.
    QDir::current().mkpath("scripts");
    QDir::current().mkpath("other");
    writeFile("other/chosen.py");
    globalSettings()->setValue("templates/lastTemplateDir", storedDir);
    recordLastDocument(lastDocument, documentOnDisk);
    const QString chosen = QDir::current().absoluteFilePath("other/chosen.py");

    ScriptPrefs dialog(nullptr, QString());
    dialog.show();
    FileDialogSeen seen;
    // Armed before the click: the file dialog is answered with the chosen path, and its caption
    // and start folder are recorded in seen.
    chooseInFileDialog(chosen, &seen);
    dialog.ui().pyFileButton->click();

    QCOMPARE(seen.caption, QString("Select Script File"));
    QCOMPARE(seen.folder, startFolder(startDir));
    QCOMPARE(dialog.ui().pyFilenameEdit->text(), chosen);
    // The folder of the chosen script is stored relative to the current folder.
    QCOMPARE(lastTemplateDir(), QString("other"));

    // Accepting stores the script relative to the current folder.
    dialog.ui().tempNameEdit->setText("chosen");
    dialog.ui().okButton->click();
    QCOMPARE(templateScript(dialog.entry()), QString("other/chosen.py"));
}

QTEST_MAIN(TstScriptPrefs)
#include "tst_scriptprefs.moc"
