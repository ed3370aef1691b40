/*
 * Creates the widgets and layouts that the forms built in code are made of, giving each an object
 * name. Widgets are created as children of the parent passed in, so Qt deletes them with it; the
 * button row's layout has no parent and becomes owned once the caller adds it to a grid.
 * addNumberRow builds on addLabelledEdit and hands the edit to NumberField, which owns its
 * validation. chooseExistingFile runs a modal file dialog and returns one path or an empty string.
 */
#include "settings/formkit.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

#include "settings/numberfield.h"
#include "settings/startfolder.h"

namespace FormKit {

QGridLayout *grid(QWidget *owner, const char *objectName, int spacing, int margin)
{
    auto *layout = new QGridLayout(owner);
    layout->setObjectName(QLatin1String(objectName));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

LabelledEdit addLabelledEdit(QWidget *parent, QGridLayout *grid, int row, const char *labelName,
                             const char *editName)
{
    auto *label = named<QLabel>(parent, labelName);
    // Column 0 holds the label and column 1 the edit; addNumberRow adds column 2.
    grid->addWidget(label, row, 0);
    auto *edit = named<QLineEdit>(parent, editName);
    grid->addWidget(edit, row, 1);
    return {label, edit};
}

LabelledEdit addNumberRow(QWidget *parent, QGridLayout *grid, int row, const char *labelName,
                          const char *editName, SimgridUnits::Kind kind)
{
    const LabelledEdit field = addLabelledEdit(parent, grid, row, labelName, editName);
    QString unitName = QLatin1String(editName);
    // Every "Edit" in the name is replaced: "defaultCPUPowerEdit" gives
    // "defaultCPUPowerUnitLabel".
    unitName.replace(QLatin1String("Edit"), QLatin1String("UnitLabel"));
    auto *unit = new QLabel(parent);
    unit->setObjectName(unitName);
    grid->addWidget(unit, row, 2);
    // Installs the validator and tooltip on the edit and writes the plain unit into the new label.
    NumberField::attach(field.second, kind, unit);
    return field;
}

ButtonRow buttonRow(QWidget *dialog, const char *firstName, const char *secondName)
{
    auto *layout = new QHBoxLayout();
    layout->setObjectName(QStringLiteral("hboxLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer comes first, so the two buttons are pushed to the right end of the row.
    layout->addItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *first = named<QPushButton>(dialog, firstName);
    layout->addWidget(first);
    auto *second = named<QPushButton>(dialog, secondName);
    layout->addWidget(second);
    return {layout, first, second};
}

void setTabOrder(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        // The first widget has no predecessor; for a, b, c this links a to b, then b to c, and a
        // single widget changes nothing.
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void setNormalFontStyle(QWidget *widget)
{
    QFont font = widget->font();
    font.setStyle(QFont::StyleNormal);
    widget->setFont(font);
}

QString chooseExistingFile(QWidget *parent, const QString &caption, const QString &rememberedDir,
                           const QString &filter)
{
    QFileDialog dialog(parent, caption);
    // Qt's own file dialog is used rather than the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // StartFolder picks the remembered folder or, when there is none or it is gone, the user's
    // documents folder.
    dialog.setDirectory(StartFolder::forFiles(rememberedDir));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    // Even when accepted the selection can be empty; only the first selected file is returned.
    return files.isEmpty() ? QString() : files.first();
}

} // namespace FormKit
