#pragma once

#include <QList>
#include <QPointer>
#include <QTextCursor>
#include <QWidget>

class QTextEdit;

// Holds back the painting of some widgets while a run shows its events, and paints them in
// frames instead. A run shows thousands of events a second, one at a time; repainting the
// output panel and the drawing after each of them costs many times what showing the event
// does. While a throttle lives its widgets paint only in frame(), and only when something
// was shown since the last frame; when it goes they paint as usual again.
// The lines appended to the log between two frames are laid out together at the frame, and
// a log that was scrolled to its end stays there.
class PaintThrottle
{
public:
    PaintThrottle(const QList<QWidget *> &widgets, QTextEdit *log);
    ~PaintThrottle();

    PaintThrottle(const PaintThrottle &) = delete;
    PaintThrottle &operator=(const PaintThrottle &) = delete;

    // Something was shown: the next frame paints.
    void noteChange() { changed = true; }
    void frame();

private:
    void beginBatch();
    void endBatch();

    QList<QPointer<QWidget>> held;
    QPointer<QTextEdit> log;
    // Keeps an edit block open on the log's document between frames.
    QTextCursor batch;
    // The first frame paints what was shown before the throttle began.
    bool changed = true;
};
