#pragma once

#include <QDialog>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;

// The dialog that edits the network's name.
class Properties : public QDialog
{
    Q_OBJECT

public:
    explicit Properties(QWidget *parent = nullptr);

    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QLineEdit *nameEdit = nullptr;
    QSpacerItem *spacerItem = nullptr;
    QHBoxLayout *hboxLayout = nullptr;
    QSpacerItem *spacerItem1 = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

private:
    void setupUi();
    void retranslateUi();
};
