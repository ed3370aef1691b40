/*
 * Stores an event's kind, component name, text and value under the application's own event type.
 */
#include "simulation/simulationevent.h"

SimulationEvent::SimulationEvent(int kind, const QString &name, const QString &text, int value)
    : QEvent(QEvent::Type(Type))
    , componentName(name)
    , eventText(text)
    , eventValue(value)
    , eventKind(kind)
{
}
