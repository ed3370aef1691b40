#pragma once

#include "model/routingrule.h"
#include "settings/fieldsdialog.h"

class QComboBox;

// The dialog that edits the network's name and the rule of its routes.
class Properties : public FieldsDialog
{
    Q_OBJECT

public:
    explicit Properties(QWidget *parent = nullptr);

    RoutingRule::Rule routingRule() const;
    void setRoutingRule(RoutingRule::Rule rule);

    QLineEdit *nameEdit = nullptr;
    QComboBox *routingCombo = nullptr;
};
