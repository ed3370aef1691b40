#pragma once

#include "settings/fieldsdialog.h"

// The modal dialog of Network > Add Cluster...: the values of SimGrid's <cluster> element.
// A backbone bandwidth left empty makes a cluster without a backbone.
class ClusterDialog : public FieldsDialog
{
    Q_OBJECT

public:
    explicit ClusterDialog(QWidget *parent = nullptr);

    QLineEdit *idEdit = nullptr;
    QLineEdit *prefixEdit = nullptr;
    QLineEdit *suffixEdit = nullptr;
    QLineEdit *radicalEdit = nullptr;
    QLineEdit *speedEdit = nullptr;
    QLineEdit *bandwidthEdit = nullptr;
    QLineEdit *latencyEdit = nullptr;
    QLineEdit *backboneBandwidthEdit = nullptr;
    QLineEdit *backboneLatencyEdit = nullptr;
};
