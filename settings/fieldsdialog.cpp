/*
 * Builds a property dialog's form row by row: each add call places its row at the grid row equal
 * to the number of labelled rows recorded so far, keeps the label with its untranslated text, and
 * returns the editor for the subclass to keep. finishForm must be called after the last field,
 * since it appends the button row below every row that exists then, sets all texts through
 * retranslateUi, sizes the dialog and connects slots by name. Texts are stored as source strings
 * and translated in the context named by formName.
 */
#include "settings/fieldsdialog.h"

#include <QComboBox>
#include <QLabel>

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "settings/formkit.h"

FieldsDialog::FieldsDialog(QWidget *parent, const char *formName, int margin)
    : QDialog(parent)
    , formName(formName)
{
    setObjectName(QLatin1String(formName));
    gridLayout = FormKit::grid(this, "gridLayout", 6, margin);
}

QLineEdit *FieldsDialog::addField(const char *labelName, const char *editName, const char *labelText)
{
    // The row is the count of labelled rows added so far, so the third field lands in grid row 2,
    // under the first two.
    const FormKit::LabelledEdit field =
        FormKit::addLabelledEdit(this, gridLayout, labels.size(), labelName, editName);
    labels.append({field.first, labelText});
    return field.second;
}

QLineEdit *FieldsDialog::addNumberField(const char *labelName, const char *editName, const char *labelText,
                                        SimgridUnits::Kind kind)
{
    const FormKit::LabelledEdit field =
        FormKit::addNumberRow(this, gridLayout, labels.size(), labelName, editName, kind);
    labels.append({field.first, labelText});
    return field.second;
}

QComboBox *FieldsDialog::addChoiceField(const char *labelName, const char *comboName, const char *labelText)
{
    // Same row rule as the other add calls; the combo is the label's buddy, so the label's
    // shortcut moves focus to it.
    const int row = int(labels.size());
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(labelName));
    gridLayout->addWidget(label, row, 0);
    auto *combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(comboName));
    gridLayout->addWidget(combo, row, 1);
    label->setBuddy(combo);
    labels.append({label, labelText});
    return combo;
}

void FieldsDialog::finishForm(const char *titleText, const QSize &size)
{
    title = titleText;
    QHBoxLayout *buttons = nullptr;
    // okButton and cancelButton must be set here, before retranslateUi, which writes their texts.
    std::tie(buttons, okButton, cancelButton) = FormKit::buttonRow(this, "okButton", "cancelButton");
    // Below the fields and anything the dialog placed under them.
    gridLayout->addLayout(buttons, gridLayout->rowCount(), 0, 1, gridLayout->columnCount());
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    retranslateUi();
    // A requested 300x120 with a hint of 340x100 gives 340x120.
    resize(size.expandedTo(minimumSizeHint()));
    // Runs last, once every child exists and is named, so slots named after an object and a signal
    // find their sender.
    QMetaObject::connectSlotsByName(this);
}

void FieldsDialog::retranslateUi()
{
    // title is kept as the source string and translated on each call in the form's context.
    setWindowTitle(QCoreApplication::translate(formName, title));
    for (const auto &label : labels)
        label.first->setText(QCoreApplication::translate(formName, label.second));
    okButton->setText(QCoreApplication::translate(formName, "OK"));
    cancelButton->setText(QCoreApplication::translate(formName, "Cancel"));
}
