#include "settings/preferencesui.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include "settings/formbuilding.h"

using namespace FormBuilding;

namespace {

const char generalIcon[] = ":/Netsmith/images/images/config-general-icon.png";
const char networkIcon[] = ":/Netsmith/images/images/config-network-icon.png";

} // namespace

void PreferencesUi::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("Preferences"));
    dialog->setWindowIcon(QIcon(QLatin1String(generalIcon)));

    gridLayout = FormBuilding::gridLayout(dialog, "gridLayout", 6, 9);

    listWidget = namedWidget<QListWidget>(dialog, "listWidget");
    listWidget->setMaximumWidth(70);
    listWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    listWidget->setViewMode(QListView::IconMode);
    listWidget->setMovement(QListView::Static);
    listWidget->setFlow(QListView::LeftToRight);
    listWidget->setSpacing(6);
    gridLayout->addWidget(listWidget, 0, 0);

    pagesWidget = namedWidget<QStackedWidget>(dialog, "pagesWidget");

    generalPage = namedWidget<QWidget>(pagesWidget, "generalPage");
    gridLayout1 = FormBuilding::gridLayout(generalPage, "gridLayout1", 6, 9);
    groupBox_3 = namedWidget<QGroupBox>(generalPage, "groupBox_3");
    gridLayout2 = FormBuilding::gridLayout(groupBox_3, "gridLayout2", 6, 9);
    openLastCheck = namedWidget<QCheckBox>(groupBox_3, "openLastCheck");
    gridLayout2->addWidget(openLastCheck, 0, 0);
    gridLayout1->addWidget(groupBox_3, 0, 0);

    groupBox_4 = namedWidget<QGroupBox>(generalPage, "groupBox_4");
    gridLayout3 = FormBuilding::gridLayout(groupBox_4, "gridLayout3", 6, 9);
    QCheckBox **checks[] = {&openOutputCheck, &showSimProgressOutputCheck,
                            &showSimProgressNetworkCheck, &changeNodeColorsCheck,
                            &showCustomScriptCheck, &showSimErrorsCheck, &showSimOutputCheck,
                            &debugModeCheck};
    const char *checkNames[] = {"openOutputCheck", "showSimProgressOutputCheck",
                                "showSimProgressNetworkCheck", "changeNodeColorsCheck",
                                "showCustomScriptCheck", "showSimErrorsCheck",
                                "showSimOutputCheck", "debugModeCheck"};
    for (int row = 0; row < 8; ++row) {
        *checks[row] = namedWidget<QCheckBox>(groupBox_4, checkNames[row]);
        gridLayout3->addWidget(*checks[row], row, 0);
    }
    gridLayout1->addWidget(groupBox_4, 1, 0);
    gridLayout1->addItem(new QSpacerItem(20, 100, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    pagesWidget->addWidget(generalPage);

    networkPage = namedWidget<QWidget>(pagesWidget, "networkPage");
    gridLayout4 = FormBuilding::gridLayout(networkPage, "gridLayout4", 3, 0);
    groupBox = namedWidget<QGroupBox>(networkPage, "groupBox");
    gridLayout5 = FormBuilding::gridLayout(groupBox, "gridLayout5", 6, 9);
    label = namedWidget<QLabel>(groupBox, "label");
    gridLayout5->addWidget(label, 0, 0);
    defaultCPUPowerEdit = namedWidget<QLineEdit>(groupBox, "defaultCPUPowerEdit");
    gridLayout5->addWidget(defaultCPUPowerEdit, 0, 1);
    gridLayout4->addWidget(groupBox, 0, 0);

    groupBox_2 = namedWidget<QGroupBox>(networkPage, "groupBox_2");
    gridLayout6 = FormBuilding::gridLayout(groupBox_2, "gridLayout6", 6, 9);
    label_2 = namedWidget<QLabel>(groupBox_2, "label_2");
    gridLayout6->addWidget(label_2, 0, 0);
    defaultBandwidthEdit = namedWidget<QLineEdit>(groupBox_2, "defaultBandwidthEdit");
    gridLayout6->addWidget(defaultBandwidthEdit, 0, 1);
    label_3 = namedWidget<QLabel>(groupBox_2, "label_3");
    gridLayout6->addWidget(label_3, 1, 0);
    defaultLatencyEdit = namedWidget<QLineEdit>(groupBox_2, "defaultLatencyEdit");
    gridLayout6->addWidget(defaultLatencyEdit, 1, 1);
    gridLayout4->addWidget(groupBox_2, 1, 0);
    gridLayout4->addItem(new QSpacerItem(20, 91, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    pagesWidget->addWidget(networkPage);

    pagesWidget->setCurrentIndex(0);
    gridLayout->addWidget(pagesWidget, 0, 1);

    hboxLayout = buttonRow();
    okButton = namedWidget<QPushButton>(dialog, "okButton");
    hboxLayout->addWidget(okButton);
    cancelButton = namedWidget<QPushButton>(dialog, "cancelButton");
    hboxLayout->addWidget(cancelButton);
    gridLayout->addLayout(hboxLayout, 1, 0, 1, 2);

    QWidget::setTabOrder(openLastCheck, defaultCPUPowerEdit);
    QWidget::setTabOrder(defaultCPUPowerEdit, defaultBandwidthEdit);
    QWidget::setTabOrder(defaultBandwidthEdit, defaultLatencyEdit);
    QWidget::setTabOrder(defaultLatencyEdit, okButton);
    QWidget::setTabOrder(okButton, cancelButton);
    QWidget::setTabOrder(cancelButton, listWidget);

    retranslateUi(dialog);

    dialog->resize(QSize(446, 412).expandedTo(dialog->minimumSizeHint()));
}

void PreferencesUi::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(tr("Preferences"));

    listWidget->clear();
    auto *general = new QListWidgetItem(listWidget);
    general->setText(tr("General"));
    general->setIcon(QIcon(QLatin1String(generalIcon)));
    auto *network = new QListWidgetItem(listWidget);
    network->setText(tr("Network"));
    network->setIcon(QIcon(QLatin1String(networkIcon)));

    groupBox_3->setTitle(tr("File"));
    openLastCheck->setText(tr("Open last network"));
    groupBox_4->setTitle(tr("Simulation"));
    openOutputCheck->setText(tr("Open output window"));
    openOutputCheck->setToolTip(tr("Open window that shows all the output and errors of the script"));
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

    groupBox->setTitle(tr("Grid Nodes"));
    label->setText(tr("Default CPU Power:"));
    groupBox_2->setTitle(tr("Links"));
    label_2->setText(tr("Default Bandwidth:"));
    label_3->setText(tr("Default Latency:"));

    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Cancel"));
}
