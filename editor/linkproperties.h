#pragma once

#include "settings/fieldsdialog.h"

// The modal dialog that edits a link's name, bandwidth and latency.
class LinkProperties : public FieldsDialog
{
    Q_OBJECT

public:
    explicit LinkProperties(QWidget *parent = nullptr);

    QLineEdit *nameEdit = nullptr;
    QLineEdit *bandwidthEdit = nullptr;
    QLineEdit *latencyEdit = nullptr;
};
