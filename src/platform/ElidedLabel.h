#pragma once

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QStringList>

namespace qvx {

// A label that wraps its text to at most a given number of lines and always takes that height, so
// a long text never pushes what lies below it; text that does not fit ends in "...", and then the
// whole text is the tooltip. text() and the accessible name stay the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
  public:
    ElidedLabel(const QString& text, int maxLines, QWidget* parent = nullptr);

    // Shows text, with the tooltip it needs.
    void setTitle(const QString& text);
    bool isElided() const;
    // The lines as drawn at the label's width.
    QStringList shownLines() const;

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QStringList layOut(bool* elided) const;
    int lineWidth() const;
    void updateHeight();
    void updateToolTip();

    int m_maxLines;
    // Whether each title shown so far is cut, at m_knownWidth in m_knownFont: a title shown again
    // is not laid out again to choose its tooltip.
    QHash<QString, bool> m_knownElided;
    int m_knownWidth = -1;
    QFont m_knownFont;
};

} // namespace qvx
