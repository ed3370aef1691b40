/*
 * Builds the modal Add Cluster form as a column of labelled fields: plain text for the naming
 * fields, and number fields in SimGrid units for the speed, bandwidth and latency values. The
 * constructor fills in no values; the caller sets the defaults and reads the fields back after OK.
 */
#include "editor/clusterdialog.h"

#include <QLineEdit>

ClusterDialog::ClusterDialog(QWidget *parent)
    : FieldsDialog(parent, "ClusterDialog", 4)
{
    setModal(true);
    idEdit = addField("idLabel", "idEdit", QT_TR_NOOP("Cluster name:"));
    prefixEdit = addField("prefixLabel", "prefixEdit", QT_TR_NOOP("Host prefix:"));
    suffixEdit = addField("suffixLabel", "suffixEdit", QT_TR_NOOP("Host suffix:"));
    radicalEdit = addField("radicalLabel", "radicalEdit", QT_TR_NOOP("Radical:"));
    speedEdit = addNumberField("speedLabel", "speedEdit", QT_TR_NOOP("Host CPU power:"), SimgridUnits::Speed);
    bandwidthEdit = addNumberField("bandwidthLabel", "bandwidthEdit", QT_TR_NOOP("Link bandwidth:"),
                                   SimgridUnits::Bandwidth);
    latencyEdit = addNumberField("latencyLabel", "latencyEdit", QT_TR_NOOP("Link latency:"), SimgridUnits::Time);
    backboneBandwidthEdit = addNumberField("backboneBandwidthLabel", "backboneBandwidthEdit",
                                           QT_TR_NOOP("Backbone bandwidth:"), SimgridUnits::Bandwidth);
    backboneLatencyEdit = addNumberField("backboneLatencyLabel", "backboneLatencyEdit", QT_TR_NOOP("Backbone latency:"),
                                         SimgridUnits::Time);
    radicalEdit->setToolTip(tr("The numbers of the hosts: 0-15, or 1,3,8-11"));
    // A placeholder shows only while the field is empty, and an empty field is exactly the case
    // that makes a cluster without a backbone.
    backboneBandwidthEdit->setPlaceholderText(tr("none: a crossbar"));
    finishForm(QT_TR_NOOP("Add Cluster"), QSize(340, 300));
}
