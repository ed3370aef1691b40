#include "editor/gridnodeproperties.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/dialogbuttonrow.h"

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

    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 0, 0);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    gridLayout->addWidget(nameEdit, 0, 1);

    label_2 = new QLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    gridLayout->addWidget(label_2, 1, 0);
    powerEdit = new QLineEdit(this);
    powerEdit->setObjectName(QStringLiteral("powerEdit"));
    gridLayout->addWidget(powerEdit, 1, 1);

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
