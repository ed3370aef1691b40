/*
 * Steps through the template entries by index, reading the list of entry ids afresh from the
 * global settings on every step, so an entry added or removed between two calls shifts which entry
 * the next index finds. fillComboBox drives next() from the first entry and keeps only entries
 * with an id and a name.
 */
#include "settings/templateiterator.h"

#include <QComboBox>
#include <QIcon>
#include <QSettings>
#include <QStringList>

#include "settings/settingsstore.h"
#include "settings/templatestore.h"

bool TemplateIterator::next(QString &entry, QString &name, QString &script)
{
    ++position;
    QSettings *store = globalSettings();
    store->beginGroup(QStringLiteral("templates/entries"));
    const QStringList entries = store->childGroups();
    store->endGroup();

    if (position < 0 || position >= entries.size()) {
        position = -1;
        return false;
    }
    entry = entries.at(position);
    readTemplateEntry(entry, name, script);
    return true;
}

int TemplateIterator::fillComboBox(QComboBox *box, const QString &currentEntry)
{
    // Starts from the first entry even when an earlier walk on this iterator stopped part way.
    position = -1;
    int added = 0;
    QString entry;
    QString name;
    QString script;
    while (next(entry, name, script)) {
        if (entry.isEmpty() || name.isEmpty())
            continue;
        box->addItem(QIcon(), name, entry);
        ++added;
        if (entry == currentEntry)
            box->setCurrentIndex(box->count() - 1);
    }
    return added;
}
