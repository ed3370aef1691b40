/*
 * Adds one form row: a named label in column 0 and a named line edit in column 1, both children of
 * the dialog, and returns them for the caller to fill.
 */
#include "editor/formfield.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

FormField FormField::add(QDialog *dialog, QGridLayout *grid, int row, const char *labelName, const char *editName)
{
    FormField field;
    field.label = new QLabel(dialog);
    field.label->setObjectName(QLatin1String(labelName));
    grid->addWidget(field.label, row, 0);
    field.edit = new QLineEdit(dialog);
    field.edit->setObjectName(QLatin1String(editName));
    grid->addWidget(field.edit, row, 1);
    return field;
}
