/*
 * Tests for the main form's folder commands and its folder tree, run against a temporary folder of
 * small MP3 files. Each test builds a fresh form inside the fixture, drives it by direct calls,
 * menu actions or simulated mouse and key input, and checks the open-file list, the tree's
 * selection and listing, and the panel layout. Much of the folder listing arrives asynchronously,
 * so tests wait with QTest::qWaitFor or a fixed delay based on FolderTree::changeDelay before
 * asserting. holdOneFile puts a file from another folder into the list, so a test can tell whether
 * a command replaced the list or left it alone.
 */
#include "FolderTree.h"
#include "HiddenFolderFilter.h"
#include "Registry.h"
#include "ScriptedUserInterface.h"
#include "SettingsHome.h"
#include "UnitBrowseFolder.h"
#include "UnitMain.h"
#include "UnitProgressForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Ten MPEG-1 Layer III frames of 128 kbit/s at 44.1 kHz: enough for the file to open.
QByteArray audioFrames()
{
    // Only the four header bytes are set; the rest of each 417-byte frame stays zero before the
    // frame is repeated.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x00);
    return frame.repeated(10);
}

// Returns the bare file names in FileList order, so tests also check the order in which files were
// opened.
QStringList openNames(const TFormMain& form)
{
    QStringList names;
    for (const auto& file : form.FileList)
        names += file->FileName.section('/', -1);
    return names;
}

// The folders the tree lists below a folder, by name.
QStringList listedFolders(const FolderTree& tree, const QString& path)
{
    // Assumes the tree's model is a HiddenFolderFilter; the names are sorted so that the
    // comparison does not depend on the order in which rows arrive.
    const auto* folders = qobject_cast<const HiddenFolderFilter*>(tree.model());
    const QModelIndex parent = folders->index(path);
    QStringList names;
    for (int row = 0; row < folders->rowCount(parent); ++row)
        names += folders->index(row, 0, parent).data().toString();
    names.sort();
    return names;
}

// Every progress window shown while it exists: its message, bar and Cancel button at that moment.
class ProgressWatch : public QObject {
public:
    // Filters events for the whole application, so it must exist before the command under test
    // runs; the destructor removes the filter again.
    ProgressWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~ProgressWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    // isVisibleTo(progress) checks the label, bar and button relative to the window itself, which
    // still works while the Show event is being delivered.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const auto* progress = qobject_cast<const TFormProgress*>(object);
        if (progress && event->type() == QEvent::Show)
            shown += QStringList{progress->lbMsg->text(), progress->ProgressBar1->isVisibleTo(progress) ? "bar" : "no bar",
                                 progress->btnCancel->isVisibleTo(progress) ? "Cancel" : "no Cancel"}.join(", ");
        // Returning false lets every event go on to its receiver unchanged.
        return false;
    }

    QStringList shown;
};

class FolderTreeCommands : public ::testing::Test {
protected:
    // notes.txt is not an MP3, so tests that expect only the .mp3 names also show that other files
    // are skipped; A.mp3 and b.mp3 differ in letter case to exercise the sort.
    FolderTreeCommands()
    {
        folder.write("b.mp3", audioFrames());
        folder.write("A.mp3", audioFrames());
        folder.write("sub/c.mp3", audioFrames());
        folder.write("notes.txt", "x");
    }

    void holdOneFile()
    {
        // The held file lies outside the test folder, so seeing "held.mp3" afterwards means the
        // command left the list untouched.
        form.FileList.push_back(std::make_unique<TMpegFile>());
        form.FileList.back()->FileName = "/elsewhere/held.mp3";
    }

    // Declaration order matters: home and script are constructed before form and destroyed after
    // it.
    SettingsHome home;
    ScriptedUserInterface script;
    TempDir folder;
    TFormMain form;
};

}  // namespace

TEST_F(FolderTreeCommands, OpenFolderOpensTheTopFolderOnlyUnlessRecursive)
{
    form.OpenFolder(folder.path(), false);
    EXPECT_EQ(openNames(form), QStringList({"A.mp3", "b.mp3"}));
    // The recursive call adds c.mp3 from "sub"; calling it a second time still gives three files,
    // so reopening the same folder never duplicates entries.
    form.OpenFolder(folder.path(), true);
    EXPECT_EQ(openNames(form), QStringList({"A.mp3", "b.mp3", "c.mp3"}));
    form.OpenFolder(folder.path(), true);
    EXPECT_EQ(form.FileList.size(), 3u);
}

TEST_F(FolderTreeCommands, OpenFolderSortsTheNamesIgnoringLetterCase)
{
    TempDir mixed;
    for (const char* name : {"B.mp3", "c.mp3", "a.mp3"})
        mixed.write(name, audioFrames());
    form.OpenFolder(mixed.path(), false);
    // Sorting by byte value would put "B.mp3" first; sorting without regard to case gives a, B, c.
    EXPECT_EQ(openNames(form), QStringList({"a.mp3", "B.mp3", "c.mp3"}));
}

TEST_F(FolderTreeCommands, OnlyRecursiveOpeningShowsTheScanningWindow)
{
    const ProgressWatch watch;
    form.OpenFolder(folder.path(), false);
    EXPECT_TRUE(watch.shown.isEmpty());
    form.OpenFolder(folder.path(), true);
    // Only the recursive open shows a window, and exactly one: a scanning message with neither a
    // bar nor a Cancel button.
    EXPECT_EQ(watch.shown, QStringList{"Scanning folder..., no bar, no Cancel"});
}

TEST_F(FolderTreeCommands, MoreThanTwentyFiveFilesShowTheOpeningProgress)
{
    TempDir many;
    for (int i = 0; i < 25; ++i)
        many.write(QStringLiteral("%1.mp3").arg(i), audioFrames());
    const ProgressWatch watch;
    // Exactly 25 files stay below the threshold, so no window is shown.
    form.OpenFolder(many.path(), false);
    EXPECT_TRUE(watch.shown.isEmpty());
    EXPECT_EQ(form.FileList.size(), 25u);

    many.write("25.mp3", audioFrames());
    form.OpenFolder(many.path(), false);
    // With a 26th file exactly one progress window appears, so the threshold is more than 25
    // files.
    EXPECT_EQ(watch.shown.size(), 1);
    EXPECT_EQ(form.FileList.size(), 26u);
}

TEST_F(FolderTreeCommands, OpenFolderOnAPathThatIsNoFolderDoesNothing)
{
    // A path to a file and a path that does not exist are both ignored silently: no files and no
    // message.
    form.OpenFolder(folder.filePath("b.mp3"), true);
    form.OpenFolder(folder.filePath("missing"), true);
    EXPECT_TRUE(form.FileList.empty());
    EXPECT_TRUE(script.messages.isEmpty());
}

TEST_F(FolderTreeCommands, FirstChangeLoadsNothingWithoutLoadFilesStartup)
{
    // First change with load-on-startup off: the list is kept, the pending flag is cleared, and
    // only the path panel is updated.
    form.FirstFolderChangePending = true;
    form.OptionLoadFilesStartup = false;
    holdOneFile();
    form.VETreeMain->browseTo(folder.path());
    form.VETreeMainChange();
    EXPECT_EQ(openNames(form), QStringList{"held.mp3"});
    EXPECT_FALSE(form.FirstFolderChangePending);
    EXPECT_FALSE(form.FolderChangeBusy);
    EXPECT_EQ(form.panelFilePath->text(), " File path: " + folder.path());

    // The second change is no longer the first, so it loads; with the subfolders box checked it
    // also picks up sub/c.mp3.
    form.chkSubfolders->setChecked(true);
    form.VETreeMainChange();
    EXPECT_EQ(openNames(form), QStringList({"A.mp3", "b.mp3", "c.mp3"}));
}

TEST_F(FolderTreeCommands, FirstChangeLoadsWithLoadFilesStartup)
{
    form.FirstFolderChangePending = true;
    form.OptionLoadFilesStartup = true;
    form.chkSubfolders->setChecked(false);
    holdOneFile();
    form.VETreeMain->browseTo(folder.path());
    // Load-on-startup on with subfolders off: the first change replaces the held file with the top
    // folder's two MP3s.
    form.VETreeMainChange();
    EXPECT_EQ(openNames(form), QStringList({"A.mp3", "b.mp3"}));
    EXPECT_FALSE(form.FirstFolderChangePending);
}

TEST_F(FolderTreeCommands, ChangeWhileBusyIsIgnoredAndLeavesTheFlagSet)
{
    form.FirstFolderChangePending = false;
    form.FolderChangeBusy = true;
    holdOneFile();
    form.VETreeMain->browseTo(folder.path());
    // While FolderChangeBusy is set the change does nothing and does not clear the flag.
    form.VETreeMainChange();
    EXPECT_EQ(openNames(form), QStringList{"held.mp3"});
    EXPECT_TRUE(form.FolderChangeBusy);
}

TEST_F(FolderTreeCommands, EveryLaterChangeReplacesTheList)
{
    form.FirstFolderChangePending = false;
    form.chkSubfolders->setChecked(false);
    holdOneFile();
    form.VETreeMain->browseTo(folder.filePath("sub"));
    form.VETreeMainChange();
    EXPECT_EQ(openNames(form), QStringList{"c.mp3"});
    EXPECT_FALSE(form.FolderChangeBusy);
}

TEST_F(FolderTreeCommands, AHiddenFolderOpensWhenBrowsedToAfterItsParentWasListed)
{
    // The hidden folder is not listed under its parent, but browsing straight to it still selects
    // it and its files open.
    folder.write(".hidden/inner/d.mp3", audioFrames());
    form.FirstFolderChangePending = false;
    form.VETreeMain->browseTo(folder.path());
    form.VETreeMain->expand(form.VETreeMain->currentIndex());
    // Expanding fills the model asynchronously; "sub" alone is listed, so ".hidden" is filtered
    // out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedFolders(*form.VETreeMain, folder.path()) == QStringList{"sub"}; }));
    form.VETreeMain->browseTo(folder.filePath(".hidden/inner"));
    EXPECT_EQ(form.VETreeMain->selectedPath(), folder.filePath(".hidden/inner"));
    form.VETreeMainChange();
    EXPECT_EQ(openNames(form), QStringList{"d.mp3"});
}

TEST_F(FolderTreeCommands, SelectedFolderThatIsGoneEmptiesTheListAndOpensNothing)
{
    form.FirstFolderChangePending = false;
    holdOneFile();
    // The grid is built with the held row first, so the later row count of zero shows that the
    // list was really emptied.
    form.RebuildGrid();
    form.VETreeMain->browseTo(folder.filePath("sub"));
    // Stops the change left pending by the browse, so the folder is removed before the single
    // explicit VETreeMainChange below handles it.
    form.VETreeMain->cancelPendingChange();
    ASSERT_TRUE(QDir(folder.filePath("sub")).removeRecursively());
    form.VETreeMainChange();
    EXPECT_TRUE(form.FileList.empty());
    EXPECT_EQ(form.vtgrid->model()->rowCount(), 0);
    EXPECT_EQ(form.sbMainPanels[0]->text(), " 0 open file(s)");
    EXPECT_TRUE(script.messages.isEmpty());
    EXPECT_FALSE(form.FolderChangeBusy);
}

TEST_F(FolderTreeCommands, RefreshListsNewFoldersAndKeepsExpansionAndSelection)
{
    folder.write("sub/deep/d.mp3", audioFrames());
    form.show();
    FolderTree* tree = form.VETreeMain;
    // A tree told of no change stands for a file system that reports none.
    const auto* folders = qobject_cast<const HiddenFolderFilter*>(tree->model());
    // Without file watching, the folder "new" can only appear through the refresh command.
    qobject_cast<QFileSystemModel*>(folders->sourceModel())->setOption(QFileSystemModel::DontWatchForChanges);
    tree->browseTo(folder.path());
    tree->cancelPendingChange();
    tree->expand(folders->index(folder.path()));
    tree->expand(folders->index(folder.filePath("sub")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedFolders(*tree, folder.filePath("sub")) == QStringList{"deep"}; }));
    ASSERT_TRUE(QDir(folder.path()).mkdir("new"));
    // Waits 200 ms to make sure "new" has not turned up on its own before the refresh.
    QTest::qWait(200);
    ASSERT_EQ(listedFolders(*tree, folder.path()), QStringList{"sub"});

    QSignalSpy changes(tree, &FolderTree::changed);
    form.miTreeRefreshTree->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listedFolders(*tree, folder.path()) == QStringList({"new", "sub"}); }));
    EXPECT_EQ(tree->selectedPath(), folder.path());
    // The model is fetched again rather than reusing folders, and the expanded state is checked on
    // the refreshed model's indexes.
    const auto* refreshed = qobject_cast<const HiddenFolderFilter*>(tree->model());
    EXPECT_TRUE(tree->isExpanded(refreshed->index(folder.path())));
    EXPECT_TRUE(tree->isExpanded(refreshed->index(folder.filePath("sub"))));
    // Waiting past changeDelay shows that the refresh emits no changed signal, so the file list is
    // not reloaded.
    QTest::qWait(FolderTree::changeDelay + 50);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(FolderTreeCommands, ARightClickOpensThePopupAndLeavesTheSelectionAndTheList)
{
    form.FirstFolderChangePending = false;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    FolderTree* tree = form.VETreeMain;
    tree->browseTo(folder.path());
    tree->cancelPendingChange();
    holdOneFile();
    tree->expand(tree->currentIndex());
    const QModelIndex sub = qobject_cast<const HiddenFolderFilter*>(tree->model())->index(folder.filePath("sub"));
    // The row has no valid rectangle until the expanded listing has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->visualRect(sub).isValid(); }));
    tree->scrollTo(sub);
    // Through the window, as the platform delivers a click: the popup follows the press.
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, tree->viewport()->mapTo(&form, tree->visualRect(sub).center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.PopupMenuTree->isVisible(); }));
    QTest::keyClick(form.PopupMenuTree, Qt::Key_Escape);
    // Waits past changeDelay so that any delayed selection change would already have fired before
    // the assertions.
    QTest::qWait(FolderTree::changeDelay + 100);
    EXPECT_EQ(tree->selectedPath(), folder.path());
    EXPECT_EQ(openNames(form), QStringList{"held.mp3"});
}

TEST_F(FolderTreeCommands, OpenFolderCommandAsksAndRemembersTheChoice)
{
    form.OptionRecurseFolder = true;
    form.DefaultFolderOpen = folder.path();
    QString message;
    bool subfolders = false;
    QString initial;
    // miOpenFolderClick blocks in the dialog's modal loop; a zero-delay timer runs once that loop
    // starts and drives the dialog from inside it.
    QTimer::singleShot(0, &form, [&] {
        auto* browser = qobject_cast<TFormBrowseFolder*>(QApplication::activeModalWidget());
        ASSERT_NE(browser, nullptr);
        message = browser->lblMsg->text();
        subfolders = browser->GetSubfolders();
        initial = browser->GetFolder();
        browser->SelectFolder(folder.filePath("sub"));
        browser->SetSubfolders(false);
        browser->accept();
    });
    form.miOpenFolderClick();
    EXPECT_EQ(message, "Select a folder to open.");
    // The subfolders box starts from OptionRecurseFolder and the folder starts from
    // DefaultFolderOpen; accepting writes both choices back and opens only sub's c.mp3.
    EXPECT_TRUE(subfolders);
    EXPECT_EQ(initial, folder.path());
    EXPECT_EQ(form.DefaultFolderOpen, folder.filePath("sub"));
    EXPECT_FALSE(form.OptionRecurseFolder);
    EXPECT_EQ(openNames(form), QStringList{"c.mp3"});
}

TEST_F(FolderTreeCommands, CancelledOpenFolderChangesNothing)
{
    form.DefaultFolderOpen = folder.path();
    form.OptionRecurseFolder = true;
    // Closing the dialog counts as cancelling: the stored folder, the option and the list are all
    // left as they were.
    QTimer::singleShot(0, &form, [] { QApplication::activeModalWidget()->close(); });
    form.miOpenFolderClick();
    EXPECT_EQ(form.DefaultFolderOpen, folder.path());
    EXPECT_TRUE(form.OptionRecurseFolder);
    EXPECT_TRUE(form.FileList.empty());
}

TEST_F(FolderTreeCommands, AMissingDefaultFolderGivesTheFocusedRowNoSay)
{
    form.DefaultFolderOpen = folder.filePath("gone");
    form.OptionLoadFilesStartup = true;
    form.OptionRecurseFolder = false;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The focus rests on the tree's first row, "/", without selecting it.
    form.VETreeMain->setFocus();
    ASSERT_TRUE(form.VETreeMain->currentIndex().isValid());
    QTest::qWait(FolderTree::changeDelay + 100);
    // Focus alone does not select a folder: after changeDelay there is still no selection, and the
    // path panel shows its caption without a path.
    EXPECT_EQ(form.VETreeMain->selectedPath(), QString());
    EXPECT_EQ(form.panelFilePath->text(), " File path:");

    bool okEnabled = true;
    QTimer::singleShot(0, &form, [&] {
        auto* browser = qobject_cast<TFormBrowseFolder*>(QApplication::activeModalWidget());
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(browser));
        browser->VETree->setFocus();
        // With no folder selected in the browser, OK is disabled, so clicking it does not accept
        // the dialog.
        okEnabled = browser->btnOk->isEnabled();
        browser->btnOk->click();
        // Rejects the dialog if it is still open, so that miOpenFolderClick returns and the test
        // cannot hang.
        if (browser->isVisible())
            browser->reject();
    });
    form.miOpenFolderClick();
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(form.DefaultFolderOpen, folder.filePath("gone"));
    EXPECT_TRUE(form.FileList.empty());
}

TEST_F(FolderTreeCommands, FullSizeAndBackKeepsThePanelWidth)
{
    // At the designed size the tag pages need more room than a full-height panel leaves them.
    form.show();
    ASSERT_EQ(form.PanelTopLeft->width(), 175);
    form.SetExplorerFull(true);
    // The window grows as far as the pages need: the panel keeps what is left, its caption at least.
    EXPECT_EQ(form.width(), std::max(771, form.minimumSizeHint().width()));
    EXPECT_GE(form.PanelRightForFullTree->width(), form.chkSubfolders->sizeHint().width());
    EXPECT_GE(form.panelright->width(), form.panelright->minimumSizeHint().width());
    // In full size the folder panel is moved into PanelRightForFullTree inside Splitter1;
    // switching back returns it to Splitter1 and collapses that container to width 0.
    EXPECT_EQ(form.PanelTopLeft->parentWidget(), form.PanelRightForFullTree);
    EXPECT_EQ(form.PanelRightForFullTree->parentWidget(), form.Splitter1);
    EXPECT_TRUE(form.PanelTopLeft->isVisible() && form.PanelTopRight->isVisible() && form.panelright->isVisible());
    form.SetExplorerFull(false);
    EXPECT_EQ(form.PanelTopLeft->parentWidget(), form.Splitter1);
    EXPECT_EQ(form.Splitter1->parentWidget(), form.PanelTop);
    EXPECT_TRUE(form.PanelTopLeft->isVisible() && form.PanelTopRight->isVisible() && form.Splitter1->isVisible());
    EXPECT_EQ(form.PanelRightForFullTree->width(), 0);
    EXPECT_EQ(form.PanelTopLeft->width(), 175);
    // The window may be made as small again as this layout lets it.
    EXPECT_EQ(form.minimumSize(), QSize(600, 380).expandedTo(form.minimumSizeHint()));

    // A width the user drags the full-height panel to comes back beside the grid.
    form.SetExplorerFull(true);
    form.resize(1200, 700);
    EXPECT_EQ(form.PanelRightForFullTree->width(), 175);
    QWidget* handle = form.Splitter1->handle(1);
    const QPoint grip = handle->rect().center();
    // Drags the handle by the difference between 230 and the current width, for example 230 − 175
    // = 55 px, so that the panel ends at exactly 230.
    const int drag = 230 - form.PanelRightForFullTree->width();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(drag, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(drag, 0));
    ASSERT_EQ(form.PanelRightForFullTree->width(), 230);
    form.SetExplorerFull(false);
    // The width dragged in full-size layout carries over to the half-size layout.
    EXPECT_EQ(form.PanelTopLeft->width(), 230);
}

TEST_F(FolderTreeCommands, TheSelectedFolderStaysInViewAfterEitherSwitch)
{
    form.FirstFolderChangePending = false;
    form.show();
    // More folders than either layout shows at once, the last of them selected.
    for (int number = 10; number < 50; ++number)
        QDir(folder.path()).mkdir(QString::number(number));
    FolderTree* tree = form.VETreeMain;
    tree->browseTo(folder.filePath("49"));
    const QPersistentModelIndex selected = tree->currentIndex();
    const auto inView = [&] {
        const QRect row = tree->visualRect(selected);
        return row.isValid() && row.top() >= 0 && row.bottom() < tree->viewport()->height();
    };
    // Folders 10 to 49 make 40, plus "sub" makes 41 rows under the test folder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(selected.parent()) == 41 && inView(); }));
    // The user's own click: the tree no longer follows the folder it was browsed to.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(selected).center());
    for (const bool full : {true, false}) {
        // Scrolls the row to the bottom edge before each switch, where a change in the viewport's
        // height would push it out of view.
        tree->scrollTo(selected, QAbstractItemView::PositionAtBottom);
        form.SetExplorerFull(full);
        // Streaming full into the failure message shows which layout lost the row.
        EXPECT_TRUE(inView()) << full;
    }
}

TEST_F(FolderTreeCommands, SplitterKeepsTheFolderPanelWiderThanTenPixels)
{
    form.show();
    const QList<int> sizes = form.Splitter1->sizes();
    // Asks for a 5 px folder panel while keeping the splitter's total; the panel is still wider
    // than 10 px in both layouts.
    form.Splitter1->setSizes({5, sizes[0] + sizes[1] - 5});
    EXPECT_GT(form.PanelTopLeft->width(), 10);

    form.SetExplorerFull(true);
    const QList<int> fullSizes = form.Splitter1->sizes();
    form.Splitter1->setSizes({5, fullSizes[0] + fullSizes[1] - 5});
    EXPECT_GT(form.PanelRightForFullTree->width(), 10);
}

TEST_F(FolderTreeCommands, SwitchTypeTogglesTheLayoutAndWritesItAtOnce)
{
    form.show();
    form.OptionExplorerFull = false;
    // The menu text is updated when the popup is about to show, so the signal is emitted by hand
    // before each text check.
    emit form.PopupMenuTree->aboutToShow();
    EXPECT_EQ(form.miTreeSwitchType->text(), "&Switch explorer to full size");
    form.miTreeSwitchType->trigger();
    EXPECT_TRUE(form.OptionExplorerFull);
    EXPECT_EQ(form.PanelTopLeft->parentWidget(), form.PanelRightForFullTree);
    // The option is written to the settings as soon as it is toggled, not only when the window
    // closes.
    EXPECT_EQ(Registry().readBool("Option Explorer Full"), true);
    emit form.PopupMenuTree->aboutToShow();
    EXPECT_EQ(form.miTreeSwitchType->text(), "&Switch explorer to half size");
}
