/*
 * Builds the modal link dialog: a name field, then bandwidth and latency number fields in
 * bandwidth and time units, and a tooltip naming the dialog.
 */
#include "editor/linkproperties.h"

LinkProperties::LinkProperties(QWidget *parent)
    : FieldsDialog(parent, "LinkProperties", 4)
{
    setModal(true);
    nameEdit = addField("label", "nameEdit", QT_TR_NOOP("Name:"));
    bandwidthEdit = addNumberField("label_2", "bandwidthEdit", QT_TR_NOOP("Bandwidth:"), SimgridUnits::Bandwidth);
    latencyEdit = addNumberField("label_3", "latencyEdit", QT_TR_NOOP("Latency:"), SimgridUnits::Time);
    finishForm(QT_TR_NOOP("Link Properties"), QSize(281, 132));
    setToolTip(tr("Link Properties"));
}
