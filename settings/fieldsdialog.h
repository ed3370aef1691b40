#pragma once

#include <QDialog>
#include <QList>
#include <QSize>

#include "settings/simgridunits.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// A dialog whose form is a column of labelled fields above a row of OK (accepts) and Cancel
// (rejects): the shape of the property dialogs. Its texts are translated in the context named
// after the form, which is the dialog's class name.
class FieldsDialog : public QDialog
{
    Q_OBJECT

public:
    QGridLayout *gridLayout = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

protected:
    FieldsDialog(QWidget *parent, const char *formName, int margin);

    // A row of a label and a line edit below the rows before it; a number field of the kind
    // given takes SimGrid's units and shows its plain unit in a third column.
    QLineEdit *addField(const char *labelName, const char *editName, const char *labelText);
    QLineEdit *addNumberField(const char *labelName, const char *editName, const char *labelText,
                              SimgridUnits::Kind kind);
    // A row of a label and a drop-down list of choices.
    QComboBox *addChoiceField(const char *labelName, const char *comboName, const char *labelText);
    // Puts the buttons in a row of their own spanning the form, sets the texts, and gives the
    // dialog its size: the one given, or the minimum size hint where that is larger.
    void finishForm(const char *title, const QSize &size);

private:
    void retranslateUi();

    const char *formName;
    const char *title = nullptr;
    QList<QPair<QLabel *, const char *>> labels;
};
