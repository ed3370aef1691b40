/*
 * Turns nested startElement, attribute and endElement calls into indented text. A start tag waits
 * in open, startPending and attributes until the next startElement writes it ending in ">", or
 * endElement writes it ending in "/>". Each endElement must match an earlier startElement.
 */
#include "model/textelementwriter.h"

#include <algorithm>

#include "model/domwriter.h"

void TextElementWriter::startElement(const QString &tag)
{
    // A child begins, so the parent's held tag is written in its open form before the child's
    // attributes replace its own.
    if (startPending)
        writeStartTag(false);
    open.append(tag);
    startPending = true;
    attributes.clear();
}

void TextElementWriter::attribute(const QString &name, const QString &value)
{
    attributes.append({name, value});
}

void TextElementWriter::endElement()
{
    if (startPending) {
        writeStartTag(true);
    } else {
        // The indent comes from the depth before removal: the outermost element (open.size() 1)
        // gets none, its child 4 spaces.
        out->append((open.size() - 1) * 4, ' ');
        out->append("</");
        out->append(open.last().toUtf8());
        out->append(">\n");
    }
    open.removeLast();
}

void TextElementWriter::writeStartTag(bool empty)
{
    startPending = false;
    out->append((open.size() - 1) * 4, ' ');
    out->append('<');
    out->append(open.last().toUtf8());
    // stable_sort keeps attributes that compare equal in the order they were given.
    std::stable_sort(attributes.begin(), attributes.end(),
                     [](const auto &a, const auto &b) { return DomWriter::attributeLess(a.first, b.first); });
    for (const auto &[name, value] : std::as_const(attributes)) {
        out->append(' ');
        out->append(name.toUtf8());
        out->append("=\"");
        DomWriter::appendEscaped(out, value, true);
        out->append('"');
    }
    out->append(empty ? "/>\n" : ">\n");
}
