/*
 * Builds the run dialog's form in code as a three-column grid. It holds the template list, the
 * deployment file field with its browse button in the third column, and the Run/Close row.
 * retranslateUi then sets the texts, and the dialog gets a fixed size taken from the size hint
 * those texts and the field's width give.
 */
#include "settings/rundlgui.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

#include "settings/formkit.h"

using namespace FormKit;

void RunDlgUi::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("RunDlg"));

    gridLayout = grid(dialog, "gridLayout", 6, 9);
    label = named<QLabel>(dialog, "label");
    // The label, the combo box and the button row span all three columns; the field takes two and
    // the browse button the third.
    gridLayout->addWidget(label, 0, 0, 1, 3);
    templateCombo = named<QComboBox>(dialog, "templateCombo");
    gridLayout->addWidget(templateCombo, 1, 0, 1, 3);
    label_2 = named<QLabel>(dialog, "label_2");
    gridLayout->addWidget(label_2, 2, 0);
    deployFileEdit = named<QLineEdit>(dialog, "deployFileEdit");
    deployFileEdit->setMinimumHeight(21);
    setNormalFontStyle(deployFileEdit);
    // Room for a whole path as deep as a project's examples usually lie.
    deployFileEdit->setMinimumWidth(deployFileEdit->fontMetrics().averageCharWidth() * 64);
    gridLayout->addWidget(deployFileEdit, 3, 0, 1, 2);
    fileButton = named<QPushButton>(dialog, "fileButton");
    fileButton->setFixedSize(25, 23);
    gridLayout->addWidget(fileButton, 3, 2);
    gridLayout->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 1);

    std::tie(hboxLayout, runButton, closeButton) = buttonRow(dialog, "runButton", "closeButton");
    // Run is the default button, so pressing Enter starts the run.
    runButton->setDefault(true);
    gridLayout->addLayout(hboxLayout, 5, 0, 1, 3);

    setTabOrder({templateCombo, deployFileEdit, fileButton, runButton, closeButton});

    // The texts come before sizing, so that minimumSizeHint includes them as well as the field's
    // minimum width.
    retranslateUi(dialog);

    // The size is fixed; it gives way where the fonts, or the whole path of the deployment
    // file, need more room than 336 by 150.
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
