#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

// Types a name (or a whole path) into a file dialog's file name field, as the user does.
// (selectFile leaves the field alone once it has the keyboard focus, which it gets at a moment
// a test cannot know.)
inline void typeFileName(QFileDialog *files, const QString &name)
{
    if (auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(name);
    else
        files->selectFile(name);
}

// Chooses a file in an open file dialog: goes to its folder, types its name and accepts. The dialog lists folders in a thread
// of its own; while that thread is busy (a loaded machine, a test suite running in parallel)
// accept() can find a folder still selected, enter it and stay open. The choice is then made
// again shortly after, until the dialog has closed or gone.
inline void chooseFileInDialog(QPointer<QFileDialog> dialog, const QString &path, int triesLeft = 200)
{
    if (!dialog || !dialog->isVisible())
        return;
    const QFileInfo file(path);
    dialog->setDirectory(file.absolutePath());
    typeFileName(dialog, file.fileName());
    static_cast<QDialog *>(dialog.data())->accept();
    if (dialog && dialog->isVisible() && triesLeft > 0) {
        QTimer::singleShot(50, qApp, [dialog, path, triesLeft] { chooseFileInDialog(dialog, path, triesLeft - 1); });
    }
}
