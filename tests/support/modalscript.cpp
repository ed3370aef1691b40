/*
 * Polls every 5 ms for the active modal window, records each new one, and hands it to the next
 * queued step, or closes it when no step is left. The step factories return closures that act on
 * the window they are given. Each closure rejects the window when it is not the kind of window the
 * step expects.
 */
#include "modalscript.h"
#include "filechoice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>

ModalScript::ModalScript(QObject *parent)
    : QObject(parent)
{
    connect(&timer, &QTimer::timeout, this, &ModalScript::poll);
    timer.start(5);
}

ModalScript &ModalScript::then(const Step &step)
{
    steps.append(step);
    return *this;
}

void ModalScript::poll()
{
    answered.removeIf([](const QPointer<QWidget> &w) { return w.isNull() || !w->isVisible(); });
    QWidget *modal = QApplication::activeModalWidget();
    // Returns while the same window stays shown, so each appearance is recorded and answered once
    // even though poll runs every 5 ms.
    if (!modal || !modal->isVisible() || answered.contains(modal))
        return;
    answered.append(modal);

    Seen seen;
    seen.title = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen.text = box->text();
        switch (box->icon()) {
        case QMessageBox::Critical: seen.kind = QStringLiteral("critical"); break;
        case QMessageBox::Warning: seen.kind = QStringLiteral("warning"); break;
        case QMessageBox::Information: seen.kind = QStringLiteral("information"); break;
        case QMessageBox::Question: seen.kind = QStringLiteral("question"); break;
        // Any other icon, such as NoIcon, is recorded as "message".
        default: seen.kind = QStringLiteral("message");
        }
    } else {
        seen.kind = QString::fromLatin1(modal->metaObject()->className());
    }
    record.append(seen);

    if (steps.isEmpty()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    // The step is removed from the queue before it runs, since a step may open another modal
    // window whose nested event loop calls poll again.
    const Step step = steps.takeFirst();
    step(modal);
}

ModalScript::Step ModalScript::click(QMessageBox::StandardButton button)
{
    return [button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // A box without that button is rejected like any other dialog; a window that is not a
        // dialog is left alone.
        if (box && box->button(button))
            box->button(button)->click();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    };
}

ModalScript::Step ModalScript::chooseFile(const QString &path, bool removeAfterChoosing)
{
    return [path, removeAfterChoosing](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject();
            return;
        }
        chooseFileInDialog(dialog, path);
        if (removeAfterChoosing)
            QFile::remove(path);
    };
}

ModalScript::Step ModalScript::reject()
{
    return [](QWidget *modal) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    };
}
