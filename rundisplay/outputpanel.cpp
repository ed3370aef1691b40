/*
 * Collects a run's output lines in a text edit and, when a transcript is open, mirrors each full
 * line to that file. Lines are added inside a batch, which groups the edits into one edit block
 * and keeps the view at the end if it was already there. Each paragraph's user state records the
 * kind of line, which kindOf reads back. trim drops the oldest lines in chunks and keeps a notice
 * as the first line, counting them across trims.
 */
#include "rundisplay/outputpanel.h"

#include <QFont>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "graphs/exportfile.h"
#include "model/windowtexts.h"

OutputPanel::OutputPanel(QTextEdit *edit, int maxLines)
    : log(edit)
    , maxLines(maxLines)
{
}

void OutputPanel::beginTranscript(const QString &path)
{
    // Any earlier transcript is closed first; an empty path leaves the run without one.
    endTranscript();
    if (path.isEmpty())
        return;
    transcript.setFileName(path);
    // A failed open only warns. append then skips the file, but the file name stays set, and
    // saveOutput reads from it.
    if (!transcript.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qWarning("Cannot write the run's output to %s: %s", qPrintable(path), qPrintable(transcript.errorString()));
}

void OutputPanel::endTranscript()
{
    if (transcript.isOpen())
        transcript.close();
}

QString OutputPanel::shownText(const QString &line)
{
    if (line.size() <= MaxLineLength)
        return line;
    return line.left(MaxLineLength)
        + WindowTexts::tr("… (%1 more characters)").arg(line.size() - MaxLineLength);
}

void OutputPanel::append(const QString &line, bool bold, int kind)
{
    if (transcript.isOpen()) {
        transcript.write(line.toUtf8());
        transcript.write("\n");
    }
    if (!log)
        return;
    // A lone append forms its own batch. Inside a caller's batch it uses the shared cursor and
    // leaves scrolling to endBatch.
    const bool single = !batch;
    if (single)
        beginBatch();
    // Every line gets a format of its own: none takes the colour or weight of the line
    // before it (the network check's coloured findings, say).
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    QTextCursor &cursor = batch->cursor;
    // A new paragraph is opened unless the document is still its one untouched empty block. That
    // block takes this format and receives the text.
    if (!log->document()->isEmpty() || cursor.block().userState() != -1)
        cursor.insertBlock(QTextBlockFormat(), format);
    else
        cursor.setBlockCharFormat(format);
    cursor.insertText(shownText(line), format);
    // An explicit kind wins; otherwise bold means ErrorLine and anything else RunLine.
    cursor.block().setUserState(kind ? kind : bold ? ErrorLine : RunLine);
    if (single)
        endBatch();
}

void OutputPanel::beginBatch()
{
    // A second begin inside an open batch does nothing, so batches do not nest.
    if (!log || batch)
        return;
    QScrollBar *bar = log->verticalScrollBar();
    // Whether the view is at its end is read before any text is added, since added text raises the
    // maximum.
    batch = std::make_unique<Batch>(Batch{QTextCursor(log->document()), bar->value() >= bar->maximum()});
    batch->cursor.movePosition(QTextCursor::End);
    batch->cursor.beginEditBlock();
}

void OutputPanel::endBatch()
{
    if (!batch)
        return;
    batch->cursor.endEditBlock();
    // As a terminal does: a panel scrolled to its end follows the output.
    if (log && batch->followEnd) {
        QScrollBar *bar = log->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
    batch.reset();
}

int OutputPanel::kindOf(const QTextBlock &block)
{
    const int state = block.userState();
    // Any state outside RunLine to HeaderLine gives 0, so paragraphs tagged by other code are not
    // taken as run lines.
    return state >= RunLine && state <= HeaderLine ? state : 0;
}

bool OutputPanel::saveOutput(const QString &path, QString *error)
{
    QByteArray data;
    // The transcript holds every line uncut and untrimmed, so it is preferred. It is flushed first
    // so its file holds all lines written so far. error must not be null.
    if (!transcript.fileName().isEmpty()) {
        if (transcript.isOpen())
            transcript.flush();
        QFile whole(transcript.fileName());
        if (!whole.open(QIODevice::ReadOnly)) {
            *error = WindowTexts::tr("Cannot read the run's output from %1: %2").arg(whole.fileName(), whole.errorString());
            return false;
        }
        data = whole.readAll();
    } else if (log) {
        data = log->toPlainText().toUtf8();
        // The panel's text has no final newline, so one is added unless it is empty.
        if (!data.isEmpty())
            data += '\n';
    }
    return ExportFile::save(path, data, error);
}

void OutputPanel::trim()
{
    if (!log)
        return;
    QTextDocument *document = log->document();
    // The notice is the first line once lines have been dropped; a panel that the user has
    // cleared since starts counting afresh.
    const bool hasNotice = document->firstBlock().userState() == NoticeState;
    if (!hasNotice)
        dropped = 0;
    const int noticeLines = hasNotice ? 1 : 0;
    // A tenth more than allowed before a batch is dropped.
    const int excess = document->blockCount() - noticeLines - maxLines;
    if (excess <= 0 || excess < maxLines / 10)
        return;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::Start);
    // The selection starts with the old notice, so it is replaced rather than kept alongside the
    // new one.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, noticeLines + excess);
    cursor.removeSelectedText();
    dropped += excess;
    cursor.movePosition(QTextCursor::Start);
    QTextCharFormat format;
    format.setFontItalic(true);
    QString notice = WindowTexts::tr("… %1 earlier lines are not shown here").arg(dropped);
    if (transcript.isOpen())
        notice += WindowTexts::tr("; the whole output is in %1").arg(transcriptPath());
    cursor.insertText(notice, format);
    // Splits off the notice as its own first paragraph, and the reset format keeps the italics out
    // of the next line.
    cursor.insertBlock();
    cursor.setCharFormat(QTextCharFormat());
    document->firstBlock().setUserState(NoticeState);
    cursor.endEditBlock();
}
