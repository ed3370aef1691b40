#pragma once

#include "settings/fieldsdialog.h"

// The modal dialog that edits a grid node's name and CPU power.
class GridNodeProperties : public FieldsDialog
{
    Q_OBJECT

public:
    explicit GridNodeProperties(QWidget *parent = nullptr);

    QLineEdit *nameEdit = nullptr;
    QLineEdit *powerEdit = nullptr;
};
