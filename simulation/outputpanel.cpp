/*
 * Sends each output line in full to an optional transcript file and, shortened past MaxLineLength,
 * to a text edit, which trim() keeps near maxLines lines. Trimming drops the oldest lines in
 * batches and writes an italic first line, marked by NoticeState, counting all lines dropped and
 * naming the transcript when one is open.
 */
#include "simulation/outputpanel.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "model/windowtexts.h"

OutputPanel::OutputPanel(QTextEdit *edit, int maxLines)
    : log(edit)
    , maxLines(maxLines)
{
}

void OutputPanel::beginTranscript(const QString &path)
{
    // Any earlier transcript is closed first; an empty path leaves none open, so later lines reach
    // only the panel.
    endTranscript();
    if (path.isEmpty())
        return;
    transcript.setFileName(path);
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

void OutputPanel::append(const QString &line, bool bold)
{
    // The transcript gets the whole line, before shortening, even without a panel.
    if (transcript.isOpen()) {
        transcript.write(line.toUtf8());
        transcript.write("\n");
    }
    if (!log)
        return;
    log->setFontWeight(bold ? QFont::Bold : QFont::Normal);
    log->append(shownText(line));
    if (bold)
        log->setFontWeight(QFont::Normal);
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
    // E.g. maxLines 1000: nothing goes until 100 lines are over, then all 100 at once.
    if (excess <= 0 || excess < maxLines / 10)
        return;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::Start);
    // Selects through the old notice as well, so it goes with the excess lines and is written
    // anew.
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
    cursor.insertBlock();
    cursor.setCharFormat(QTextCharFormat());
    document->firstBlock().setUserState(NoticeState);
    cursor.endEditBlock();
}
