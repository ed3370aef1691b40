#include "app/userguidewindow.h"

#include <QFileInfo>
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
}

bool UserGuideWindow::open(const QString &page)
{
    const QFileInfo file(page);
    if (!file.isFile() || !file.isReadable())
        return false;
    view->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    return true;
}
