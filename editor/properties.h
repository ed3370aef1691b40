#pragma once

#include "settings/fieldsdialog.h"

// The dialog that edits the network's name.
class Properties : public FieldsDialog
{
    Q_OBJECT

public:
    explicit Properties(QWidget *parent = nullptr);

    QLineEdit *nameEdit = nullptr;
};
