/*
 * Edits the global preferences through a PreferencesUi form. The constructor loads every stored
 * setting into the form; accept checks the three default numbers and writes all settings back only
 * when each one reads. The display flags are handled through the displayFlags table: each entry's
 * member pointer picks the check box in the form, and its global and setGlobal functions read and
 * write the stored flag. The page list drives the page stack through changePage.
 */
#include "settings/preferences.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

#include "model/numbertext.h"
#include "settings/displayflagchecks.h"
#include "settings/numberfield.h"
#include "settings/settingsstore.h"

Preferences::Preferences(QMainWindow *parent)
    : QDialog(parent)
{
    form.setupUi(this);
    connect(form.okButton, &QPushButton::clicked, this, &Preferences::accept);
    connect(form.cancelButton, &QPushButton::clicked, this, &Preferences::reject);

    form.listWidget->setIconSize(QSize(48, 48));
    form.listWidget->setCurrentRow(0);

    form.openLastCheck->setChecked(openLastNetwork());
    form.recoveryCheck->setChecked(saveRecoveryCopies());
    form.recoveryIntervalSpin->setEnabled(saveRecoveryCopies());
    // Stored in seconds; shown in whole minutes, rounded up.
    form.recoveryIntervalSpin->setValue((qMax(recoveryCopyInterval(), 1) + 59) / 60);
    form.defaultCPUPowerEdit->setText(numberText(defaultCPUPower()));
    form.defaultBandwidthEdit->setText(numberText(defaultBandwidth()));
    form.defaultLatencyEdit->setText(numberText(defaultLatency()));
    form.openOutputCheck->setChecked(openOutputWindow());
    for (const DisplayFlag &flag : displayFlags)
        (form.*flag.check)->setChecked(flag.global());

    // Connected after row 0 is selected, so the selection at start-up does not call changePage;
    // the stack already shows page 0.
    connect(form.listWidget, &QListWidget::currentItemChanged, this, &Preferences::changePage);
}

void Preferences::changePage(QListWidgetItem *item, QListWidgetItem *previous)
{
    // With no new current item the previous one chooses the page; with neither, the page shown
    // stays.
    QListWidgetItem *shown = item ? item : previous;
    if (shown)
        form.pagesWidget->setCurrentIndex(form.listWidget->row(shown));
}

void Preferences::accept()
{
    const struct
    {
        QLineEdit *edit;
        const char *error;
    } numbers[] = {
        {form.defaultCPUPowerEdit, QT_TR_NOOP("Invalid Default CPU Power.")},
        {form.defaultBandwidthEdit, QT_TR_NOOP("Invalid Default Bandwidth.")},
        {form.defaultLatencyEdit, QT_TR_NOOP("Invalid Default Latency.")},
    };
    double values[3];
    for (int i = 0; i < 3; ++i) {
        // The first unreadable number stops the check; nothing has been written yet, so a refusal
        // leaves every stored setting as it was.
        if (!NumberField::read(numbers[i].edit, &values[i])) {
            NumberField::showRefusal(this, numbers[i].edit, tr("Preferences"), tr(numbers[i].error));
            // The numbers live on the Network page, which may not be the one shown.
            form.listWidget->setCurrentRow(1);
            numbers[i].edit->setFocus();
            return;
        }
    }

    setOpenLastNetwork(form.openLastCheck->checkState() == Qt::Checked);
    setSaveRecoveryCopies(form.recoveryCheck->isChecked());
    // Minutes go back to seconds: 2 is stored as 120.
    setRecoveryCopyInterval(form.recoveryIntervalSpin->value() * 60);
    setDefaultCPUPower(values[0]);
    setDefaultBandwidth(values[1]);
    setDefaultLatency(values[2]);
    setOpenOutputWindow(form.openOutputCheck->checkState() == Qt::Checked);
    for (const DisplayFlag &flag : displayFlags)
        flag.setGlobal((form.*flag.check)->checkState() == Qt::Checked);

    // Closes with Accepted only after every setting has been written.
    QDialog::accept();
}
