#pragma once

#include <functional>

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

// Answers the modal windows that a blocking call opens, one scripted step per window in the
// order they appear, and records what each one was. Create it before the blocking call; a
// modal window that appears when no step is left is recorded and rejected, so a test never
// hangs on an unexpected question. Keep one script alive at a time: two would compete for
// the same windows.
class ModalScript : public QObject
{
    Q_OBJECT

public:
    using Step = std::function<void(QWidget *)>;

    struct Seen
    {
        QString kind;  // "critical", "warning", "information", "question", or the class name
        QString title;
        QString text;  // a message box's text
    };

    explicit ModalScript(QObject *parent = nullptr);

    ModalScript &then(const Step &step);
    int pending() const { return steps.size(); }
    const QList<Seen> &seen() const { return record; }

    // Steps: click a message box button; pick a file in a file dialog (optionally deleting it
    // right after the dialog has accepted it); reject any dialog.
    static Step click(QMessageBox::StandardButton button);
    static Step chooseFile(const QString &path, bool removeAfterChoosing = false);
    static Step reject();

private:
    void poll();

    QTimer timer;
    QList<Step> steps;
    QList<Seen> record;
    // Windows already answered and still shown: a dialog that runs again is answered again
    // only after it has been hidden in between.
    QList<QPointer<QWidget>> answered;
};
