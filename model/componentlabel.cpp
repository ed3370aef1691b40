#include "model/componentlabel.h"

#include <QApplication>
#include <QFont>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>
#include <QTextOption>

#include "model/textplate.h"

namespace {

// The blank a text document leaves around its text.
const qreal margin = 4;
// A line width that never wraps (QTextLayout clamps it to the widest it can handle).
const qreal unbounded = 1e7;

// Characters after which a plain-text document starts a new paragraph (\r\n counts once).
bool endsParagraph(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1;
}

// The note's type: a fifth smaller than the name's, never below 6 points.
QFont noteFont()
{
    QFont font;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(qMax(6.0, font.pointSizeF() * 0.8));
    else
        font.setPixelSize(qMax(8, qRound(font.pixelSize() * 0.8)));
    return font;
}

// A muted ink for the note, so that the name stays what the eye reads first.
const QColor noteColor(72, 80, 90);

bool needsBidiLayout(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDF:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

ComponentLabel::ComponentLabel(QGraphicsItem *parent)
    : QGraphicsItem(parent), paragraphTexts(QString())
{
}

ComponentLabel::~ComponentLabel() = default;

void ComponentLabel::setNote(const QStringList &lines)
{
    if (lines == noteLines)
        return;
    prepareGeometryChange();
    laidOut = false;
    noteLines = lines;
}

void ComponentLabel::setText(const QString &text)
{
    prepareGeometryChange();
    laidOut = false;
    delete textItem;
    textItem = nullptr;

    if (needsBidiLayout(text)) {
        textItem = new QGraphicsTextItem(this);
        textItem->setPlainText(text);
        plain = textItem->toPlainText();
        paragraphTexts.clear();
        return;
    }

    paragraphTexts.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !endsParagraph(text.at(i).unicode()))
            continue;
        paragraphTexts.append(text.mid(start, i - start));
        if (i + 1 < text.size() && text.at(i) == u'\r' && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    plain = paragraphTexts.join(u'\n');
    plain.replace(QChar::LineSeparator, u'\n');
    plain.replace(QChar::Nbsp, u' ');
}

void ComponentLabel::layOut() const
{
    if (laidOut)
        return;
    laidOut = true;
    paragraphs.clear();
    noteLayouts.clear();
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    if (textItem) {
        size = textItem->boundingRect().size();
    } else {
        layOutName(option);
    }
    bounds = QRectF(QPointF(0, 0), size);
    if (noteLines.isEmpty())
        return;
    // The note starts where the name's bottom margin would, each line centred under the name.
    const QFont font = noteFont();
    qreal y = size.height() - margin;
    qreal widest = 0;
    for (const QString &text : noteLines) {
        auto layout = std::make_unique<QTextLayout>(text, font);
        layout->setTextOption(option);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(unbounded);
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
        const qreal width = line.naturalTextWidth();
        widest = qMax(widest, width);
        layout->setPosition(QPointF((size.width() - width) / 2, y));
        y += line.height();
        noteLayouts.push_back(std::move(layout));
    }
    const qreal noteWidth = widest + 2 * margin;
    const qreal left = qMin(0.0, (size.width() - noteWidth) / 2);
    bounds = QRectF(left, 0, qMax(size.width(), noteWidth), y + margin);
}

void ComponentLabel::layOutName(const QTextOption &option) const
{
    const QFont font;
    qreal width = 0;
    qreal y = margin;
    for (const QString &text : paragraphTexts) {
        auto layout = std::make_unique<QTextLayout>(text, font);
        layout->setTextOption(option);
        layout->beginLayout();
        // A line separator inside the paragraph breaks it into several lines.
        qreal height = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(unbounded);
            line.setPosition(QPointF(0, height));
            height += line.height();
            width = qMax(width, line.naturalTextWidth());
        }
        layout->endLayout();
        layout->setPosition(QPointF(margin, y));
        y += height;
        paragraphs.push_back(std::move(layout));
    }
    size = QSizeF(width + 2 * margin, y + margin);
}

QSizeF ComponentLabel::nameSize() const
{
    layOut();
    return size;
}

QRectF ComponentLabel::boundingRect() const
{
    layOut();
    return bounds;
}

void ComponentLabel::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    layOut();
    if (plain.isEmpty() && noteLines.isEmpty())
        return;
    // Under the text, and under a right-to-left text's child item too.
    TextPlate::paint(painter, bounds, TextPlate::Label);
    painter->save();
    painter->setPen(QApplication::palette().color(QPalette::Text));
    for (const auto &paragraph : paragraphs)
        paragraph->draw(painter, QPointF(0, 0));
    painter->setPen(noteColor);
    for (const auto &line : noteLayouts)
        line->draw(painter, QPointF(0, 0));
    painter->restore();
}
