/*
 * Adds or edits one simulation template in a dialog. The constructor fills the fields either from
 * the stored entry and its own display flags or, for a new template, from the global flags. Each
 * row of the displayFlags table names its check box in the form and how to read and write the
 * flag. accept() validates, writes name and script, then the custom switch and, only for custom,
 * every flag.
 */
#include "settings/scriptprefs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "settings/displayflagchecks.h"
#include "settings/formkit.h"
#include "settings/templatestore.h"

ScriptPrefs::ScriptPrefs(QWidget *parent, const QString &entry)
    : QDialog(parent)
    , entryId(entry)
{
    form.setupUi(this);

    prefsButtons = new QButtonGroup(this);
    prefsButtons->addButton(form.defPrefsButton);
    prefsButtons->addButton(form.customPrefsButton);
    // Exclusive, so only one of default and custom is checked; default is checked below, before a
    // stored custom choice may override it.
    prefsButtons->setExclusive(true);
    connect(prefsButtons, &QButtonGroup::buttonClicked, this, &ScriptPrefs::radioButtonClicked);
    // OK, Cancel and the browse button act when pressed, not when released.
    connect(form.okButton, &QPushButton::pressed, this, &ScriptPrefs::accept);
    connect(form.cancelButton, &QPushButton::pressed, this, &ScriptPrefs::reject);
    connect(form.pyFileButton, &QPushButton::pressed, this, &ScriptPrefs::pyFileOpen);
    form.defPrefsButton->setChecked(true);

    if (!entryId.isEmpty()) {
        QString name;
        QString script;
        if (!readTemplateEntry(entryId, name, script)) {
            QMessageBox::critical(this, windowTitle(), ScriptPrefsUi::tr("Cannot find template entry."),
                                  QMessageBox::Ok);
            // Nothing can be saved for an entry that is not in the store; OK stays disabled
            // so that no flags are written under an id that has no template.
            entryFound = false;
            form.okButton->setEnabled(false);
        } else {
            setWindowTitle(ScriptPrefsUi::tr("%1 Properties").arg(name));
            form.tempNameEdit->setText(name);
            form.pyFilenameEdit->setText(script);
            if (templateCustomPrefs(entryId))
                form.customPrefsButton->setChecked(true);
            for (const DisplayFlag &flag : displayFlags)
                (form.*flag.check)->setChecked(flag.ofTemplate(entryId));
        }
    } else {
        setWindowTitle(ScriptPrefsUi::tr("New Template"));
        for (const DisplayFlag &flag : displayFlags)
            (form.*flag.check)->setChecked(flag.global());
    }

    // The flag boxes can be edited only under custom preferences; radioButtonClicked keeps this in
    // step afterwards.
    form.customGroupBox->setEnabled(form.customPrefsButton->isChecked());
}

void ScriptPrefs::radioButtonClicked(QAbstractButton *btn)
{
    // Any button of the group other than default, that is custom, enables the box.
    form.customGroupBox->setEnabled(btn != form.defPrefsButton);
}

void ScriptPrefs::pyFileOpen()
{
    const QString file = FormKit::chooseExistingFile(this, ScriptPrefsUi::tr("Select Script File"),
                                                     lastTemplateDir(),
                                                     ScriptPrefsUi::tr("All Python files (*.py)"));
    if (file.isEmpty())
        return;
    form.pyFilenameEdit->setText(file);
    setLastTemplateDir(QFileInfo(file).absolutePath());
}

void ScriptPrefs::accept()
{
    const QString name = form.tempNameEdit->text();
    const QString script = form.pyFilenameEdit->text();
    if (name.isEmpty()) {
        QMessageBox::critical(this, windowTitle(), ScriptPrefsUi::tr("Name cannot be empty."),
                              QMessageBox::Ok);
        form.tempNameEdit->setFocus();
        return;
    }
    // Checked after the name, so an empty name is reported first even when the script is missing
    // too.
    if (!QFile::exists(script)) {
        QMessageBox::critical(this, ScriptPrefsUi::tr("Add Template"),
                              ScriptPrefsUi::tr("Python file %1 does not exist.").arg(script),
                              QMessageBox::Ok);
        form.pyFilenameEdit->setFocus();
        return;
    }

    // A new entry is added and given its id here, which entry() then returns. An edit fails, with
    // nothing written and the dialog left open, when the entry was not found at start or
    // updateTemplateEntry reports failure.
    if (entryId.isEmpty()) {
        entryId = addTemplateEntry(name, script);
    } else if (!entryFound || !updateTemplateEntry(entryId, name, script)) {
        QMessageBox::critical(this, windowTitle(), ScriptPrefsUi::tr("Cannot find template entry."),
                              QMessageBox::Ok);
        return;
    }

    if (form.customPrefsButton->isChecked()) {
        setTemplateCustomPrefs(entryId, true);
        for (const DisplayFlag &flag : displayFlags)
            flag.setOfTemplate(entryId, (form.*flag.check)->isChecked());
    } else {
        // Only the switch is written; flags stored earlier for the template stay as they were and
        // show again when it is next edited.
        setTemplateCustomPrefs(entryId, false);
    }

    // Reached only after every write, so a failed check leaves the dialog open and unchanged.
    QDialog::accept();
}
