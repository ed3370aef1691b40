#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>

// The progress of a sweep on the terminal: on a terminal one line redrawn in place, a bar with
// the runs done, how many failed and the time left; elsewhere (a log, a pipe) one line per
// finished run, "[3/40] run-003 failed: ...", which a program can follow.
class ProgressLine
{
    Q_DECLARE_TR_FUNCTIONS(ProgressLine)

public:
    // total runs of the sweep, of which alreadyDone were finished before this session.
    ProgressLine(FILE *stream, int total, int alreadyDone);

    // A run of this session has ended; message says how, for the log form.
    void runEnded(const QString &folder, bool failed, const QString &message);
    // Redraws the bar (the time left changes while runs go on); nothing in the log form.
    void redraw();
    // Ends the bar's line.
    void finish();

    // The bar as it is drawn: "[#####-----] 12/40 runs, 1 failed, about 35 s left".
    QString barText() const;
    static QString durationText(double seconds);

private:
    FILE *stream;
    bool terminal;
    int total;
    int alreadyDone;
    int done = 0; // in this session
    int failed = 0;
    QElapsedTimer clock;
};
