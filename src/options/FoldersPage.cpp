/*
 * Lets the user choose the ROM, snapshot and icon folders and the two shader files by browsing a
 * drive and its folder tree. Lists 0 to 2 hold up to three folders and go back into the shared
 * state through StoreFolderLists; lists 3 and 4 hold one file and travel as settings through
 * Collect. Adding a folder takes the tree's current one at once. Adding a shader opens a pick
 * instead: the tree gives way to a file list and the other controls are locked until a file is
 * chosen.
 */
#include "options/FoldersPage.h"

#include "options/core/OptionsLogic.h"
#include "platform/HiddenNameLabel.h"
#include "platform/IndexedName.h"
#include "platform/MessageBox.h"
#include "platform/PlainToolTips.h"
#include "platform/core/FileLookup.h"
#include "settings/core/StorableValues.h"
#include "text/core/MessageCatalog.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace qvx {

namespace {

// The mounted volume whose root holds path (the longest root that is a prefix of it).
int DriveOfPath(const QComboBox* drives, const QString& path)
{
    // With "/" and "/mnt/data" listed, "/mnt/data/roms" matches both and the longer root wins. The
    // slash added to root and path keeps "/mnt/database" from matching "/mnt/data". Without a
    // match the answer is -1.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives->count(); ++i) {
        QString root = drives->itemText(i);
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        const QString probe = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
        if (probe.startsWith(root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

void SetListAlert(QListWidget* list, bool alert)
{
    QFont f = list->font();
    f.setBold(alert);
    list->setFont(f);
    // Back to the inherited palette when all is well, so the path reads in any colour scheme; the
    // alert red is lightened on a dark background, where pure red is too dim to read.
    list->setPalette(QPalette());
    if (!alert)
        return;
    // Read after the reset above, so the background judged is the inherited one. Lightness runs
    // from 0 to 255, and 128 splits it in half.
    QPalette p = list->palette();
    const bool dark = p.color(QPalette::Base).lightness() < 128;
    p.setColor(QPalette::Text, dark ? QColor(255, 128, 128) : QColor(Qt::red));
    list->setPalette(p);
}

} // namespace

// The signals are connected last, so building and filling the widgets does not run the handlers.
FoldersPage::FoldersPage(AppState& state, OptionsSession& session, QWidget* parent)
    : OptionsPage(state, session, parent)
{
    setObjectName(QStringLiteral("FoldersPage"));
    CreateLayout();
    DescribeControls();
    ConnectSignals();
}

// Each of the five lists takes three grid rows: caption, list with buttons, and a gap. List i
// therefore starts at row 3 * i, and the row after the last, 15, takes the spare height.
void FoldersPage::CreateLayout()
{
    static const char* const kLabels[5] = {
        "ROMS:", "Snapshots:", "Icons:", "Fragment Shader:", "Vertex Shader:"};
    QWidget* page = this;
    auto* columns = new QHBoxLayout(page);

    auto* browser = new QVBoxLayout;
    Drive1 = new QComboBox(page);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new QTreeView(page);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    m_dirModel = new QFileSystemModel(this);
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // Keeps the tree a pure chooser: nothing can be renamed or moved on disk through it.
    m_dirModel->setReadOnly(true);
    Dir1->setModel(m_dirModel);
    Dir1->setHeaderHidden(true);
    // Leaves the name column alone; it grows with its contents, so long names can be scrolled to
    // instead of being cut off.
    for (int c = 1; c < m_dirModel->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Dir1->header()->setStretchLastSection(false);
    Dir1->setSelectionMode(QAbstractItemView::SingleSelection);
    File1 = new QListWidget(page);
    File1->setObjectName(QStringLiteral("File1"));
    // Takes the tree's place during a shader pick and is hidden otherwise. The event filter gives
    // the page its key presses, which lets Enter pick a file.
    File1->hide();
    File1->installEventFilter(this);
    browser->addWidget(Drive1);
    browser->addWidget(Dir1, 1);
    browser->addWidget(File1, 1);
    columns->addLayout(browser, 5);

    auto* lists = new QGridLayout;
    lists->setVerticalSpacing(2);
    int row = 0;
    for (int i = 0; i < 5; ++i) {
        // "Label1_" keeps the labels of this group apart from Label10 of the audio page.
        m_listCaptions[i] = new QLabel(QString::fromLatin1(kLabels[i]), page);
        m_listCaptions[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        lstFolders[i] = new QListWidget(page);
        lstFolders[i]->setObjectName(IndexedName("lstFolders", i));
        ShowToolTipsAsPlainText(lstFolders[i]);
        lstFolders[i]->setTextElideMode(Qt::ElideMiddle);
        lstFolders[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Three lines for a folder list, one for a shader list, matching the number of entries
        // they can hold.
        const int lines = i < 3 ? 3 : 1;
        if (i >= 3)
            lstFolders[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int rowHeight = lstFolders[i]->fontMetrics().height() + 4;
        lstFolders[i]->setFixedHeight(lines * rowHeight + 2 * lstFolders[i]->frameWidth() + 2);
        cmdAddPath[i] = new QPushButton(QStringLiteral("+"), page);
        cmdAddPath[i]->setObjectName(IndexedName("cmdAddPath", i));
        cmdRemovePath[i] = new QPushButton(QStringLiteral("-"), page);
        cmdRemovePath[i]->setObjectName(IndexedName("cmdRemovePath", i));
        for (QPushButton* b : {cmdAddPath[i], cmdRemovePath[i]}) {
            b->setAutoDefault(true); // a focused button takes Enter, not Save
            // Shader buttons copy the list's height, so this must come after setFixedHeight.
            b->setFixedSize(26, i < 3 ? 24 : lstFolders[i]->height());
        }
        // A list starts empty, so there is nothing to remove. From here on the fill and click
        // handlers keep Remove on while there is an entry, and Add on while there is room.
        cmdRemovePath[i]->setEnabled(false);
        auto* buttons = i < 3 ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
        buttons->setSpacing(2);
        buttons->addWidget(cmdAddPath[i]);
        buttons->addWidget(cmdRemovePath[i]);
        if (i < 3)
            buttons->addStretch(1);
        lists->addWidget(m_listCaptions[i], row++, 0, 1, 2);
        lists->addWidget(lstFolders[i], row, 0);
        lists->addLayout(buttons, row++, 1);
        lists->setRowMinimumHeight(row++, 4);
    }
    lists->setRowStretch(row, 1);
    columns->addLayout(lists, 7);

    FillDriveList();
}

void FoldersPage::DescribeControls()
{
    // Labels name the list beside them, for screen readers and for access keys in their captions.
    for (int i = 0; i < 5; ++i)
        m_listCaptions[i]->setBuddy(lstFolders[i]);
}

void FoldersPage::ConnectSignals()
{
    connect(Drive1, &QComboBox::currentIndexChanged, this, &FoldersPage::Drive1_Change);
    connect(File1, &QListWidget::itemDoubleClicked, this, &FoldersPage::File1_DblClick);
    for (int i = 0; i < 5; ++i) {
        connect(cmdAddPath[i], &QPushButton::clicked, this, [this, i] { cmdAddPath_Click(i); });
        connect(cmdRemovePath[i], &QPushButton::clicked, this, [this, i] { cmdRemovePath_Click(i); });
        // Listens to the current row and not to mouse clicks, so the tooltip also follows the
        // keyboard and changes made in code.
        connect(lstFolders[i], &QListWidget::currentRowChanged, this, [this, i] { lstFolders_Click(i); });
    }
}

// Adds to the lists without clearing them, so it expects a page whose lists are still empty.
bool FoldersPage::Fill()
{
    FillFolderLists();
    FillShaderList(3, "FragmentShader");
    FillShaderList(4, "VertexShader");
    return true;
}

// Gives the shader paths alone; the folder lists are stored by StoreFolderLists. A path is put in
// quotes, while an empty list gives an empty string without quotes.
void FoldersPage::Collect(ControlValueSet& values) const
{
    const auto shader = [this](int i) {
        if (lstFolders[i]->count() == 0)
            return QString();
        return QLatin1Char('"') + lstFolders[i]->item(0)->text() + QLatin1Char('"');
    };
    SetValue(values, "FragmentShader", shader(3));
    SetValue(values, "VertexShader", shader(4));
}

void FoldersPage::ApplyCaptions()
{
    const quint8 lang = m_state.Language;
    // Set before the loop below, which builds the accessible names from the captions. The other
    // three captions keep their text from CreateLayout.
    m_listCaptions[1]->setText(LocalText(lang, msg::SnapshotsFolders));
    m_listCaptions[2]->setText(LocalText(lang, msg::IconsFolders));
    // Names for screen readers in the dialog's language, each one distinct.
    for (int i = 0; i < 5; ++i) {
        // The list's own caption, without its colon, names the list and what its buttons act on.
        const QString kind = m_listCaptions[i]->text().remove(QLatin1Char(':')).trimmed();
        lstFolders[i]->setAccessibleName(kind);
        cmdAddPath[i]->setAccessibleName(
            LocalText(lang, i < 3 ? msg::AddFolderName : msg::ChooseFileName).arg(kind));
        cmdRemovePath[i]->setAccessibleName(
            LocalText(lang, i < 3 ? msg::RemoveFolderName : msg::RemoveFileName).arg(kind));
    }
    SetHiddenNameLabel(Drive1, LocalText(lang, msg::DriveName));
    Dir1->setAccessibleName(LocalText(lang, msg::FolderTreeName));
    File1->setAccessibleName(LocalText(lang, msg::FilesName));
}

QList<QWidget*> FoldersPage::TabChain() const
{
    // File1 has its place here although it is usually hidden; Tab skips hidden widgets.
    QList<QWidget*> chain{Drive1, Dir1, File1};
    for (int i = 0; i < 5; ++i)
        chain << lstFolders[i] << cmdAddPath[i] << cmdRemovePath[i];
    return chain;
}

void FoldersPage::ShowGameLayout()
{
    // A game has no folders of its own: only its shader files are listed.
    for (int i = 0; i < 3; ++i) {
        m_listCaptions[i]->hide();
        lstFolders[i]->hide();
        cmdAddPath[i]->hide();
        cmdRemovePath[i]->hide();
    }
}

void FoldersPage::FillDriveList()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && !roots.contains(volume.rootPath()))
            roots.append(volume.rootPath());
    // Taken out and put back in front, "/" is listed once and at index 0, even if the system did
    // not report it. The fallback to index 0 below relies on this.
    roots.removeAll(QStringLiteral("/"));
    roots.sort();
    roots.prepend(QStringLiteral("/"));

    // With its signals blocked the box does not run Drive1_Change, so the tree is given its root
    // by hand below.
    const QSignalBlocker blocker(Drive1);
    Drive1->addItems(roots);
    const QString start = QDir::currentPath();
    const int drive = DriveOfPath(Drive1, start);
    Drive1->setCurrentIndex(drive < 0 ? 0 : drive);
    const QString root = Drive1->currentText();
    m_dirModel->setRootPath(root);
    Dir1->setRootIndex(m_dirModel->index(root));
    ShowFolderInTree(drive < 0 ? root : start);
}

// A path the model can't find leaves the current folder as it is.
void FoldersPage::ShowFolderInTree(const QString& path)
{
    const QModelIndex index = m_dirModel->index(path);
    if (!index.isValid())
        return;
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
}

// The folder an add works with: the tree's current one, or the drive's root when there is none.
QString FoldersPage::CurrentDirPath() const
{
    const QModelIndex current = Dir1->currentIndex();
    if (current.isValid())
        return m_dirModel->filePath(current);
    return m_dirModel->rootPath();
}

void FoldersPage::Drive1_Change()
{
    const QString root = Drive1->currentText();
    m_dirModel->setRootPath(root);
    Dir1->setRootIndex(m_dirModel->index(root));
    // The drive's current folder: the process's folder when it lies on that drive, else the root.
    const QString start = QDir::currentPath();
    ShowFolderInTree(DriveOfPath(Drive1, start) == Drive1->currentIndex() ? start : root);
}

void FoldersPage::FillFolderLists()
{
    const FolderSlots* folderSlots[3] = {&m_state.RomPaths, &m_state.SnapPaths, &m_state.IconPaths};
    for (int list = 0; list < 3; ++list) {
        // Slot 0, the program folder's own, is not shown, so it can't be removed here. Empty slots
        // are skipped.
        for (int i = 1; i <= 3; ++i) {
            const QString& path = (*folderSlots[list])[i];
            if (path.isEmpty())
                continue;
            lstFolders[list]->addItem(path);
            cmdRemovePath[list]->setEnabled(true);
            lstFolders[list]->setCurrentRow(0);
            // With three paths the list is full, so Add is switched off.
            if (i == 3)
                cmdAddPath[list]->setEnabled(false);
        }
    }
}

void FoldersPage::FillShaderList(int index, const char* name)
{
    const QString value = EffectiveValue(name);
    // Comes before the check for an empty value, so a shader that is not set is marked as shown
    // too.
    MarkShown(name);
    if (value.isEmpty())
        return;
    lstFolders[index]->addItem(ShaderListText(value));
    lstFolders[index]->setCurrentRow(0);
    // One file is the limit for a shader list: to choose another, the user removes the present one
    // first.
    cmdAddPath[index]->setEnabled(false);
    cmdRemovePath[index]->setEnabled(true);
}

// Hands over the lists as they stand, in row order and with an empty list as no items, so removed
// folders go as well.
void FoldersPage::StoreFolderLists()
{
    FolderSlots* folderSlots[3] = {&m_state.RomPaths, &m_state.SnapPaths, &m_state.IconPaths};
    for (int list = 0; list < 3; ++list) {
        QStringList items;
        for (int j = 0; j < lstFolders[list]->count(); ++j)
            items.append(lstFolders[list]->item(j)->text());
        StoreFolderList(*folderSlots[list], items);
    }
}

// Indexes 0 to 2 are folder lists and end here; 3 and 4 go on to pick a file. A refused folder
// leaves the list and its buttons unchanged.
void FoldersPage::cmdAddPath_Click(int index)
{
    if (index >= 3) {
        AddShaderFile(index);
        return;
    }
    QListWidget* list = lstFolders[index];
    const QString folder = CurrentDirPath();
    if (!FolderEntryCanBeStored(folder, index)) {
        // Stored, it would come back as other folders or break the file at the next start.
        MessageBox::show(window(), QStringLiteral("Error"),
                         LocalText(m_state.Language, msg::FolderCannotBeSaved), QMessageBox::Critical,
                         QMessageBox::Ok);
        return;
    }
    list->addItem(folder);
    // The third entry fills the last of slots 1 to 3.
    if (list->count() > 2)
        cmdAddPath[index]->setEnabled(false);
    list->setCurrentRow(list->count() - 1);
    cmdRemovePath[index]->setEnabled(true);
    list->setFocus();
}

// Starts a pick that File1_DblClick finishes. An empty folder ends it before the list or the
// buttons have changed, so the user can go to another folder and try again.
void FoldersPage::AddShaderFile(int index)
{
    // Kept for the whole pick, since the file list holds bare names and the path is joined when
    // one is chosen.
    m_file1Folder = CurrentDirPath();
    File1->clear();
    // An unreadable folder lists nothing and counts as empty.
    const QStringList files =
        QDir(m_file1Folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    File1->addItems(files);
    if (files.isEmpty()) {
        MessageBox::show(window(), QStringLiteral("Oops!"), LocalText(m_state.Language, msg::FolderEmpty),
                         QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // Set before EnableDialogControls, which uses it to leave this list enabled.
    ShaderTarget = static_cast<quint8>(index);
    // These are the states wanted after the pick, with one file listed. They must be set before
    // EnableDialogControls saves them, because it puts them back at the end.
    cmdRemovePath[index]->setEnabled(true);
    cmdAddPath[index]->setEnabled(false);
    SetListAlert(lstFolders[index], true);
    lstFolders[index]->clear();
    // The prompt sits where a path belongs, and Collect would return it as one, so the pick has to
    // end before values are collected.
    lstFolders[index]->addItem(LocalText(m_state.Language, msg::SelectShaderFile));
    EnableDialogControls(false);
    File1->show();
    File1->setCurrentRow(0);
    File1->setFocus();
}

// Reached by double click and by Enter. Without a current file it returns and the pick stays open.
void FoldersPage::File1_DblClick()
{
    const QListWidgetItem* picked = File1->currentItem();
    if (!picked)
        return;
    QListWidget* list = lstFolders[ShaderTarget];
    const QString path = JoinFolderAndFile(m_file1Folder, picked->text());
    const bool storable = ShaderFileCanBeStored(path);
    // Removes the prompt in either case; a path that can't be stored is not listed.
    list->clear();
    if (storable)
        list->addItem(path);
    SetListAlert(list, false);
    EnableDialogControls(true);
    File1->hide();
    // Must follow EnableDialogControls(true), which has just restored Add as off and Remove as on,
    // the states for a filled list. Here they are turned round.
    if (!storable) {
        // The pick ends with the list empty, as before it began.
        cmdAddPath[ShaderTarget]->setEnabled(true);
        cmdRemovePath[ShaderTarget]->setEnabled(false);
        MessageBox::show(window(), QStringLiteral("Error"),
                         LocalText(m_state.Language, msg::FileCannotBeSaved), QMessageBox::Critical,
                         QMessageBox::Ok);
        cmdAddPath[ShaderTarget]->setFocus();
        return;
    }
    list->setCurrentRow(0);
    list->setFocus();
}

bool FoldersPage::eventFilter(QObject* watched, QEvent* event)
{
    // Enter picks the selected file, so picking works from the keyboard as well.
    if (watched == File1 && event->type() == QEvent::KeyPress) {
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true stops the
        // key here, so it does not go on to the list or the dialog.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            File1_DblClick();
            return true;
        }
    }
    return OptionsPage::eventFilter(watched, event);
}

void FoldersPage::cmdRemovePath_Click(int index)
{
    QListWidget* list = lstFolders[index];
    const int selected = list->currentRow();
    // A row can be current without being selected, so both are checked before anything is deleted.
    if (selected < 0 || !list->item(selected)->isSelected()) {
        MessageBox::show(window(), QStringLiteral("Error"), LocalText(m_state.Language, msg::SelectListItem),
                         QMessageBox::Critical, QMessageBox::Ok);
        list->setFocus();
        return;
    }
    // takeItem hands the item over to the caller, so it is deleted here. Of three rows, removing
    // row 2 makes row 1 current, and removing row 0 or 1 makes row 0 current.
    delete list->takeItem(selected);
    if (list->count() == 0)
        cmdRemovePath[index]->setEnabled(false);
    else if (selected < 2)
        list->setCurrentRow(0);
    else
        list->setCurrentRow(selected - 1);
    // One entry fewer leaves room again, in a folder list as well as in a shader list.
    cmdAddPath[index]->setEnabled(true);
    list->setFocus();
}

// Shows the full path, which the list may shorten in the middle. When the list becomes empty there
// is no current item, and the tooltip is cleared.
void FoldersPage::lstFolders_Click(int index)
{
    const QListWidgetItem* item = lstFolders[index]->currentItem();
    lstFolders[index]->setToolTip(item ? item->text() : QString());
}

// Called with false when a pick starts and with true when it ends, strictly in turn. A second
// false would overwrite the saved states with buttons that are already off, and they would stay
// off after the pick.
void FoldersPage::EnableDialogControls(bool enable)
{
    Dir1->setVisible(enable);
    Drive1->setVisible(enable);
    // The dialog's own buttons: Save, Exit and the page buttons.
    emit filePicking(!enable);
    for (int i = 0; i < 5; ++i) {
        if (!enable) {
            SavedAddEnabled[i] = cmdAddPath[i]->isEnabled();
            SavedRemoveEnabled[i] = cmdRemovePath[i]->isEnabled();
            cmdAddPath[i]->setEnabled(false);
            cmdRemovePath[i]->setEnabled(false);
        } else {
            cmdAddPath[i]->setEnabled(SavedAddEnabled[i]);
            cmdRemovePath[i]->setEnabled(SavedRemoveEnabled[i]);
        }
        // The list being filled stays enabled with its caption, so the prompt in it is not greyed
        // out.
        if (i != ShaderTarget) {
            lstFolders[i]->setEnabled(enable);
            m_listCaptions[i]->setEnabled(enable);
        }
    }
}

} // namespace qvx
