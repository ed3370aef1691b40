/*
 * Builds the remove-template form in code. setupUi makes the named widgets and lays them out in a
 * single-column grid. It then has retranslateUi set the texts and sizes the dialog from them;
 * retranslateUi needs the widgets, so it can only run after they exist.
 */
#include "settings/removetemplateui.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include "settings/formkit.h"

using namespace FormKit;

void RemoveTemplateUi::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("RemoveTemplate"));

    gridLayout = grid(dialog, "gridLayout", 6, 9);
    label = named<QLabel>(dialog, "label");
    gridLayout->addWidget(label, 0, 0);
    tempListCombo = named<QComboBox>(dialog, "tempListCombo");
    gridLayout->addWidget(tempListCombo, 1, 0);
    // The expanding spacer keeps the button row at the bottom of the grid.
    gridLayout->addItem(new QSpacerItem(20, 31, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    std::tie(hboxLayout, okButton, cancelButton) = buttonRow(dialog, "okButton", "cancelButton");
    // Close is the default button, so pressing Enter cancels rather than removing a template.
    cancelButton->setDefault(true);
    gridLayout->addLayout(hboxLayout, 3, 0);

    // The texts are set before sizing, so that minimumSizeHint below accounts for their width.
    retranslateUi(dialog);

    // The height is fixed; it gives way only where the fonts need more room than 104 pixels.
    const QSize size = QSize(264, 104).expandedTo(dialog->minimumSizeHint());
    dialog->setFixedHeight(size.height());
    dialog->resize(size);
}

void RemoveTemplateUi::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(tr("Remove Template"));
    label->setText(tr("Template:"));
    okButton->setText(tr("&Remove"));
    cancelButton->setText(tr("&Close"));
}
