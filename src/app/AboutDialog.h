/*
 * Builds its widgets in code and fills them once from the state and the given icon, so a language
 * change shows only in a box made afterwards.
 */
#pragma once

#include "model/AppState.h"

#include <QDialog>
#include <QIcon>

class QFrame;
class QLabel;

namespace qvx {

// The About box: product title, version line, translation credit.
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    AboutDialog(AppState& state, const QIcon& windowIcon, QWidget* mainWindow);

    QLabel* m_productIcon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_titleShadow = nullptr;
    QLabel* m_versionLine = nullptr;
    QLabel* m_markShadow = nullptr;
    QLabel* m_mark = nullptr;
    QLabel* lblCredits = nullptr;
    QFrame* m_border = nullptr;

  protected:
    // Consumes each key press it sees, closing on Escape; a double-click closes too.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateLayout();
    void Form_Load();

    AppState& m_state;
    QIcon m_icon;
};

} // namespace qvx
