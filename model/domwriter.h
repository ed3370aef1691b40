#pragma once

#include <QByteArray>

class QDomDocument;
class QDomElement;
class QDomNode;

// Writes a DOM tree as UTF-8 XML indented by 4 spaces per level, without an XML declaration.
// Unlike QDomDocument::save, whose attribute order changes from run to run, attributes come in
// a fixed order (x, y, value, name, then any others alphabetically), so the same tree always
// gives the same bytes. Elements and text are written; comments, processing instructions and
// the like are not part of a network document and are left out. A large document can be
// written a piece at a time, each appended to the output as it comes: the tags of an element
// whose children are written one after the other, then each child.
class DomWriter
{
public:
    static QByteArray write(const QDomDocument &document);

    explicit DomWriter(QByteArray *out) : out(out) {}

    // An element with everything in it, or a text, at a nesting depth.
    void writeNode(const QDomNode &node, int depth);
    // The start tag of an element whose element children follow, at depth + 1; its end tag.
    void writeStartTag(const QDomElement &element, int depth);
    void writeEndTag(const QDomElement &element, int depth);
    // The element written without any children ("<tag .../>").
    void writeEmptyElement(const QDomElement &element, int depth);

private:
    // The indentation, "<", the tag and the attributes: what every start tag begins with.
    void openTag(const QDomElement &element, int depth);
    void writeEscaped(const QString &text, bool inAttribute);

    QByteArray *out;
};
