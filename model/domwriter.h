#pragma once

#include <QByteArray>

class QDomDocument;
class QDomNode;
class QString;

// Writes a DOM tree as UTF-8 XML indented by 4 spaces per level, without an XML declaration.
// Unlike QDomDocument::save, whose attribute order changes from run to run, attributes come in
// a fixed order (x, y, value, name, then any others alphabetically), so the same tree always
// gives the same bytes. Elements and text are written; comments, processing instructions and
// the like are not part of a network document and are left out.
class DomWriter
{
public:
    static QByteArray write(const QDomDocument &document);

    // Whether an attribute named a comes before one named b.
    static bool attributeLess(const QString &a, const QString &b);
    // Appends text to out with the characters that XML cannot carry as they are escaped.
    static void appendEscaped(QByteArray *out, const QString &text, bool inAttribute);

private:
    explicit DomWriter(QByteArray *out) : out(out) {}

    void writeNode(const QDomNode &node, int depth);

    QByteArray *out;
};
