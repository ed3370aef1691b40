/*
 * A find bar that starts hidden and selects grid nodes and links whose names contain the typed
 * text. Each search gathers the matches from the scene again, picks one relative to the id of the
 * match shown last, makes it the selection and centres the view on it. Typing keeps the current
 * match while it still fits; the buttons and the key handling in the event filter step forwards or
 * backwards with wrap-around. Closing hands the keyboard back to the graphics view.
 */
#include "editor/findbar.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "editor/editingcontext.h"
#include "editor/selection.h"
#include "editor/viewnavigator.h"
#include "model/designercomponent.h"
#include "model/itemqueries.h"
#include "model/windowtexts.h"

FindBar::FindBar(EditingContext *context, ViewNavigator *navigator, QWidget *parent)
    : QWidget(parent)
    , context(context)
    , navigator(navigator)
{
    setObjectName(QStringLiteral("findBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(6);

    auto *label = new QLabel(WindowTexts::tr("Find:"), this);
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("findEdit"));
    edit->setPlaceholderText(WindowTexts::tr("Name of a grid node or link"));
    edit->setClearButtonEnabled(true);
    label->setBuddy(edit);
    previousButton = new QToolButton(this);
    previousButton->setObjectName(QStringLiteral("findPreviousButton"));
    previousButton->setText(WindowTexts::tr("Previous"));
    previousButton->setToolTip(WindowTexts::tr("Previous match (Shift+Enter)"));
    nextButton = new QToolButton(this);
    nextButton->setObjectName(QStringLiteral("findNextButton"));
    nextButton->setText(WindowTexts::tr("Next"));
    nextButton->setToolTip(WindowTexts::tr("Next match (Enter)"));
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("findStatus"));
    closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("findCloseButton"));
    closeButton->setText(WindowTexts::tr("Close"));
    closeButton->setToolTip(WindowTexts::tr("Close the find bar (Escape)"));

    layout->addWidget(label);
    layout->addWidget(edit, 1);
    layout->addWidget(previousButton);
    layout->addWidget(nextButton);
    layout->addWidget(statusLabel, 1);
    layout->addWidget(closeButton);

    // StayIfMatching keeps the match shown last while its name still contains the text, and
    // otherwise moves to the next one.
    connect(edit, &QLineEdit::textEdited, this, [this] { find(Direction::StayIfMatching); });
    connect(previousButton, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(nextButton, &QToolButton::clicked, this, &FindBar::findNext);
    connect(closeButton, &QToolButton::clicked, this, &FindBar::closeBar);
    edit->installEventFilter(this);
    hide();
}

void FindBar::open()
{
    show();
    edit->setFocus(Qt::ShortcutFocusReason);
    edit->selectAll();
}

void FindBar::closeBar()
{
    hide();
    // Without this the keyboard would stay on a hidden widget.
    navigator->graphicsView()->setFocus(Qt::OtherFocusReason);
}

void FindBar::findNext()
{
    find(Direction::Forward);
}

void FindBar::findPrevious()
{
    find(Direction::Backward);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only Enter, Return and Escape typed into the edit are taken; every other key and object goes
    // the usual way.
    if (watched != edit || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter && key->key() != Qt::Key_Escape)
        return QWidget::eventFilter(watched, event);
    // The window's Escape (cancel a gesture, clear the simulation display) must not see a key
    // meant for the bar.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key to the edit as a key press instead of
        // firing a window shortcut.
        event->accept();
        return true;
    }
    if (key->key() == Qt::Key_Escape)
        closeBar();
    else if (key->modifiers() & Qt::ShiftModifier)
        findPrevious();
    else
        findNext();
    return true;
}

void FindBar::find(Direction direction)
{
    const QString text = edit->text();
    if (text.isEmpty()) {
        // The id of the match shown last is kept, so the next search goes on from it.
        statusLabel->clear();
        return;
    }
    QList<DesignerComponent *> matches;
    for (DesignerItem *item : ItemQueries::itemsOfType(context->scene(), 0)) {
        // Scene items that are not components give null and are skipped.
        DesignerComponent *component = DesignerComponent::fromItem(item);
        if (component && component->name().contains(text, Qt::CaseInsensitive))
            matches.append(component);
    }
    if (matches.isEmpty()) {
        statusLabel->setText(WindowTexts::tr("No component named \"%1\"").arg(text));
        return;
    }

    // Matches are in ascending id: the next one is the first beyond the current id, the
    // previous one the last before it.
    int index = -1;
    for (int i = 0; i < matches.size(); ++i) {
        const int id = matches.at(i)->id();
        // Matches with ids 3, 7 and 12 and currentId 7: Forward picks 12, StayIfMatching 7,
        // Backward 3. From 12, Forward finds nothing and wraps to 3; from -1, Backward finds
        // nothing and wraps to 12.
        if ((direction == Direction::Forward && id > currentId)
            || (direction == Direction::StayIfMatching && id >= currentId)) {
            index = i;
            break;
        }
        if (direction == Direction::Backward && id < currentId)
            index = i;
    }
    if (index < 0)
        index = direction == Direction::Backward ? int(matches.size()) - 1 : 0;

    DesignerComponent *match = matches.at(index);
    currentId = match->id();
    // A drag or half-drawn connection is dropped before the selection changes under it.
    context->interruptGestures();
    context->selection().selectItem(match, true);
    context->scene()->update();
    navigator->centreOn(match);
    // The index is counted from 1 for the user: "2 of 3".
    statusLabel->setText(WindowTexts::tr("%1 of %2").arg(index + 1).arg(matches.size()));
}
