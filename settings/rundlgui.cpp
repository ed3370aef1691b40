#include "settings/rundlgui.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "settings/formbuilding.h"

using namespace FormBuilding;

void RunDlgUi::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("RunDlg"));

    gridLayout = FormBuilding::gridLayout(dialog, "gridLayout", 6, 9);
    label = namedWidget<QLabel>(dialog, "label");
    gridLayout->addWidget(label, 0, 0, 1, 3);
    templateCombo = namedWidget<QComboBox>(dialog, "templateCombo");
    gridLayout->addWidget(templateCombo, 1, 0, 1, 3);
    label_2 = namedWidget<QLabel>(dialog, "label_2");
    gridLayout->addWidget(label_2, 2, 0);
    deployFileEdit = namedWidget<QLineEdit>(dialog, "deployFileEdit");
    deployFileEdit->setMinimumHeight(21);
    setNormalFontStyle(deployFileEdit);
    gridLayout->addWidget(deployFileEdit, 3, 0, 1, 2);
    fileButton = namedWidget<QPushButton>(dialog, "fileButton");
    fileButton->setFixedSize(25, 23);
    gridLayout->addWidget(fileButton, 3, 2);
    gridLayout->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 1);

    hboxLayout = buttonRow();
    runButton = namedWidget<QPushButton>(dialog, "runButton");
    runButton->setDefault(true);
    hboxLayout->addWidget(runButton);
    closeButton = namedWidget<QPushButton>(dialog, "closeButton");
    hboxLayout->addWidget(closeButton);
    gridLayout->addLayout(hboxLayout, 5, 0, 1, 3);

    QWidget::setTabOrder(templateCombo, deployFileEdit);
    QWidget::setTabOrder(deployFileEdit, fileButton);
    QWidget::setTabOrder(fileButton, runButton);
    QWidget::setTabOrder(runButton, closeButton);

    retranslateUi(dialog);

    // The size is fixed; it gives way only where the fonts need more room than 336 by 150.
    dialog->setFixedSize(QSize(336, 150).expandedTo(dialog->minimumSizeHint()));
}

void RunDlgUi::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(tr("Run"));
    label->setText(tr("Template:"));
    label_2->setText(tr("Deployment File:"));
    fileButton->setText(tr("..."));
    runButton->setText(tr("&Run"));
    closeButton->setText(tr("&Close"));
}
