/*
 * Nests elements with a stack of open ones: each new element goes under the innermost open
 * element, or under the parent when none is open.
 */
#include "model/domelementwriter.h"

void DomElementWriter::startElement(const QString &tag)
{
    QDomElement element = document.createElement(tag);
    (open.isEmpty() ? parent : open.last()).appendChild(element);
    if (open.isEmpty() && first.isNull())
        first = element;
    open.append(element);
}

void DomElementWriter::attribute(const QString &name, const QString &value)
{
    open.last().setAttribute(name, value);
}

void DomElementWriter::endElement()
{
    open.removeLast();
}
