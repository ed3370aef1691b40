#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;

// The row of the property dialogs: a spacer, then OK (accepts) and Cancel (rejects). The
// dialog sets the buttons' texts in its own translation context.
struct DialogButtonRow
{
    QHBoxLayout *hboxLayout = nullptr;
    QSpacerItem *spacerItem = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

    static DialogButtonRow create(QDialog *dialog);
};
