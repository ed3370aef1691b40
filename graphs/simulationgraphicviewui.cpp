/*
 * Builds the graph view's form in code: a grid whose top row holds the graphics view across three
 * columns and whose bottom row holds the check box, an expanding spacer and the button. setupUi
 * creates and stores each widget before calling retranslateUi, which sets the texts through those
 * stored pointers.
 */
#include "graphs/simulationgraphicviewui.h"

#include <QCheckBox>
#include <QGraphicsView>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QWidget>

void SimulationGraphicViewUi::setupUi(QWidget *form)
{
    form->setObjectName(QStringLiteral("SimulationGraphicViewClass"));

    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);

    graphicsView = new QGraphicsView(form);
    graphicsView->setObjectName(QStringLiteral("graphicsView"));
    gridLayout->addWidget(graphicsView, 0, 0, 1, 3);

    showRefCheck = new QCheckBox(form);
    showRefCheck->setObjectName(QStringLiteral("showRefCheck"));
    showRefCheck->setChecked(true);
    gridLayout->addWidget(showRefCheck, 1, 0);

    spacerItem = new QSpacerItem(321, 25, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(spacerItem, 1, 1);

    viewResultsBtn = new QPushButton(form);
    viewResultsBtn->setObjectName(QStringLiteral("viewResultsBtn"));
    gridLayout->addWidget(viewResultsBtn, 1, 2);

    retranslateUi(form);

    // The form opens at 660 by 552 unless its layout needs more room.
    form->resize(QSize(660, 552).expandedTo(form->minimumSizeHint()));
    // Qt connects the form's slots named on_<objectName>_<signal> to these children, so the object
    // names set above must stay as they are.
    QMetaObject::connectSlotsByName(form);
}

void SimulationGraphicViewUi::retranslateUi(QWidget *form)
{
    form->setWindowTitle(tr("SimulationGraphicView"));
    showRefCheck->setText(tr("Show references"));
    viewResultsBtn->setText(tr("View Results"));
}
