#include "editor/propertyeditor.h"

#include <QLineEdit>
#include <QMessageBox>
#include <cmath>

#include "editor/changelinkproperties.h"
#include "editor/changenodeproperties.h"
#include "editor/editingcontext.h"
#include "editor/gridnodeproperties.h"
#include "editor/linkproperties.h"
#include "editor/properties.h"
#include "editor/selection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "model/numbertext.h"
#include "model/windowtexts.h"
#include "settings/numberfield.h"

namespace {

void showError(QWidget *parent, const char *title, const char *text)
{
    QMessageBox::critical(parent, WindowTexts::tr(title), WindowTexts::tr(text));
}

// The message for a number field's text, with the reason below it where there is one.
void showError(QWidget *parent, const QLineEdit *field, const char *title, const char *text)
{
    NumberField::showRefusal(parent, field, WindowTexts::tr(title), WindowTexts::tr(text));
}

// Powers and bandwidths are whole numbers: the typed value without its fraction. Values of
// 2^32 and more stay whole numbers too instead of wrapping around.
double wholeNumber(double value)
{
    return std::trunc(value);
}

// Hosts and links share one name space in the platform, and connections are stored by the
// names of their ends: a name that is empty or taken by another component would cut the
// network apart on the next save. Empty when the name is acceptable.
QString nameProblem(EditingContext *context, const DesignerComponent *self, const QString &name)
{
    if (name.isEmpty())
        return WindowTexts::tr("Name cannot be empty.");
    // SimGrid refuses a component of a name of only blanks, and the network check with it.
    if (name.trimmed().isEmpty())
        return WindowTexts::tr("Name cannot be only spaces.");
    for (DesignerItem *item : ItemQueries::itemsOfType(context->scene(), 0)) {
        if (item != self && item->isComponent() && static_cast<DesignerComponent *>(item)->name() == name)
            return WindowTexts::tr("The name %1 is already used by another grid node or link.").arg(name);
    }
    return QString();
}

// Shows why the typed name is refused and puts the focus on it; false when it is refused.
bool acceptName(EditingContext *context, QWidget *parent, const char *title, const DesignerComponent *self,
                QLineEdit *nameEdit)
{
    const QString problem = nameProblem(context, self, nameEdit->text());
    if (problem.isEmpty())
        return true;
    QMessageBox::critical(parent, WindowTexts::tr(title), problem);
    nameEdit->setFocus();
    return false;
}

} // namespace

void PropertyEditor::editComponent(EditingContext *context, QWidget *parent)
{
    const ItemSet &selected = context->selection().items();
    if (selected.isEmpty())
        return;
    DesignerItem *first = selected.first();
    if (first->type() == GridNode::Type)
        editGridNode(context, parent, static_cast<GridNode *>(first));
    else if (first->type() == Link::Type)
        editLink(context, parent, static_cast<Link *>(first));
}

void PropertyEditor::editGridNode(EditingContext *context, QWidget *parent, GridNode *node)
{
    Command *command = nullptr;
    {
        GridNodeProperties dialog(parent);
        dialog.nameEdit->setText(node->name());
        dialog.powerEdit->setText(numberText(node->power()));
        dialog.nameEdit->selectAll();
        while (dialog.exec() == QDialog::Accepted) {
            if (!acceptName(context, parent, "Grid Node Properties", node, dialog.nameEdit))
                continue;
            double power = 0;
            if (NumberField::read(dialog.powerEdit, &power)) {
                command = new ChangeNodeProperties(node, dialog.nameEdit->text(), wholeNumber(power));
                break;
            }
            showError(parent, dialog.powerEdit, "Grid Node Properties", "Invalid CPU Power.");
            dialog.powerEdit->setFocus();
        }
    }
    if (command)
        context->executeCommand(command);
}

void PropertyEditor::editLink(EditingContext *context, QWidget *parent, Link *link)
{
    Command *command = nullptr;
    {
        LinkProperties dialog(parent);
        dialog.nameEdit->setText(link->name());
        dialog.nameEdit->selectAll();
        dialog.bandwidthEdit->setText(numberText(link->bandwidth()));
        dialog.latencyEdit->setText(numberText(link->latency()));
        while (dialog.exec() == QDialog::Accepted) {
            if (!acceptName(context, parent, "Link Properties", link, dialog.nameEdit))
                continue;
            double bandwidth = 0;
            double latency = 0;
            if (!NumberField::read(dialog.bandwidthEdit, &bandwidth)) {
                showError(parent, dialog.bandwidthEdit, "Link Properties", "Invalid Bandwidth.");
                dialog.bandwidthEdit->setFocus();
            } else if (!NumberField::read(dialog.latencyEdit, &latency)) {
                showError(parent, dialog.latencyEdit, "Link Properties", "Invalid Latency.");
                dialog.latencyEdit->setFocus();
            } else {
                command = new ChangeLinkProperties(link, dialog.nameEdit->text(), wholeNumber(bandwidth),
                                                   latency);
                break;
            }
        }
    }
    if (command)
        context->executeCommand(command);
}

void PropertyEditor::editNetwork(EditingContext *context, QWidget *parent)
{
    Properties dialog(parent);
    dialog.nameEdit->setText(context->networkName());
    dialog.nameEdit->selectAll();
    dialog.setRoutingRule(context->routingRule());
    while (dialog.exec() == QDialog::Accepted) {
        if (!dialog.nameEdit->text().isEmpty()) {
            if (dialog.routingRule() != context->routingRule())
                context->changeRoutingRule(dialog.routingRule());
            context->renameNetwork(dialog.nameEdit->text());
            return;
        }
        showError(parent, "Network Properties", "Name cannot be empty.");
    }
}
