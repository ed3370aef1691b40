#pragma once

#include <QCoreApplication>

#include "settings/displayflagchecks.h"

class QCheckBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QWidget;

// The form of the preferences dialog: a page list on the left, the General and Network pages
// on the right, OK and Cancel below. Built in code in two steps, the widgets and layouts, then
// the texts (which also recreate the page list's items).
class PreferencesUi : public DisplayFlagChecks
{
    Q_DECLARE_TR_FUNCTIONS(Preferences)

public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QGridLayout *gridLayout = nullptr;
    QListWidget *listWidget = nullptr;
    QStackedWidget *pagesWidget = nullptr;

    QWidget *generalPage = nullptr;
    QGridLayout *gridLayout1 = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QGridLayout *gridLayout2 = nullptr;
    QCheckBox *openLastCheck = nullptr;
    QCheckBox *recoveryCheck = nullptr;
    QSpinBox *recoveryIntervalSpin = nullptr;
    QGroupBox *groupBox_4 = nullptr;
    QGridLayout *gridLayout3 = nullptr;
    QCheckBox *openOutputCheck = nullptr; // then the display flags' boxes

    QWidget *networkPage = nullptr;
    QGridLayout *gridLayout4 = nullptr;
    QGroupBox *groupBox = nullptr;
    QGridLayout *gridLayout5 = nullptr;
    QLabel *label = nullptr;
    QLineEdit *defaultCPUPowerEdit = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QGridLayout *gridLayout6 = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *defaultBandwidthEdit = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *defaultLatencyEdit = nullptr;

    QHBoxLayout *hboxLayout = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
};
