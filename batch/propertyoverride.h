#pragma once

#include <QCoreApplication>
#include <QString>

class QGraphicsScene;

// A component property set for one run only, from a text COMPONENT.PROPERTY=VALUE:
// Alpha.power=2e9, Backbone.bandwidth=1GBps, Backbone.latency=10ms. A grid node has a power
// (flops), a link a bandwidth (bytes/s) and a latency (seconds); values are read as the
// property dialogs read them, SimGrid's units included.
class PropertyOverride
{
    Q_DECLARE_TR_FUNCTIONS(PropertyOverride)

public:
    QString component;
    QString property;
    QString value;

    // False with a message for the user when the text is not COMPONENT.PROPERTY=VALUE.
    static bool parse(const QString &text, PropertyOverride *result, QString *error);

    // The text it was read from.
    QString text() const;

    // Sets the property on the component of that name in the scene. False with a message for
    // the user when there is no such component, the component has no such property, or the
    // value is not a number of the property's kind.
    bool apply(QGraphicsScene *scene, QString *error) const;
};
