#pragma once

#include <QObject>

#include <memory>

class EditingContext;
class QAction;
class QGraphicsView;
class QMessageBox;
class QPushButton;
class QWidget;
class RunController;
class RunSpeedControl;
class TimelineWindow;

// The window's tools for watching a run and looking back at it: the run speed control, Step
// (F10, while the run is paused), and the timeline window of the run's trace, which follows
// the run while it goes. The window places the actions and the control where it wants them.
class RunWatch : public QObject
{
    Q_OBJECT

public:
    RunWatch(RunController *run, EditingContext *document, QGraphicsView *drawing, QWidget *window);
    ~RunWatch() override;

    QAction *stepAction() const { return step; }
    QAction *timelineAction() const { return timelineEntry; }
    RunSpeedControl *speedControl() const { return speed; }
    // The timeline window, once it has been shown; null before.
    TimelineWindow *timeline() const { return window.get(); }

    // Adds "Show Timeline" to the question asked at the end of a run when the run had
    // executions; returns the button, or null.
    QPushButton *offerTimeline(QMessageBox *question) const;

public Q_SLOTS:
    // Shows the timeline window, and raises it when it is shown already.
    void showTimeline();

private:
    RunController *run;       // not owned
    EditingContext *document; // not owned
    QGraphicsView *drawing;   // not owned
    QWidget *mainWindow;      // not owned
    QAction *step = nullptr;
    QAction *timelineEntry = nullptr;
    RunSpeedControl *speed = nullptr; // owned by the tool bar it is put in, else by mainWindow
    // A window of its own, parented to the main window; it goes before the run's record.
    std::unique_ptr<TimelineWindow> window;
};
