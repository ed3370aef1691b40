/*
 * Splits a COMPONENT.PROPERTY=VALUE text into its three parts, and later applies it to a scene.
 * apply looks the name up among grid nodes and links, picks the unit kind from the property that
 * the component's type allows, reads the value with SimgridUnits and sets it. parse checks only
 * the shape of the text; whether the component and the property exist is known only once apply is
 * given a scene.
 */
#include "batch/propertyoverride.h"

#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "settings/simgridunits.h"

bool PropertyOverride::parse(const QString &text, PropertyOverride *result, QString *error)
{
    // The property follows the last dot before '=': component names may hold dots.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    const qsizetype dot = equals < 0 ? -1 : text.lastIndexOf(QLatin1Char('.'), equals);
    // Refused cases: no '=', no dot before it, a dot at the very start (an empty component), a dot
    // right before '=' (an empty property), or nothing after '='. For "a.b.power=2e9" the
    // component is "a.b" and the property is "power".
    if (equals < 0 || dot <= 0 || dot + 1 == equals || equals + 1 == text.size()) {
        *error = tr("'%1' is not COMPONENT.PROPERTY=VALUE (such as Alpha.power=2e9).").arg(text);
        return false;
    }
    result->component = text.left(dot);
    result->property = text.mid(dot + 1, equals - dot - 1);
    result->value = text.mid(equals + 1);
    return true;
}

QString PropertyOverride::text() const
{
    return component + QLatin1Char('.') + property + QLatin1Char('=') + value;
}

bool PropertyOverride::apply(QGraphicsScene *scene, QString *error) const
{
    const ItemSet nodes = ItemQueries::itemsOfType(scene, GridNode::Type);
    const ItemSet links = ItemQueries::itemsOfType(scene, Link::Type);
    // Both lookups are done, so the error message below can say whether the name matched a node or
    // a link.
    auto *node = static_cast<GridNode *>(nodes.findComponentByName(component));
    auto *link = static_cast<Link *>(links.findComponentByName(component));
    if (!node && !link) {
        *error = tr("%1: the network has no component named %2.").arg(text(), component);
        return false;
    }

    SimgridUnits::Kind kind;
    QString unitWord;
    // Each property belongs to one component type; a node offers only power, a link only bandwidth
    // and latency.
    if (node && property == QLatin1String("power")) {
        kind = SimgridUnits::Speed;
        unitWord = tr("flops (or with a unit such as 2Gf)");
    } else if (link && property == QLatin1String("bandwidth")) {
        kind = SimgridUnits::Bandwidth;
        unitWord = tr("bytes per second (or with a unit such as 100Mbps)");
    } else if (link && property == QLatin1String("latency")) {
        kind = SimgridUnits::Time;
        unitWord = tr("seconds (or with a unit such as 10ms)");
    } else {
        *error = node ? tr("%1: %2 is a grid node; its property is power.").arg(text(), component)
                      : tr("%1: %2 is a link; its properties are bandwidth and latency.").arg(text(), component);
        return false;
    }

    const SimgridUnits::Reading reading = SimgridUnits::read(value, kind);
    // An unknown unit gets a message naming that unit; any other failure says what kind of number
    // the property takes.
    if (reading.status != SimgridUnits::Read) {
        *error = reading.status == SimgridUnits::UnknownUnit
            ? tr("%1: %2 is not a unit of %3.").arg(text(), reading.unit, property)
            : tr("%1: %2 is not a number of %3.").arg(text(), value, unitWord);
        return false;
    }
    if (node)
        node->setPower(reading.value);
    else if (property == QLatin1String("bandwidth"))
        link->setBandwidth(reading.value);
    else
        link->setLatency(reading.value);
    return true;
}
