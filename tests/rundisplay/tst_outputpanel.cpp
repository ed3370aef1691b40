/*
 * Checks OutputPanel: shownText cuts a long line to MaxLineLength and appends a count of the cut
 * characters, while the transcript file receives every line uncut. append followed by trim keeps
 * the editor near its line limit and puts a notice line first that counts the dropped lines. The
 * panel must notice when the editor is cleared outside it, and each appended line sets its own
 * format instead of inheriting one. A transcript is begun before the appends and ended before the
 * file is read.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "rundisplay/outputpanel.h"

// The output panel stays bounded whatever a run prints, and its transcript keeps everything.
class TstOutputPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void longLinesAreShownCut_data();
    void longLinesAreShownCut();
    void onlyTheNewestLinesStayAndTheTranscriptKeepsAll();
    void aClearedPanelCountsAfresh();
    void linesTakeNoFormatFromTheLineBefore();
};

void TstOutputPanel::longLinesAreShownCut_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("shownLength"); // of the line's own text, before the note
    QTest::addColumn<QString>("note");
    QTest::addRow("short") << 80 << 80 << "";
    QTest::addRow("at the limit") << OutputPanel::MaxLineLength << OutputPanel::MaxLineLength << "";
    // The note counts what was cut: length minus MaxLineLength, so one character over gives 1.
    QTest::addRow("one more") << OutputPanel::MaxLineLength + 1 << OutputPanel::MaxLineLength
                              << "… (1 more characters)";
    QTest::addRow("fifty million") << 50'000'000 << OutputPanel::MaxLineLength
                                   << QStringLiteral("… (%1 more characters)").arg(50'000'000 - OutputPanel::MaxLineLength);
}

void TstOutputPanel::longLinesAreShownCut()
{
    QFETCH(int, length);
    QFETCH(int, shownLength);
    QFETCH(QString, note);
    const QString line(length, QLatin1Char('x'));
    QCOMPARE(OutputPanel::shownText(line), QString(shownLength, QLatin1Char('x')) + note);

    QTemporaryDir dir;
    QTextEdit edit;
    OutputPanel panel(&edit);
    // The transcript is ended before the file is opened, so the file already holds the whole line.
    panel.beginTranscript(dir.filePath(QStringLiteral("out.txt")));
    panel.append(line);
    panel.endTranscript();
    QCOMPARE(edit.document()->lastBlock().text(), OutputPanel::shownText(line));
    QFile transcript(dir.filePath(QStringLiteral("out.txt")));
    QVERIFY(transcript.open(QIODevice::ReadOnly));
    // The transcript holds the whole line plus its newline; for the short case that is 80 + 1 = 81
    // bytes, whatever the editor showed.
    QCOMPARE(transcript.size(), qint64(length) + 1);
}

void TstOutputPanel::onlyTheNewestLinesStayAndTheTranscriptKeepsAll()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    QTextEdit edit;
    // The second argument sets the line limit to 100.
    OutputPanel panel(&edit, 100);
    panel.beginTranscript(path);
    // A little over the limit is kept until a batch is worth dropping.
    for (int i = 0; i < 105; ++i)
        panel.append(QStringLiteral("line %1").arg(i));
    panel.trim();
    QCOMPARE(edit.document()->blockCount(), 105);
    for (int i = 105; i < 1000; ++i) {
        panel.append(QStringLiteral("line %1").arg(i), i % 2);
        panel.trim();
    }
    panel.endTranscript();

    QTextDocument *document = edit.document();
    // The bound allows the 100 lines, a tenth more as slack before a batch is dropped, and the
    // notice: 100 + 10 + 1 = 111.
    QVERIFY(document->blockCount() <= 100 + 100 / 10 + 1);
    const QString notice = document->firstBlock().text();
    const int firstKept = document->firstBlock().next().text().section(' ', 1).toInt();
    // The notice counts every line dropped.
    QCOMPARE(notice, QStringLiteral("… %1 earlier lines are not shown here; the whole output is in %2")
                         .arg(firstKept)
                         .arg(path));
    QCOMPARE(document->lastBlock().text(), QStringLiteral("line 999"));
    // Bold and plain lines keep their own weight after a batch was dropped.
    QVERIFY(QTextCursor(document->lastBlock()).charFormat().fontWeight() > QFont::Normal);

    QFile transcript(path);
    QVERIFY(transcript.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = transcript.readAll().split('\n');
    // Splitting 1000 newline-terminated lines gives 1001 parts, the last one empty, so no dropped
    // line is missing from the transcript.
    QCOMPARE(lines.size(), 1000 + 1);
    QCOMPARE(lines.first(), QByteArray("line 0"));
    QCOMPARE(lines.at(999), QByteArray("line 999"));
}

void TstOutputPanel::aClearedPanelCountsAfresh()
{
    QTextEdit edit;
    // No transcript is begun here, so the notice at 709 has no file path in it.
    OutputPanel panel(&edit, 10);
    for (int i = 0; i < 30; ++i) {
        panel.append(QStringLiteral("a%1").arg(i));
        panel.trim();
    }
    QVERIFY(edit.document()->firstBlock().text().startsWith(QStringLiteral("… ")));
    // The editor is cleared directly, not through the panel; the expected count of 2 at 709 shows
    // that the earlier drops are not carried over.
    edit.clear();
    for (int i = 0; i < 12; ++i) {
        panel.append(QStringLiteral("b%1").arg(i));
        panel.trim();
    }
    // After the clear, 12 lines are 2 over the limit of 10.
    QCOMPARE(edit.document()->firstBlock().text(), QStringLiteral("… 2 earlier lines are not shown here"));
    QCOMPARE(edit.document()->lastBlock().text(), QStringLiteral("b11"));
}

QTEST_MAIN(TstOutputPanel)
// The network check writes its findings in colour at the end of the panel; the lines of the
// next run keep the panel's own look: plain, or bold for errors, never the finding's colour.
void TstOutputPanel::linesTakeNoFormatFromTheLineBefore()
{
    QTextEdit edit;
    OutputPanel panel(&edit);
    panel.append("Running...");
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat warning;
    warning.setForeground(Qt::darkYellow);
    warning.setFontItalic(true);
    // The coloured italic block is placed at the end and made the editor's cursor, so any text
    // inserted without its own format would inherit this warning format.
    cursor.insertBlock(QTextBlockFormat(), warning);
    cursor.insertText("Warning: Gamma cannot reach Delta", warning);
    edit.setTextCursor(cursor);

    // The third argument records the line's kind; kindOf at 750 reads it back from the block.
    panel.append("——— next run ———", true, OutputPanel::HeaderLine);
    panel.append("Alpha: Executing task T1", false, OutputPanel::TraceLine);
    panel.append("Traceback: worker failed", true);
    panel.append("after the error");

    const QTextBlock warned = edit.document()->findBlockByNumber(1);
    QCOMPARE(warned.text(), "Warning: Gamma cannot reach Delta");
    const QList<std::pair<QString, bool>> expected{{"——— next run ———", true},
                                                   {"Alpha: Executing task T1", false},
                                                   {"Traceback: worker failed", true},
                                                   {"after the error", false}};
    QTextBlock block = warned.next();
    for (const auto &[text, bold] : expected) {
        QCOMPARE(block.text(), text);
        const QTextCharFormat format = block.begin().fragment().charFormat();
        // The expected colour is the foreground of a default format, so any colour left from the
        // warning fails here.
        QCOMPARE(format.foreground().color(), QTextCharFormat().foreground().color());
        QVERIFY(!format.fontItalic());
        QCOMPARE(format.fontWeight() == QFont::Bold, bold);
        block = block.next();
    }
    QCOMPARE(OutputPanel::kindOf(warned.next()), int(OutputPanel::HeaderLine));
}

#include "tst_outputpanel.moc"
