#pragma once

#include <QString>

class QComboBox;

// Walks the template entries in store order. After the last entry next() reports false once
// and the iterator starts over, so one iterator can be run again.
class TemplateIterator
{
public:
    TemplateIterator() = default;

    bool next(QString &entry, QString &name, QString &script);

    // Appends every template that has an id and a name to box (name as text, entry id as
    // Qt::UserRole data), makes the item of currentEntry current, and returns how many
    // items were added.
    int fillComboBox(QComboBox *box, const QString &currentEntry);

private:
    int position = -1;
};
