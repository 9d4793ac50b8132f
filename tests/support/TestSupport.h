#pragma once

#include "app/core/AppState.h"

#include <QString>
#include <QTemporaryDir>

namespace qvx::test {

// Per-user settings go to a temporary folder for the whole test program; call first in main.
void IsolateUserSettings();

// Writes text (UTF-8) to path, creating folders; fails the test on error.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// A state whose program folder is dir, with defaults loaded and slot-0 folders set.
AppState MakeState(const QString& programFolder);

} // namespace qvx::test

// QTEST_MAIN for programs that must not touch the user's own settings.
#define QVX_TEST_MAIN(TestClass)                         \
    int main(int argc, char** argv)                      \
    {                                                    \
        qvx::test::IsolateUserSettings();                \
        QApplication app(argc, argv);                    \
        TestClass tc;                                    \
        return QTest::qExec(&tc, argc, argv);            \
    }
