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

} // namespace

bool DomWriter::attributeLess(const QString &a, const QString &b)
{
    const int rankA = attributeRank(a);
    const int rankB = attributeRank(b);
    if (rankA != rankB)
        return rankA < rankB;
    return a < b;
}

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
        appendEscaped(out, node.nodeValue(), false);
        return;
    }
    if (!node.isElement())
        return;

    const QDomElement element = node.toElement();
    out->append(depth * 4, ' ');
    out->append('<');
    out->append(element.tagName().toUtf8());

    const QDomNamedNodeMap attributes = element.attributes();
    QVarLengthArray<QDomNode, 4> ordered;
    for (int i = 0; i < attributes.count(); ++i)
        ordered.append(attributes.item(i));
    std::sort(ordered.begin(), ordered.end(),
              [](const QDomNode &a, const QDomNode &b) { return attributeLess(a.nodeName(), b.nodeName()); });
    for (const QDomNode &attribute : ordered) {
        out->append(' ');
        out->append(attribute.nodeName().toUtf8());
        out->append("=\"");
        appendEscaped(out, attribute.nodeValue(), true);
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
        out->append(depth * 4, ' ');
    out->append("</");
    out->append(element.tagName().toUtf8());
    out->append(">\n");
}

void DomWriter::appendEscaped(QByteArray *out, const QString &text, bool inAttribute)
{
    // XML 1.0 cannot carry U+FFFE, U+FFFF and the control characters other than tab, line feed
    // and carriage return, not even as character references: each becomes the replacement
    // character, the same way everywhere it occurs, rather than make the document unreadable.
    // Everything else to escape is ASCII, so the text is escaped byte by byte in its UTF-8 form.
    QString allowed = text;
    allowed.replace(QChar(0xFFFE), QChar::ReplacementCharacter);
    allowed.replace(QChar(0xFFFF), QChar::ReplacementCharacter);
    const QByteArray utf8 = allowed.toUtf8();
    const char *plainStart = utf8.constData();
    const auto flushPlain = [&](const char *upTo) {
        out->append(plainStart, upTo - plainStart);
        plainStart = upTo + 1;
    };
    for (const char *c = utf8.constData(), *end = c + utf8.size(); c != end; ++c) {
        const char *escape = nullptr;
        switch (*c) {
        case '&': escape = "&amp;"; break;
        case '<': escape = "&lt;"; break;
        case '>': escape = "&gt;"; break;
        case '"': escape = inAttribute ? "&quot;" : nullptr; break;
        // A reader normalises raw white space in attribute values to spaces.
        case '\n': escape = inAttribute ? "&#xa;" : nullptr; break;
        case '\r': escape = "&#xd;"; break;
        case '\t': escape = inAttribute ? "&#x9;" : nullptr; break;
        default:
            if (uchar(*c) < 0x20)
                escape = "\xef\xbf\xbd"; // the replacement character
        }
        if (escape) {
            flushPlain(c);
            out->append(escape);
        }
    }
    out->append(plainStart, utf8.constData() + utf8.size() - plainStart);
}
