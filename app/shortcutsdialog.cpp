/*
 * Builds a read-only table of place, command and shortcut by walking the window's menu bar
 * recursively, then the window's direct child actions that sit on the window itself or in a tool
 * bar. A shared seen list keeps an action already listed from a menu out of the later pass, and
 * the order of the rows decides which rows name their place.
 */
#include "app/shortcutsdialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "model/windowtexts.h"

#include <algorithm>

namespace {

struct Row
{
    QString place;
    QAction *action;
};

// Turns a menu text into what the table shows: single '&' mnemonic marks go, '&&' becomes one '&',
// and a trailing '...' is cut; for example '&Save As...' gives 'Save As'.
QString plainText(const QString &text)
{
    QString plain = text;
    // The doubled ampersands are parked in a placeholder first, or removing the single '&' would
    // erase them too.
    plain.replace(QLatin1String("&&"), QLatin1String("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    if (plain.endsWith(QLatin1String("...")))
        plain.chop(3);
    return plain;
}

// Appends a row for each visible, non-separator action of the menu in its order, descending into
// submenus with their titles joined by ' > ', for example 'File > Open Recent'.
void collectMenu(QMenu *menu, const QString &place, QList<Row> *rows, QList<QAction *> *seen)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        if (QMenu *submenu = action->menu()) {
            collectMenu(submenu, place + QStringLiteral(" > ") + plainText(submenu->title()), rows, seen);
            continue;
        }
        // Entries made from data (recent documents, templates) have no name and no shortcut.
        if (action->objectName().isEmpty() && action->shortcut().isEmpty())
            continue;
        if (seen->contains(action))
            continue;
        seen->append(action);
        rows->append({place, action});
    }
}

} // namespace

ShortcutsDialog::ShortcutsDialog(QMainWindow *window)
    : QDialog(window)
{
    setObjectName(QStringLiteral("ShortcutsDialog"));
    setWindowTitle(WindowTexts::tr("Keyboard Shortcuts"));

    QList<Row> rows;
    QList<QAction *> seen;
    for (QAction *menuAction : window->menuBar()->actions()) {
        if (QMenu *menu = menuAction->menu())
            collectMenu(menu, plainText(menu->title()), &rows, &seen);
    }
    // Then what is reached without the menus: the tool bar, and keys the window itself
    // carries. Actions found only in context menus have no shortcut and are not listed.
    for (QAction *action : window->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (seen.contains(action) || action->isSeparator() || !action->isVisible())
            continue;
        const QList<QObject *> users = action->associatedObjects();
        // An action added to the window itself answers anywhere in it, so that case is checked
        // before the tool bar.
        if (users.contains(window)) {
            rows.append({WindowTexts::tr("Anywhere"), action});
        } else {
            const auto inToolBar = [](QObject *user) { return qobject_cast<QToolBar *>(user) != nullptr; };
            if (!std::any_of(users.cbegin(), users.cend(), inToolBar))
                continue;
            rows.append({WindowTexts::tr("Tool bar"), action});
        }
        seen.append(action);
    }

    commands = new QTableWidget(int(rows.size()), 3, this);
    commands->setObjectName(QStringLiteral("shortcutsTable"));
    commands->setHorizontalHeaderLabels(
        {WindowTexts::tr("Menu"), WindowTexts::tr("Command"), WindowTexts::tr("Shortcut")});
    commands->verticalHeader()->hide();
    commands->verticalHeader()->setDefaultSectionSize(commands->fontMetrics().height() + 8);
    commands->setShowGrid(false);
    commands->setAlternatingRowColors(true);
    commands->setEditTriggers(QAbstractItemView::NoEditTriggers);
    commands->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < rows.size(); ++r) {
        const QKeySequence key = rows[r].action->shortcut();
        // The menu is named once, on the first of its rows.
        const bool firstOfPlace = r == 0 || rows[r - 1].place != rows[r].place;
        commands->setItem(r, 0, new QTableWidgetItem(firstOfPlace ? rows[r].place : QString()));
        commands->setItem(r, 1, new QTableWidgetItem(plainText(rows[r].action->text())));
        commands->setItem(r, 2, new QTableWidgetItem(key.toString(QKeySequence::NativeText)));
    }
    // Columns first fit their contents; the shortcut column then takes the remaining width.
    commands->resizeColumnsToContents();
    commands->horizontalHeader()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(commands);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(480, 600);
}
