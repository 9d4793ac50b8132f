// The Folders page over a folder tree that holds symbolic-link loops: the tree opens level after
// level through the loops without hanging, and a folder reached through them is stored as chosen.
#include "options/OptionsDialog.h"
#include "platform/MessageBox.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/SettingsOps.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <memory>

using namespace qvx;

class FaultsFoldersTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup()
    {
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    }

    void symbolicLinkLoopsInTheFolderTree()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/tree");
        QVERIFY(QDir().mkpath(root + QStringLiteral("/a/b")));
        // b/loop leads back to a, self leads to the tree itself, and twin and twin2 point at each other.
        QVERIFY(QFile::link(root + QStringLiteral("/a"), root + QStringLiteral("/a/b/loop")));
        QVERIFY(QFile::link(root, root + QStringLiteral("/self")));
        QVERIFY(QFile::link(root + QStringLiteral("/twin2"), root + QStringLiteral("/twin")));
        QVERIFY(QFile::link(root + QStringLiteral("/twin"), root + QStringLiteral("/twin2")));

        AppState state = test::MakeState(dir.path());
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/Config")));
        RestoreDefaultInputs(state);
        state.EmulatorVersion = QStringLiteral("0.3a");
        QWidget owner;
        auto dialog = std::make_unique<OptionsDialog>(state, kGlobalTarget, &owner);
        dialog->show();
        dialog->findChild<QToolButton*>(QStringLiteral("optOPT4"))->click();

        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("Dir1"));
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        QVERIFY(model);

        // Six levels down through the loop: tree/a/b/loop/b/loop/b.
        QString path = root;
        const QStringList steps = {QStringLiteral("a"), QStringLiteral("b"),    QStringLiteral("loop"),
                                   QStringLiteral("b"), QStringLiteral("loop"), QStringLiteral("b")};
        for (const QString& step : steps) {
            const QModelIndex parent = model->index(path);
            QVERIFY2(parent.isValid(), qPrintable(path));
            tree->expand(parent);
            if (model->canFetchMore(parent))
                model->fetchMore(parent);
            path += QLatin1Char('/') + step;
            QTRY_VERIFY2(model->index(path).isValid(), qPrintable(path));
        }
        // The self loop and the link pair that leads nowhere are listed and can be opened too.
        const QModelIndex self = model->index(root + QStringLiteral("/self"));
        QVERIFY(self.isValid());
        tree->expand(self);
        QTRY_VERIFY(model->index(root + QStringLiteral("/self/a")).isValid());
        tree->expand(model->index(root + QStringLiteral("/twin")));

        tree->setCurrentIndex(model->index(path));
        auto* add = dialog->findChild<QPushButton*>(QStringLiteral("cmdAddPath0"));
        QTest::mouseClick(add, Qt::LeftButton);
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstFolders0"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), path);

        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(state.RomPaths[1], path);
        AppState again = test::MakeState(dir.path());
        LoadConfigFile(again);
        QCOMPARE(again.RomPaths[1], path);
    }
};

QVX_TEST_MAIN(FaultsFoldersTest)
#include "test_faults_folders.moc"
