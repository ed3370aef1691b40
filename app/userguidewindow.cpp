#include "app/userguidewindow.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "model/windowtexts.h"

UserGuideWindow::UserGuideWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , view(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("UserGuideWindow"));
    setWindowTitle(WindowTexts::tr("Tarvello User Guide"));
    view->setObjectName(QStringLiteral("guideBrowser"));
    view->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    resize(640, 720);
    // A window one reads and puts away with Escape, as dialogs are; the page has the keys.
    view->installEventFilter(this);
}

bool UserGuideWindow::open(const QString &page)
{
    const QFileInfo file(page);
    if (!file.isFile() || !file.isReadable())
        return false;
    view->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    return true;
}

bool UserGuideWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != view || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
        return QWidget::eventFilter(watched, event);
    // The main window's Escape (cancel a gesture, clear the simulation display) is not the
    // guide's: taking the key first keeps it from there.
    event->accept();
    if (event->type() == QEvent::KeyPress)
        close();
    return true;
}
