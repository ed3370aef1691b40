#include "editor/linkproperties.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/dialogbuttonrow.h"

LinkProperties::LinkProperties(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
}

void LinkProperties::setupUi()
{
    setObjectName(QStringLiteral("LinkProperties"));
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
    bandwidthEdit = new QLineEdit(this);
    bandwidthEdit->setObjectName(QStringLiteral("bandwidthEdit"));
    gridLayout->addWidget(bandwidthEdit, 1, 1);

    label_3 = new QLabel(this);
    label_3->setObjectName(QStringLiteral("label_3"));
    gridLayout->addWidget(label_3, 2, 0);
    latencyEdit = new QLineEdit(this);
    latencyEdit->setObjectName(QStringLiteral("latencyEdit"));
    gridLayout->addWidget(latencyEdit, 2, 1);

    const DialogButtonRow row = DialogButtonRow::create(this);
    hboxLayout = row.hboxLayout;
    spacerItem = row.spacerItem;
    okButton = row.okButton;
    cancelButton = row.cancelButton;
    gridLayout->addLayout(hboxLayout, 3, 0, 1, 2);

    retranslateUi();
    resize(QSize(281, 132).expandedTo(minimumSizeHint()));
    QMetaObject::connectSlotsByName(this);
}

void LinkProperties::retranslateUi()
{
    setWindowTitle(tr("Link Properties"));
    setToolTip(tr("Link Properties"));
    label->setText(tr("Name:"));
    label_2->setText(tr("Bandwidth:"));
    label_3->setText(tr("Latency:"));
    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Cancel"));
}
