#pragma once

#include <QString>

#include <initializer_list>
#include <tuple>
#include <utility>

#include "settings/simgridunits.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The pieces from which the dialogs' forms are built in code: named widgets, grid layouts,
// rows of a label and a field, and the row of buttons at a dialog's foot.
namespace FormKit {

template <typename Widget>
Widget *named(QWidget *parent, const char *objectName)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

QGridLayout *grid(QWidget *owner, const char *objectName, int spacing, int margin);

// A label in column 0 and a line edit in column 1 of a grid row, both children of parent.
using LabelledEdit = std::pair<QLabel *, QLineEdit *>;
LabelledEdit addLabelledEdit(QWidget *parent, QGridLayout *grid, int row, const char *labelName,
                             const char *editName);

// The same row for a number of a SimGrid kind: the edit takes units (NumberField), and a
// label in column 2, named after the edit with "UnitLabel" for "Edit", shows the unit of a
// plain number.
LabelledEdit addNumberRow(QWidget *parent, QGridLayout *grid, int row, const char *labelName,
                          const char *editName, SimgridUnits::Kind kind);

// The row of buttons at the foot of a dialog, the layout "hboxLayout": a stretching spacer,
// then two buttons, children of dialog. The caller connects them and sets their texts.
using ButtonRow = std::tuple<QHBoxLayout *, QPushButton *, QPushButton *>;
ButtonRow buttonRow(QWidget *dialog, const char *firstName, const char *secondName);

// Chains the tab order through the widgets in the order given.
void setTabOrder(std::initializer_list<QWidget *> widgets);

void setNormalFontStyle(QWidget *widget);

// Lets the user pick an existing file, starting in rememberedDir (relative to the current
// directory) or, when none is remembered or it is gone, where the user's documents are
// (StartFolder). Returns the file as the file dialog gives it, empty when cancelled.
QString chooseExistingFile(QWidget *parent, const QString &caption, const QString &rememberedDir,
                           const QString &filter);

} // namespace FormKit
