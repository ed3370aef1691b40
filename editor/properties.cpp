#include "editor/properties.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include "editor/dialogbuttonrow.h"
#include "editor/formfield.h"

Properties::Properties(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
}

void Properties::setupUi()
{
    setObjectName(QStringLiteral("Properties"));
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);

    const FormField row0 = FormField::add(this, gridLayout, 0, "label", "nameEdit");
    label = row0.label;
    nameEdit = row0.edit;

    spacerItem = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem, 1, 1);

    const DialogButtonRow row = DialogButtonRow::create(this);
    hboxLayout = row.hboxLayout;
    spacerItem1 = row.spacerItem;
    okButton = row.okButton;
    cancelButton = row.cancelButton;
    gridLayout->addLayout(hboxLayout, 2, 0, 1, 2);

    retranslateUi();
    resize(QSize(300, 100).expandedTo(minimumSizeHint()));
    QMetaObject::connectSlotsByName(this);
}

void Properties::retranslateUi()
{
    setWindowTitle(tr("Dialog"));
    label->setText(tr("Network Name:"));
    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Cancel"));
}
