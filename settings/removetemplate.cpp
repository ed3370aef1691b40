/*
 * Runs the whole remove-template exchange from one static call. A TemplateIterator fills the combo
 * box, and the dialog runs modally. On OK, the entry id held as the chosen item's user data is
 * removed, and a message box confirms it.
 */
#include "settings/removetemplate.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

#include "settings/templateiterator.h"
#include "settings/templatestore.h"

RemoveTemplate::RemoveTemplate(QWidget *parent)
    : QDialog(parent)
{
    form.setupUi(this);
    connect(form.okButton, &QPushButton::clicked, this, &RemoveTemplate::accept);
    connect(form.cancelButton, &QPushButton::clicked, this, &RemoveTemplate::reject);
}

bool RemoveTemplate::removeChosenTemplate(QWidget *parent)
{
    RemoveTemplate dialog(parent);
    TemplateIterator templates;
    const int listed = templates.fillComboBox(dialog.form.tempListCombo, QString());
    // When nothing was listed, OK stays disabled and the dialog can only be closed.
    dialog.form.okButton->setEnabled(listed > 0);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    const QString entry = dialog.form.tempListCombo->currentData(Qt::UserRole).toString();
    // An item without an entry id removes nothing and reports false, as Close does.
    if (entry.isEmpty())
        return false;
    removeTemplateEntry(entry);
    QMessageBox::information(parent, tr("Remove Template"), tr("Template removed successfully."),
                             QMessageBox::Ok);
    return true;
}
