/*
 * Builds the results dialog's form: a tab widget across the top row holding one empty placeholder
 * page, then the save button, an expanding spacer and the OK button below. setupUi stores each
 * widget for the dialog's code, sets the texts through retranslateUi, makes the first tab current
 * and connects the dialog's slots by object name.
 */
#include "graphs/simulationresultsui.h"

#include <QDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>

void SimulationResultsUi::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("SimulationResultsClass"));

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);

    graphsTab = new QTabWidget(dialog);
    graphsTab->setObjectName(QStringLiteral("graphsTab"));
    graphsTab->setTabPosition(QTabWidget::North);
    graphsTab->setTabShape(QTabWidget::Rounded);
    // The placeholder is created without a parent; addTab then puts it under the tab widget.
    Graph = new QWidget();
    Graph->setObjectName(QStringLiteral("Graph"));
    graphsTab->addTab(Graph, QString());
    gridLayout->addWidget(graphsTab, 0, 0, 1, 3);

    saveGraphBtn = new QPushButton(dialog);
    saveGraphBtn->setObjectName(QStringLiteral("saveGraphBtn"));
    // Not auto-default, so focusing this button does not make it the default: Enter still presses
    // Ok, which accepts the dialog.
    saveGraphBtn->setAutoDefault(false);
    gridLayout->addWidget(saveGraphBtn, 1, 0);

    spacerItem = new QSpacerItem(401, 25, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(spacerItem, 1, 1);

    okBtn = new QPushButton(dialog);
    okBtn->setObjectName(QStringLiteral("okBtn"));
    okBtn->setDefault(true);
    gridLayout->addWidget(okBtn, 1, 2);

    retranslateUi(dialog);

    graphsTab->setCurrentIndex(0);
    dialog->resize(QSize(508, 471).expandedTo(dialog->minimumSizeHint()));
    QMetaObject::connectSlotsByName(dialog);
}

void SimulationResultsUi::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(tr("Simulation Results"));
    // The placeholder's tab is found through indexOf, so this still works after other tabs have
    // been added before it.
    graphsTab->setTabText(graphsTab->indexOf(Graph), tr("Graph"));
    saveGraphBtn->setText(tr("&Save Graph..."));
    saveGraphBtn->setToolTip(tr("Save the graph shown as a PNG image or an SVG drawing, or its points as a CSV table"));
    okBtn->setText(tr("&Ok"));
}
