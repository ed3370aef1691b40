#include "settings/templatemenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "settings/templateiterator.h"

TemplateMenu::TemplateMenu(QMenu *menu, QActionGroup *group, QAction *separator, QAction *removeAction)
    : menu(menu)
    , group(group)
    , separator(separator)
    , removeAction(removeAction)
{
}

QList<QAction *> TemplateMenu::rebuild() const
{
    const QList<QAction *> old = group->actions();
    for (QAction *action : old) {
        group->removeAction(action);
        delete action;
    }

    QList<QAction *> created;
    int entries = 0;
    TemplateIterator templates;
    QString entry;
    QString name;
    QString script;
    while (templates.next(entry, name, script)) {
        ++entries;
        // Entries without a name or a script only come from a hand-edited settings file.
        if (entry.isEmpty() || name.isEmpty() || script.isEmpty())
            continue;
        auto *action = new QAction(name, group);
        group->addAction(action);
        action->setData(entry);
        menu->addAction(action);
        created.append(action);
    }

    // Remove stays usable while the store holds any entry, even one the menu skipped.
    separator->setVisible(entries > 0);
    removeAction->setEnabled(entries > 0);
    return created;
}
