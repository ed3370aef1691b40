/*
 * Translates the routing rule between the document's attribute, the dialog's display name and the
 * command-line value. The document and command-line forms share the two strings below.
 */
#include "model/routingrule.h"

namespace {

const QLatin1String firstFoundValue("first-found");
const QLatin1String shortestValue("shortest");

} // namespace

QString RoutingRule::documentValue(Rule rule)
{
    return rule == FirstFound ? QString(firstFoundValue) : QString();
}

RoutingRule::Rule RoutingRule::fromDocumentValue(const QString &value, bool *ok)
{
    // An unknown value still gives Shortest, and only ok tells the caller it was not recognised.
    const bool firstFound = value == firstFoundValue;
    if (ok)
        *ok = firstFound || value.isEmpty() || value == shortestValue;
    return firstFound ? FirstFound : Shortest;
}

QString RoutingRule::displayName(Rule rule)
{
    return rule == FirstFound ? tr("First found (as earlier versions)") : tr("Shortest");
}

bool RoutingRule::fromCommandLine(const QString &text, Rule *rule)
{
    // Unlike a document's value, empty text is refused here, and *rule is left as it was whenever
    // false is returned.
    if (text == shortestValue)
        *rule = Shortest;
    else if (text == firstFoundValue)
        *rule = FirstFound;
    else
        return false;
    return true;
}
