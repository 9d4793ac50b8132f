/*
 * A dialog whose constructor makes the labels, fills them, then fixes its size and installs the
 * key filter, in that order.
 */
#pragma once

#include "model/AppState.h"

#include <QDialog>
#include <QIcon>

class QFrame;
class QLabel;

namespace qvx {

// The About box: product title, version line, translation credit.
class Form3 : public QDialog {
    Q_OBJECT
  public:
    Form3(AppState& state, const QIcon& windowIcon, QWidget* mainWindow);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblCredits = nullptr;
    QFrame* Shape1 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateLayout();
    // Needs the labels CreateLayout makes, and runs before the size is fixed so that sizeHint
    // counts the texts.
    void Form_Load();

    AppState& m_state;
    QIcon m_icon;
};

} // namespace qvx
