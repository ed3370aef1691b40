#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <functional>

#include "model/networkcontent.h"
#include "model/routingrule.h"

class ItemSet;
class QIODevice;

// The XML form of a network: a root element "network" named after the network, holding one
// element per item. Writes documents from the items' own elements (save), one item after the
// other, or builds them whole; reads documents into a NetworkContent, which
// ItemSet::loadItems turns into items.
class NetworkDocument
{
public:
    struct ParseError
    {
        QString message;
        int line = 0;
        int column = 0;
        // Set when the progress callback stopped the reading; the message is then empty.
        bool cancelled = false;
    };

    // Every item of the set, in ascending id, under a root element "network" with the name,
    // and the routing rule when it is not the default (a readers of earlier versions ignore).
    static QDomDocument build(const ItemSet &items, const QString &name,
                              RoutingRule::Rule rule = RoutingRule::Shortest);

    // The document's bytes: indented by 4, no XML declaration, UTF-8, attributes in a fixed
    // order, so the same document always gives the same bytes.
    static QByteArray toXml(const QDomDocument &document);

    // The bytes of the document that build makes, written as text straight from the items, to
    // the device a piece at a time: no tree of the document is made. False, with the device's
    // error string to tell why, when the device refuses a write.
    static bool write(QIODevice *device, const ItemSet &items, const QString &name,
                      RoutingRule::Rule rule = RoutingRule::Shortest);
    // The same bytes, in memory.
    static QByteArray toXml(const ItemSet &items, const QString &name, RoutingRule::Rule rule = RoutingRule::Shortest);

    // Reads the whole document, with namespace processing, in time and memory proportional to
    // its size. Internal entities are expanded within Qt's limit, so a document built to expand
    // without end is refused with a parse error; external entities are never fetched. On
    // failure, content is left empty and error holds the parser's message and position.
    // progress, when given, hears of the bytes read out of the device's size.
    static bool parse(QIODevice *device, NetworkContent *content, ParseError *error,
                      const LoadProgress &progress = LoadProgress());

    // Replaces the file at path with content. The old file stays intact until the new content
    // is completely on disk, except in a folder that refuses new files: there the file is
    // written in place, once the space for all of it is reserved, so that a full disk leaves
    // the old file whole. On failure, false with a text that says what went wrong.
    static bool writeFile(const QString &path, const QByteArray &content, QString *errorText);
    // The same with content that writeContent writes to the file as it makes it (returning
    // false when a write fails), so that the whole of it need not be in memory first. Where the
    // file is written in place, the content is made in memory first to know its size.
    using ContentWriter = std::function<bool(QIODevice *device)>;
    static bool writeFile(const QString &path, const ContentWriter &writeContent, QString *errorText);
};
