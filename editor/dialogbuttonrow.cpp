/*
 * Builds the OK and Cancel row that dialogs share: a layout for the caller to place, an expanding
 * spacer that pushes the buttons to the right, and two buttons without text. The buttons are
 * children of the dialog.
 */
#include "editor/dialogbuttonrow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

DialogButtonRow DialogButtonRow::create(QDialog *dialog)
{
    DialogButtonRow row;
    row.hboxLayout = new QHBoxLayout();
    row.hboxLayout->setSpacing(6);
    row.hboxLayout->setContentsMargins(0, 0, 0, 0);
    row.hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    row.spacerItem = new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum);
    row.hboxLayout->addItem(row.spacerItem);
    row.okButton = new QPushButton(dialog);
    row.okButton->setObjectName(QStringLiteral("okButton"));
    row.hboxLayout->addWidget(row.okButton);
    row.cancelButton = new QPushButton(dialog);
    row.cancelButton->setObjectName(QStringLiteral("cancelButton"));
    row.hboxLayout->addWidget(row.cancelButton);
    // OK closes the dialog as accepted and Cancel closes it as rejected.
    QObject::connect(row.okButton, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(row.cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}
