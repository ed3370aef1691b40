#include "settings/removetemplateui.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "settings/formbuilding.h"

using namespace FormBuilding;

void RemoveTemplateUi::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("RemoveTemplate"));

    gridLayout = FormBuilding::gridLayout(dialog, "gridLayout", 6, 9);
    label = namedWidget<QLabel>(dialog, "label");
    gridLayout->addWidget(label, 0, 0);
    tempListCombo = namedWidget<QComboBox>(dialog, "tempListCombo");
    gridLayout->addWidget(tempListCombo, 1, 0);
    gridLayout->addItem(new QSpacerItem(20, 31, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    hboxLayout = buttonRow();
    okButton = namedWidget<QPushButton>(dialog, "okButton");
    hboxLayout->addWidget(okButton);
    cancelButton = namedWidget<QPushButton>(dialog, "cancelButton");
    cancelButton->setDefault(true);
    hboxLayout->addWidget(cancelButton);
    gridLayout->addLayout(hboxLayout, 3, 0);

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
