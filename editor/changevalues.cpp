/*
 * Applies one numeric field to a list of grid nodes or links as a single undoable step. The
 * constructor reads each component's current value through valueOf and keeps only those that
 * differ, each with its old value. Redo writes the new value to every kept component through
 * setValue, and undo writes each one's own old value back. changedArea reports only the labels,
 * because names and positions never move.
 */
#include "editor/changevalues.h"

#include "model/componentlabel.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "model/parameternotes.h"
#include "model/windowtexts.h"

ChangeValues::ChangeValues(const QList<DesignerComponent *> &components, PropertyChecks::Field field, double value)
    : changedField(field)
    , newValue(value)
{
    entries.reserve(components.size());
    for (DesignerComponent *component : components) {
        // The old value is read here, not in redo, so undo restores what each component had when
        // the command was made; a component already at value is skipped, so size() is 0 when
        // nothing would change.
        const double old = valueOf(component, field);
        if (old != value)
            entries.append({component, old});
    }
    setActionText(field == PropertyChecks::Power ? WindowTexts::tr("Grid Node Properties")
                                                 : WindowTexts::tr("Link Properties"));
}

double ChangeValues::valueOf(const DesignerComponent *component, PropertyChecks::Field field)
{
    switch (field) {
    case PropertyChecks::Power:
        return static_cast<const GridNode *>(component)->power();
    case PropertyChecks::Bandwidth:
        return static_cast<const Link *>(component)->bandwidth();
    case PropertyChecks::Latency:
        return static_cast<const Link *>(component)->latency();
    // Name is not a numeric field: valueOf gives 0 for it and setValue does nothing.
    case PropertyChecks::Name:
        break;
    }
    return 0;
}

void ChangeValues::setValue(DesignerComponent *component, PropertyChecks::Field field, double value)
{
    switch (field) {
    case PropertyChecks::Power:
        static_cast<GridNode *>(component)->setPower(value);
        break;
    case PropertyChecks::Bandwidth:
        static_cast<Link *>(component)->setBandwidth(value);
        break;
    case PropertyChecks::Latency:
        static_cast<Link *>(component)->setLatency(value);
        break;
    case PropertyChecks::Name:
        break;
    }
}

void ChangeValues::redo()
{
    for (const auto &entry : std::as_const(entries))
        setValue(entry.first, changedField, newValue);
    done = true;
}

void ChangeValues::undo()
{
    for (const auto &entry : std::as_const(entries))
        setValue(entry.first, changedField, entry.second);
    done = false;
}

std::optional<QRectF> ChangeValues::changedArea() const
{
    // The values show on the drawing only in the notes under the names.
    if (entries.isEmpty() || !ParameterNotes::shownIn(entries.first().first->scene()))
        return QRectF();
    // Otherwise the area is the union of every changed component's label, where the notes are
    // drawn under the names.
    QRectF area;
    for (const auto &entry : std::as_const(entries))
        area |= entry.first->labelItem()->sceneBoundingRect();
    return area;
}
