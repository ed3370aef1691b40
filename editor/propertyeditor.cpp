/*
 * Runs the modal property dialogs and turns an accepted grid node or link dialog into an undoable
 * command, while the network dialog changes the context directly. Each dialog loops on exec. An
 * accepted dialog is checked field by field with PropertyChecks, and the first refused field gets
 * a message box and the focus. The same dialog object then runs again with the typed text. A
 * command is built only when every check passes, and it is executed after its dialog is destroyed.
 */
#include "editor/propertyeditor.h"

#include <QLineEdit>
#include <QMessageBox>

#include "editor/changelinkproperties.h"
#include "editor/changenodeproperties.h"
#include "editor/editingcontext.h"
#include "editor/gridnodeproperties.h"
#include "editor/linkproperties.h"
#include "editor/properties.h"
#include "editor/propertychecks.h"
#include "editor/selection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "model/numbertext.h"
#include "model/windowtexts.h"

namespace {

// Shows why the field's text is refused and puts the focus on the field.
void refuse(QWidget *parent, const PropertyChecks::Refusal &refusal, QLineEdit *field)
{
    // The box is modal over parent; the focus is set once it closes, so the dialog's next run
    // starts in the refused field.
    PropertyChecks::show(parent, refusal);
    field->setFocus();
}

} // namespace

void PropertyEditor::editComponent(EditingContext *context, QWidget *parent)
{
    const ItemSet &selected = context->selection().items();
    // An empty selection does nothing. A first item of any other type does nothing as well.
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
    // The command leaves the inner block as a pointer, so the dialog is destroyed before
    // executeCommand runs.
    Command *command = nullptr;
    {
        GridNodeProperties dialog(parent);
        dialog.nameEdit->setText(node->name());
        dialog.powerEdit->setText(numberText(node->power()));
        dialog.nameEdit->selectAll();
        // Rejecting the dialog ends the loop with command still null, so nothing changes.
        while (dialog.exec() == QDialog::Accepted) {
            PropertyChecks::Refusal refusal;
            double power = 0;
            // Name comes before power, so a dialog where both are refused reports only the name.
            if (!PropertyChecks::checkName(context, node, dialog.nameEdit->text(), &refusal)) {
                refuse(parent, refusal, dialog.nameEdit);
            } else if (!PropertyChecks::readValue(PropertyChecks::Power, dialog.powerEdit->text(), &power, &refusal)) {
                refuse(parent, refusal, dialog.powerEdit);
            } else {
                // power is the value readValue stored, with its fraction already dropped.
                command = new ChangeNodeProperties(node, dialog.nameEdit->text(), power);
                break;
            }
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
            PropertyChecks::Refusal refusal;
            double bandwidth = 0;
            double latency = 0;
            // The checks run in dialog order: name, then bandwidth, then latency. Only the first
            // refused field is reported and focused.
            if (!PropertyChecks::checkName(context, link, dialog.nameEdit->text(), &refusal)) {
                refuse(parent, refusal, dialog.nameEdit);
            } else if (!PropertyChecks::readValue(PropertyChecks::Bandwidth, dialog.bandwidthEdit->text(), &bandwidth,
                                                  &refusal)) {
                refuse(parent, refusal, dialog.bandwidthEdit);
            } else if (!PropertyChecks::readValue(PropertyChecks::Latency, dialog.latencyEdit->text(), &latency,
                                                  &refusal)) {
                refuse(parent, refusal, dialog.latencyEdit);
            } else {
                command = new ChangeLinkProperties(link, dialog.nameEdit->text(), bandwidth, latency);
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
        // Only an empty name is refused here; unlike a component's name, a name of only blanks is
        // taken.
        if (!dialog.nameEdit->text().isEmpty()) {
            // The routing rule is changed only when it differs. The name is then set even when it
            // is unchanged.
            if (dialog.routingRule() != context->routingRule())
                context->changeRoutingRule(dialog.routingRule());
            context->renameNetwork(dialog.nameEdit->text());
            return;
        }
        // After the box, the loop runs the dialog again with the values the user typed.
        QMessageBox::critical(parent, WindowTexts::tr("Network Properties"), WindowTexts::tr("Name cannot be empty."));
    }
}
