/*
 * Wraps a text to a fixed number of lines and cuts the last one with an ellipsis. layOut does the
 * measuring for the tooltip, for isElided and for painting, so these agree on what is cut. The
 * height depends on the font and line count, not on the text; a resize renews the tooltip, and
 * setTitle remembers its results for one width and font.
 */
#include "platform/ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace qvx {

ElidedLabel::ElidedLabel(const QString& text, int maxLines, QWidget* parent)
    : QLabel(text, parent), m_maxLines(qMax(1, maxLines))
{
    setWordWrap(true);
    // As plain text, markup characters are shown literally, which is also how layOut measures
    // them.
    setTextFormat(Qt::PlainText);
    updateHeight();
}

void ElidedLabel::setTitle(const QString& text)
{
    setText(text);
    // Whether a title is cut depends on width and font, so a change in either makes the remembered
    // answers void.
    if (m_knownWidth != lineWidth() || m_knownFont != font()) {
        m_knownElided.clear();
        m_knownWidth = lineWidth();
        m_knownFont = font();
    }
    auto known = m_knownElided.constFind(text);
    if (known == m_knownElided.cend()) {
        // A game list holds a few hundred titles; far more means they come from elsewhere.
        if (m_knownElided.size() >= 1024)
            m_knownElided.clear();
        // isElided measures text(), so setText must already have run with this title.
        known = m_knownElided.insert(text, isElided());
    }
    setToolTip(*known ? text : QString());
    update();
}

bool ElidedLabel::isElided() const
{
    bool elided = false;
    layOut(&elided);
    return elided;
}

QStringList ElidedLabel::shownLines() const
{
    return layOut(nullptr);
}

int ElidedLabel::lineWidth() const
{
    return qMax(1, contentsRect().width() - 2 * margin());
}

// Breaks the text line by line until the last allowed line, which takes the whole remainder. With
// two lines, the first wraps normally and the second gets everything after it, elided if too wide.
// elided may be null when only the lines are wanted.
QStringList ElidedLabel::layOut(bool* elided) const
{
    const int width = lineWidth();
    const QString whole = text();
    QTextLayout layout(whole, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    bool cut = false;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == m_maxLines - 1) {
            // The last line holds the rest, cut with "..." when it is longer than the room.
            const QString rest = whole.mid(line.textStart());
            const QString shown = fontMetrics().elidedText(rest, Qt::ElideRight, width);
            cut = shown != rest;
            lines.append(shown);
            break;
        }
        lines.append(whole.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    if (elided)
        *elided = cut;
    return lines;
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateHeight();
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    // QLabel can draw a text that fits, but it would not add the ellipsis to a wrapped one, so cut
    // texts are drawn by hand.
    if (!isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QStringList lines = layOut(nullptr);
    const int lineHeight = fontMetrics().lineSpacing();
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Centres the block of lines vertically: two lines of 15 in an area 40 high start 5 below its
    // top.
    area.setTop(area.top() + (area.height() - lineHeight * int(lines.size())) / 2);
    for (const QString& line : lines) {
        const QRect row(area.left(), area.top(), area.width(), lineHeight);
        style()->drawItemText(&painter, row, (alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                              palette(), isEnabled(), line, foregroundRole());
        area.setTop(area.top() + lineHeight);
    }
}

void ElidedLabel::updateHeight()
{
    const int frame = contentsMargins().top() + contentsMargins().bottom() + 2 * margin();
    // Two lines with a spacing of 15 and no margins give a height of 32.
    setFixedHeight(m_maxLines * fontMetrics().lineSpacing() + frame + 2);
}

void ElidedLabel::updateToolTip()
{
    setToolTip(isElided() ? text() : QString());
}

} // namespace qvx
