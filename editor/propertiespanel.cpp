/*
 * Side panel that shows and edits the values of the selected components. refresh sorts the
 * selection into grid nodes, links and others, keeps only components of one kind as targets, and
 * writes the heading, message and hint. showValues then fills the rows for that kind, leaving a
 * field blank with a (differs) placeholder where the targets disagree. An event filter on the
 * edits applies a field on Enter or focus loss and reverts it on Escape. apply checks the text,
 * runs a change command through the context, and marks the field when the text is refused.
 */
#include "editor/propertiespanel.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/changelinkproperties.h"
#include "editor/changenodeproperties.h"
#include "editor/changevalues.h"
#include "editor/editingcontext.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "model/parametertext.h"
#include "settings/numberfield.h"

namespace {

// The dialogs' own words for the fields.
const char *const labelTexts[] = {QT_TRANSLATE_NOOP("PropertiesPanel", "Name:"),
                                  QT_TRANSLATE_NOOP("PropertiesPanel", "CPU Power:"),
                                  QT_TRANSLATE_NOOP("PropertiesPanel", "Bandwidth:"),
                                  QT_TRANSLATE_NOOP("PropertiesPanel", "Latency:")};
// These arrays, like edits, shown and the visible flags in showValues, are indexed by field, so
// their order must match the values of PropertyChecks::Field.
const char *const editNames[] = {"nameEdit", "powerEdit", "bandwidthEdit", "latencyEdit"};
const PropertyChecks::Field fields[] = {PropertyChecks::Name, PropertyChecks::Power, PropertyChecks::Bandwidth,
                                        PropertyChecks::Latency};

// The background of a field whose text was refused.
const QColor refusedBase(253, 226, 226);

QString counted(int count, const QString &one, const QString &many)
{
    // many holds %1 for the count: counted(3, one, "%1 links") gives "3 links", and a count of 1
    // takes the singular text.
    return count == 1 ? one : many.arg(count);
}

QString nodesText(int count)
{
    return counted(count, PropertiesPanel::tr("1 grid node"), PropertiesPanel::tr("%1 grid nodes"));
}

QString linksText(int count)
{
    return counted(count, PropertiesPanel::tr("1 link"), PropertiesPanel::tr("%1 links"));
}

QString valueText(PropertyChecks::Field field, double value)
{
    // Name has no value here; any field other than Power and Bandwidth is written as a latency.
    return field == PropertyChecks::Power       ? ParameterText::power(value)
           : field == PropertyChecks::Bandwidth ? ParameterText::bandwidth(value)
                                                : ParameterText::latency(value);
}

} // namespace

PropertiesPanel::PropertiesPanel(EditingContext *context, QWidget *parent)
    : QWidget(parent)
    , context(context)
{
    setObjectName(QStringLiteral("PropertiesPanel"));
    buildForm();
    // The selection decides which components are shown; the history signals that their values may
    // have changed.
    connect(context, &EditingContext::selectionChanged, this, &PropertiesPanel::selectionChanged);
    connect(context, &EditingContext::historyChanged, this, &PropertiesPanel::valuesChanged);
    refresh();
}

void PropertiesPanel::buildForm()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 6, 9, 9);
    heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    message = new QLabel(this);
    message->setObjectName(QStringLiteral("messageLabel"));
    message->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(message);

    form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (PropertyChecks::Field field : fields) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editNames[field]));
        // The name stays plain text; each numeric field gets a NumberField for its unit.
        if (field != PropertyChecks::Name)
            NumberField::attach(edit, PropertyChecks::unitKind(field));
        // The panel filters the edits' events to catch Enter, Escape and focus loss before the
        // edit or the window handles them.
        edit->installEventFilter(this);
        edits[field] = edit;
        form->addRow(tr(labelTexts[field]), edit);
    }
    layout->addLayout(form);

    refusal = new QLabel(this);
    refusal->setObjectName(QStringLiteral("refusalLabel"));
    refusal->setWordWrap(true);
    refusal->setStyleSheet(QStringLiteral("color: #a61b1b;"));
    refusal->hide();
    layout->addWidget(refusal);

    hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setWordWrap(true);
    QPalette muted = hint->palette();
    // The hint takes the palette's placeholder colour and a font 10% smaller.
    muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
    hint->setPalette(muted);
    QFont small = hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    hint->setFont(small);
    layout->addWidget(hint);
    layout->addStretch(1);
}

void PropertiesPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Selection changes are not read while the panel is hidden, so it catches up each time it is
    // shown.
    refresh();
}

void PropertiesPanel::selectionChanged()
{
    // A hidden panel only lets go of the components, which may be about to go; it reads them
    // again when it is shown.
    if (isVisible())
        refresh();
    else
        targets.clear();
}

void PropertiesPanel::valuesChanged()
{
    // The history takes every component it removes out of the selection first, which the
    // panel hears of: the components shown are still there, only their values may differ.
    // The panel's own edit shows what it applied by itself.
    if (isVisible() && !targets.isEmpty() && !applying)
        showValues(targets.first()->type());
}

void PropertiesPanel::refresh()
{
    targets.clear();
    QList<DesignerComponent *> nodeList;
    int others = 0;
    const ItemSet &selected = context->selection().items();
    // Links go straight into targets and grid nodes into nodeList until it is known which kind
    // stays.
    for (DesignerItem *item : selected) {
        const int itemType = item->type();
        if (itemType == Link::Type)
            targets.append(static_cast<DesignerComponent *>(item));
        else if (itemType == GridNode::Type)
            nodeList.append(static_cast<DesignerComponent *>(item));
        else
            ++others;
    }
    const int nodes = int(nodeList.size());
    const int links = int(targets.size());
    // Values are shared by components of one kind only.
    const int type = nodes > 0 && links == 0 ? GridNode::Type : links > 0 && nodes == 0 ? Link::Type : 0;
    if (type == GridNode::Type)
        targets.swap(nodeList);
    else if (type == 0)
        targets.clear();

    QString headingText;
    QString messageText;
    QString hintText;
    if (selected.isEmpty()) {
        headingText = tr("No selection");
        messageText = tr("Select a grid node or a link to see and change its values here; select several of "
                         "one kind to change them together.");
    } else if (type == 0 && nodes + links > 0) {
        headingText = tr("%1 and %2").arg(nodesText(nodes), linksText(links));
        messageText = tr("Grid nodes and links share no editable value. Select only grid nodes or only links "
                         "to change their values together.");
    } else if (type == 0) {
        headingText = counted(others, tr("1 connection"), tr("%1 connections"));
        messageText = tr("Connections have no editable values.");
    } else {
        const int count = int(targets.size());
        headingText = count > 1 ? (type == GridNode::Type ? nodesText(count) : linksText(count))
                                : (type == GridNode::Type ? tr("Grid node") : tr("Link"));
        if (others > 0)
            messageText = tr("The connections selected with them have no values and stay as they are.");
        // %1 is the heading, such as "4 links", so the hint names the components a typed value
        // goes to.
        hintText = count > 1 ? tr("A value typed goes to all %1; a blank field changes nothing. Enter or leaving "
                                  "a field applies it, Escape puts it back.")
                                   .arg(headingText)
                             : tr("Enter or leaving a field applies it, Escape puts it back.");
    }
    heading->setText(headingText);
    message->setText(messageText);
    message->setVisible(!messageText.isEmpty());
    hint->setText(hintText);
    hint->setVisible(!hintText.isEmpty());
    // A new selection drops any refusal shown for the previous one.
    clearRefusal();
    showValues(type);
}

void PropertiesPanel::showValues(int type)
{
    // The name row shows only for a single target; one name cannot go to several components.
    const bool single = targets.size() == 1;
    const bool node = type == GridNode::Type;
    const bool link = type == Link::Type;
    // Ordered as the fields: name, power, bandwidth, latency.
    const bool visible[] = {single, node, link, link};
    for (PropertyChecks::Field field : fields) {
        if (form->isRowVisible(edits[field]) != visible[field])
            form->setRowVisible(edits[field], visible[field]);
        // A field out of sight keeps no text that could be applied to anything.
        if (!visible[field]) {
            showText(field, QString(), false);
        } else if (field == PropertyChecks::Name) {
            showText(field, targets.first()->name(), false);
        } else {
            // A value shows only when every target has exactly that value: powers of 2, 2 and 3
            // give a blank field with the (differs) placeholder.
            const double first = ChangeValues::valueOf(targets.first(), field);
            bool differs = false;
            for (const DesignerComponent *component : std::as_const(targets)) {
                if (ChangeValues::valueOf(component, field) != first) {
                    differs = true;
                    break;
                }
            }
            showText(field, differs ? QString() : valueText(field, first), differs);
        }
    }
}

void PropertiesPanel::showText(PropertyChecks::Field field, const QString &text, bool differs)
{
    QLineEdit *edit = edits[field];
    // shown is recorded even when the text already matched, because apply and Escape compare
    // against it.
    shown[field] = text;
    // Untouched when it says the same already: the field is repainted only for a change.
    if (edit->text() != text) {
        edit->setText(text);
        // The cursor goes to the start, so a long text shows its beginning.
        edit->setCursorPosition(0);
    }
    const QString placeholder = differs ? tr("(differs)") : QString();
    if (edit->placeholderText() != placeholder)
        edit->setPlaceholderText(placeholder);
}

int PropertiesPanel::fieldOf(const QObject *object) const
{
    for (PropertyChecks::Field field : fields) {
        if (edits[field] == object)
            return field;
    }
    return -1;
}

bool PropertiesPanel::eventFilter(QObject *watched, QEvent *event)
{
    const int index = fieldOf(watched);
    // Events of widgets other than the four edits pass on untouched.
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    const auto field = PropertyChecks::Field(index);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Escape belongs to the field while it holds an edit, not to the window's Cancel.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && edits[field]->text() != shown[field]) {
            // Accepting the override stops the shortcut, so the KeyPress below reaches the field;
            // with no edit pending, Escape goes on to the window.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is swallowed whether or not the value is accepted; a refusal then also shows a
            // message.
            apply(field, Ending::Enter);
            return true;
        }
        if (key == Qt::Key_Escape && edits[field]->text() != shown[field]) {
            revert(field);
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A menu over the field (its own context menu, the menu bar) leaves the edit going on.
        if (reason != Qt::PopupFocusReason)
            apply(field, reason == Qt::ActiveWindowFocusReason ? Ending::WindowLeft : Ending::FocusLeft);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool PropertiesPanel::apply(PropertyChecks::Field field, Ending ending)
{
    const QString text = edits[field]->text();
    // Nothing happens while another apply runs, such as a focus loss caused during one, when there
    // are no targets, or when the text is what was last shown.
    if (applying || targets.isEmpty() || text == shown[field])
        return true;
    // Set before the command runs, so valuesChanged, if it is reached meanwhile, does not rewrite
    // the fields.
    applying = true;
    PropertyChecks::Refusal why;
    Command *command = nullptr;
    double value = 0;
    if (field == PropertyChecks::Name) {
        DesignerComponent *component = targets.first();
        // The name goes only to the single target, with the node's or link's other values kept as
        // they are.
        if (PropertyChecks::checkName(context, component, text, &why)) {
            if (auto *node = qgraphicsitem_cast<GridNode *>(component))
                command = new ChangeNodeProperties(node, text, node->power());
            else if (auto *link = qgraphicsitem_cast<Link *>(component))
                command = new ChangeLinkProperties(link, text, link->bandwidth(), link->latency());
        }
    } else {
        if (PropertyChecks::readValue(field, text, &value, &why)) {
            auto *change = new ChangeValues(targets, field, value);
            if (change->size() == 0) {
                // Nothing to change: the value as the panel writes it.
                delete change;
                revert(field);
                applying = false;
                return true;
            }
            command = change;
        }
    }
    if (command) {
        context->executeCommand(command);
        // Every component shown has the value now; the other fields are as they were.
        showText(field, field == PropertyChecks::Name ? text : valueText(field, value), false);
        // A refusal marked on another field stays where it is.
        if (field == refusedField)
            clearRefusal();
    } else {
        refuse(field, why, ending);
    }
    applying = false;
    // True only when a command ran; the early returns above report true without one.
    return command != nullptr;
}

void PropertiesPanel::refuse(PropertyChecks::Field field, const PropertyChecks::Refusal &why, Ending ending)
{
    // The reason, when there is one, follows the headline after a space in the line under the
    // fields.
    markRefused(field, why.reason.isEmpty() ? why.headline : why.headline + QLatin1Char(' ') + why.reason);
    if (ending == Ending::Enter) {
        // Only Enter shows the full message and returns focus to the field; leaving a field just
        // marks it, so focus can move on.
        PropertyChecks::show(window(), why);
        edits[field]->setFocus();
    }
}

void PropertiesPanel::markRefused(PropertyChecks::Field field, const QString &text)
{
    // Only one field is marked at a time, so the previous mark is cleared first.
    clearRefusal();
    refusedField = field;
    QPalette palette = edits[field]->palette();
    palette.setColor(QPalette::Base, refusedBase);
    edits[field]->setPalette(palette);
    refusal->setText(text);
    refusal->show();
}

void PropertiesPanel::clearRefusal()
{
    if (refusedField < 0)
        return;
    // A default palette takes the refused background away again.
    edits[refusedField]->setPalette(QPalette());
    refusedField = -1;
    refusal->hide();
}

void PropertiesPanel::revert(PropertyChecks::Field field)
{
    // The (differs) placeholder is kept if it was showing, so a reverted mixed field reads blank
    // with (differs) again.
    showText(field, shown[field], edits[field]->placeholderText() == tr("(differs)"));
    if (field == refusedField)
        clearRefusal();
}
