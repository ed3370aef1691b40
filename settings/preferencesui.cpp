/*
 * Builds the preferences form in code. setupUi creates each widget with its object name, lays out
 * a page list on the left, a stack of two pages on the right and OK and Cancel below, and then
 * calls retranslateUi. The list picks a page by its row, so the items that retranslateUi creates
 * must follow the order in which setupUi adds the pages: General at index 0, Network at index 1.
 * retranslateUi clears and recreates the list's items, so it can run again without adding
 * duplicates. The display flag boxes come from DisplayFlagChecks.
 */
#include "settings/preferencesui.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSpacerItem>
#include <QStackedWidget>

#include "settings/formkit.h"

using namespace FormKit;

namespace {

const char generalIcon[] = ":/Netsmith/images/images/config-general-icon.png";
const char networkIcon[] = ":/Netsmith/images/images/config-network-icon.png";

} // namespace

void PreferencesUi::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("Preferences"));
    // The window icon reuses the General page's icon from the Qt resources.
    dialog->setWindowIcon(QIcon(QLatin1String(generalIcon)));

    gridLayout = grid(dialog, "gridLayout", 6, 9);

    listWidget = named<QListWidget>(dialog, "listWidget");
    listWidget->setMaximumWidth(70);
    listWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // In icon mode the list wraps, so within 70 pixels the left-to-right flow stacks the icons one
    // per line.
    listWidget->setViewMode(QListView::IconMode);
    listWidget->setMovement(QListView::Static);
    listWidget->setFlow(QListView::LeftToRight);
    listWidget->setSpacing(6);
    gridLayout->addWidget(listWidget, 0, 0);

    pagesWidget = named<QStackedWidget>(dialog, "pagesWidget");

    generalPage = named<QWidget>(pagesWidget, "generalPage");
    gridLayout1 = grid(generalPage, "gridLayout1", 6, 9);
    groupBox_3 = named<QGroupBox>(generalPage, "groupBox_3");
    gridLayout2 = grid(groupBox_3, "gridLayout2", 6, 9);
    openLastCheck = named<QCheckBox>(groupBox_3, "openLastCheck");
    gridLayout2->addWidget(openLastCheck, 0, 0, 1, 2);
    recoveryCheck = named<QCheckBox>(groupBox_3, "recoveryCheck");
    gridLayout2->addWidget(recoveryCheck, 1, 0);
    recoveryIntervalSpin = named<QSpinBox>(groupBox_3, "recoveryIntervalSpin");
    // 1 to 60 minutes; Preferences converts to seconds and back.
    recoveryIntervalSpin->setRange(1, 60);
    gridLayout2->addWidget(recoveryIntervalSpin, 1, 1);
    // Keeps the interval editable only while recovery copies are switched on.
    QObject::connect(recoveryCheck, &QCheckBox::toggled, recoveryIntervalSpin, &QSpinBox::setEnabled);
    gridLayout1->addWidget(groupBox_3, 0, 0);

    groupBox_4 = named<QGroupBox>(generalPage, "groupBox_4");
    gridLayout3 = grid(groupBox_4, "gridLayout3", 6, 9);
    openOutputCheck = named<QCheckBox>(groupBox_4, "openOutputCheck");
    gridLayout3->addWidget(openOutputCheck, 0, 0);
    // The display flag boxes start in row 1, below the open-output box in row 0.
    createFlagChecks(groupBox_4, gridLayout3, 1);
    gridLayout1->addWidget(groupBox_4, 1, 0);
    // The expanding spacer in row 2 keeps both group boxes at the top of the page.
    gridLayout1->addItem(new QSpacerItem(20, 100, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    pagesWidget->addWidget(generalPage);

    networkPage = named<QWidget>(pagesWidget, "networkPage");
    // The network page's grid has spacing 3 and no margin; its group boxes keep margins of 9.
    gridLayout4 = grid(networkPage, "gridLayout4", 3, 0);
    groupBox = named<QGroupBox>(networkPage, "groupBox");
    gridLayout5 = grid(groupBox, "gridLayout5", 6, 9);
    std::tie(label, defaultCPUPowerEdit) =
        addNumberRow(groupBox, gridLayout5, 0, "label", "defaultCPUPowerEdit", SimgridUnits::Speed);
    gridLayout4->addWidget(groupBox, 0, 0);

    groupBox_2 = named<QGroupBox>(networkPage, "groupBox_2");
    gridLayout6 = grid(groupBox_2, "gridLayout6", 6, 9);
    std::tie(label_2, defaultBandwidthEdit) =
        addNumberRow(groupBox_2, gridLayout6, 0, "label_2", "defaultBandwidthEdit", SimgridUnits::Bandwidth);
    std::tie(label_3, defaultLatencyEdit) =
        addNumberRow(groupBox_2, gridLayout6, 1, "label_3", "defaultLatencyEdit", SimgridUnits::Time);
    gridLayout4->addWidget(groupBox_2, 1, 0);
    gridLayout4->addItem(new QSpacerItem(20, 91, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    pagesWidget->addWidget(networkPage);

    // Page 0 is General, matching the list row 0 that Preferences selects at start.
    pagesWidget->setCurrentIndex(0);
    gridLayout->addWidget(pagesWidget, 0, 1);

    std::tie(hboxLayout, okButton, cancelButton) = buttonRow(dialog, "okButton", "cancelButton");
    // The button row takes row 1 and spans both columns, below the list and the pages.
    gridLayout->addLayout(hboxLayout, 1, 0, 1, 2);

    // Tab moves through the General page, then the Network page's edits, then the buttons, and
    // ends at the page list.
    setTabOrder({openLastCheck, recoveryCheck, recoveryIntervalSpin, defaultCPUPowerEdit, defaultBandwidthEdit, defaultLatencyEdit, okButton,
                 cancelButton, listWidget});

    retranslateUi(dialog);

    // The dialog opens at 446x412, or larger where the minimum size hint needs it.
    dialog->resize(QSize(446, 412).expandedTo(dialog->minimumSizeHint()));
}

void PreferencesUi::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(tr("Preferences"));

    // Clearing first keeps a second call from adding a second pair of items; the current row is
    // lost with them.
    listWidget->clear();
    auto *general = new QListWidgetItem(listWidget);
    general->setText(tr("General"));
    general->setIcon(QIcon(QLatin1String(generalIcon)));
    // The Network item must stay in row 1, the row Preferences::accept selects to show the default
    // numbers.
    auto *network = new QListWidgetItem(listWidget);
    network->setText(tr("Network"));
    network->setIcon(QIcon(QLatin1String(networkIcon)));

    groupBox_3->setTitle(tr("File"));
    openLastCheck->setText(tr("Open last network"));
    recoveryCheck->setText(tr("Save a recovery copy of unsaved changes every"));
    recoveryCheck->setToolTip(tr("After a crash, Tarvello offers the last copy at the next start"));
    // The suffix is shown after the number inside the spin box.
    recoveryIntervalSpin->setSuffix(tr(" min"));
    groupBox_4->setTitle(tr("Simulation"));
    openOutputCheck->setText(tr("Open output window"));
    openOutputCheck->setToolTip(tr("Open window that shows all the output and errors of the script"));
    // The flag boxes are translated in the "Preferences" context, the same context tr uses here.
    setFlagCheckTexts("Preferences");

    groupBox->setTitle(tr("Grid Nodes"));
    label->setText(tr("Default CPU Power:"));
    groupBox_2->setTitle(tr("Links"));
    label_2->setText(tr("Default Bandwidth:"));
    label_3->setText(tr("Default Latency:"));

    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Cancel"));
}
