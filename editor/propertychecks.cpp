/*
 * Checks what the user typed for a component's name or numbers and, when the text is not taken,
 * fills a Refusal with the title, headline and reason that show() puts in a message box. The name
 * check compares against every component in the context's scene. The number check reads the text
 * through NumberField in the field's unit kind, so the text is read by the rules NumberField
 * applies. In the shown callers, checkName runs before readValue and the first refusal stops the
 * checks.
 */
#include "editor/propertychecks.h"

#include <cmath>

#include "editor/editingcontext.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "model/windowtexts.h"
#include "settings/numberfield.h"

namespace {

// The titles are only marked here; WindowTexts::tr translates them when a refusal is built, so a
// refusal is in the language in use at that moment.
const char nodeTitle[] = QT_TRANSLATE_NOOP("Netsmith", "Grid Node Properties");
const char linkTitle[] = QT_TRANSLATE_NOOP("Netsmith", "Link Properties");

} // namespace

bool PropertyChecks::checkName(EditingContext *context, const DesignerComponent *component, const QString &name,
                               Refusal *refusal)
{
    // An empty problem means the name passes; the first rule that fails sets it.
    QString problem;
    if (name.isEmpty()) {
        problem = WindowTexts::tr("Name cannot be empty.");
    } else if (name.trimmed().isEmpty()) {
        // SimGrid refuses a component of a name of only blanks, and the network check with it.
        problem = WindowTexts::tr("Name cannot be only spaces.");
    } else {
        // The component itself is skipped, so keeping its own name is no clash; the comparison is
        // exact, so names that differ only in case pass.
        for (DesignerItem *item : ItemQueries::itemsOfType(context->scene(), 0)) {
            if (item != component && item->isComponent() && static_cast<DesignerComponent *>(item)->name() == name) {
                problem = WindowTexts::tr("The name %1 is already used by another grid node or link.").arg(name);
                break;
            }
        }
    }
    if (problem.isEmpty())
        return true;
    // A null component is not a grid node, so it gets the link title.
    const bool node = component && component->type() == GridNode::Type;
    *refusal = {WindowTexts::tr(node ? nodeTitle : linkTitle), problem, QString()};
    return false;
}

bool PropertyChecks::readValue(Field field, const QString &text, double *value, Refusal *refusal)
{
    double read = 0;
    // Truncation drops the fraction toward zero: a power read as 1500.9 is stored as 1500, while a
    // latency read as 0.25 stays 0.25.
    if (NumberField::read(text, unitKind(field), &read)) {
        // Powers and bandwidths are whole numbers; latencies are kept as typed.
        *value = field == Latency ? read : std::trunc(read);
        return true;
    }
    // The reason below the headline comes from NumberField, so it can tell which part of the text
    // could not be read.
    const char *headline = field == Power       ? QT_TRANSLATE_NOOP("Netsmith", "Invalid CPU Power.")
                           : field == Bandwidth ? QT_TRANSLATE_NOOP("Netsmith", "Invalid Bandwidth.")
                                                : QT_TRANSLATE_NOOP("Netsmith", "Invalid Latency.");
    *refusal = {WindowTexts::tr(field == Power ? nodeTitle : linkTitle), WindowTexts::tr(headline),
                NumberField::refusalReason(text, unitKind(field))};
    return false;
}

void PropertyChecks::show(QWidget *parent, const Refusal &refusal)
{
    NumberField::showRefusal(parent, refusal.title, refusal.headline, refusal.reason);
}

SimgridUnits::Kind PropertyChecks::unitKind(Field field)
{
    // Power maps to speed and Bandwidth to bandwidth; any other field, Latency included, maps to
    // time.
    return field == Power ? SimgridUnits::Speed : field == Bandwidth ? SimgridUnits::Bandwidth : SimgridUnits::Time;
}
