/*
 * Picks the template and deployment file for a simulation run. The constructor fills the combo
 * box, passing the last template run, and shows that template's stored deployment file. Choosing a
 * template or browsing replaces the field's text. run() checks the choice, keeps the entry, script
 * and deployment file as whole paths, saves them to the store and accepts.
 */
#include "settings/rundlg.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "settings/formkit.h"
#include "settings/templateiterator.h"
#include "settings/templatestore.h"

namespace {

// A file as the dialog shows it and hands it over: its whole path, whichever folder the
// program runs in. The settings keep it relative to the current folder.
QString wholePath(const QString &file)
{
    // Example: in folder /w, "a/../b.xml" becomes "/w/b.xml". An empty file stays empty and means
    // no deployment file.
    return file.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(file));
}

} // namespace

RunDlg::RunDlg(QWidget *parent)
    : QDialog(parent)
{
    form.setupUi(this);
    TemplateIterator templates;
    const int listed = templates.fillComboBox(form.templateCombo, lastTemplateRun());
    form.runButton->setEnabled(listed > 0);

    connect(form.runButton, &QPushButton::clicked, this, &RunDlg::run);
    connect(form.fileButton, &QPushButton::clicked, this, &RunDlg::fileOpen);
    connect(form.templateCombo, &QComboBox::activated, this, &RunDlg::templateChanged);
    connect(form.closeButton, &QPushButton::clicked, this, &RunDlg::reject);
    // The tool tip follows every change of the text, so the whole path is always one hover away.
    connect(form.deployFileEdit, &QLineEdit::textChanged, form.deployFileEdit, &QLineEdit::setToolTip);
    // activated fires only on a user's choice, so the template selected at start is shown by hand
    // here.
    templateChanged(form.templateCombo->currentIndex());
}

QString RunDlg::tempEntry()
{
    return chosenEntry;
}

QString RunDlg::deployFile()
{
    return chosenDeployFile;
}

QString RunDlg::scriptFile()
{
    return chosenScriptFile;
}

void RunDlg::templateChanged(int item)
{
    const QString entry = form.templateCombo->itemData(item, Qt::UserRole).toString();
    // An item without an entry id leaves the field as it was.
    if (!entry.isEmpty())
        showDeployFile(wholePath(templateDeploy(entry)));
}

void RunDlg::fileOpen()
{
    const QString file = FormKit::chooseExistingFile(this, tr("Select Deployment File"), deployTemplateDir(),
                                                     tr("All Deploy files (*.xml)"));
    if (file.isEmpty())
        return;
    showDeployFile(wholePath(file));
    // The folder is remembered so the next browse starts in it.
    setDeployTemplateDir(QFileInfo(file).absolutePath());
}

void RunDlg::showDeployFile(const QString &file)
{
    form.deployFileEdit->setText(file);
    // A path longer than the field shows its end, the file's name; the tool tip holds all of it.
    form.deployFileEdit->setCursorPosition(int(file.size()));
}

void RunDlg::run()
{
    const int current = form.templateCombo->currentIndex();
    if (current < 0) {
        QMessageBox::critical(this, tr("Run Simulation"), tr("No template selected."), QMessageBox::Ok);
        reject();
        return;
    }
    const QString deploy = form.deployFileEdit->text();
    // An empty field is allowed and means a run without a deployment file. A failed check rejects
    // the dialog and stores nothing.
    if (!deploy.isEmpty() && !QFile::exists(deploy)) {
        QMessageBox::critical(this, tr("Run Simulation"), tr("Deployment file not found."),
                              QMessageBox::Ok);
        form.deployFileEdit->setFocus();
        reject();
        return;
    }

    chosenEntry = form.templateCombo->itemData(current, Qt::UserRole).toString();
    chosenScriptFile = wholePath(templateScript(chosenEntry));
    chosenDeployFile = wholePath(deploy);
    // Stored per template, so the next time this template is chosen, templateChanged shows the
    // same file.
    setTemplateDeploy(chosenEntry, chosenDeployFile);
    setLastTemplateRun(chosenEntry);
    accept();
}
