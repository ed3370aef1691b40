#include "settings/scriptprefs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "settings/settingsstore.h"
#include "settings/templatestore.h"

namespace {

// The seven display flags in the order of the form's check boxes.
struct FlagRow
{
    QCheckBox *ScriptPrefsUi::*check;
    bool (*global)();
    bool (*templateFlag)(const QString &);
    void (*setTemplateFlag)(const QString &, bool);
};

const FlagRow flagRows[] = {
    {&ScriptPrefsUi::showSimProgressOutputCheck, showSimulationProgressOutputWindow,
     templateShowSimulationProgressOutputWindow, setTemplateShowSimulationProgressOutputWindow},
    {&ScriptPrefsUi::showSimProgressNetworkCheck, showSimulationProgressNetwork,
     templateShowSimulationProgressNetwork, setTemplateShowSimulationProgressNetwork},
    {&ScriptPrefsUi::changeNodeColorsCheck, changeNodesColor, templateChangeNodesColor,
     setTemplateChangeNodesColor},
    {&ScriptPrefsUi::showCustomScriptCheck, customSimulationProgress,
     templateCustomSimulationProgress, setTemplateCustomSimulationProgress},
    {&ScriptPrefsUi::showSimErrorsCheck, showSimulationErrors, templateShowSimulationErrors,
     setTemplateShowSimulationErrors},
    {&ScriptPrefsUi::showSimOutputCheck, showSimulationOutput, templateShowSimulationOutput,
     setTemplateShowSimulationOutput},
    {&ScriptPrefsUi::debugModeCheck, debugMode, templateDebugMode, setTemplateDebugMode},
};

} // namespace

ScriptPrefs::ScriptPrefs(QWidget *parent, const QString &entry)
    : QDialog(parent)
    , entryId(entry)
{
    form.setupUi(this);

    prefsButtons = new QButtonGroup(this);
    prefsButtons->addButton(form.defPrefsButton);
    prefsButtons->addButton(form.customPrefsButton);
    prefsButtons->setExclusive(true);
    connect(prefsButtons, &QButtonGroup::buttonClicked, this, &ScriptPrefs::radioButtonClicked);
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
            for (const FlagRow &row : flagRows)
                (form.*row.check)->setChecked(row.templateFlag(entryId));
        }
    } else {
        setWindowTitle(ScriptPrefsUi::tr("New Template"));
        for (const FlagRow &row : flagRows)
            (form.*row.check)->setChecked(row.global());
    }

    form.customGroupBox->setEnabled(form.customPrefsButton->isChecked());
}

void ScriptPrefs::radioButtonClicked(QAbstractButton *btn)
{
    form.customGroupBox->setEnabled(btn != form.defPrefsButton);
}

void ScriptPrefs::pyFileOpen()
{
    QFileDialog dialog(this, ScriptPrefsUi::tr("Select Script File"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An empty stored folder means the current directory, which QDir gives for "".
    const QDir lastDir(lastTemplateDir());
    dialog.setDirectory(lastDir.exists() ? lastDir : QDir::home());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(ScriptPrefsUi::tr("All Python files (*.py)"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    form.pyFilenameEdit->setText(files.first());
    setLastTemplateDir(QFileInfo(files.first()).absolutePath());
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
    if (!QFile::exists(script)) {
        QMessageBox::critical(this, ScriptPrefsUi::tr("Add Template"),
                              ScriptPrefsUi::tr("Python file %1 does not exist.").arg(script),
                              QMessageBox::Ok);
        form.pyFilenameEdit->setFocus();
        return;
    }

    if (entryId.isEmpty()) {
        entryId = addTemplateEntry(name, script);
    } else if (!entryFound || !updateTemplateEntry(entryId, name, script)) {
        QMessageBox::critical(this, windowTitle(), ScriptPrefsUi::tr("Cannot find template entry."),
                              QMessageBox::Ok);
        return;
    }

    if (form.customPrefsButton->isChecked()) {
        setTemplateCustomPrefs(entryId, true);
        for (const FlagRow &row : flagRows)
            row.setTemplateFlag(entryId, (form.*row.check)->isChecked());
    } else {
        setTemplateCustomPrefs(entryId, false);
    }

    QDialog::accept();
}
