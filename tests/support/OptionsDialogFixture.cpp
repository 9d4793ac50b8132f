/*
 * Puts a real options dialog over a temporary state, so tests set global values first, call open()
 * and then drive its controls. The dialog uses the fixture's own state and owner, so the fixture
 * must outlive it.
 */
#include "support/OptionsDialogFixture.h"

#include "settings/core/SettingsOps.h"
#include "support/TestSupport.h"

#include <QDir>

namespace qvx::test {

OptionsDialogFixture::OptionsDialogFixture(const QList<GameEntry>& games) : state(MakeState(dir.path()))
{
    QDir().mkpath(dir.path() + QStringLiteral("/Config"));
    RestoreDefaultInputs(state);
    state.EmulatorVersion = QStringLiteral("0.3a");
    state.GameList.append(games);
}

OptionsDialog& OptionsDialogFixture::open(quint8 target)
{
    // The new dialog is built before the old one goes, so two exist for a moment.
    dialog = std::make_unique<OptionsDialog>(state, target, &owner);
    dialog->show();
    return *dialog;
}

void OptionsDialogFixture::setGlobal(const char* name, const QString& value)
{
    state.Settings[1].Entries[FindSettingIndex(state, QString::fromLatin1(name))].Value = value;
}

QString OptionsDialogFixture::global(const char* name) const
{
    return state.Settings[1].Entries[FindSettingIndex(state, QString::fromLatin1(name))].Value;
}

} // namespace qvx::test
