#include "model/domwriter.h"

#include <algorithm>

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QVarLengthArray>

namespace {

// Rank of an attribute in the written order; the attributes the format knows come first.
int attributeRank(const QString &name)
{
    static const QString known[] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("value"),
                                    QStringLiteral("name")};
    for (int i = 0; i < 4; ++i) {
        if (name == known[i])
            return i;
    }
    return 4;
}

bool attributeLess(const QDomNode &a, const QDomNode &b)
{
    const int rankA = attributeRank(a.nodeName());
    const int rankB = attributeRank(b.nodeName());
    if (rankA != rankB)
        return rankA < rankB;
    return a.nodeName() < b.nodeName();
}

// Characters that XML 1.0 cannot carry, not even as character references.
bool isForbiddenInXml(char16_t c)
{
    return (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) || c == 0xFFFE || c == 0xFFFF;
}

} // namespace

QByteArray DomWriter::write(const QDomDocument &document)
{
    QByteArray out;
    DomWriter writer(&out);
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling())
        writer.writeNode(node, 0);
    return out;
}

void DomWriter::writeNode(const QDomNode &node, int depth)
{
    if (node.isText()) {
        // Character data keeps its exact content; only markup characters are escaped.
        writeEscaped(node.nodeValue(), false);
        return;
    }
    if (!node.isElement())
        return;

    const QDomElement element = node.toElement();
    out->append(QByteArray(depth * 4, ' '));
    out->append('<');
    out->append(element.tagName().toUtf8());

    const QDomNamedNodeMap attributes = element.attributes();
    QVarLengthArray<QDomNode, 4> ordered;
    for (int i = 0; i < attributes.count(); ++i)
        ordered.append(attributes.item(i));
    std::sort(ordered.begin(), ordered.end(), attributeLess);
    for (const QDomNode &attribute : ordered) {
        out->append(' ');
        out->append(attribute.nodeName().toUtf8());
        out->append("=\"");
        writeEscaped(attribute.nodeValue(), true);
        out->append('"');
    }

    if (!element.hasChildNodes()) {
        out->append("/>\n");
        return;
    }
    // Mixed content is written inline, as indentation would change the text.
    bool onlyElements = true;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText())
            onlyElements = false;
    }
    out->append(onlyElements ? ">\n" : ">");
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        writeNode(child, onlyElements ? depth + 1 : 0);
    if (onlyElements)
        out->append(QByteArray(depth * 4, ' '));
    out->append("</");
    out->append(element.tagName().toUtf8());
    out->append(">\n");
}

void DomWriter::writeEscaped(const QString &text, bool inAttribute)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case '&': escaped += QLatin1String("&amp;"); break;
        case '<': escaped += QLatin1String("&lt;"); break;
        case '>': escaped += QLatin1String("&gt;"); break;
        case '"': escaped += inAttribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
        // A reader normalises raw white space in attribute values to spaces.
        case '\n': escaped += inAttribute ? QLatin1String("&#xa;") : QLatin1String("\n"); break;
        case '\r': escaped += QLatin1String("&#xd;"); break;
        case '\t': escaped += inAttribute ? QLatin1String("&#x9;") : QLatin1String("\t"); break;
        default:
            // A forbidden character would make the whole document unreadable; it becomes the
            // replacement character, the same way everywhere the text occurs.
            escaped += isForbiddenInXml(c) ? QChar(QChar::ReplacementCharacter) : ch;
        }
    }
    out->append(escaped.toUtf8());
}
