#pragma once

#include <QString>

#include "settings/simgridunits.h"

class DesignerComponent;
class EditingContext;
class QWidget;

// The rules by which the property dialogs and the Properties panel take what the user typed
// for a component: the check of each field, the message that refuses it (the dialog's title,
// its headline and, where there is one, the reason below it) and the value that is stored.
class PropertyChecks
{
public:
    enum Field { Name, Power, Bandwidth, Latency };

    struct Refusal
    {
        QString title;
        QString headline;
        QString reason;
    };

    // Hosts and links share one name space in the platform, and connections are stored by
    // the names of their ends: a name that is empty, only blanks or another component's would
    // cut the network apart. False, with the refusal, for such a name.
    static bool checkName(EditingContext *context, const DesignerComponent *component, const QString &name,
                          Refusal *refusal);
    // The value a field's text stands for, as it is stored: powers and bandwidths are whole
    // numbers (the typed value without its fraction, never wrapped around at 2^32). False,
    // with the refusal, for a text the field does not take.
    static bool readValue(Field field, const QString &text, double *value, Refusal *refusal);
    // The refusal as a critical message box over parent.
    static void show(QWidget *parent, const Refusal &refusal);

    static SimgridUnits::Kind unitKind(Field field);
};
