#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "support/strayboxguard.h"

// Helpers for the settings tests: acting on modal dialogs from a timer while the code under
// test blocks in exec(), and a private current directory with files in it.
namespace ModalAnswer {

// Calls act with the active modal widget once it is a Dialog; gives up after about 5 s.
template <typename Dialog>
void whenModal(std::function<void(Dialog *)> act, int triesLeft = 500)
{
    QTimer::singleShot(10, qApp, [act, triesLeft] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget()))
            act(dialog);
        else if (triesLeft > 0)
            whenModal<Dialog>(act, triesLeft - 1);
    });
}

// What a message box showed, filled in when it is answered.
struct Message
{
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// Records the next message box into message and closes it with its OK button.
inline void answerMessage(Message *message)
{
    whenModal<QMessageBox>([message](QMessageBox *box) {
        message->shown = true;
        message->title = box->windowTitle();
        message->text = box->text();
        message->icon = box->icon();
        message->buttons = box->buttons().size();
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(0);
    });
}

inline void writeFile(const QString &path, const QByteArray &content = "# test\n")
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

} // namespace ModalAnswer
