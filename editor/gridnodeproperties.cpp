/*
 * Builds the modal node dialog: a plain name field and a CPU power number field in speed units.
 */
#include "editor/gridnodeproperties.h"

GridNodeProperties::GridNodeProperties(QWidget *parent)
    : FieldsDialog(parent, "GridNodeProperties", 4)
{
    setModal(true);
    nameEdit = addField("label", "nameEdit", QT_TR_NOOP("Name:"));
    powerEdit = addNumberField("label_2", "powerEdit", QT_TR_NOOP("CPU Power:"), SimgridUnits::Speed);
    finishForm(QT_TR_NOOP("Node Properties"), QSize(283, 105));
}
