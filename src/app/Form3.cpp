#include "app/Form3.h"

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

Form3::Form3(AppState& state, const QIcon& windowIcon, QWidget* mainWindow)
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

void Form3::CreateLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setFrameShadow(QFrame::Sunken);
    outer->addWidget(Shape1);

    auto* inner = new QVBoxLayout(Shape1);
    inner->setContentsMargins(24, 18, 24, 18);
    inner->setSpacing(8);
    Image1 = MakeLabel(Shape1, "Image1");
    Image1->setAlignment(Qt::AlignCenter);
    inner->addWidget(Image1);

    // The title and its shadow share one area: the shadow sits a little left of and below it.
    auto* titleArea = new QWidget(Shape1);
    titleArea->setObjectName(QStringLiteral("titleArea"));
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.0);
    Label2 = MakeLabel(titleArea, "Label2", QStringLiteral("Quorvantix UI"));
    Label1 = MakeLabel(titleArea, "Label1", QStringLiteral("Quorvantix UI"));
    Label5 = MakeLabel(titleArea, "Label5", QStringLiteral("\u00AE"));
    Label6 = MakeLabel(titleArea, "Label6", QStringLiteral("\u00AE"));
    for (QLabel* label : {Label1, Label2, Label5, Label6}) {
        label->setFont(titleFont);
        label->adjustSize();
    }
    // Palette roles, so the title reads in light and dark colour schemes alike: the title in the link
    // colour, its shadow in a shade between the window and its text.
    for (QLabel* shadow : {Label2, Label5})
        shadow->setForegroundRole(QPalette::Mid);
    for (QLabel* title : {Label1, Label6})
        title->setForegroundRole(QPalette::Link);
    const int w = Label1->width();
    Label1->move(2, 0);
    Label2->move(0, 2);
    Label6->move(2 + w, 0);
    Label5->move(w, 2);
    titleArea->setFixedSize(w + Label6->width() + 4, Label1->height() + 4);
    inner->addWidget(titleArea, 0, Qt::AlignHCenter);

    Label4 = MakeLabel(Shape1, "Label4");
    Label4->setAlignment(Qt::AlignCenter);
    inner->addWidget(Label4);
    lblCredits = MakeLabel(Shape1, "lblCredits");
    lblCredits->setAlignment(Qt::AlignCenter);
    lblCredits->setWordWrap(true);
    inner->addWidget(lblCredits);
}

void Form3::Form_Load()
{
    Label4->setText(
        VersionLine(m_state.Language, QVX_VERSION_MAJOR, QVX_VERSION_MINOR, QVX_VERSION_REVISION));
    Image1->setPixmap(m_icon.pixmap(48, 48));
    Image1->setMinimumSize(48, 48);
    lblCredits->setText(LocalText(m_state.Language, 99));
    // An empty credit line would only leave a gap.
    lblCredits->setVisible(!lblCredits->text().isEmpty());
}

bool Form3::eventFilter(QObject* watched, QEvent* event)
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
