/*
 * Shows the input settings of one game type and one player as a grid and writes edits back to the
 * session's WorkingValues. The grid is four parallel lists, where the same row number means the
 * same setting; m_syncing guards the handlers that keep their selection and scrolling together.
 * Edits by mouse or keyboard end in SetCell, which stores the whole row. Changing group or player
 * only refills the grid, while changing the input method first rewrites the names in
 * WorkingValues. BeginOpening has to take its snapshot before a method is applied, because that
 * snapshot decides which inputs Save puts back.
 */
#include "input/InputPage.h"

#include "input/AdvancedOptionsDialog.h"
#include "input/InputChooserDialog.h"
#include "input/core/InputNames.h"
#include "platform/HiddenNameLabel.h"
#include "platform/IndexedName.h"
#include "platform/LinkLabel.h"
#include "platform/MessageBox.h"
#include "platform/PlainToolTips.h"
#include "platform/WindowPlacement.h"
#include "settings/core/SettingsOps.h"
#include "text/core/MessageCatalog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qvx {

InputPage::InputPage(AppState& state, OptionsSession& session, QWidget* mainWindow, QWidget* parent)
    : QWidget(parent), m_state(state), m_session(session), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("InputPage"));
    CreateLayout();
    ConnectSignals();
    // Needs the widgets and the checked group and player that CreateLayout leaves behind.
    FillInputList();
}

void InputPage::CreateLayout()
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);

    auto* top = new QHBoxLayout;
    cmbInputType = new QComboBox(this);
    cmbInputType->setAccessibleName(QStringLiteral("Input system"));
    cmbInputType->setObjectName(QStringLiteral("cmbInputType"));
    cmbInputType->addItems(
        {QStringLiteral("DirectInput"), QStringLiteral("XInput"), QStringLiteral("Raw Input")});
    // No method is selected until the user or selectInputMethod picks one, and inputMethod()
    // answers -1 until then.
    cmbInputType->setCurrentIndex(-1);
    cmbInputType->setMinimumContentsLength(10);
    top->addWidget(cmbInputType);
    top->addSpacing(12);

    const char* groups[4] = {"BASICS", "GUN", "RACE", "OTHERS"};
    auto* groupButtons = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        optTypeInputs[i] = new QRadioButton(QString::fromLatin1(groups[i]), this);
        optTypeInputs[i]->setObjectName(IndexedName("optTypeInputs", i));
        groupButtons->addButton(optTypeInputs[i], i);
        top->addWidget(optTypeInputs[i]);
    }
    // Checked before ConnectSignals runs, so this starts no refill.
    optTypeInputs[0]->setChecked(true);
    top->addStretch(1);

    m_playerFrame = new QGroupBox(this);
    m_playerFrame->setObjectName(QStringLiteral("Frame1"));
    auto* players = new QHBoxLayout(m_playerFrame);
    players->setContentsMargins(8, 2, 8, 2);
    m_playerCaption = new QLabel(QStringLiteral("Player"), m_playerFrame);
    m_playerCaption->setObjectName(QStringLiteral("Label11"));
    players->addWidget(m_playerCaption);
    auto* playerButtons = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optPlayer[i] = new QRadioButton(QString::number(i + 1), m_playerFrame);
        optPlayer[i]->setObjectName(IndexedName("optPlayer", i));
        playerButtons->addButton(optPlayer[i], i);
        players->addWidget(optPlayer[i]);
    }
    optPlayer[0]->setChecked(true);
    top->addWidget(m_playerFrame);
    page->addLayout(top);

    // Four columns of one grid: the action and up to three inputs of each setting.
    auto* grid = new QHBoxLayout;
    grid->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        m_columnCaptions[i] =
            new QLabel(i == 0 ? QStringLiteral("Action") : QStringLiteral("Button %1").arg(i), this);
        m_columnCaptions[i]->setObjectName(IndexedName("Label8", i));
        QFont bold = m_columnCaptions[i]->font();
        bold.setBold(true);
        m_columnCaptions[i]->setFont(bold);
        column->addWidget(m_columnCaptions[i]);

        lstInput[i] = new QListWidget(this);
        lstInput[i]->setObjectName(IndexedName("lstInput", i));
        ShowToolTipsAsPlainText(lstInput[i]);
        lstInput[i]->setSortingEnabled(false);
        lstInput[i]->setSelectionMode(QAbstractItemView::SingleSelection);
        lstInput[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        lstInput[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lstInput[i]->setUniformItemSizes(true);
        lstInput[i]->setTextElideMode(Qt::ElideRight);
        lstInput[i]->setMinimumWidth(110);
        // One scroll bar, on the last column, moves all four.
        lstInput[i]->setVerticalScrollBarPolicy(i == 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // The page sees the list's key presses first and can take over Delete, Enter and the left
        // and right arrows.
        lstInput[i]->installEventFilter(this);
        column->addWidget(lstInput[i], 1);
        // The column heading names the column for screen readers.
        m_columnCaptions[i]->setBuddy(lstInput[i]);
        grid->addLayout(column, 1);
    }
    page->addLayout(grid, 1);

    auto* bottom = new QHBoxLayout;
    lblLoadDefaults = new LinkLabel(QStringLiteral("Restore all inputs to default"), this);
    lblLoadDefaults->setObjectName(QStringLiteral("lblLoadDefaults"));
    lblAdvOpts = new LinkLabel(QStringLiteral("Advanced options..."), this);
    lblAdvOpts->setObjectName(QStringLiteral("lblAdvOpts"));
    bottom->addWidget(lblLoadDefaults);
    bottom->addStretch(1);
    bottom->addWidget(lblAdvOpts);
    page->addLayout(bottom);
}

void InputPage::ConnectSignals()
{
    // activated is not emitted by setCurrentIndex, which is why selectInputMethod calls the
    // handler itself.
    connect(cmbInputType, &QComboBox::activated, this, [this](int) { cmbInputType_Click(); });
    for (int i = 0; i < 4; ++i) {
        // A change of group toggles two buttons, one off and one on. Reacting only to the one
        // switched on refills the grid once.
        connect(optTypeInputs[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optTypeInputs_Click(i);
        });
        connect(lstInput[i], &QListWidget::currentRowChanged, this, [this, i](int) { lstInput_Click(i); });
        connect(lstInput[i]->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this, i](int) { lstInput_Scroll(i); });
        connect(lstInput[i], &QListWidget::doubleClicked, this,
                [this, i](const QModelIndex&) { lstInput_DblClick(i); });
    }
    for (int i = 0; i < 2; ++i) {
        connect(optPlayer[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optPlayer_Click(i);
        });
    }
    connect(lblLoadDefaults, &LinkLabel::clicked, this, &InputPage::lblLoadDefaults_Click);
    connect(lblAdvOpts, &LinkLabel::clicked, this, &InputPage::lblAdvOpts_Click);
}

void InputPage::selectInputMethod(int index)
{
    cmbInputType->setCurrentIndex(index);
    cmbInputType_Click();
}

int InputPage::inputMethod() const
{
    return cmbInputType->currentIndex();
}

void InputPage::selectPlayer(int index)
{
    // The blocker keeps toggled from refilling the grid here, since the call below does it. That
    // call also refills when the button was already checked. An index out of range leaves the
    // player as it is and just refills.
    if (index >= 0 && index < 2) {
        const QSignalBlocker blocker(optPlayer[index]);
        optPlayer[index]->setChecked(true);
    }
    optPlayer_Click(index);
}

void InputPage::selectGroup(int index)
{
    if (index >= 0 && index < 4) {
        const QSignalBlocker blocker(optTypeInputs[index]);
        optTypeInputs[index]->setChecked(true);
    }
    optTypeInputs_Click(index);
}

void InputPage::ApplyCaptions()
{
    const quint8 language = m_state.Language;
    // The four group captions are looked up by offset, so their message ids must stay consecutive
    // and in the order of the buttons.
    for (int i = 0; i < 4; ++i)
        optTypeInputs[i]->setText(LocalText(language, msg::GroupBasics + i));
    m_playerCaption->setText(LocalText(language, msg::PlayerWord));
    m_columnCaptions[0]->setText(LocalText(language, msg::ActionWord));
    // The number is appended directly, so any space between word and number has to come from the
    // message text.
    for (int i = 1; i < 4; ++i)
        m_columnCaptions[i]->setText(LocalText(language, msg::ButtonWord) + QString::number(i));
    lblLoadDefaults->setText(LocalText(language, msg::RestoreInputs));
    lblAdvOpts->setText(LocalText(language, msg::AdvancedOptions));
    // Screen readers announce each list by its column heading and the drop-down by what it chooses.
    for (int i = 0; i < 4; ++i)
        lstInput[i]->setAccessibleName(m_columnCaptions[i]->text());
    SetHiddenNameLabel(cmbInputType, LocalText(language, msg::InputSystemName));
}

int InputPage::selectedGroup() const
{
    // The button's position doubles as the group number passed to InputRows. The fourth button
    // needs no test, as it is what remains when the first three are off.
    for (int i = 0; i < 3; ++i) {
        if (optTypeInputs[i]->isChecked())
            return i;
    }
    return GroupOthers;
}

int InputPage::selectedPlayer() const
{
    return optPlayer[1]->isChecked() ? 1 : 0;
}

void InputPage::FillInputList()
{
    // Clearing and filling move the current row and the scroll bars while the lists have different
    // lengths. The flag keeps lstInput_Click and lstInput_Scroll from copying those passing
    // states.
    m_syncing = true;
    for (QListWidget* list : lstInput)
        list->clear();
    const QVector<InputRow> rows = InputRows(m_state, m_session, selectedGroup(), selectedPlayer());
    for (const InputRow& row : rows) {
        auto* action = new QListWidgetItem(row.Action, lstInput[0]);
        // Rows are filtered by player, so the row number is not the setting index. The action cell
        // carries the index, and SetCell reads it from there.
        action->setData(Qt::UserRole, row.Index);
        for (int c = 0; c < 3; ++c) {
            auto* cell = new QListWidgetItem(row.Cells[c], lstInput[c + 1]);
            cell->setToolTip(row.Cells[c]);
        }
    }
    m_syncing = false;
}

void InputPage::BeginOpening()
{
    BeginInputOpening(m_opening, m_session);
}

void InputPage::SettleInputsForSave()
{
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    qvx::SettleInputsForSave(m_state, m_session, m_opening, cmbInputType->currentIndex());
}

void InputPage::cmbInputType_Click()
{
    const int index = cmbInputType->currentIndex();
    // The names in WorkingValues must take the new method's form before the grid is refilled from
    // them.
    ApplyInputMethod(m_state, m_session, m_opening, index);
    // With nothing selected the stored method stays, since -1 cast to quint8 would become 255.
    if (index >= 0)
        m_state.Settings[0].InputMethod = static_cast<quint8>(index);
    FillInputList();
}

void InputPage::optTypeInputs_Click(int)
{
    FillInputList();
}

void InputPage::optPlayer_Click(int)
{
    FillInputList();
}

void InputPage::lstInput_Click(int index)
{
    if (m_syncing)
        return;
    // setCurrentRow on another list emits currentRowChanged and leads back here; the flag ends
    // that at the first level.
    m_syncing = true;
    const int row = lstInput[index]->currentRow();
    for (int i = 0; i < 4; ++i) {
        // A row beyond a list's end is skipped. Row -1 passes the test and clears the current row
        // in the other lists too.
        if (i != index && row < lstInput[i]->count())
            lstInput[i]->setCurrentRow(row);
    }
    m_syncing = false;
}

void InputPage::lstInput_Scroll(int index)
{
    if (m_syncing)
        return;
    m_syncing = true;
    const int top = lstInput[index]->verticalScrollBar()->value();
    for (int i = 0; i < 4; ++i) {
        // The hidden scroll bars of the first three lists still work, so setting their value
        // scrolls those lists.
        if (i != index)
            lstInput[i]->verticalScrollBar()->setValue(top);
    }
    m_syncing = false;
}

bool InputPage::IsOptionRow(int row) const
{
    // A row counts as an option when its first input cell holds a number, such as 0 or 1. Names
    // like KEY_1 and empty cells do not parse as numbers, so a cleared input row stays an input
    // row.
    const QListWidgetItem* first = lstInput[1]->item(row);
    return first && IsOptionText(first->text());
}

void InputPage::lstInput_DblClick(int index)
{
    // Column 0 shows the action and cannot be edited.
    if (index <= 0 || index > 3)
        return;
    const int row = lstInput[index]->currentRow();
    if (row < 0 || row >= lstInput[index]->count())
        return;
    // In an option row only the column-1 cell reacts.
    if (IsOptionRow(row) && index != 1)
        return;

    QString result;
    // A numeric cell is answered with Yes or No, stored as 1 or 0. Cancel returns before SetCell,
    // so the old value stays.
    if (IsOptionText(lstInput[index]->item(row)->text())) {
        const auto answer = MessageBox::show(
            window(), lstInput[0]->item(row)->text(), LocalText(m_state.Language, msg::EnableOptionQuestion),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes)
            result = QStringLiteral("1");
        else if (answer == QMessageBox::No)
            result = QStringLiteral("0");
        else
            return;
    } else {
        InputChooserDialog chooser(m_state, window());
        CenterOverMainWindow(chooser, *window());
        chooser.exec();
        // An empty name means that the chooser was closed without OK, so the cell keeps its text.
        result = chooser.choice();
        if (result.isEmpty())
            return;
    }
    SetCell(index, row, result);
}

void InputPage::SetCell(int column, int row, const QString& text)
{
    const int settingIndex = lstInput[0]->item(row)->data(Qt::UserRole).toInt();
    // Must be read before the cell changes, because IsOptionRow looks at the text of column 1,
    // which may be the very cell overwritten below.
    const bool option = IsOptionRow(row);
    QListWidgetItem* cell = lstInput[column]->item(row);
    cell->setText(text);
    cell->setToolTip(text);
    // An option is stored as the bare number, without the quotes that JoinInputCells adds.
    if (option && IsOptionText(text)) {
        m_session.WorkingValues[settingIndex] = text;
        return;
    }
    // The setting holds all three inputs in one string, so the whole row is joined again. With
    // KEY_UP, an empty cell and JOY1_UP, the stored value is "KEY_UP,JOY1_UP" including its
    // quotes. The grid keeps the gap until the next refill, which moves JOY1_UP from column 3 to
    // column 2.
    InputCells cells;
    for (int c = 0; c < 3; ++c)
        cells[c] = lstInput[c + 1]->item(row)->text();
    m_session.WorkingValues[settingIndex] = JoinInputCells(cells);
}

void InputPage::lstInput_KeyDown(int index, int keyCode)
{
    if (keyCode != Qt::Key_Delete || index <= 0 || index > 3)
        return;
    const int row = lstInput[index]->currentRow();
    if (row < 0 || row >= lstInput[index]->count())
        return;
    // An option value stays a bare number: Delete switches the option off.
    if (IsOptionRow(row)) {
        SetCell(1, row, QStringLiteral("0"));
        return;
    }
    // Only the current cell is emptied. Once all three are empty, the setting is stored as "NONE".
    SetCell(index, row, QString());
}

bool InputPage::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the key so that the list never sees it; other events and keys go on
    // to the base class.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto it = std::find(lstInput.begin(), lstInput.end(), watched);
    if (it == lstInput.end())
        return QWidget::eventFilter(watched, event);
    const int index = int(it - lstInput.begin());
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Delete:
        lstInput_KeyDown(index, key->key());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter edits the cell, as a double-click does.
        lstInput_DblClick(index);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Left and right move between the columns of the grid on the same row.
        const int next = index + (key->key() == Qt::Key_Left ? -1 : 1);
        // At the outer columns the focus stays put, but the key is still consumed. The rows
        // already match, because lstInput_Click copies the current row to each list.
        if (next >= 0 && next < 4)
            lstInput[next]->setFocus(Qt::TabFocusReason);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void InputPage::lblLoadDefaults_Click()
{
    const quint8 language = m_state.Language;
    const auto answer = MessageBox::show(window(), LocalText(language, msg::ConfirmationTitle),
                                         LocalText(language, msg::LoadDefaultsQuestion),
                                         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    RestoreDefaultInputs(m_state);
    const SettingsSection& global = m_state.Settings[1];
    // The session has its own copy of the values, so it is reloaded from the global section after
    // the restore. Edits made in the grid for these entries are replaced.
    for (int i = kCrosshairs; i < kEntryCount; ++i)
        m_session.WorkingValues[i] = global.Entries[i].Value;
    // Without a global value these keep what the dialog's loading found, so Crosshairs stays a bare number
    // and Save still compares Vsync against its inherited value.
    if (global.Entries[kCrosshairs].Value.isEmpty())
        m_session.WorkingValues[kCrosshairs] = GetEffectiveValue(m_state, m_session, kCrosshairs);
    if (global.Entries[kVsync].Value.isEmpty())
        GetEffectiveValue(m_state, m_session, kVsync);
    // Under Raw Input the reloaded names get device numbers, KEY_A becoming KEY1_A, so that they
    // match the method shown.
    if (cmbInputType->currentIndex() == RawInputMethod)
        ToDeviceInputNames(m_state, m_session);
    // Has to follow the conversion, so that the baseline equals the values now in the session and
    // the next change of method does not take them for edits.
    RebaseInputOpening(m_opening, m_session);
    FillInputList();
}

void InputPage::lblAdvOpts_Click()
{
    // Without a selected method, qMax turns -1 into 0 and the dialog opens with DirectInput's
    // panel.
    AdvancedOptionsDialog dialog(m_state, m_session,
                                 static_cast<quint8>(qMax(0, cmbInputType->currentIndex())), window());
    // The main window pointer may be null; the dialog is then centred over the window that holds
    // this page.
    CenterOverMainWindow(dialog, m_mainWindow ? *m_mainWindow : *window());
    dialog.exec();
}

} // namespace qvx
