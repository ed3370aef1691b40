#pragma once

#include <QDialog>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;

// The modal dialog that edits a link's name, bandwidth and latency.
class LinkProperties : public QDialog
{
    Q_OBJECT

public:
    explicit LinkProperties(QWidget *parent = nullptr);

    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QLineEdit *nameEdit = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *bandwidthEdit = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *latencyEdit = nullptr;
    QHBoxLayout *hboxLayout = nullptr;
    QSpacerItem *spacerItem = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

private:
    void setupUi();
    void retranslateUi();
};
