// The main window's search field, favourites and sort order.
#include "app/MainWindow.h"

#include "settings/core/LibraryStore.h"
#include "text/core/MessageCatalog.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtMath>

namespace qvx {

namespace {

// In pixels. The star and the blank share it, so titles with and without a star start at the same
// place.
constexpr int kStarSize = 16;

// With filled false the pixmap stays fully transparent but keeps its size. With filled true a
// five-pointed star is drawn on it.
QPixmap StarPixmap(bool filled)
{
    QPixmap pixmap(kStarSize, kStarSize);
    pixmap.fill(Qt::transparent);
    if (!filled)
        return pixmap;
    QPainterPath star;
    // Ten corners, 36 degrees apart, alternate between tip and notch. Even ones lie 7.5 from the
    // centre (8, 8), odd ones about 3.5. The first angle is -90 degrees, which points up because y
    // grows downwards, so corner 0 is at (8, 0.5). The half pixel taken off the radius leaves room
    // for the outline's outer half.
    for (int point = 0; point < 10; ++point) {
        const double radius = point % 2 == 0 ? kStarSize / 2.0 - 0.5 : kStarSize / 4.6;
        const double angle = -M_PI / 2 + point * M_PI / 5;
        const QPointF at(kStarSize / 2.0 + radius * std::cos(angle),
                         kStarSize / 2.0 + radius * std::sin(angle));
        if (point == 0)
            star.moveTo(at);
        else
            star.lineTo(at);
    }
    star.closeSubpath();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x9a, 0x6a, 0x00), 1));
    painter.setBrush(QColor(0xf5, 0xb8, 0x00));
    painter.drawPath(star);
    return pixmap;
}

} // namespace

void MainWindow::MakeStarIcons()
{
    // Both icons are made together, so the star alone tells whether the work is done and repeated
    // calls cost nothing.
    if (!m_starIcon.isNull())
        return;
    m_starIcon = QIcon(StarPixmap(true));
    m_blankIcon = QIcon(StarPixmap(false));
}

void MainWindow::CreateLibraryControls(QWidget* central, QVBoxLayout* left)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    tbxSearch = new QLineEdit(central);
    tbxSearch->setObjectName(QStringLiteral("tbxSearch"));
    // The clear button is only seen while the field holds text; made then, since finding its icon
    // reads the icon theme, which nothing else needs before the window is shown.
    connect(tbxSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Once made, the button stays enabled, so later edits skip the call.
        if (!text.isEmpty() && !tbxSearch->isClearButtonEnabled())
            tbxSearch->setClearButtonEnabled(true);
    });
    tbxSearch->setPlaceholderText(QStringLiteral("Search titles (Ctrl+F)"));
    row->addWidget(tbxSearch, 1);
    cmbSort = new QComboBox(central);
    cmbSort->setObjectName(QStringLiteral("cmbSort"));
    // The order must match the values of GameSort: ShowLibraryChoices and cmbSort_Click cast
    // between the entry's index and that type.
    cmbSort->addItems({QStringLiteral("By title"), QStringLiteral("Most played"),
                       QStringLiteral("Longest played"), QStringLiteral("Recently played")});
    cmbSort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(cmbSort);
    left->addLayout(row);

    mFind = new QAction(this);
    mFind->setObjectName(QStringLiteral("mFind"));
    mFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The action is put in no menu here; the window must hold it for its shortcut to work.
    addAction(mFind);
    mFavourite = new QAction(this);
    mFavourite->setObjectName(QStringLiteral("mFavourite"));
    mFavourite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // Nothing is selected yet; describeFavouriteCommand enables it once the current item stands
    // for a game.
    mFavourite->setEnabled(false);
}

void MainWindow::ShowLibraryChoices()
{
    // Blocked so that showing the stored choice does not come back as a choice made by the user.
    const QSignalBlocker sortBlocker(cmbSort);
    cmbSort->setCurrentIndex(static_cast<int>(m_state.History.Sort));
    if (m_state.History.FavouritesOnly) {
        const QSignalBlocker blocker(optFavourites);
        optFavourites->setChecked(true);
    }
}

ListChoice MainWindow::currentChoice() const
{
    ListChoice choice;
    choice.allGames = optGames[0]->isChecked();
    choice.favouritesOnly = optFavourites->isChecked();
    choice.search = tbxSearch->text();
    // Taken from the stored state rather than from cmbSort, so a handler must set History.Sort
    // before the list is filled.
    choice.sort = m_state.History.Sort;
    return choice;
}

void MainWindow::describeFavouriteCommand()
{
    const int game = lstGames->currentItem() ? lstGames->currentItem()->data(Qt::UserRole).toInt() : -1;
    const bool known = game >= 0 && game < m_state.GameList.size();
    // The test of known comes first because it guards the index into GameList.
    const bool favourite = known && m_state.History.Favourites.contains(m_state.GameList[game].RomName);
    mFavourite->setEnabled(known);
    mFavourite->setText(
        LocalText(m_state.Language, favourite ? msg::RemoveFromFavourites : msg::AddToFavourites));
}

void MainWindow::RefillKeepingSelection()
{
    // An index into GameList, not a row: a game that sorting moves from row 3 to row 0 is still
    // found. It is read before the refill, which replaces the rows.
    const int kept = lstGames->currentItem() ? lstGames->currentItem()->data(Qt::UserRole).toInt() : -1;
    FillGameList();
    for (int row = 0; row < lstGames->count(); ++row)
        if (lstGames->item(row)->data(Qt::UserRole).toInt() == kept) {
            lstGames->setCurrentRow(row);
            break;
        }
}

void MainWindow::tbxSearch_Change()
{
    RefillKeepingSelection();
}

void MainWindow::cmbSort_Click(int index)
{
    // A combo box reports -1 when it has no current entry; the bounds turn that into 0, the first
    // order.
    m_state.History.Sort = static_cast<GameSort>(qBound(0, index, 3));
    StoreLibraryChoices(m_state.History);
    RefillKeepingSelection();
}

void MainWindow::optFavourites_Click()
{
    m_state.History.FavouritesOnly = true;
    StoreLibraryChoices(m_state.History);
    // Unlike the search and the sort, this does not look for the earlier selection again.
    FillGameList();
    lstGames->setFocus();
}

void MainWindow::ToggleFavourite()
{
    const int game = lstGames->currentItem() ? lstGames->currentItem()->data(Qt::UserRole).toInt() : -1;
    if (game < 0 || game >= m_state.GameList.size())
        return;
    const QString& rom = m_state.GameList[game].RomName;
    // remove returns false when the name was not in the set, which is the case where it has to be
    // added.
    if (!m_state.History.Favourites.remove(rom))
        m_state.History.Favourites.insert(rom);
    StoreLibraryChoices(m_state.History);
    RefillKeepingSelection();
}

void MainWindow::FocusSearch()
{
    tbxSearch->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it at once.
    tbxSearch->selectAll();
}

} // namespace qvx
