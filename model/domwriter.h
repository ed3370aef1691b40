#pragma once

#include <QByteArray>

class QDomDocument;
class QDomNode;

// Writes a DOM tree as UTF-8 XML indented by 4 spaces per level, without an XML declaration.
// Unlike QDomDocument::save, whose attribute order changes from run to run, attributes come in
// a fixed order (x, y, value, name, then any others alphabetically), so the same tree always
// gives the same bytes. Elements and text are written; comments, processing instructions and
// the like are not part of a network document and are left out.
class DomWriter
{
public:
    static QByteArray write(const QDomDocument &document);

private:
    explicit DomWriter(QByteArray *out) : out(out) {}

    void writeNode(const QDomNode &node, int depth);
    void writeEscaped(const QString &text, bool inAttribute);

    QByteArray *out;
};
