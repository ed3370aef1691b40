/*
 * Tests the run dialog that chooses a template and its deployment file. Each test function starts
 * from an empty store and a fresh current folder; addThreeTemplates fills the store and writes the
 * deployment files there. The tests check which choice the dialog preselects, the refusal of a bad
 * choice through a message box, what an accepted run hands over and stores, and the folder in
 * which the file dialog starts. Modal steps are answered by timers set before the blocking call.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "modalanswer.h"
#include "settingstestscope.h"
#include "settings/rundlg.h"
#include "settings/settingsstore.h"
#include "settings/templatestore.h"

using namespace ModalAnswer;

namespace {

// A file named relative to the current folder as the dialog shows it: its whole path.
QString whole(const QString &relative)
{
    // An empty name stays empty, so rows with no deployment file compare against an empty field.
    return relative.isEmpty() ? QString() : QDir::current().absoluteFilePath(relative);
}

} // namespace

class TstRunDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(SettingsTestScope::begin(scope)); }
    void cleanup() { SettingsTestScope::end(scope); }

    void preselectsLastRunAndItsDeployFile_data();
    void preselectsLastRunAndItsDeployFile();
    void choosingAnotherTemplateReplacesDeployFile();
    void runRefusesBadChoice_data();
    void runRefusesBadChoice();
    void acceptedRunHandsOverAndRemembers_data();
    void acceptedRunHandsOverAndRemembers();
    void deployFileChosenThroughFileDialog_data();
    void deployFileChosenThroughFileDialog();

private:
    // template0 "alpha" (deploy alpha.xml), template1 "beta" (none), template2 "gamma" (gamma.xml)
    void addThreeTemplates();

    std::optional<SettingsTestScope> scope;
};

void TstRunDlg::addThreeTemplates()
{
    // The deployment files are written to disk so the templates refer to files that exist; a
    // missing file is refused at run time.
    writeFile("alpha.xml");
    writeFile("gamma.xml");
    setTemplateDeploy(addTemplateEntry("alpha", "alpha.py"), "alpha.xml");
    addTemplateEntry("beta", "beta.py");
    setTemplateDeploy(addTemplateEntry("gamma", "gamma.py"), "gamma.xml");
}

void TstRunDlg::preselectsLastRunAndItsDeployFile_data()
{
    QTest::addColumn<QString>("lastRun");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("deploy");

    QTest::addRow("last run listed third") << "template2" << 2 << "gamma.xml";
    QTest::addRow("last run without deploy file") << "template1" << 1 << "";
    QTest::addRow("nothing run yet") << "" << 0 << "alpha.xml";
    // An unknown template key falls back to the first entry and its deployment file.
    QTest::addRow("last run since removed") << "template7" << 0 << "alpha.xml";
}

void TstRunDlg::preselectsLastRunAndItsDeployFile()
{
    QFETCH(QString, lastRun);
    QFETCH(int, index);
    QFETCH(QString, deploy);

    addThreeTemplates();
    setLastTemplateRun(lastRun);
    RunDlg dialog(nullptr);
    QComboBox *combo = dialog.findChild<QComboBox *>("templateCombo");
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentIndex(), index);
    // The settings keep it relative to the current folder; the dialog shows the whole path.
    QCOMPARE(dialog.findChild<QLineEdit *>("deployFileEdit")->text(), whole(deploy));
    // The run button is enabled whenever there are templates, including when the chosen one has no
    // deployment file.
    QVERIFY(dialog.findChild<QPushButton *>("runButton")->isEnabled());
}

void TstRunDlg::choosingAnotherTemplateReplacesDeployFile()
{
    addThreeTemplates();
    setLastTemplateRun("template0");
    RunDlg dialog(nullptr);
    QComboBox *combo = dialog.ui().templateCombo;
    QLineEdit *deploy = dialog.ui().deployFileEdit;

    deploy->setText("typed.xml");
    combo->setCurrentIndex(2);
    // setCurrentIndex does not emit activated(), which Qt sends only for a user's choice, so the
    // test emits it by hand.
    Q_EMIT combo->activated(2);
    // The typed "typed.xml" is replaced by gamma's file, not kept.
    QCOMPARE(deploy->text(), whole("gamma.xml"));

    // A template without a deployment file empties the field.
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1);
    QCOMPARE(deploy->text(), QString());
}

void TstRunDlg::runRefusesBadChoice_data()
{
    QTest::addColumn<bool>("withTemplates");
    QTest::addColumn<QString>("deploy");
    QTest::addColumn<QString>("text");

    QTest::addRow("no template") << false << "" << "No template selected.";
    QTest::addRow("deployment file missing") << true << "missing.xml" << "Deployment file not found.";
    QTest::addRow("deployment folder missing") << true << "gone/alpha.xml" << "Deployment file not found.";
}

void TstRunDlg::runRefusesBadChoice()
{
    QFETCH(bool, withTemplates);
    QFETCH(QString, deploy);
    QFETCH(QString, text);

    if (withTemplates)
        addThreeTemplates();
    setLastTemplateRun("template2");

    RunDlg dialog(nullptr);
    // Without templates the button starts disabled, so the test calls run() directly.
    QCOMPARE(dialog.ui().runButton->isEnabled(), withTemplates);
    dialog.show();
    dialog.ui().deployFileEdit->setText(deploy);
    // A refusal rejects the dialog, which is why one rejected() signal and a hidden dialog are
    // expected.
    QSignalSpy rejected(&dialog, &QDialog::rejected);

    Message message;
    // Scheduled before run(), which blocks in the message box until the timer answers it.
    answerMessage(&message);
    // Focus starts on the run button, so the later check proves the dialog moved focus to the
    // deployment field.
    dialog.ui().runButton->setFocus();
    dialog.run(); // the button is disabled without templates; the check holds all the same

    QVERIFY(message.shown);
    QCOMPARE(message.title, QString("Run Simulation"));
    QCOMPARE(message.text, text);
    QCOMPARE(message.icon, QMessageBox::Critical);
    QCOMPARE(message.buttons, 1);
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!dialog.isVisible());
    if (withTemplates)
        QCOMPARE(dialog.focusWidget(), dialog.ui().deployFileEdit);

    // Nothing is handed over or remembered.
    QVERIFY(dialog.tempEntry().isEmpty());
    QVERIFY(dialog.scriptFile().isEmpty());
    QVERIFY(dialog.deployFile().isEmpty());
    // Neither the last run nor template2's stored deployment file changes, even though the field
    // held a bad path.
    QCOMPARE(lastTemplateRun(), QString("template2"));
    if (withTemplates)
        QCOMPARE(templateDeploy("template2"), QString("gamma.xml"));
}

void TstRunDlg::acceptedRunHandsOverAndRemembers_data()
{
    QTest::addColumn<QString>("deploy");   // "@" is the current folder
    QTest::addColumn<QString>("stored");

    QTest::addRow("no deployment file") << "" << "";
    QTest::addRow("relative") << "alpha.xml" << "alpha.xml";
    QTest::addRow("absolute") << "@/sub/run.xml" << "sub/run.xml";
}

void TstRunDlg::acceptedRunHandsOverAndRemembers()
{
    QFETCH(QString, deploy);
    QFETCH(QString, stored);
    // After the replacement, the "absolute" row becomes "<current folder>/sub/run.xml".
    deploy.replace("@", QDir::currentPath());

    addThreeTemplates();
    QDir::current().mkpath("sub");
    writeFile("sub/run.xml");
    setLastTemplateRun("template2");

    RunDlg dialog(nullptr);
    // exec() blocks, so the choice is made from a timer once the dialog is modal; capturing by
    // reference is fine because exec() returns before this frame ends.
    whenModal<RunDlg>([&](RunDlg *shown) {
        // Index 1 is beta, a template with no deployment file of its own, so the field's text is
        // what ends up stored.
        shown->ui().templateCombo->setCurrentIndex(1);
        Q_EMIT shown->ui().templateCombo->activated(1);
        shown->ui().deployFileEdit->setText(deploy);
        shown->ui().runButton->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));

    QCOMPARE(dialog.tempEntry(), QString("template1"));
    // The run gets whole paths, which its messages show; the settings keep them relative.
    QCOMPARE(dialog.scriptFile(), whole("beta.py"));
    // absoluteFilePath returns an absolute path unchanged, so whole() works for every row.
    QCOMPARE(dialog.deployFile(), whole(deploy));
    // The stored path is relative to the current folder: "<current folder>/sub/run.xml" is kept as
    // "sub/run.xml".
    QCOMPARE(templateDeploy("template1"), stored);
    QCOMPARE(lastTemplateRun(), QString("template1"));

    // The next run dialog starts from this choice.
    RunDlg next(nullptr);
    QCOMPARE(next.ui().templateCombo->currentIndex(), 1);
    QCOMPARE(next.ui().deployFileEdit->text(), whole(stored));
}

void TstRunDlg::deployFileChosenThroughFileDialog_data()
{
    // The row for a remembered folder uses "deploy", which the test makes on disk before opening
    // the file dialog.
    addStartFolderRows("deploy");
}

void TstRunDlg::deployFileChosenThroughFileDialog()
{
    QFETCH(QString, storedDir);
    QFETCH(QString, lastDocument);
    QFETCH(bool, documentOnDisk);
    QFETCH(QString, startDir);
    addThreeTemplates();
    QDir::current().mkpath("deploy");
    QDir::current().mkpath("other");
    writeFile("other/chosen.xml");
    // An empty string here is the "nothing remembered" case; "vanished" is never made, so it
    // stands for a folder that no longer exists.
    globalSettings()->setValue("deploy/deployTemplateDir", storedDir);
    recordLastDocument(lastDocument, documentOnDisk);

    RunDlg dialog(nullptr);
    dialog.show();
    FileDialogSeen seen;
    chooseInFileDialog(QDir::current().absoluteFilePath("other/chosen.xml"), &seen);
    // The click opens a blocking file dialog, which the timer set up by chooseInFileDialog
    // answers.
    dialog.ui().fileButton->click();

    QCOMPARE(seen.caption, QString("Select Deployment File"));
    QCOMPARE(seen.folder, startFolder(startDir));
    QCOMPARE(dialog.ui().deployFileEdit->text(), whole("other/chosen.xml"));
    // After the choice, the remembered folder becomes that of the chosen file, kept relative to
    // the current folder.
    QCOMPARE(deployTemplateDir(), QString("other"));
}

QTEST_MAIN(TstRunDlg)
#include "tst_rundlg.moc"
