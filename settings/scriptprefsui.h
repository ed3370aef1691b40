#pragma once

#include <QCoreApplication>

#include "settings/displayflagchecks.h"

class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The form of the template dialog: name, script file, the choice between the global and the
// template's own display flags, and one check box per display flag. Built in code in two
// steps, the widgets and layouts, then the texts (context "ScriptPrefDialog").
class ScriptPrefsUi : public DisplayFlagChecks
{
    Q_DECLARE_TR_FUNCTIONS(ScriptPrefDialog)

public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QLineEdit *tempNameEdit = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *pyFilenameEdit = nullptr;
    QPushButton *pyFileButton = nullptr;
    QRadioButton *defPrefsButton = nullptr;
    QRadioButton *customPrefsButton = nullptr;
    QGroupBox *customGroupBox = nullptr;
    QGridLayout *gridLayout1 = nullptr; // holds the display flags' boxes
    QHBoxLayout *hboxLayout = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
};
