#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

#include "settings/settingsstore.h"
#include "support/filechoice.h"
#include "support/strayboxguard.h"

// Helpers for the settings tests: acting on modal dialogs from a timer while the code under
// test blocks in exec(), and a private current directory with files in it.
namespace ModalAnswer {

// Calls act with the active modal widget once it is a Dialog; gives up after about a minute
// (a loaded machine may take seconds to show a file dialog).
template <typename Dialog>
void whenModal(std::function<void(Dialog *)> act, int triesLeft = 6000)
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
    QString detail; // the informative text below the text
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
        message->detail = box->informativeText();
        message->icon = box->icon();
        message->buttons = box->buttons().size();
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(0);
    });
}

// The folders a file dialog may start in, one row each, with the last document recorded
// (relative to the current folder; made on disk when documentOnDisk is set): the folder
// remembered (made here as `remembered`) wins; without one, or when it is gone, the folder of
// the last document; without that, the home folder. "@" in startDir stands for the current
// folder and "~" for the home folder.
inline void addStartFolderRows(const QString &remembered)
{
    QTest::addColumn<QString>("storedDir");
    QTest::addColumn<QString>("lastDocument");
    QTest::addColumn<bool>("documentOnDisk");
    QTest::addColumn<QString>("startDir");
    QTest::addRow("remembered folder") << remembered << "networks/grid.net" << true << "@/" + remembered;
    QTest::addRow("nothing remembered, no document") << "" << "" << false << "~";
    QTest::addRow("nothing remembered: the document's folder") << "" << "networks/grid.net" << true << "@/networks";
    QTest::addRow("remembered folder gone: the document's folder")
        << "vanished" << "networks/grid.net" << true << "@/networks";
    QTest::addRow("remembered folder and document gone") << "vanished" << "gone/grid.net" << false << "~";
}

// Records the last document of a start folder row, made on disk as the row says.
inline void recordLastDocument(const QString &lastDocument, bool onDisk)
{
    if (lastDocument.isEmpty())
        return;
    const QString path = QDir::current().absoluteFilePath(lastDocument);
    if (onDisk) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("<network/>\n");
    }
    setLastOpenedDocument(path);
}

inline QString startFolder(QString startDir)
{
    return QDir(startDir.replace("@", QDir::currentPath()).replace("~", QDir::homePath())).canonicalPath();
}

// What a file dialog showed before it was answered.
struct FileDialogSeen
{
    QString caption;
    QString folder; // canonical
};

// Answers the next file dialog by choosing path, recording what it showed.
inline void chooseInFileDialog(const QString &path, FileDialogSeen *seen)
{
    whenModal<QFileDialog>([path, seen](QFileDialog *files) {
        seen->caption = files->windowTitle();
        seen->folder = files->directory().canonicalPath();
        chooseFileInDialog(files, path);
    });
}

inline void writeFile(const QString &path, const QByteArray &content = "# test\n")
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

} // namespace ModalAnswer
