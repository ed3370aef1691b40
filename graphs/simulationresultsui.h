#pragma once

#include <QCoreApplication>

class QDialog;
class QGridLayout;
class QPushButton;
class QSpacerItem;
class QTabWidget;
class QWidget;

// The results window's form: the tab widget with its placeholder page, the "&Save Graph..."
// and "&Ok" buttons, with their fixed object names.
class SimulationResultsUi
{
    Q_DECLARE_TR_FUNCTIONS(SimulationResultsClass)

public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QGridLayout *gridLayout = nullptr;
    QTabWidget *graphsTab = nullptr;
    QWidget *Graph = nullptr; // the placeholder page, replaced by the first graph's tab
    QPushButton *saveGraphBtn = nullptr;
    QSpacerItem *spacerItem = nullptr;
    QPushButton *okBtn = nullptr;
};
