/*
 * Builds the window's Step action, Timeline action and speed control, and wires them to a
 * RunController. Step is enabled only while the run is held. The timeline window is made on first
 * use and then follows the run's record through recordReset and recordChanged. offerTimeline puts
 * a button on an end-of-run question only when the analysis has executions.
 */
#include "rundisplay/runwatch.h"

#include <QAction>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include "rundisplay/runcontroller.h"
#include "rundisplay/runspeedcontrol.h"
#include "rundisplay/timelinewindow.h"

RunWatch::RunWatch(RunController *run, EditingContext *document, QGraphicsView *drawing, QWidget *window)
    : QObject(window)
    , run(run)
    , document(document)
    , drawing(drawing)
    , mainWindow(window)
{
    step = new QAction(QIcon(QStringLiteral(":/Netsmith/images/images/step-icon.png")), tr("S&tep"), window);
    step->setObjectName(QStringLiteral("actionStep"));
    step->setShortcut(QKeySequence(Qt::Key_F10));
    step->setToolTip(tr("Step (F10): the paused run goes on to its next trace event and holds there"));
    step->setEnabled(false);
    connect(step, &QAction::triggered, run, &RunController::step);
    connect(run, &RunController::pausedChanged, step, &QAction::setEnabled);
    // When a run starts or ends, isPaused is read again instead of trusting the last pausedChanged
    // value.
    connect(run, &RunController::runningChanged, step, [this] { step->setEnabled(this->run->isPaused()); });

    timelineEntry = new QAction(QIcon(QStringLiteral(":/Netsmith/images/images/timeline-icon.png")),
                                tr("&Timeline"), window);
    timelineEntry->setObjectName(QStringLiteral("actionTimeline"));
    timelineEntry->setToolTip(tr("When each host computed and communicated in the last run"));
    connect(timelineEntry, &QAction::triggered, this, &RunWatch::showTimeline);

    speed = new RunSpeedControl(window);
    // The control takes the controller's speed before it is connected, so this setSpeed does not
    // send the speed back to the controller.
    speed->setSpeed(run->runSpeed());
    connect(speed, &RunSpeedControl::speedChanged, run, &RunController::setRunSpeed);
}

RunWatch::~RunWatch() = default;

void RunWatch::showTimeline()
{
    // The window is made only once, so its two connections are made once, and later calls reuse
    // it.
    if (!window) {
        window = std::make_unique<TimelineWindow>(&run->analysis(), document, drawing, mainWindow);
        connect(run, &RunController::recordReset, window.get(), &TimelineWindow::reset);
        connect(run, &RunController::recordChanged, window.get(), &TimelineWindow::update);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QPushButton *RunWatch::offerTimeline(QMessageBox *question) const
{
    // The caller gets null when there is nothing to show and must check for it.
    if (!run->analysis().hasExecutions())
        return nullptr;
    QPushButton *button = question->addButton(tr("Show &Timeline"), QMessageBox::ActionRole);
    button->setObjectName(QStringLiteral("showTimelineButton"));
    return button;
}
