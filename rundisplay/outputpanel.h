#pragma once

#include <QFile>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTextEdit>

#include <memory>

class QTextBlock;

// The output panel of the runs. Whatever a run prints, the panel stays light enough to lay
// out at once: a line longer than MaxLineLength is shown cut, with the number of characters
// left out, and only the last maxLines lines are kept, after a line that says how many earlier
// ones are not shown. Every line goes in full to the run's transcript, a file that holds the
// whole output of the run.
class OutputPanel
{
public:
    // Longer than any line the simulation passes on: it cuts lines at 10,000 characters and
    // says how many it left out, which is kept.
    static constexpr int MaxLineLength = 16384;
    // Dropping lines from the top of a text document costs time in proportion to the lines
    // it holds (about 2 microseconds a line here, whatever the number dropped): at 20,000
    // lines a batch drops in a few tens of milliseconds, at 200,000 it would freeze the window
    // for half a second each time.
    static constexpr int DefaultMaxLines = 20000;

    // What a line is, kept as its block's user state so that the panel can be filtered by it.
    enum LineKind {
        RunLine = 1, // what Tarvello says of the run
        TraceLine,   // a trace event of the run
        ScriptLine,  // what the script printed
        ErrorLine,   // errors and warnings, shown in bold
        HeaderLine,  // the line that starts a run, shown in bold; kept in every filtered view
    };

    explicit OutputPanel(QTextEdit *edit, int maxLines = DefaultMaxLines);

    QTextEdit *edit() const { return log; }

    // Starts a new transcript at path (replacing an older one); an empty path keeps none.
    void beginTranscript(const QString &path);
    void endTranscript();
    QString transcriptPath() const { return transcript.fileName(); }

    // A bold line is an error line unless its kind is given.
    void append(const QString &line, bool bold = false, int kind = 0);
    // Lines appended between these two are laid out and scrolled to once, at the end.
    void beginBatch();
    void endBatch();
    // The kind of a shown line (a block of the edit's document); 0 for the notice of dropped
    // lines and lines that others put in the edit.
    static int kindOf(const QTextBlock &block);

    // Writes the whole output of the last run as UTF-8 (every line, also those the panel no
    // longer shows); without a run, what the panel shows. False with a message for the user.
    bool saveOutput(const QString &path, QString *error);
    // Drops the oldest lines beyond the limit; cheap when there is nothing to drop. Lines are
    // dropped in batches, so appending stays linear.
    void trim();

    // The text shown for a line: the line itself, or its beginning and how much is left out.
    static QString shownText(const QString &line);

private:
    // Marks the line that tells how many lines were dropped.
    static constexpr int NoticeState = 0x7a11;

    struct Batch
    {
        QTextCursor cursor;
        bool followEnd; // the panel was scrolled to its end when the batch began
    };

    QPointer<QTextEdit> log;
    std::unique_ptr<Batch> batch; // while lines are appended in a batch
    int maxLines;
    QFile transcript;
    // Lines dropped from the top of the panel since it was last cleared.
    qint64 dropped = 0;
};
