#pragma once

#include <memory>
#include <vector>

#include <QGraphicsItem>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QGraphicsTextItem;
class QTextLayout;

// The name label of a component: plain text measured and drawn exactly as a QGraphicsTextItem
// shows it (a margin of 4 around the text, one paragraph per line), without the text document
// and editing machinery each such item carries, which cost more time and memory than all the
// rest of a component. Text with right-to-left parts, whose paragraphs a document aligns by
// rules of its own, is shown by a QGraphicsTextItem child instead. A text that is not empty
// lies on a light plate that fills the label's rectangle but for a unit all round.
class ComponentLabel : public QGraphicsItem
{
public:
    explicit ComponentLabel(QGraphicsItem *parent);
    ~ComponentLabel() override;

    // The text as a plain-text document gives it back: the line and paragraph separators it
    // knows (\r\n, \r, U+2028, U+2029) read as \n, no-break spaces as plain spaces.
    QString text() const { return plain; }
    void setText(const QString &text);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // Lays the paragraphs out when the label is first measured or drawn.
    void layOut() const;

    QString plain;
    QStringList paragraphTexts;
    // Filled by layOut: one laid-out paragraph per line of the text, and the label's size.
    mutable std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    mutable QSizeF size;
    mutable bool laidOut = false;
    // Only for right-to-left text; a child item, deleted with the label.
    QGraphicsTextItem *textItem = nullptr;
};
