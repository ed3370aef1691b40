#include "settings/scriptprefsui.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

#include "settings/formbuilding.h"

using namespace FormBuilding;

void ScriptPrefsUi::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("ScriptPrefDialog"));
    dialog->setWindowModality(Qt::WindowModal);

    gridLayout = FormBuilding::gridLayout(dialog, "gridLayout", 6, 9);

    label = namedWidget<QLabel>(dialog, "label");
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    gridLayout->addWidget(label, 0, 0);

    tempNameEdit = namedWidget<QLineEdit>(dialog, "tempNameEdit");
    tempNameEdit->setMinimumHeight(23);
    gridLayout->addWidget(tempNameEdit, 1, 0, 1, 3);

    label_2 = namedWidget<QLabel>(dialog, "label_2");
    gridLayout->addWidget(label_2, 2, 0, 1, 2);

    pyFilenameEdit = namedWidget<QLineEdit>(dialog, "pyFilenameEdit");
    pyFilenameEdit->setMinimumHeight(21);
    setNormalFontStyle(pyFilenameEdit);
    gridLayout->addWidget(pyFilenameEdit, 3, 0, 1, 2);

    pyFileButton = namedWidget<QPushButton>(dialog, "pyFileButton");
    pyFileButton->setFixedSize(25, 23);
    gridLayout->addWidget(pyFileButton, 3, 2);

    defPrefsButton = namedWidget<QRadioButton>(dialog, "defPrefsButton");
    gridLayout->addWidget(defPrefsButton, 4, 0);
    customPrefsButton = namedWidget<QRadioButton>(dialog, "customPrefsButton");
    gridLayout->addWidget(customPrefsButton, 4, 1);

    customGroupBox = namedWidget<QGroupBox>(dialog, "customGroupBox");
    gridLayout1 = FormBuilding::gridLayout(customGroupBox, "gridLayout1", 6, 9);
    QCheckBox **checks[] = {&showSimProgressOutputCheck, &showSimProgressNetworkCheck,
                            &changeNodeColorsCheck, &showCustomScriptCheck, &showSimErrorsCheck,
                            &showSimOutputCheck, &debugModeCheck};
    const char *checkNames[] = {"showSimProgressOutputCheck", "showSimProgressNetworkCheck",
                                "changeNodeColorsCheck", "showCustomScriptCheck",
                                "showSimErrorsCheck", "showSimOutputCheck", "debugModeCheck"};
    for (int row = 0; row < 7; ++row) {
        *checks[row] = namedWidget<QCheckBox>(customGroupBox, checkNames[row]);
        gridLayout1->addWidget(*checks[row], row, 0);
    }
    gridLayout->addWidget(customGroupBox, 5, 0, 1, 3);

    gridLayout->addItem(new QSpacerItem(446, 57, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0,
                        1, 3);

    hboxLayout = buttonRow();
    okButton = namedWidget<QPushButton>(dialog, "okButton");
    okButton->setDefault(true);
    hboxLayout->addWidget(okButton);
    cancelButton = namedWidget<QPushButton>(dialog, "cancelButton");
    hboxLayout->addWidget(cancelButton);
    gridLayout->addLayout(hboxLayout, 7, 0, 1, 3);

    QWidget::setTabOrder(tempNameEdit, pyFilenameEdit);
    QWidget::setTabOrder(pyFilenameEdit, pyFileButton);
    QWidget::setTabOrder(pyFileButton, defPrefsButton);
    QWidget::setTabOrder(defPrefsButton, customPrefsButton);
    QWidget::setTabOrder(customPrefsButton, showSimProgressOutputCheck);
    QWidget::setTabOrder(showSimProgressOutputCheck, showSimProgressNetworkCheck);
    QWidget::setTabOrder(showSimProgressNetworkCheck, showSimErrorsCheck);
    QWidget::setTabOrder(showSimErrorsCheck, showSimOutputCheck);
    QWidget::setTabOrder(showSimOutputCheck, debugModeCheck);
    QWidget::setTabOrder(debugModeCheck, okButton);
    QWidget::setTabOrder(okButton, cancelButton);

    retranslateUi(dialog);

    dialog->resize(QSize(464, 452).expandedTo(dialog->minimumSizeHint()));
}

void ScriptPrefsUi::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(tr("Add Template"));
    label->setText(tr("Name:"));
    label_2->setText(tr("Python File:"));
    pyFileButton->setText(tr("..."));
    defPrefsButton->setText(tr("Default Preferences"));
    customPrefsButton->setText(tr("Custom Preferences"));
    customGroupBox->setTitle(tr("Custom Preferences"));
    showSimProgressOutputCheck->setText(tr("Show simulation progress in output window"));
    showSimProgressOutputCheck->setToolTip(tr("Show the progress of the simulation in the output window"));
    showSimProgressNetworkCheck->setText(tr("Show simulation progress in network"));
    showSimProgressNetworkCheck->setToolTip(
        tr("Show the progress of the simulation in the network components"));
    changeNodeColorsCheck->setText(tr("Change nodes color to show activity"));
    changeNodeColorsCheck->setToolTip(
        tr("Red color intensity shows how many tasks are being executed in the host"));
    showCustomScriptCheck->setText(tr("Show custom script simulation progress"));
    showCustomScriptCheck->setToolTip(
        tr("Show the messages and the color set by the script in the components"));
    showSimErrorsCheck->setText(tr("Show script errors"));
    showSimErrorsCheck->setToolTip(tr("Show errors printed by Python interpreter"));
    showSimOutputCheck->setText(tr("Show script output"));
    showSimOutputCheck->setToolTip(tr("Show output printed by the script"));
    debugModeCheck->setText(tr("Debug Mode"));
    debugModeCheck->setToolTip(tr("Show all function entries and exit"));
    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Cancel"));
}
