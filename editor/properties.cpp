/*
 * Builds the network properties dialog from FieldsDialog with a name field and a routing choice.
 * Each combo item carries its rule as data, so the rule is read and set through that data rather
 * than the row index.
 */
#include "editor/properties.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSpacerItem>

Properties::Properties(QWidget *parent)
    : FieldsDialog(parent, "Properties", 9)
{
    nameEdit = addField("label", "nameEdit", QT_TR_NOOP("Network Name:"));
    routingCombo = addChoiceField("routingLabel", "routingCombo", QT_TR_NOOP("Routing:"));
    for (RoutingRule::Rule rule : {RoutingRule::Shortest, RoutingRule::FirstFound})
        routingCombo->addItem(RoutingRule::displayName(rule), int(rule));
    routingCombo->setToolTip(tr("Shortest: each pair of hosts takes a route with the fewest links, then the "
                                "least latency.\nFirst found: the first route a search finds in the order "
                                "the connections were drawn, as earlier versions of Tarvello did."));
    // The spacer in row 2 takes up the spare height below the fields.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    finishForm(QT_TR_NOOP("Network Properties"), QSize(300, 120));
}

RoutingRule::Rule Properties::routingRule() const
{
    return RoutingRule::Rule(routingCombo->currentData().toInt());
}

void Properties::setRoutingRule(RoutingRule::Rule rule)
{
    // findData gives -1 for a rule that is not listed, which leaves the combo with no current
    // item.
    routingCombo->setCurrentIndex(routingCombo->findData(int(rule)));
}
