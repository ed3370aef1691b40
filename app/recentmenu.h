#pragma once

#include <QObject>
#include <QString>

class QMenu;

// Fills File > Open Recent from the recent documents each time it opens, so that it shows
// what every window has opened or saved until then. Entries are numbered for the keyboard
// and show the file name with its folder; Clear List empties the list.
class RecentMenu : public QObject
{
    Q_OBJECT

public:
    explicit RecentMenu(QMenu *menu);

    // Rebuilds the entries from the settings.
    void rebuild();

Q_SIGNALS:
    void documentChosen(const QString &path);

private:
    QMenu *menu;
};
