#pragma once

#include <QList>

class QAction;
class QActionGroup;
class QMenu;

// Keeps the template actions of the Templates menu in step with the template store: one
// action per template, in store order, below Add, Remove and the separator that follows them,
// so that the commands never move as templates come and go.
class TemplateMenu
{
public:
    TemplateMenu(QMenu *menu, QActionGroup *group, QAction *separator, QAction *removeAction);

    // Deletes the old template actions and creates new ones (owned by the group, the entry id
    // as data); returns them so that the caller can connect them.
    QList<QAction *> rebuild() const;

private:
    QMenu *menu;
    QActionGroup *group;
    QAction *separator;
    QAction *removeAction;
};
