#pragma once

#include "model/AppState.h"
#include "options/OptionsDialog.h"

#include <QTemporaryDir>
#include <QWidget>
#include <memory>

namespace qvx::test {

// A temporary program folder with its Config folder, a state as start-up leaves it (default
// inputs in the global section, emulator version 0.3a) with the given invented games, and the
// options dialog opened over an owner window.
struct OptionsDialogFixture {
    QTemporaryDir dir;
    AppState state;
    QWidget owner;
    std::unique_ptr<OptionsDialog> dialog;

    explicit OptionsDialogFixture(const QList<GameEntry>& games);

    // Opens the dialog for target (a game's index or kGlobalTarget) and shows it.
    OptionsDialog& open(quint8 target = kGlobalTarget);

    void setGlobal(const char* name, const QString& value);
    QString global(const char* name) const;
    int addSection(const QString& rom) { return state.Settings.AppendSection(rom); }

    template <typename T> T* child(const QString& name) const
    {
        T* widget = dialog->findChild<T*>(name);
        if (!widget)
            qWarning("no control %s", qPrintable(name));
        return widget;
    }
};

} // namespace qvx::test
