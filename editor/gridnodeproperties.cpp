#include "editor/gridnodeproperties.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "editor/dialogbuttonrow.h"
#include "editor/formfield.h"

GridNodeProperties::GridNodeProperties(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
}

void GridNodeProperties::setupUi()
{
    setObjectName(QStringLiteral("GridNodeProperties"));
    setModal(true);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(4, 4, 4, 4);

    const FormField row0 = FormField::add(this, gridLayout, 0, "label", "nameEdit");
    label = row0.label;
    nameEdit = row0.edit;

    const FormField row1 = FormField::add(this, gridLayout, 1, "label_2", "powerEdit");
    label_2 = row1.label;
    powerEdit = row1.edit;

    const DialogButtonRow row = DialogButtonRow::create(this);
    hboxLayout = row.hboxLayout;
    spacerItem = row.spacerItem;
    okButton = row.okButton;
    cancelButton = row.cancelButton;
    gridLayout->addLayout(hboxLayout, 2, 0, 1, 2);

    retranslateUi();
    resize(QSize(283, 105).expandedTo(minimumSizeHint()));
    QMetaObject::connectSlotsByName(this);
}

void GridNodeProperties::retranslateUi()
{
    setWindowTitle(tr("Node Properties"));
    label->setText(tr("Name:"));
    label_2->setText(tr("CPU Power:"));
    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Cancel"));
}
