/*
 * Rebuilds the Open Recent menu from RecentDocuments each time the menu is about to show, turning
 * each stored path into a numbered entry that emits documentChosen with that path, or into one
 * disabled line when the list is empty.
 */
#include "app/recentmenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "model/windowtexts.h"
#include "settings/recentdocuments.h"

RecentMenu::RecentMenu(QMenu *menu)
    : QObject(menu)
    , menu(menu)
{
    // Rebuilding right away as well as on aboutToShow gives the menu its entries before it is
    // first opened.
    connect(menu, &QMenu::aboutToShow, this, &RecentMenu::rebuild);
    rebuild();
}

void RecentMenu::rebuild()
{
    menu->clear();
    const QStringList documents = RecentDocuments::list();
    if (documents.isEmpty()) {
        menu->addAction(WindowTexts::tr("No Recent Documents"))->setEnabled(false);
        return;
    }
    int number = 0;
    for (const QString &path : documents) {
        const QFileInfo file(path);
        QString name = file.fileName();
        // Doubling '&' keeps a file name such as a&b.net from being read as a mnemonic, so the
        // only mnemonic of the entry is its number.
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QString folder = QDir::toNativeSeparators(file.absolutePath());
        folder.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *action = menu->addAction(QStringLiteral("&%1 %2  (%3)").arg(++number).arg(name, folder));
        action->setData(path);
        action->setStatusTip(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this, [this, path] { Q_EMIT documentChosen(path); });
    }
    menu->addSeparator();
    connect(menu->addAction(WindowTexts::tr("&Clear List")), &QAction::triggered, this, &RecentDocuments::clear);
}
