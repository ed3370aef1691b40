/*
 * Builds the point dialog's form in code: a grid whose first row holds the table across both
 * columns and whose second row holds a spacer and the default "&Ok" button. setupUi creates every
 * widget, so it must run before pointTable or okBtn is used, and it ends with retranslateUi, which
 * sets the visible texts.
 */
#include "graphs/showpointsui.h"

#include <QDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>

void ShowPointsUi::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("ShowPointsClass"));

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);

    pointTable = new QTableWidget(dialog);
    pointTable->setObjectName(QStringLiteral("pointTable"));
    gridLayout->addWidget(pointTable, 0, 0, 1, 2);

    // The spacer expands horizontally in column 0, which keeps the button in column 1 at the right
    // edge.
    spacerItem = new QSpacerItem(351, 25, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(spacerItem, 1, 0);

    okBtn = new QPushButton(dialog);
    okBtn->setObjectName(QStringLiteral("okBtn"));
    okBtn->setDefault(true);
    gridLayout->addWidget(okBtn, 1, 1);

    retranslateUi(dialog);

    // The starting size of 469 by 420 grows to the layout's minimum size hint where that is
    // larger.
    dialog->resize(QSize(469, 420).expandedTo(dialog->minimumSizeHint()));
}

void ShowPointsUi::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(tr("ShowPoints"));
    okBtn->setText(tr("&Ok"));
}
