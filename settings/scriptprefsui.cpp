/*
 * Builds the template dialog's form in code as a three-column grid. The grid holds the name, the
 * script file with its browse button, the two radio buttons, a group box with its own grid of
 * display-flag check boxes, and the OK/Cancel row. retranslateUi then sets the texts, and the
 * dialog gets an initial size. Unlike the other forms, its size stays free, and the dialog is
 * window-modal.
 */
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

#include "settings/formkit.h"

using namespace FormKit;

void ScriptPrefsUi::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("ScriptPrefDialog"));
    // Window-modal blocks input to its parent window only, not to the whole application.
    dialog->setWindowModality(Qt::WindowModal);

    gridLayout = grid(dialog, "gridLayout", 6, 9);

    label = named<QLabel>(dialog, "label");
    // A fixed height keeps the label from taking the grid's spare vertical room.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    gridLayout->addWidget(label, 0, 0);

    tempNameEdit = named<QLineEdit>(dialog, "tempNameEdit");
    tempNameEdit->setMinimumHeight(23);
    gridLayout->addWidget(tempNameEdit, 1, 0, 1, 3);

    label_2 = named<QLabel>(dialog, "label_2");
    gridLayout->addWidget(label_2, 2, 0, 1, 2);

    pyFilenameEdit = named<QLineEdit>(dialog, "pyFilenameEdit");
    pyFilenameEdit->setMinimumHeight(21);
    setNormalFontStyle(pyFilenameEdit);
    gridLayout->addWidget(pyFilenameEdit, 3, 0, 1, 2);

    pyFileButton = named<QPushButton>(dialog, "pyFileButton");
    pyFileButton->setFixedSize(25, 23);
    gridLayout->addWidget(pyFileButton, 3, 2);

    defPrefsButton = named<QRadioButton>(dialog, "defPrefsButton");
    gridLayout->addWidget(defPrefsButton, 4, 0);
    customPrefsButton = named<QRadioButton>(dialog, "customPrefsButton");
    gridLayout->addWidget(customPrefsButton, 4, 1);

    customGroupBox = named<QGroupBox>(dialog, "customGroupBox");
    gridLayout1 = grid(customGroupBox, "gridLayout1", 6, 9);
    // The check boxes are made by the DisplayFlagChecks base. This has to happen before
    // setTabOrder below names them.
    createFlagChecks(customGroupBox, gridLayout1, 0);
    gridLayout->addWidget(customGroupBox, 5, 0, 1, 3);

    // This spacer, not the group box, takes the height added when the dialog is made taller.
    gridLayout->addItem(new QSpacerItem(446, 57, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0,
                        1, 3);

    std::tie(hboxLayout, okButton, cancelButton) = buttonRow(dialog, "okButton", "cancelButton");
    // OK is the default button, so pressing Enter accepts the dialog.
    okButton->setDefault(true);
    gridLayout->addLayout(hboxLayout, 7, 0, 1, 3);

    // The flag boxes, members of the base class, are placed in the tab order between the radio
    // buttons and OK.
    setTabOrder({tempNameEdit, pyFilenameEdit, pyFileButton, defPrefsButton, customPrefsButton,
                 showSimProgressOutputCheck, showSimProgressNetworkCheck, showSimErrorsCheck,
                 showSimOutputCheck, debugModeCheck, okButton, cancelButton});

    retranslateUi(dialog);

    // resize, not setFixedSize: the dialog opens at 464 by 452, or larger if the texts need it,
    // and the user may resize it afterwards.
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
    // The flag texts are translated in the same context as this class's own tr.
    setFlagCheckTexts("ScriptPrefDialog");
    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Cancel"));
}
