/*
 * Drives the folder page of the options dialog with simulated clicks and keys, then checks the
 * widgets, the state in memory and, for difficult names, the configuration file read back. Lists 0
 * to 2 hold the ROM, snapshot and icon folders, up to three each; lists 3 and 4 hold one fragment
 * and one vertex shader file. A test fills the fixture's state before opening the dialog, because
 * the lists take their rows from it then. Adding takes the folder tree's current folder, or for a
 * shader swaps the tree for a file list until a file is picked. Saving closes the dialog and
 * writes the rows back, so the state is compared after that.
 */
#include "options/OptionsDialog.h"
#include "platform/MessageBox.h"
#include "settings/core/ConfigFile.h"
#include "settings/core/SettingsOps.h"
#include "support/OptionsDialogFixture.h"
#include "support/TestSupport.h"
#include "text/core/MessageCatalog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <memory>

using namespace qvx;

namespace {

// One program folder, a state with one invented game and the dialog on its Folders page.
struct Fixture : test::OptionsDialogFixture {
    // The single game gives the per-game tests a target: open(0) edits it, and its values end up
    // in Settings[2], behind the global ones in Settings[1].
    Fixture() : OptionsDialogFixture({{QStringLiteral("Comet Lantern"), QStringLiteral("cometl"), true, 0}})
    {
    }

    // Without an argument the global settings are edited. The inherited open has to run first,
    // because the page button is looked up in the dialog it provides.
    OptionsDialog& open(quint8 target = kGlobalTarget)
    {
        OptionsDialogFixture::open(target);
        // The page must really be showing, since isVisible() is false for a widget on a hidden
        // page and many checks rely on it.
        dialog->findChild<QToolButton*>(QStringLiteral("optOPT4"))->click();
        return *dialog;
    }

    // Gives the global fragment shader a value before open(), so that list 3 starts with a row to
    // remove. The double quotes are part of the stored value, not just C++ escaping.
    void setGlobalShader()
    {
        state.Settings[1].Entries[setting::FragmentShader].Value = QStringLiteral("\"/old.glsl\"");
    }

    // Widgets are found by object name, so renaming one in the dialog breaks these lookups. The
    // index runs from 0 to 4 and means the same list here as in the add and remove buttons.
    QListWidget* list(int i) const { return child<QListWidget>(QStringLiteral("lstFolders%1").arg(i)); }
    QPushButton* add(int i) const { return child<QPushButton>(QStringLiteral("cmdAddPath%1").arg(i)); }
    QPushButton* remove(int i) const { return child<QPushButton>(QStringLiteral("cmdRemovePath%1").arg(i)); }
    QListWidget* files() const { return child<QListWidget>(QStringLiteral("File1")); }

    // Makes path the current folder of the folder tree, as a click on it would.
    void chooseFolder(const QString& path)
    {
        auto* tree = child<QTreeView>(QStringLiteral("Dir1"));
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        QVERIFY(model);
        // The model gives an invalid index for a path that does not exist, so a test has to create
        // the folder on disk before choosing it.
        const QModelIndex index = model->index(path);
        QVERIFY2(index.isValid(), qPrintable(path));
        tree->setCurrentIndex(index);
    }

    // Returns the row texts from top to bottom, so comparing them checks order and duplicates too.
    // While a shader is being picked, the prompt counts as a row of its list.
    QStringList items(int i) const
    {
        QStringList texts;
        for (int j = 0; j < list(i)->count(); ++j)
            texts.append(list(i)->item(j)->text());
        return texts;
    }

    // Saves with a real click, which needs an enabled button. A hidden dialog is the sign that the
    // save was accepted; the fixture's state can still be read afterwards.
    void save()
    {
        QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    }

    // Picks a file by mouse. The file list must already be showing, so a click on add(3) or add(4)
    // has to come first.
    void doubleClickFile(int row)
    {
        QListWidget* list = files();
        QVERIFY(list->isVisible());
        QCoreApplication::sendPostedEvents(); // lays out the list that was just shown
        // The rectangle is in viewport coordinates, and item views take their mouse events there,
        // so both clicks go to the viewport and not to the list itself.
        const QRect rect = list->visualItemRect(list->item(row));
        // A double click is a click followed by the double-click event, as the window system sends it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Every test builds its own Fixture, but the last shown message box is
// static and outlives it.
class FolderListsTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this after each test function and each data row, even a failed one, so a
    // window left open cannot hold up the next test.
    void cleanup() { test::CloseModalWindows(); }

    // Checks the rows and button states right after opening, for a full list, a list with one row
    // and empty lists.
    void fillAtOpen()
    {
        Fixture f;
        // Five slots are filled, but the list shows only slots 1 to 3. Slots 0 and 4 must not turn
        // up as rows.
        f.state.RomPaths = {QStringLiteral("/own/roms"), QStringLiteral("/a"), QStringLiteral("/b"),
                            QStringLiteral("/c"), QStringLiteral("/slot4")};
        f.state.SnapPaths[2] = QStringLiteral("/snaps/two");
        f.open();
        QCOMPARE(f.items(0), (QStringList{"/a", "/b", "/c"}));
        // Three rows fill the list, so adding is off while removing is on. An empty list is the
        // reverse, as lists 2 and 3 show below.
        QVERIFY(!f.add(0)->isEnabled());
        QVERIFY(f.remove(0)->isEnabled());
        QCOMPARE(f.list(0)->currentRow(), 0);
        // An empty slot is skipped and later ones are still listed.
        QCOMPARE(f.items(1), QStringList{"/snaps/two"});
        QVERIFY(f.add(1)->isEnabled());
        QVERIFY(f.remove(1)->isEnabled());
        QCOMPARE(f.items(2), QStringList{});
        QVERIFY(f.add(2)->isEnabled());
        QVERIFY(!f.remove(2)->isEnabled());
        QVERIFY(f.add(3)->isEnabled());
        QVERIFY(!f.remove(3)->isEnabled());
        // The file list shares the page with the folder browser and stays hidden until a shader is
        // being picked.
        QVERIFY(!f.files()->isVisible());
        QVERIFY(f.child<QWidget>(QStringLiteral("Dir1"))->isVisible());
        QVERIFY(f.child<QWidget>(QStringLiteral("Drive1"))->isVisible());
    }

    void driveListStartsWithRoot()
    {
        Fixture f;
        f.open();
        auto* drives = f.child<QComboBox>(QStringLiteral("Drive1"));
        QVERIFY(drives->count() >= 1);
        QCOMPARE(drives->itemText(0), QStringLiteral("/"));
        QCOMPARE(drives->findText(QStringLiteral("/")), 0);
        // The tree starts at the process's current folder.
        auto* tree = f.child<QTreeView>(QStringLiteral("Dir1"));
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        QCOMPARE(model->filePath(tree->currentIndex()), QDir::currentPath());
    }

    void addFoldersUpToThree()
    {
        Fixture f;
        // Slot 4 has no row in the list, so saving three new rows must leave its value alone.
        f.state.RomPaths[4] = QStringLiteral("/slot4");
        f.open();
        const QString a = f.dir.path() + QStringLiteral("/alpha");
        const QString b = f.dir.path() + QStringLiteral("/beta");
        QDir().mkpath(a);
        QDir().mkpath(b);
        f.chooseFolder(a);
        QTest::mouseClick(f.add(0), Qt::LeftButton);
        QCOMPARE(f.items(0), QStringList{a});
        QVERIFY(f.remove(0)->isEnabled());
        QVERIFY(f.add(0)->isEnabled());
        // The new row becomes the current one and the list takes the focus, so the row can be
        // handled from the keyboard at once.
        QCOMPARE(f.list(0)->currentRow(), 0);
        QCOMPARE(f.dialog->focusWidget(), f.list(0));
        // The same folder twice is accepted.
        QTest::mouseClick(f.add(0), Qt::LeftButton);
        f.chooseFolder(b);
        QTest::mouseClick(f.add(0), Qt::LeftButton);
        QCOMPARE(f.items(0), (QStringList{a, a, b}));
        QCOMPARE(f.list(0)->currentRow(), 2);
        // Row three reaches the limit, which switches the add button off.
        QVERIFY(!f.add(0)->isEnabled());
        f.save();
        QCOMPARE(f.state.RomPaths[1], a);
        QCOMPARE(f.state.RomPaths[2], a);
        QCOMPARE(f.state.RomPaths[3], b);
        QCOMPARE(f.state.RomPaths[4], QStringLiteral("/slot4"));
        // Slot 0 is not filled from the list: after a save it holds the program's own roms folder.
        // Rows 0 to 2 go to slots 1 to 3.
        QCOMPARE(f.state.RomPaths[0], f.state.Path(QStringLiteral("roms")));
    }

    // After a removal the row above becomes current, or row 0 if there is none: removing row 2
    // selects 1, while removing row 1 or row 0 selects 0.
    void removeSelects_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selected");
        QTest::newRow("first of three") << 0 << QStringList{"/b", "/c"} << 0;
        QTest::newRow("second of three") << 1 << QStringList{"/a", "/c"} << 0;
        QTest::newRow("third of three") << 2 << QStringList{"/a", "/b"} << 1;
    }
    void removeSelects()
    {
        QFETCH(int, removed);
        QFETCH(QStringList, left);
        QFETCH(int, selected);
        Fixture f;
        f.state.IconPaths[1] = QStringLiteral("/a");
        f.state.IconPaths[2] = QStringLiteral("/b");
        f.state.IconPaths[3] = QStringLiteral("/c");
        f.open();
        QVERIFY(!f.add(2)->isEnabled());
        // Opening selects row 0, so the row to remove has to be set explicitly.
        f.list(2)->setCurrentRow(removed);
        QTest::mouseClick(f.remove(2), Qt::LeftButton);
        QCOMPARE(f.items(2), left);
        QCOMPARE(f.list(2)->currentRow(), selected);
        QVERIFY(f.add(2)->isEnabled());
        QVERIFY(f.remove(2)->isEnabled());
        f.save();
        // Saving closes the gap: with "/a" removed, "/b" moves to slot 1, "/c" to slot 2, and slot
        // 3 becomes empty instead of keeping its old value.
        QCOMPARE(f.state.IconPaths[1], left[0]);
        QCOMPARE(f.state.IconPaths[2], left[1]);
        QCOMPARE(f.state.IconPaths[3], QString());
    }

    // The only path sits in slot 3 but shows as row 0, which is current after opening, so the
    // click needs no selection first.
    void removeLastItemDisablesRemove()
    {
        Fixture f;
        f.state.SnapPaths[3] = QStringLiteral("/only");
        f.open();
        QTest::mouseClick(f.remove(1), Qt::LeftButton);
        QCOMPARE(f.list(1)->count(), 0);
        QVERIFY(!f.remove(1)->isEnabled());
        QVERIFY(f.add(1)->isEnabled());
    }

    void removeWithoutSelection()
    {
        Fixture f;
        f.state.RomPaths[1] = QStringLiteral("/a");
        f.state.RomPaths[2] = QStringLiteral("/b");
        f.open();
        // Current row and selection are separate in Qt. Both are cleared, so there is no row left
        // to act on whichever of them is consulted.
        f.list(0)->setCurrentRow(-1);
        f.list(0)->clearSelection();
        // The answer is set before the click, because the message box comes up while the click is
        // being handled.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(f.remove(0), Qt::LeftButton);
        QVERIFY(MessageBox::lastShown());
        QCOMPARE(MessageBox::lastShown()->text, QStringLiteral("Select an item from the list."));
        QCOMPARE(MessageBox::lastShown()->title, QStringLiteral("Error"));
        QCOMPARE(MessageBox::lastShown()->icon, QMessageBox::Critical);
        QCOMPARE(MessageBox::lastShown()->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The refused removal must change neither the rows nor the buttons.
        QCOMPARE(f.items(0), (QStringList{"/a", "/b"}));
        QVERIFY(f.remove(0)->isEnabled());
        QVERIFY(f.add(0)->isEnabled());
    }

    // The tooltip has to follow the current row whether code or a mouse click changes it, so that
    // a path too long for the list can still be read.
    void tooltipShowsSelectedItem()
    {
        Fixture f;
        f.state.RomPaths[1] = QStringLiteral("/a/very/long/folder/name/that/does/not/fit/into/the/list");
        f.state.RomPaths[2] = QStringLiteral("/b");
        f.open();
        f.list(0)->setCurrentRow(1);
        QCOMPARE(f.list(0)->toolTip(), QStringLiteral("/b"));
        QTest::mouseClick(f.list(0)->viewport(), Qt::LeftButton, {},
                          f.list(0)->visualItemRect(f.list(0)->item(0)).center());
        QCOMPARE(f.list(0)->toolTip(), f.state.RomPaths[1]);
    }

    // Follows a shader pick from start to end: entering the picking state, what is locked
    // meanwhile, the double click, what is unlocked again and the saved value.
    void pickShaderFile()
    {
        Fixture f;
        f.state.RomPaths[1] = QStringLiteral("/a");
        f.open();
        const QString folder = f.dir.path() + QStringLiteral("/shaders");
        // The files are written in the reverse of the expected order, so a list in creation order
        // would fail below. The subfolder must not be listed, which leaves two entries.
        test::WriteFile(folder + QStringLiteral("/b-vert.glsl"), "b");
        test::WriteFile(folder + QStringLiteral("/A-frag.glsl"), "a");
        QDir().mkpath(folder + QStringLiteral("/subfolder"));
        f.chooseFolder(folder);
        QTest::mouseClick(f.add(3), Qt::LeftButton);

        // Picking: the file list replaces the browser and the rest of the dialog is locked.
        QVERIFY(f.files()->isVisible());
        QVERIFY(!f.child<QWidget>(QStringLiteral("Dir1"))->isVisible());
        QVERIFY(!f.child<QWidget>(QStringLiteral("Drive1"))->isVisible());
        QCOMPARE(f.files()->count(), 2);
        QCOMPARE(f.files()->item(0)->text(), QStringLiteral("A-frag.glsl"));
        QCOMPARE(f.files()->currentRow(), 0);
        // The prompt is an ordinary row in list 3, and its text is compared letter for letter,
        // spelling included.
        QCOMPARE(f.items(3), QStringList{QStringLiteral("<-- Select the Shader file with double clic")});
        QVERIFY(f.list(3)->font().bold());
        QCOMPARE(f.list(3)->palette().color(QPalette::Text), QColor(Qt::red));
        QVERIFY(f.list(3)->isEnabled());
        // The index also covers the five page buttons, so no other page can be reached during a
        // pick. List 3 is left out of the inner checks because it stays enabled to show the
        // prompt.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(!f.add(i)->isEnabled());
            QVERIFY(!f.remove(i)->isEnabled());
            QVERIFY(!f.child<QToolButton>(QStringLiteral("optOPT%1").arg(i))->isEnabled());
            if (i != 3) {
                QVERIFY(!f.list(i)->isEnabled());
                QVERIFY(!f.child<QLabel>(QStringLiteral("Label1_%1").arg(i))->isEnabled());
            }
        }
        QVERIFY(!f.child<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
        QVERIFY(!f.child<QPushButton>(QStringLiteral("btnCancel"))->isEnabled());

        f.doubleClickFile(1);
        QCOMPARE(f.items(3), QStringList{folder + QStringLiteral("/b-vert.glsl")});
        QVERIFY(!f.list(3)->font().bold());
        QVERIFY(!f.files()->isVisible());
        QVERIFY(f.child<QWidget>(QStringLiteral("Dir1"))->isVisible());
        // A shader list takes one file, so a single row already switches adding off. The other
        // lists get the buttons their row counts call for: list 0 with one row has both, while the
        // empty list 2 cannot remove.
        QVERIFY(!f.add(3)->isEnabled());
        QVERIFY(f.remove(3)->isEnabled());
        QVERIFY(f.add(0)->isEnabled());
        QVERIFY(f.remove(0)->isEnabled());
        QVERIFY(!f.remove(2)->isEnabled());
        QVERIFY(f.list(0)->isEnabled());
        QVERIFY(f.child<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
        QVERIFY(f.child<QToolButton>(QStringLiteral("optOPT2"))->isEnabled());
        QCOMPARE(f.list(3)->currentRow(), 0);

        f.save();
        // The dialog shows the bare path, but the stored value has double quotes around it. The
        // vertex shader belongs to list 4 and must stay empty.
        QCOMPARE(f.state.Settings[1].Entries[setting::FragmentShader].Value,
                 QLatin1Char('"') + folder + QStringLiteral("/b-vert.glsl\""));
        QCOMPARE(f.state.Settings[1].Entries[setting::VertexShader].Value, QString());
        QCOMPARE(f.state.RomPaths[1], QStringLiteral("/a"));
    }

    void pickShaderInRootFolder()
    {
        // "/" itself, read only: the path gets a single separator.
        const QStringList rootFiles =
            QDir(QStringLiteral("/")).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        // Without files in the root folder the pick would end in the empty-folder message, so
        // there is nothing to test.
        if (rootFiles.isEmpty())
            QSKIP("the root folder holds no files here");
        Fixture f;
        f.open(0);
        f.chooseFolder(QStringLiteral("/"));
        QTest::mouseClick(f.add(4), Qt::LeftButton);
        QVERIFY(f.files()->isVisible());
        // The name is read from the list itself, so the test does not depend on which files this
        // machine has. For a file named x, the row must be "/x" and not "//x".
        const QString first = f.files()->item(0)->text();
        f.doubleClickFile(0);
        QCOMPARE(f.items(4), QStringList{QStringLiteral("/") + first});
        f.save();
        // The dialog was opened for the game, so the vertex shader goes to Settings[2] and not to
        // the global Settings[1].
        QCOMPARE(f.state.Settings[2].Entries[setting::VertexShader].Value,
                 QStringLiteral("\"/") + first + QLatin1Char('"'));
    }

    void pickShaderInFolderEndingWithSeparator()
    {
        Fixture f;
        f.open();
        const QString folder = f.dir.path() + QStringLiteral("/root-like");
        test::WriteFile(folder + QStringLiteral("/s.glsl"), "s");
        // The counterpart of the root folder case: this path has no separator at its end, so
        // exactly one must be put between folder and file.
        f.chooseFolder(folder);
        QTest::mouseClick(f.add(3), Qt::LeftButton);
        f.doubleClickFile(0);
        QCOMPARE(f.items(3), QStringList{folder + QStringLiteral("/s.glsl")});
        QVERIFY(!f.items(3).first().contains(QStringLiteral("//")));
    }

    void pickShaderWithKeyboard()
    {
        Fixture f;
        f.open();
        const QString folder = f.dir.path() + QStringLiteral("/keys");
        test::WriteFile(folder + QStringLiteral("/one.glsl"), "1");
        test::WriteFile(folder + QStringLiteral("/two.glsl"), "2");
        f.chooseFolder(folder);
        QTest::mouseClick(f.add(4), Qt::LeftButton);
        // Starting a pick moves the focus to the file list with row 0 current. One press of Down
        // therefore reaches "two.glsl".
        QCOMPARE(f.dialog->focusWidget(), f.files());
        QTest::keyClick(f.files(), Qt::Key_Down);
        QTest::keyClick(f.files(), Qt::Key_Return);
        QCOMPARE(f.items(4), QStringList{folder + QStringLiteral("/two.glsl")});
        // Return must pick the file without also pressing a button that closes the dialog.
        QVERIFY(f.dialog->isVisible());
        QVERIFY(!f.files()->isVisible());
    }

    void emptyFolderShowsMessage8()
    {
        Fixture f;
        f.open();
        const QString folder = f.dir.path() + QStringLiteral("/nofiles");
        // A subfolder does not count as content here; only files make a folder usable for a pick.
        QDir().mkpath(folder + QStringLiteral("/only-a-folder"));
        f.chooseFolder(folder);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(f.add(4), Qt::LeftButton);
        QVERIFY(MessageBox::lastShown());
        QCOMPARE(MessageBox::lastShown()->text, QStringLiteral("The selected folder is empty!"));
        QCOMPARE(MessageBox::lastShown()->title, QStringLiteral("Oops!"));
        QCOMPARE(MessageBox::lastShown()->icon, QMessageBox::Warning);
        QCOMPARE(MessageBox::lastShown()->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The pick is not started at all: the browser stays, no prompt row is added, and the page
        // can be used and saved as before.
        QVERIFY(!f.files()->isVisible());
        QVERIFY(f.add(4)->isEnabled());
        QVERIFY(!f.remove(4)->isEnabled());
        QCOMPARE(f.list(4)->count(), 0);
        QVERIFY(f.child<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
    }

    void unreadableFolderCountsAsEmpty()
    {
        Fixture f;
        f.open();
        const QString folder = f.dir.path() + QStringLiteral("/locked");
        test::WriteFile(folder + QStringLiteral("/hidden.glsl"), "h");
        // Write permission alone allows neither listing nor entering the folder, so its file
        // cannot be seen.
        QFile::setPermissions(folder, QFileDevice::WriteOwner);
        // A user such as root reads the folder in spite of its permissions, which would make the
        // test meaningless. The permissions are put back first, because QSKIP leaves the function
        // at once.
        if (QDir(folder).entryList(QDir::Files).size() > 0) {
            QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("this user reads every folder");
        }
        f.chooseFolder(folder);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(f.add(3), Qt::LeftButton);
        // Restored before the checks, since a failed QVERIFY returns immediately and would leave
        // the folder locked on disk.
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(MessageBox::lastShown());
        QCOMPARE(MessageBox::lastShown()->title, QStringLiteral("Oops!"));
        QVERIFY(f.add(3)->isEnabled());
    }

    void symlinkLoopKeepsPageUsable()
    {
        Fixture f;
        const QString folder = f.dir.path() + QStringLiteral("/loop");
        QDir().mkpath(folder);
        // The link points back to its own parent, so "again" can be repeated without end and each
        // level is the same folder.
        QVERIFY(QFile::link(folder, folder + QStringLiteral("/again")));
        f.open();
        const QString deep = folder + QStringLiteral("/again/again/again");
        f.chooseFolder(deep);
        auto* tree = f.child<QTreeView>(QStringLiteral("Dir1"));
        tree->expand(tree->currentIndex());
        // The model reads folders in the background; running the event loop lets the result of the
        // expansion arrive before the next click.
        QApplication::processEvents();
        QTest::mouseClick(f.add(1), Qt::LeftButton);
        // The path is stored as it was chosen, with its three link levels, and not resolved to the
        // real folder.
        QCOMPARE(f.items(1), QStringList{deep});
    }

    void driveChangeShowsItsFolder()
    {
        Fixture f;
        f.open();
        auto* drives = f.child<QComboBox>(QStringLiteral("Drive1"));
        auto* tree = f.child<QTreeView>(QStringLiteral("Dir1"));
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        for (int i = 0; i < drives->count(); ++i) {
            drives->setCurrentIndex(i);
            // Each drive becomes the root of the tree, and the current folder must lie within it.
            // A folder from the previous drive must not stay chosen, because the add buttons would
            // take it.
            QCOMPARE(model->filePath(tree->rootIndex()), QDir(drives->itemText(i)).absolutePath());
            const QString current = model->filePath(tree->currentIndex());
            QVERIFY2(current.startsWith(QDir(drives->itemText(i)).absolutePath()), qPrintable(current));
        }
    }

    // The folder lists are hidden when a game is edited, yet saving still writes them back. The
    // gap in slot 2 closes as it does on a global save: "/a", empty, "/c" becomes "/a", "/c",
    // empty.
    void perGameStoresFolderListsUnchanged()
    {
        Fixture f;
        f.state.RomPaths[1] = QStringLiteral("/a");
        f.state.RomPaths[3] = QStringLiteral("/c");
        f.state.IconPaths[2] = QStringLiteral("/icons");
        f.open(0);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!f.list(i)->isVisible());
        f.save();
        QCOMPARE(f.state.RomPaths[1], QStringLiteral("/a"));
        QCOMPARE(f.state.RomPaths[2], QStringLiteral("/c")); // stored in list order
        QCOMPARE(f.state.RomPaths[3], QString());
        QCOMPARE(f.state.IconPaths[1], QStringLiteral("/icons"));
    }

    void escWhilePickingStoresNothing()
    {
        Fixture f;
        f.setGlobalShader();
        f.open();
        const QString folder = f.dir.path() + QStringLiteral("/pick");
        test::WriteFile(folder + QStringLiteral("/x.glsl"), "x");
        f.chooseFolder(folder);
        // The stored shader already fills the list, so adding is off until that row is removed.
        QTest::mouseClick(f.remove(3), Qt::LeftButton);
        QTest::mouseClick(f.add(3), Qt::LeftButton);
        QVERIFY(f.files()->isVisible());
        // The Cancel button is locked during a pick, but Esc still closes the whole dialog. The
        // removal made just before is dropped too, so the old shader stays stored.
        QTest::keyClick(f.files(), Qt::Key_Escape);
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(!f.dialog->settingsChanged());
        QCOMPARE(f.state.Settings[1].Entries[setting::FragmentShader].Value, QStringLiteral("\"/old.glsl\""));
    }

    // Folder names the file format treats specially: each is either carried whole through Save and
    // a fresh start, or refused with a message in the user's language and stored nowhere.
    void folderNamesSurviveOrAreRefused_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("storable");
        QTest::addColumn<int>("language");
        QTest::newRow("ROM folder with *") << 0 << "a*b" << false << 0;
        QTest::newRow("snapshot folder with a line break") << 1 << "two\nlines" << false << 1;
        QTest::newRow("icon folder with a carriage return") << 2 << "cr\rname" << false << 2;
        // This name is refused for containing the text of a key, not merely for its signs:
        // "semi;colon=eq" below has the same two and can be stored in the ROM list.
        QTest::newRow("snapshot folder naming the ROM key") << 1 << "x;ROMpaths=y" << false << 0;
        QTest::newRow("ROM folder with brackets") << 0 << "[ CRT ]" << true << 0;
        QTest::newRow("ROM folder with ; and =") << 0 << "semi;colon=eq" << true << 0;
        QTest::newRow("icon folder with , and quotes") << 2 << "a,b \"c\"" << true << 0;
    }
    void folderNamesSurviveOrAreRefused()
    {
        QFETCH(int, list);
        QFETCH(QString, name);
        QFETCH(bool, storable);
        QFETCH(int, language);
        Fixture f;
        f.state.Language = static_cast<quint8>(language);
        // This path is a witness that must survive every row. It also fills slot 1, so a folder
        // added to the ROM list lands in slot 2, while in the other lists it lands in slot 1.
        f.state.RomPaths[1] = QStringLiteral("/kept/roms");
        const QString folder = f.dir.path() + QLatin1Char('/') + name;
        // Needs a file system that allows an asterisk or a line break in a folder name.
        QVERIFY(QDir().mkpath(folder));
        f.open();
        f.chooseFolder(folder);
        const QStringList before = f.items(list);
        // The record is shared by all tests, so a box left from an earlier row would look like a
        // refusal here.
        MessageBox::clearLastShown();
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(f.add(list), Qt::LeftButton);
        if (storable) {
            QVERIFY(!MessageBox::lastShown());
            QCOMPARE(f.items(list), before + QStringList{folder});
        } else {
            QVERIFY(MessageBox::lastShown());
            QCOMPARE(MessageBox::lastShown()->text,
                     LocalText(static_cast<quint8>(language), msg::FolderCannotBeSaved));
            QCOMPARE(f.items(list), before);
        }
        // Saved after a refusal as well, to show that nothing of the refused name reaches the
        // file.
        f.save();

        // A second state for the same folder, filled only from the file, stands in for a fresh
        // start of the program.
        AppState reread = test::MakeState(f.dir.path());
        LoadConfigFile(reread);
        // The order matches the list numbers 0 to 2, so the test's list value can index these
        // arrays directly.
        const FolderSlots* lists[3] = {&reread.RomPaths, &reread.SnapPaths, &reread.IconPaths};
        const FolderSlots* saved[3] = {&f.state.RomPaths, &f.state.SnapPaths, &f.state.IconPaths};
        for (int k = 0; k < 3; ++k)
            for (int slot = 1; slot <= 3; ++slot)
                QCOMPARE((*lists[k])[slot], (*saved[k])[slot]);
        QCOMPARE(reread.RomPaths[list == 0 && storable ? 2 : 1],
                 list == 0 && storable ? folder : QStringLiteral("/kept/roms"));
        QCOMPARE((*lists[list])[list == 0 ? 2 : 1], storable ? folder : QString());
        // Nothing else moved: the inputs stay global, and no game section appeared.
        QCOMPARE(reread.Settings.count(), 2);
        QCOMPARE(reread.Settings[1].Entries[setting::InputStart1].Value,
                 f.state.Settings[0].Entries[setting::InputStart1].Value);
        QCOMPARE(reread.Language, f.state.Language);
    }

    void shaderNamesSurviveOrAreRefused_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("storable"); // 1 carried, 0 refused, -1 either, but never changed
        QTest::newRow("blank") << "shaders"
                               << "scan lines.glsl" << 1;
        // The stored value is enclosed in double quotes, and this name brings two of its own.
        QTest::newRow("double quote") << "shaders"
                                      << "say \"hi\".glsl" << 0;
        QTest::newRow("line break") << "shaders"
                                    << "two\nlines.glsl" << 0;
        QTest::newRow("brackets") << "[ CRT ]"
                                  << "x.glsl" << -1;
        QTest::newRow("semicolon") << "s"
                                   << "a;b.glsl" << -1;
        QTest::newRow("equals") << "s"
                                << "a=b.glsl" << -1;
    }
    void shaderNamesSurviveOrAreRefused()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(int, storable);
        Fixture f;
        f.state.Language = 1;
        const QString path = f.dir.path() + QLatin1Char('/') + folder + QLatin1Char('/') + file;
        test::WriteFile(path, "void main() {}");
        f.open();
        // The file is alone in its folder, so it is row 0 of the file list.
        f.chooseFolder(QFileInfo(path).absolutePath());
        QTest::mouseClick(f.add(3), Qt::LeftButton);
        // Cleared after the click on add, so only a message raised by the double click counts as a
        // refusal.
        MessageBox::clearLastShown();
        MessageBox::setNextAnswer(QMessageBox::Ok);
        f.doubleClickFile(0);
        const bool refused = MessageBox::lastShown().has_value();
        // Rows marked -1 accept either outcome. The checks below follow what really happened, so a
        // name that was accepted must still come back exactly.
        if (storable >= 0)
            QCOMPARE(refused, storable == 0);
        // Picking ends in both cases: a refusal must not leave the dialog locked with the prompt
        // row still in the list.
        QVERIFY(!f.files()->isVisible());
        QVERIFY(f.child<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
        if (refused) {
            QCOMPARE(MessageBox::lastShown()->text, LocalText(1, msg::FileCannotBeSaved));
            QCOMPARE(f.items(3), QStringList{});
            QVERIFY(f.add(3)->isEnabled());
            QVERIFY(!f.remove(3)->isEnabled());
        } else {
            QCOMPARE(f.items(3), QStringList{path});
        }
        f.save();

        AppState reread = test::MakeState(f.dir.path());
        LoadConfigFile(reread);
        QCOMPARE(reread.Settings.count(), 2);
        // A refused name leaves the value empty; an accepted one returns with its enclosing quotes
        // and no character changed.
        QCOMPARE(reread.Settings[1].Entries[setting::FragmentShader].Value,
                 refused ? QString() : QLatin1Char('"') + path + QLatin1Char('"'));
        // The inputs after the shader line stay global.
        QCOMPARE(reread.Settings[1].Entries[setting::InputStart1].Value,
                 f.state.Settings[0].Entries[setting::InputStart1].Value);
        QCOMPARE(reread.Language, quint8(1));
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included here as
// well; without it the program does not link.
QVX_TEST_MAIN(FolderListsTest)
#include "test_folder_lists.moc"
