#pragma once

#include <QDialog>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;

// The modal dialog that edits a grid node's name and CPU power.
class GridNodeProperties : public QDialog
{
    Q_OBJECT

public:
    explicit GridNodeProperties(QWidget *parent = nullptr);

    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QLineEdit *nameEdit = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *powerEdit = nullptr;
    QHBoxLayout *hboxLayout = nullptr;
    QSpacerItem *spacerItem = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

private:
    void setupUi();
    void retranslateUi();
};
