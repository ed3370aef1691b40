#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// Holds back the painting of some widgets while a run shows its events, and paints them in
// frames instead. A run shows thousands of events a second, one at a time; repainting the
// output panel and the drawing after each of them costs many times what showing the event
// does. While a throttle lives its widgets paint only in frame(), and only when something
// was shown since the last frame; when it goes they paint as usual again.
class PaintThrottle
{
public:
    explicit PaintThrottle(const QList<QWidget *> &widgets);
    ~PaintThrottle();

    PaintThrottle(const PaintThrottle &) = delete;
    PaintThrottle &operator=(const PaintThrottle &) = delete;

    // Something was shown: the next frame paints.
    void noteChange() { changed = true; }
    void frame();

private:
    QList<QPointer<QWidget>> held;
    bool changed = false;
};
