#pragma once

#include <QCoreApplication>

class QComboBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The form of the run dialog: the template to run and the deployment file to give it. Built
// in code in two steps, the widgets and layouts, then the texts.
class RunDlgUi
{
    Q_DECLARE_TR_FUNCTIONS(RunDlg)

public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QComboBox *templateCombo = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *deployFileEdit = nullptr;
    QPushButton *fileButton = nullptr;
    QHBoxLayout *hboxLayout = nullptr;
    QPushButton *runButton = nullptr;
    QPushButton *closeButton = nullptr;
};
