#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

class ItemSet;
class QIODevice;

// The XML form of a network: a root element "network" named after the network, holding one
// element per item. Builds, parses and writes whole documents; the items read and write their
// own elements (load and save) and ItemSet::loadItems turns a parsed document into items.
class NetworkDocument
{
public:
    struct ParseError
    {
        QString message;
        int line = 0;
        int column = 0;
    };

    // Every item of the set, in ascending id, under a root element "network" with the name.
    static QDomDocument build(const ItemSet &items, const QString &name);

    // The document's bytes: indented by 4, no XML declaration, UTF-8, attributes in a fixed
    // order, so the same document always gives the same bytes.
    static QByteArray toXml(const QDomDocument &document);

    // Parses with namespace processing. Internal entities are expanded within Qt's limit, so a
    // document built to expand without end is refused with a parse error.
    static bool parse(QIODevice *device, QDomDocument *document, ParseError *error);

    // Replaces the file at path with content. The old file stays intact until the new content
    // is completely on disk; on failure, false with the file's error text.
    static bool writeFile(const QString &path, const QByteArray &content, QString *errorText);
};
