/*
 * Filters a widget's tooltip events and shows the text literally, without reading it as markup. In
 * an item view, the tip of the item under the pointer comes before the widget's own.
 */
#include "platform/PlainToolTips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

namespace qvx {

namespace {

class PlainToolTipFilter : public QObject {
  public:
    // The widget is also the filter's parent, so the filter is deleted with it.
    explicit PlainToolTipFilter(QWidget* widget) : QObject(widget), m_widget(widget) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        QString text;
        auto* view = qobject_cast<QAbstractItemView*>(m_widget);
        // Only events from the viewport have positions that indexAt understands.
        if (view && watched == view->viewport())
            text = view->indexAt(help->pos()).data(Qt::ToolTipRole).toString();
        if (text.isEmpty())
            text = m_widget->toolTip();
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // The conversion escapes markup characters, so "<b>" appears as typed.
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap),
                           qobject_cast<QWidget*>(watched));
        return true;
    }

  private:
    QWidget* m_widget;
};

} // namespace

void ShowToolTipsAsPlainText(QWidget* widget)
{
    auto* filter = new PlainToolTipFilter(widget);
    widget->installEventFilter(filter);
    // An item view receives its mouse-related events on the viewport, so that needs the filter
    // too.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget))
        view->viewport()->installEventFilter(filter);
}

} // namespace qvx
