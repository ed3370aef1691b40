#pragma once

#include <QString>
#include <QStringList>

// The list behind File > Open Recent: the documents last opened or saved, newest first, each
// once, at most MaxCount of them, kept in the settings store.
class RecentDocuments
{
public:
    static constexpr int MaxCount = 8;

    static QStringList list();
    // Puts the document in front (by its absolute path), dropping an older entry for the same
    // file and whatever falls off the end.
    static void add(const QString &path);
    static void remove(const QString &path);
    static void clear();
};
