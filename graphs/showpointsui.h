#pragma once

#include <QCoreApplication>

class QDialog;
class QGridLayout;
class QPushButton;
class QSpacerItem;
class QTableWidget;

// The point table's form: the table and the "&Ok" button, with their fixed object names.
class ShowPointsUi
{
    Q_DECLARE_TR_FUNCTIONS(ShowPointsClass)

public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QGridLayout *gridLayout = nullptr;
    QTableWidget *pointTable = nullptr;
    QSpacerItem *spacerItem = nullptr;
    QPushButton *okBtn = nullptr;
};
