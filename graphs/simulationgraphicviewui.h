#pragma once

#include <QCoreApplication>

class QCheckBox;
class QGraphicsView;
class QGridLayout;
class QPushButton;
class QSpacerItem;
class QWidget;

// The graph view's form: the plot's graphics view, the "Show references" check box and the
// "View Results" button, with their fixed object names.
class SimulationGraphicViewUi
{
    Q_DECLARE_TR_FUNCTIONS(SimulationGraphicViewClass)

public:
    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);

    QGridLayout *gridLayout = nullptr;
    QGraphicsView *graphicsView = nullptr;
    QCheckBox *showRefCheck = nullptr;
    QSpacerItem *spacerItem = nullptr;
    QPushButton *viewResultsBtn = nullptr;
};
