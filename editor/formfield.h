#pragma once

class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;

// A row of the property dialogs: a label in column 0 and a line edit in column 1, both
// children of the dialog and named as the form names them.
struct FormField
{
    QLabel *label = nullptr;
    QLineEdit *edit = nullptr;

    static FormField add(QDialog *dialog, QGridLayout *grid, int row, const char *labelName, const char *editName);
};
