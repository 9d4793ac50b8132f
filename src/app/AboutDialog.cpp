#include "app/AboutDialog.h"

#include "app/core/MainWindowOps.h"
#include "platform/WindowLook.h"
#include "text/core/MessageCatalog.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace qvx {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

AboutDialog::AboutDialog(AppState& state, const QIcon& windowIcon, QWidget* mainWindow)
    : QDialog(mainWindow), m_state(state), m_icon(windowIcon)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("About"));
    CreateLayout();
    Form_Load();
    // Sized after the picture and texts are in, so none of them is cut.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
    // Key preview and double-click on any element: the box sees them before its controls.
    InstallKeyPreview(*this, *this);
}

void AboutDialog::CreateLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    m_border = new QFrame(this);
    m_border->setObjectName(QStringLiteral("Shape1"));
    m_border->setFrameShape(QFrame::Box);
    m_border->setFrameShadow(QFrame::Sunken);
    outer->addWidget(m_border);

    auto* inner = new QVBoxLayout(m_border);
    inner->setContentsMargins(24, 18, 24, 18);
    inner->setSpacing(8);
    m_productIcon = MakeLabel(m_border, "Image1");
    m_productIcon->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_productIcon);

    // The title and its shadow share one area: the shadow sits a little left of and below it.
    auto* titleArea = new QWidget(m_border);
    titleArea->setObjectName(QStringLiteral("titleArea"));
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.0);
    m_titleShadow = MakeLabel(titleArea, "Label2", QStringLiteral("Quorvantix UI"));
    m_title = MakeLabel(titleArea, "Label1", QStringLiteral("Quorvantix UI"));
    m_markShadow = MakeLabel(titleArea, "Label5", QStringLiteral("\u00AE"));
    m_mark = MakeLabel(titleArea, "Label6", QStringLiteral("\u00AE"));
    for (QLabel* label : {m_title, m_titleShadow, m_markShadow, m_mark}) {
        label->setFont(titleFont);
        label->adjustSize();
    }
    // Palette roles, so the title reads in light and dark colour schemes alike: the title in the link
    // colour, its shadow in a shade between the window and its text.
    for (QLabel* shadow : {m_titleShadow, m_markShadow})
        shadow->setForegroundRole(QPalette::Mid);
    for (QLabel* title : {m_title, m_mark})
        title->setForegroundRole(QPalette::Link);
    const int w = m_title->width();
    m_title->move(2, 0);
    m_titleShadow->move(0, 2);
    m_mark->move(2 + w, 0);
    m_markShadow->move(w, 2);
    titleArea->setFixedSize(w + m_mark->width() + 4, m_title->height() + 4);
    inner->addWidget(titleArea, 0, Qt::AlignHCenter);

    m_versionLine = MakeLabel(m_border, "Label4");
    m_versionLine->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_versionLine);
    lblCredits = MakeLabel(m_border, "lblCredits");
    lblCredits->setAlignment(Qt::AlignCenter);
    lblCredits->setWordWrap(true);
    inner->addWidget(lblCredits);
}

void AboutDialog::Form_Load()
{
    m_versionLine->setText(
        VersionLine(m_state.Language, QVX_VERSION_MAJOR, QVX_VERSION_MINOR, QVX_VERSION_REVISION));
    m_productIcon->setPixmap(m_icon.pixmap(48, 48));
    m_productIcon->setMinimumSize(48, 48);
    lblCredits->setText(LocalText(m_state.Language, msg::PortugueseCredit));
    // An empty credit line would only leave a gap.
    lblCredits->setVisible(!lblCredits->text().isEmpty());
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        reject();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            reject();
        return true; // other keys do nothing
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qvx
