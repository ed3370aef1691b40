#include "editor/linkproperties.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "editor/dialogbuttonrow.h"
#include "editor/formfield.h"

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

    const FormField row0 = FormField::add(this, gridLayout, 0, "label", "nameEdit");
    label = row0.label;
    nameEdit = row0.edit;

    const FormField row1 = FormField::add(this, gridLayout, 1, "label_2", "bandwidthEdit");
    label_2 = row1.label;
    bandwidthEdit = row1.edit;

    const FormField row2 = FormField::add(this, gridLayout, 2, "label_3", "latencyEdit");
    label_3 = row2.label;
    latencyEdit = row2.edit;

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
