/*
 * Builds a bar of tools over the output panel and puts it in the panel's place in its parent's
 * layout, with the panel's edit and a hidden plain-text copy of the filtered lines below it.
 * Changes to the name field or the kind choice go through setFilter, which sets the filter and
 * calls applyFilter. applyFilter rebuilds the copy from the panel's lines and shows either the
 * copy or the panel, then highlight marks the find field's matches in whichever view is shown.
 * While a filter or a find text is set, growth of the panel reruns applyFilter through a short
 * timer, and find and Enter move the cursor of the shown view.
 */
#include "rundisplay/outputtools.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "graphs/exportfile.h"
#include "rundisplay/outputpanel.h"

namespace {

// Matches highlighted at most: enough for any screen, cheap on a huge output.
constexpr int MaxHighlighted = 5000;

// Counts every match but keeps a selection only for the first MaxHighlighted: with 12,000 matches
// the count is 12,000 and 5,000 are marked. Empty text gives no marks and a count of 0. Each
// search starts after the previous match.
template <class Edit>
QList<QTextEdit::ExtraSelection> markMatches(Edit *edit, const QString &text, int *count)
{
    QList<QTextEdit::ExtraSelection> marks;
    *count = 0;
    if (text.isEmpty())
        return marks;
    QTextCharFormat format;
    format.setBackground(QColor(255, 230, 80));
    QTextDocument *document = edit->document();
    for (QTextCursor found = document->find(text); !found.isNull(); found = document->find(text, found)) {
        ++*count;
        if (marks.size() < MaxHighlighted)
            marks.append({found, format});
    }
    return marks;
}

// The search starts at the view's cursor, so a found match stays selected and the next Enter goes
// past it. It returns false, leaving the cursor where it was, on empty text or when the text is
// nowhere in the document.
template <class Edit>
bool findIn(Edit *edit, const QString &text, bool backwards)
{
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor found = edit->document()->find(text, edit->textCursor(), flags);
    if (found.isNull()) {
        // Goes round from the other end.
        QTextCursor start(edit->document());
        if (backwards)
            start.movePosition(QTextCursor::End);
        found = edit->document()->find(text, start, flags);
    }
    if (found.isNull())
        return false;
    edit->setTextCursor(found);
    edit->ensureCursorVisible();
    return true;
}

} // namespace

// The edit's old layout item, returned by replaceWidget, is deleted here. The replacement is made
// before the edit is added to this widget's layout, which reparents it; after that the parent's
// layout would no longer find it.
OutputTools::OutputTools(OutputPanel *panel)
    : QWidget(panel->edit()->parentWidget())
    , panel(panel)
{
    setObjectName(QStringLiteral("outputTools"));
    QTextEdit *edit = panel->edit();
    if (QLayout *home = edit->parentWidget()->layout())
        delete home->replaceWidget(edit, this);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(4);
    findText = new QLineEdit(this);
    findText->setObjectName(QStringLiteral("outputFind"));
    findText->setPlaceholderText(tr("Find (Ctrl+F)"));
    findText->setClearButtonEnabled(true);
    findText->setToolTip(tr("Highlights the matches; Enter goes to the next one, Shift+Enter to the previous one"));
    bar->addWidget(findText, 2);
    auto *previous = new QToolButton(this);
    previous->setArrowType(Qt::UpArrow);
    previous->setToolTip(tr("Previous match (Shift+Enter)"));
    bar->addWidget(previous);
    auto *next = new QToolButton(this);
    next->setArrowType(Qt::DownArrow);
    next->setToolTip(tr("Next match (Enter)"));
    bar->addWidget(next);
    matchNote = new QLabel(this);
    matchNote->setObjectName(QStringLiteral("outputMatches"));
    bar->addWidget(matchNote);
    bar->addSpacing(12);
    nameText = new QLineEdit(this);
    nameText->setObjectName(QStringLiteral("outputFilterName"));
    nameText->setPlaceholderText(tr("Filter: host or actor"));
    nameText->setClearButtonEnabled(true);
    nameText->setToolTip(tr("Shows only the lines that name this host or actor"));
    bar->addWidget(nameText, 1);
    kinds = new QComboBox(this);
    kinds->setObjectName(QStringLiteral("outputFilterKind"));
    // Each item's data is a kind that setFilter reads back through currentData. HeaderLine is not
    // offered because applyFilter keeps it in every view.
    kinds->addItem(tr("All lines"), int(AllLines));
    kinds->addItem(tr("Trace lines"), int(OutputPanel::TraceLine));
    kinds->addItem(tr("Script output"), int(OutputPanel::ScriptLine));
    kinds->addItem(tr("Errors"), int(OutputPanel::ErrorLine));
    kinds->addItem(tr("Run messages"), int(OutputPanel::RunLine));
    bar->addWidget(kinds);
    auto *saveButton = new QToolButton(this);
    save = new QAction(tr("Save Output As..."), this);
    save->setObjectName(QStringLiteral("actionSaveOutput"));
    save->setToolTip(tr("Writes the whole output of the last run to a UTF-8 text file"));
    saveButton->setDefaultAction(save);
    bar->addWidget(saveButton);

    // Read-only and without undo, because it is rebuilt from the panel each time the filter
    // applies. It stays hidden until a filter is set.
    filtered = new QPlainTextEdit(this);
    filtered->setObjectName(QStringLiteral("outputFiltered"));
    filtered->setReadOnly(true);
    filtered->setUndoRedoEnabled(false);
    filtered->setLineWrapMode(QPlainTextEdit::NoWrap);
    filtered->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(bar);
    // The edit and the filtered view share the space. applyFilter keeps only one of them visible.
    layout->addWidget(edit, 1);
    layout->addWidget(filtered, 1);

    connect(findText, &QLineEdit::textChanged, this, &OutputTools::highlight);
    // Enter and Shift+Enter both arrive as returnPressed, so the Shift key is read from the
    // application to choose the direction.
    connect(findText, &QLineEdit::returnPressed, this, [this] {
        find(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(next, &QToolButton::clicked, this, &OutputTools::findNext);
    connect(previous, &QToolButton::clicked, this, &OutputTools::findPrevious);
    // Both controls pass both current values, so changing one keeps the other's setting.
    connect(nameText, &QLineEdit::textChanged, this, [this] { setFilter(nameText->text(), kinds->currentData().toInt()); });
    connect(kinds, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { setFilter(nameText->text(), kinds->currentData().toInt()); });
    connect(save, &QAction::triggered, this, &OutputTools::saveOutput);

    refilter.setSingleShot(true);
    refilter.setInterval(250);
    connect(&refilter, &QTimer::timeout, this, &OutputTools::applyFilter);
    // The timer is started only when it is not already running, so a stream of new lines refilters
    // at most every 250 ms instead of pushing the refilter back with each line. Without a filter
    // or a find text nothing needs redoing.
    connect(edit->document(), &QTextDocument::contentsChanged, this, [this] {
        if ((isFiltering() || !findText->text().isEmpty()) && !refilter.isActive())
            refilter.start();
    });
}

// Ctrl+F belongs to the panel while it (or this bar) has the focus, before the window's own
// Ctrl+F (the drawing's find): the key, claimed here as it goes up from the focused widget,
// reaches keyPressEvent instead of the window's shortcut.
bool OutputTools::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Find)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void OutputTools::keyPressEvent(QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Find)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The old search text is selected, so typing replaces it.
    findText->setFocus(Qt::ShortcutFocusReason);
    findText->selectAll();
}

bool OutputTools::isFiltering() const
{
    return kindFilter != AllLines || !nameFilter.pattern().isEmpty();
}

void OutputTools::setFilter(const QString &name, int kind)
{
    // The name is escaped so that characters such as "." match themselves, and word boundaries
    // keep "host1" from matching "host10". Matching ignores case. A blank name leaves an empty
    // pattern, which isFiltering reads as no name filter.
    const QString trimmed = name.trimmed();
    nameFilter = trimmed.isEmpty()
        ? QRegularExpression()
        : QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(trimmed)),
                             QRegularExpression::CaseInsensitiveOption);
    kindFilter = kind;
    // The fields are updated with their signals blocked. Otherwise they would call setFilter again
    // when the filter is set from outside.
    if (nameText->text() != name) {
        const QSignalBlocker blocker(nameText);
        nameText->setText(name);
    }
    const int index = kinds->findData(kind);
    // A kind missing from the choice (index -1) leaves the combo box as it is, but the filter
    // still uses that kind.
    if (index >= 0 && index != kinds->currentIndex()) {
        const QSignalBlocker blocker(kinds);
        kinds->setCurrentIndex(index);
    }
    applyFilter();
}

void OutputTools::applyFilter()
{
    // This call covers any pending refilter.
    refilter.stop();
    QTextEdit *edit = panel->edit();
    // Without a filter, the copy is dropped and the panel is shown and highlighted again.
    if (!isFiltering()) {
        filtered->hide();
        filtered->clear();
        edit->show();
        highlight();
        return;
    }
    QString text;
    const QTextDocument *document = edit->document();
    // The copy is rebuilt from every line of the panel, so its cost grows with the lines the panel
    // keeps.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const int kind = OutputPanel::kindOf(block);
        const QString line = block.text();
        // The line that starts each run stays, so that the lines kept are seen under their run.
        if (kind != OutputPanel::HeaderLine) {
            // Lines of kind 0, such as the notice of dropped lines, pass only when all kinds are
            // shown.
            if (kindFilter != AllLines && kind != kindFilter)
                continue;
            if (!nameFilter.pattern().isEmpty() && !nameFilter.match(line).hasMatch())
                continue;
        }
        text += line;
        text += QLatin1Char('\n');
    }
    // Removes the newline after the last line. On an empty result there is nothing to remove.
    text.chop(1);
    // The same lines in the same type as the panel shows them.
    filtered->setFont(edit->font());
    filtered->setPlainText(text);
    edit->hide();
    filtered->show();
    highlight();
}

// Marks are cleared on the hidden view, so stale ones do not come back when the views swap. The
// count is taken in the shown view.
void OutputTools::highlight()
{
    const QString text = findText->text();
    if (isFiltering()) {
        panel->edit()->setExtraSelections({});
        filtered->setExtraSelections(markMatches(filtered, text, &matches));
    } else {
        filtered->setExtraSelections({});
        panel->edit()->setExtraSelections(markMatches(panel->edit(), text, &matches));
    }
    if (text.isEmpty())
        matchNote->clear();
    else if (matches == 0)
        matchNote->setText(tr("Not found"));
    else
        matchNote->setText(tr("Matches: %1").arg(matches));
}

// The result is ignored: highlight already says "Not found".
void OutputTools::find(bool backwards)
{
    const QString text = findText->text();
    if (isFiltering())
        findIn(filtered, text, backwards);
    else
        findIn(panel->edit(), text, backwards);
}

void OutputTools::findNext()
{
    find(false);
}

void OutputTools::findPrevious()
{
    find(true);
}

// The panel writes the file, so what is saved is the run's output as the panel holds it, not the
// filtered view.
void OutputTools::saveOutput()
{
    ExportFile::saveResult(this, tr("Save Output"), tr("output.txt"),
                           {{tr("Text file (*.txt)"), QStringLiteral("txt")}, {tr("Any file (*)"), QString()}},
                           [this](const QString &path, QString *error) { return panel->saveOutput(path, error); });
}
