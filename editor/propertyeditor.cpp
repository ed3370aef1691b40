#include "editor/propertyeditor.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <cmath>

#include "app/netsmith.h"
#include "editor/changelinkproperties.h"
#include "editor/changenodeproperties.h"
#include "editor/gridnodeproperties.h"
#include "editor/linkproperties.h"
#include "editor/properties.h"
#include "editor/selection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "model/numbertext.h"
#include "settings/numberfield.h"

namespace {

void showError(Netsmith *window, const char *title, const char *text)
{
    QMessageBox::critical(window, QCoreApplication::translate("Netsmith", title),
                          QCoreApplication::translate("Netsmith", text));
}

// The message for a number field's text, with the reason below it where there is one.
void showError(Netsmith *window, const QLineEdit *field, const char *title, const char *text)
{
    NumberField::showRefusal(window, field, QCoreApplication::translate("Netsmith", title),
                             QCoreApplication::translate("Netsmith", text));
}

// Powers and bandwidths are whole numbers: the typed value without its fraction. Values of
// 2^32 and more stay whole numbers too instead of wrapping around.
double wholeNumber(double value)
{
    return std::trunc(value);
}

} // namespace

void PropertyEditor::editComponent(Netsmith *window)
{
    const ItemSet &selected = window->selection().items();
    if (selected.isEmpty())
        return;
    DesignerItem *first = selected.first();
    if (first->type() == GridNode::Type)
        editGridNode(window, static_cast<GridNode *>(first));
    else if (first->type() == Link::Type)
        editLink(window, static_cast<Link *>(first));
}

void PropertyEditor::editGridNode(Netsmith *window, GridNode *node)
{
    Command *command = nullptr;
    {
        GridNodeProperties dialog(window);
        dialog.nameEdit->setText(node->name());
        dialog.powerEdit->setText(numberText(node->power()));
        dialog.nameEdit->selectAll();
        while (dialog.exec() == QDialog::Accepted) {
            double power = 0;
            if (NumberField::read(dialog.powerEdit, &power)) {
                command = new ChangeNodeProperties(window, node, dialog.nameEdit->text(), wholeNumber(power));
                break;
            }
            showError(window, dialog.powerEdit, "Grid Node Properties", "Invalid CPU Power.");
            dialog.powerEdit->setFocus();
        }
    }
    if (command)
        window->executeCommand(command);
}

void PropertyEditor::editLink(Netsmith *window, Link *link)
{
    Command *command = nullptr;
    {
        LinkProperties dialog(window);
        dialog.nameEdit->setText(link->name());
        dialog.nameEdit->selectAll();
        dialog.bandwidthEdit->setText(numberText(link->bandwidth()));
        dialog.latencyEdit->setText(numberText(link->latency()));
        while (dialog.exec() == QDialog::Accepted) {
            double bandwidth = 0;
            double latency = 0;
            if (!NumberField::read(dialog.bandwidthEdit, &bandwidth)) {
                showError(window, dialog.bandwidthEdit, "Link Properties", "Invalid Bandwidth.");
                dialog.bandwidthEdit->setFocus();
            } else if (!NumberField::read(dialog.latencyEdit, &latency)) {
                showError(window, dialog.latencyEdit, "Link Properties", "Invalid Latency.");
                dialog.latencyEdit->setFocus();
            } else {
                command = new ChangeLinkProperties(window, link, dialog.nameEdit->text(), wholeNumber(bandwidth),
                                                   latency);
                break;
            }
        }
    }
    if (command)
        window->executeCommand(command);
}

void PropertyEditor::editNetwork(Netsmith *window)
{
    Properties dialog(window);
    dialog.nameEdit->setText(window->networkName());
    dialog.nameEdit->selectAll();
    while (dialog.exec() == QDialog::Accepted) {
        if (!dialog.nameEdit->text().isEmpty()) {
            window->setNetworkName(dialog.nameEdit->text());
            return;
        }
        showError(window, "Network Properties", "Name cannot be empty.");
    }
}
