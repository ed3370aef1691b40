#pragma once

#include <QCoreApplication>

class QComboBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The form of the dialog that removes a template: a list of the templates and two buttons.
// Built in code in two steps, the widgets and layouts, then the texts.
class RemoveTemplateUi
{
    Q_DECLARE_TR_FUNCTIONS(RemoveTemplate)

public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QComboBox *tempListCombo = nullptr;
    QHBoxLayout *hboxLayout = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
};
