#include "model/runmessage.h"

#include <QFont>
#include <QTextDocument>

#include "model/textplate.h"
#include "model/windowtexts.h"

RunMessage::RunMessage(QGraphicsItem *parent)
    : QGraphicsTextItem(parent)
{
    QFont italic = font();
    italic.setItalic(true);
    setFont(italic);
    setDefaultTextColor(QColor(80, 55, 0));
    // One unit more than the usual margin leaves room for the plate's strip left of the text.
    document()->setDocumentMargin(5);
    setToolTip(WindowTexts::tr("Message from the last run; Simulation > Clear removes it"));
}

void RunMessage::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (document()->isEmpty())
        return;
    TextPlate::paint(painter, boundingRect(), TextPlate::RunMessage);
    QGraphicsTextItem::paint(painter, option, widget);
}
