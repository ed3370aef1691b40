/*
 * Keeps the recent-documents list in the settings store, newest first and at most MaxCount paths.
 * Every path is made absolute and cleaned before use, so one file reached by two spellings is
 * stored once.
 */
#include "settings/recentdocuments.h"

#include <QDir>
#include <QFileInfo>

#include "settings/settingsstore.h"

namespace {

QString absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QStringList RecentDocuments::list()
{
    // Capped on reading too, whatever the store holds.
    return recentDocuments().mid(0, MaxCount);
}

void RecentDocuments::add(const QString &path)
{
    const QString entry = absolute(path);
    QStringList documents = recentDocuments();
    // An open path moves to the front: adding B to [A, B, C] gives [B, A, C].
    documents.removeAll(entry);
    documents.prepend(entry);
    setRecentDocuments(documents.mid(0, MaxCount));
}

void RecentDocuments::remove(const QString &path)
{
    QStringList documents = recentDocuments();
    // The store is written only when something was removed.
    if (documents.removeAll(absolute(path)) > 0)
        setRecentDocuments(documents);
}

void RecentDocuments::clear()
{
    setRecentDocuments(QStringList());
}
