#pragma once

#include "app/MainWindow.h"
#include "model/AppState.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <memory>

namespace qvx::test {

// A temporary program folder and the main window started from it the way the program starts it.
// Test files add what their folder holds (an emulator, archives, a configuration file).
struct ProgramFolder {
    QTemporaryDir dir;
    AppState state;
    std::unique_ptr<MainWindow> window;
    int ended = 0;              // how often the window ended the program
    bool failWhenEnded = false; // an end of the program fails the test

    QString path(const QString& tail) const;

    // Builds the main window over the folder and runs its start-up. early: the folder reads begun
    // before (BeginReadingFolders); invalid, the window begins them itself.
    MainWindow& start(std::future<EarlyListings> early = {});
    // Builds the main window over the folder without running its start-up.
    MainWindow& construct(std::future<EarlyListings> early = {});

    // Selects row of the game list; the list's click handler runs even for the current row.
    void select(int row);
    // The titles the game list shows, top down.
    QStringList listed() const;
    // Chooses language 0 English, 1 Spanish, 2 Portuguese from the Language menu.
    void chooseLanguage(quint8 language);

    template <typename T = QWidget> T* child(const char* name) const
    {
        return window->findChild<T*>(QLatin1String(name));
    }
};

} // namespace qvx::test
