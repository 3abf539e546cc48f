/*
 * Tests the main window, its About box and the error-catching event delivery, using GoogleTest and
 * Qt's test helpers. Each fixture test builds a fresh TFormMain or TFormAbout, reads or drives its
 * widgets, menus and status panels, and checks captions, sizes, hints and settings. Settings are
 * written through Registry before a form is built, so the form picks them up while it is built or
 * shown. Messages the code would show are collected by ScriptedUserInterface for the tests to
 * read. Tests that change the application font or palette set it back at their end, so later tests
 * see the defaults.
 */
#include "Application.h"
#include "ChmArchive.h"
#include "FolderTree.h"
#include "HelpFileMaker.h"
#include "HelpViewer.h"
#include "ProgramFolder.h"
#include "ProgramIcon.h"
#include "UnitAbout.h"
#include "Registry.h"
#include "ScriptedUserInterface.h"
#include "SettingsHome.h"
#include "UnitMain.h"
#include "UrlRecorder.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QRegularExpression>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Both members are built before each test body and destroyed after it, so they outlive every form
// the body creates.
class MainWindowTest : public ::testing::Test {
protected:
    // Gives programPath() and programDir(), where the default folder and the help file are looked
    // for.
    SettingsHome home;
    // Records the messages the code shows; tests read its messages list instead of seeing a
    // dialog.
    ScriptedUserInterface messages;
};

TEST_F(MainWindowTest, HasItsCaptionAndSizes)
{
    TFormMain form;
    EXPECT_EQ(form.windowTitle(), "Corvane");
    EXPECT_EQ(form.size(), QSize(771, 564));
    // As designed, or larger where the fonts need more room.
    EXPECT_EQ(form.minimumSize(), QSize(600, 380).expandedTo(form.minimumSizeHint()));
    EXPECT_EQ(form.panelFilePath->text(), " File path:");
    EXPECT_EQ(form.chkSubfolders->text(), "Open files in subfolders");
    EXPECT_EQ(form.PageControlTag->tabText(0), "Tag ID3 V1");
    EXPECT_EQ(form.PageControlTag->tabText(1), "Tag ID3 V2");
    EXPECT_EQ(form.PageControlTag->currentWidget(), form.TabSheetV1);
    // The panel used by the full-height tree layout takes no width in the default layout.
    EXPECT_EQ(form.PanelRightForFullTree->width(), 0);
}

TEST_F(MainWindowTest, TheTagPagesShowEveryCaptionWholeAndEveryFieldUsableBesideEitherFolderTree)
{
    TFormMain form;
    form.show();
    // Every lock's caption whole, every field four characters wide at least, no part over another.
    const auto expectPagesWhole = [&form] {
        // Each page is made current first, so its children are laid out at the page's real size
        // before they are measured.
        for (QWidget* page : {form.TabSheetV1, form.TabSheetV2}) {
            form.PageControlTag->setCurrentWidget(page);
            // Only direct children are taken, so the overlap check compares parts placed side by
            // side on the page, not pieces nested inside them.
            const QList<QWidget*> parts = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (const QWidget* part : parts) {
                SCOPED_TRACE(part->accessibleName().toStdString());
                // qobject_cast yields null for any other kind of widget, so the caption and width
                // checks pass trivially for parts that are neither a lock nor a field.
                const auto* lock = qobject_cast<const QToolButton*>(part);
                const auto* field = qobject_cast<const QLineEdit*>(part);
                // The caption's pixel advance must fit inside the frame on both sides: with a
                // frame of 2 and a button 60 wide, text up to 56 pixels passes.
                EXPECT_TRUE(!lock || lock->fontMetrics().horizontalAdvance(lock->text()) <=
                                         lock->width() - 2 * lock->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
                // A field passes when it is at least its minimum size hint plus four average
                // character widths.
                EXPECT_TRUE(!field || field->width() >= field->minimumSizeHint().width() + 4 * field->fontMetrics().averageCharWidth());
                // Every pair of parts is compared, skipping the part itself and any hidden part,
                // because hidden widgets may keep stale geometry.
                for (const QWidget* other : parts)
                    EXPECT_TRUE(other == part || other->isHidden() || part->isHidden() || !other->geometry().intersects(part->geometry()));
            }
        }
    };
    // The smallest allowed size is checked in the default layout, then the design size with the
    // full-height tree.
    form.resize(600, 380);
    expectPagesWhole();
    form.SetExplorerFull(true);
    form.resize(771, 564);
    expectPagesWhole();
    // In a wider window, the tree dragged far to the right stops where the pages need their room.
    form.resize(1100, 564);
    // Handle 1 sits between the splitter's first and second widgets; pressing at x 2 and releasing
    // at x 800 drags it about 798 pixels to the right.
    QWidget* handle = form.Splitter1->handle(1);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 100));
    QTest::mouseMove(handle, QPoint(800, 100));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(800, 100));
    // Even after that drag, the right-hand panel keeps more than 300 pixels, and the pages are
    // checked whole again at this split.
    EXPECT_GT(form.PanelRightForFullTree->width(), 300);
    expectPagesWhole();
}

TEST_F(MainWindowTest, StatusBarHasFourPanelsAndShowsTheVersion)
{
    TFormMain form;
    const int widths[] = {100, 130, 175, 275};
    // Panel 0 is left out here because its width depends on the font and is checked below.
    for (int panel = 1; panel < 4; ++panel)
        EXPECT_EQ(form.sbMainPanels[panel]->width(), widths[panel]);
    // Panel 0 as designed, or wider where the font needs it for five digits.
    QLabel* count = form.sbMainPanels[0];
    count->setText(" 99999 open file(s)");
    // With a wide count text, the panel must grow to its size hint, but never below the designed
    // 100 pixels.
    EXPECT_EQ(count->width(), std::max(widths[0], count->sizeHint().width()));
    form.show();
    // Read after show, so these are the texts the shown window ends up with; the hint panel starts
    // empty.
    EXPECT_EQ(form.sbMainPanels[1]->text(), "Corvane v2.3");
    EXPECT_EQ(form.sbMainPanels[3]->text(), QString());
}

TEST_F(MainWindowTest, TheFolderPanelStartsWithItsStoredWidth)
{
    // Written before the form is built, so the stored width is the one the folder panel must take.
    Registry().writeInteger("Panel Top Left Width", 220);
    TFormMain form;
    form.show();
    EXPECT_EQ(form.PanelTopLeft->width(), 220);
    // In the full-height layout too, maximized or not, and the window keeps its width where the
    // tree and the tag pages have room in it: with a small font on the test's narrow screen.
    const QFont font = QApplication::font();
    // A 6-point font lets the tree and the tag pages fit the design width on a narrow screen, so
    // the window has no reason to grow.
    QApplication::setFont(QFont(font.family(), 6));
    Registry().writeInteger("Panel Top Left Width", 160);
    Registry().writeBool("Option Explorer Full", true);
    Registry().writeBool("Option Remember Position", true);
    // The full-height layout is tried twice: once at the remembered normal size and once
    // maximized.
    for (const bool maximized : {false, true}) {
        Registry().writeBool("Form Fullscreen", maximized);
        TFormMain full;
        full.show();
        // Outer width expected: the screen's available width when maximized, else 771 plus the
        // frame decoration; a frame of 787 around a 771 client area expects 787.
        const int width = maximized ? full.screen()->availableGeometry().width() : 771 + full.frameSize().width() - full.width();
        // The window system may apply the size later, so the check polls until it holds or
        // qWaitFor's timeout ends; on failure it prints the client width.
        EXPECT_TRUE(QTest::qWaitFor([&] { return full.frameSize().width() == width; })) << full.width();
        EXPECT_EQ(full.PanelTopLeft->width(), 160);
    }
    // Restores the font so later tests are laid out with the default.
    QApplication::setFont(font);
}

TEST_F(MainWindowTest, ShowSelectsTheDefaultFolderInTheTreeAndTheSubfolderBox)
{
    Registry().writeString("Default Folder Open", home.programPath());
    Registry().writeBool("Recurse Folder Explorer", true);
    TFormMain form;
    form.show();
    // The tree's path has no trailing slash, while programPath() ends with one, so one is added
    // before comparing.
    EXPECT_EQ(form.VETreeMain->selectedPath() + "/", home.programPath());
    EXPECT_TRUE(form.chkSubfolders->isChecked());
}

TEST_F(MainWindowTest, GridHasItsElevenColumns)
{
    TFormMain form;
    const char* headers[] = {"Path", "V1", "V2", "Filename", "Title", "Artist", "Album", "Year", "Track", "Genre", "Comment"};
    const int widths[] = {50, 25, 25, 125, 125, 125, 125, 40, 50, 100, 250};
    // An ASSERT, so the loop below never reads past the eleven header and width entries.
    ASSERT_EQ(form.vtgrid->model()->columnCount(), 11);
    for (int column = 0; column < 11; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(form.vtgrid->model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
        // Only the Path column is hidden, so its width is not checked.
        EXPECT_EQ(form.vtgrid->isColumnHidden(column), column == 0);
        if (column > 0) {
            EXPECT_EQ(form.vtgrid->columnWidth(column), widths[column]);
        }
        // Exactly the first three columns (Path, V1, V2) are fixed-size; the rest can be resized.
        EXPECT_EQ(form.vtgrid->header()->sectionResizeMode(column) == QHeaderView::Fixed, column < 3);
    }
    // No file is open when the window starts.
    EXPECT_EQ(form.vtgrid->model()->rowCount(), 0);
}

TEST_F(MainWindowTest, TagPagesHaveTheirFieldLimitsAndLocks)
{
    TFormMain form;
    const struct {
        QLineEdit* field;
        int limit;
    } limits[] = {{form.EditTitleV1, 30}, {form.EditArtistV1, 30}, {form.EditAlbumV1, 30}, {form.EditYearV1, 4},
                  {form.EditTrackV1, 2}, {form.EditCommentV1, 28}, {form.EditTitleV2, 40}};
    for (const auto& limit : limits) {
        // Typing 40 characters, more than any limit, leaves each field at its limit: the year
        // keeps 4 and the track 2.
        QTest::keyClicks(limit.field, QString(40, '7'));
        EXPECT_EQ(limit.field->text().size(), limit.limit);
        // Only typing is limited: the program may set a longer text, such as a guess. Digits, so
        // that the year and track fields keep it.
        limit.field->setText(QString(35, '7'));
        EXPECT_EQ(limit.field->text().size(), 35);
    }
    // The V1 genre list only allows its entries, while the V2 list also takes free text.
    EXPECT_FALSE(form.cbGenreV1->isEditable());
    EXPECT_TRUE(form.cbGenreV2->isEditable());
    EXPECT_EQ(form.sbtnTitleV1->text(), "Title");
    EXPECT_EQ(form.sbtnTitleV1->toolTip(), "Use this title for all selected files");
    EXPECT_EQ(form.sbtnEncoderV2->toolTip(), "Use this software/hardware encoder for all selected files");
    EXPECT_EQ(form.sbtnOrigArtistV2->text(), "Orig. Artist");
    EXPECT_EQ(form.sbtnOrigArtistV2->toolTip(), "Use this original artist for all selected files");
    // The URL lock is a toggle and starts unlocked.
    EXPECT_TRUE(form.sbtnUrlV2->isCheckable());
    EXPECT_FALSE(form.sbtnUrlV2->isChecked());
}

TEST_F(MainWindowTest, GenreListsHoldAnEmptyEntryThenTheNamesSortedWithTheirNumbers)
{
    TFormMain form;
    for (QComboBox* box : {form.cbGenreV1, form.cbGenreV2}) {
        // 149 entries, counting the empty one at index 0.
        ASSERT_EQ(box->count(), 149);
        EXPECT_EQ(box->itemText(0), QString());
        EXPECT_EQ(box->itemData(0).toInt(), 0);
        // Starts at 2, so the first comparison is between entries 1 and 2 and the empty entry
        // stays out of the sort check.
        for (int position = 2; position < box->count(); ++position)
            EXPECT_LE(box->itemText(position - 1).compare(box->itemText(position), Qt::CaseInsensitive), 0);
        const int rock = box->findText("Rock");
        ASSERT_GT(rock, 0);
        // Each entry's data is the genre's number, as shown for Rock; entries are sorted by name,
        // so data does not follow position.
        EXPECT_EQ(box->itemData(rock).toInt(), 17);
        EXPECT_EQ(box->itemData(box->findText("Blues")).toInt(), 0);
    }
}

TEST_F(MainWindowTest, LightsAndInformationStartOff)
{
    TFormMain form;
    // Shown first, because isVisible() is false for every child of a hidden window.
    form.show();
    EXPECT_EQ(form.lbTagV10->text(), "Tag ID3 V1.0");
    EXPECT_EQ(form.lbTagV24->text(), "Tag ID3 V2.4");
    for (QLabel* green : {form.ImgLightGreenV10, form.ImgLightGreenV11, form.imgLightGreenV22, form.ImgLightGreenV23,
                          form.ImgLightGreenV24})
        EXPECT_FALSE(green->isVisible());
    for (QLabel* label : {form.lbFileSize, form.lbLength, form.lbFileMode, form.lbFileFrequency, form.lbFileBitrate,
                          form.lbFileVersion, form.lbFileLayer, form.lbFileCopyright, form.lbFileCRC, form.lbVbr})
        EXPECT_EQ(label->text(), QString());
    // The five flags go to V1.0, V1.1, V2.2, V2.3 and V2.4 in that order, so the second and fourth
    // flags light V1.1 and V2.3.
    form.SetTagLights(false, true, false, true, false);
    EXPECT_TRUE(form.ImgLightGreenV11->isVisible());
    EXPECT_TRUE(form.ImgLightGreenV23->isVisible());
    EXPECT_FALSE(form.ImgLightGreenV10->isVisible());
}

// One expected menu entry: top menu caption without "&", item caption without "&", shortcut (empty
// when none) and status hint.
struct MenuItem {
    const char* menu;
    const char* caption;
    QKeySequence shortcut;
    const char* hint;
};

// Depth-first search that strips "&" before comparing and descends into submenus, such as Copy
// Tag(s) for V1->V2. A submenu's own action matches before its items are searched; returns null
// when nothing matches.
QAction* findItem(QMenu* menu, const QString& caption)
{
    for (QAction* action : menu->actions()) {
        if (QString(action->text()).remove('&') == caption)
            return action;
        if (action->menu()) {
            if (QAction* inner = findItem(action->menu(), caption))
                return inner;
        }
    }
    return nullptr;
}

TEST_F(MainWindowTest, EveryMenuItemHasItsCaptionShortcutAndHint)
{
    const MenuItem items[] = {
        {"File", "Open", QKeySequence("Ctrl+O"), "Open files"},
        {"File", "Open Folder", QKeySequence("Ctrl+F"), "Recursively open all files under a folder"},
        {"File", "Close", QKeySequence("F2"), "Close selected files"},
        {"File", "Close All", QKeySequence("F3"), "Close all files"},
        {"File", "Copy Tag(s)", QKeySequence(), "Copy a tag version to the other version for selected files"},
        {"File", "V1->V2", QKeySequence("Ctrl+1"), "Copy tag V1 data to V2"},
        {"File", "V2->V1", QKeySequence("Ctrl+2"), "Copy tag V2 data to V1"},
        {"File", "Save Tag(s)", QKeySequence("Ctrl+S"), "Save tag of selected files"},
        {"File", "Remove Tag(s)", QKeySequence("Ctrl+D"), "Remove tag of selected files"},
        {"File", "Rename", QKeySequence("Ctrl+R"), "Rename selected files using current tag information"},
        {"File", "Get Album Freedb", QKeySequence("Ctrl+G"), "Get album information from freedb, files must be in correct order"},
        {"File", "Exit", QKeySequence(), "Exit Corvane"},
        {"Edit", "Move Up", QKeySequence("Ctrl+Up"), "Move selection up 1 row"},
        {"Edit", "Move Down", QKeySequence("Ctrl+Down"), "Move selection down 1 row"},
        {"Edit", "Refresh All", QKeySequence("F5"), "Reload all files"},
        {"Edit", "Select All", QKeySequence("Ctrl+A"), "Select all files"},
        {"Edit", "Options", QKeySequence(), "Show options"},
        {"Fields", "Clear All", QKeySequence("Ctrl+B"), "Clear fields information"},
        {"Fields", "Copy All", QKeySequence("Ctrl+N"), "Copy fields information"},
        {"Fields", "Paste All", QKeySequence("Ctrl+M"), "Paste fields information"},
        {"Fields", "Lock All", QKeySequence("Ctrl+L"), "Select all fields to modify for multiselect save"},
        {"Fields", "Unlock All", QKeySequence("Ctrl+U"), "Select no field to modify for multiselect save"},
        {"Fields", "Swap", QKeySequence("Ctrl+W"), "Copy and paste fields information from the other tag version"},
        {"Fields", "Capitalize", QKeySequence("Ctrl+P"), "Capitalize title, artist and album fields"},
        {"Fields", "Auto Number", QKeySequence("Ctrl+T"),
         "Automatically save track numbers for selected files, starting with 1 for the top file"},
        {"Playlist", "Open Files From Playlist", QKeySequence("Ctrl+I"), "Open files from playlist"},
        {"Playlist", "Save Selection To Playlist", QKeySequence("Ctrl+E"), "Save selected files to playlist"},
        {"Tools", "Encode WAV To MP3", QKeySequence("F6"), "Encode WAV files to MP3 format"},
        {"Tools", "Decode MP3 To WAV", QKeySequence("F7"), "Decode MP3 files to WAV format"},
        {"Tools", "Export File List", QKeySequence("F8"), "Export tag and file information for all files"},
        {"Help", "Help", QKeySequence("F1"), "Display help"},
        {"Help", "About...", QKeySequence(), "About Corvane"},
    };
    TFormMain form;
    QStringList menuCaptions;
    // Shown as they stand; the letter after "&" is underlined and opens the menu with Alt.
    for (QAction* menu : form.menuBar()->actions())
        menuCaptions.append(menu->text());
    EXPECT_EQ(menuCaptions, QStringList({"&File", "&Edit", "F&ields", "&Playlist", "&Tools", "&Help"}));
    for (const MenuItem& item : items) {
        SCOPED_TRACE(item.caption);
        QMenu* menu = nullptr;
        for (QAction* top : form.menuBar()->actions()) {
            // iconText() gives the caption without its "&", so "F&ields" matches "Fields".
            if (top->iconText() == item.menu)
                menu = top->menu();
        }
        ASSERT_NE(menu, nullptr);
        QAction* action = findItem(menu, item.caption);
        ASSERT_NE(action, nullptr);
        // An empty QKeySequence in the table means the item must have no shortcut.
        EXPECT_EQ(action->shortcut(), item.shortcut);
        EXPECT_EQ(action->statusTip(), item.hint);
        // Every listed item starts enabled, even before any file is open.
        EXPECT_TRUE(action->isEnabled());
    }
    EXPECT_EQ(form.miSave->text(), "&Save Tag(s)");
    // Copy Tag(s) is a submenu, so its caption is read as the menu's title.
    EXPECT_EQ(form.miCopyTags->title(), "Copy &Tag(s)");
    EXPECT_EQ(form.miExportFileList->shortcut(), QKeySequence("F8"));
}

TEST_F(MainWindowTest, PopupMenusHoldTheirItemsInOrder)
{
    TFormMain form;
    QStringList captions;
    for (QAction* action : form.Popup->actions())
        captions.append(action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(captions, QStringList({"&Refresh", "-", "&Close", "Copy &Tag(s)", "Re&move Tag(s)", "Re&name", "-",
                                     "&Play", "P&ause", "&Stop"}));
    EXPECT_EQ(form.miPopupClose->statusTip(), "Close selected files");
    EXPECT_EQ(form.miPopupV2V1->text(), "V&2->V1");
    captions.clear();
    for (QAction* action : form.PopupMenuTree->actions())
        captions.append(action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(captions, QStringList({"&Refresh explorer", "&Switch to ..."}));
}

TEST_F(MainWindowTest, ToolButtonsStandInGroupsWithTheirHints)
{
    TFormMain form;
    // "|" marks a separator between groups.
    const QStringList expected = {
        "Open files", "Open folder", "Close selected files", "Save tag of selected files",
        "Remove tag of selected files", "Rename selected files using tag information",
        "Get info from freedb for opened album", "|", "Move selection up 1 row", "Move selection down 1 row", "|",
        "Reload all files and file explorer", "Select all files", "|", "Fill tag fields using other version",
        "Capitalize title, artist and album fields", "Auto track number", "|", "Open files from playlist",
        "Save selected files to playlist", "|", "Play selected song", "Pause playing song", "Stop playing song", "|",
        "Display help"};
    QStringList hints;
    for (QAction* action : form.ToolBar1->actions()) {
        if (action->isSeparator())
            hints.append("|");
        else
            hints.append(form.ToolBar1->widgetForAction(action)->toolTip());
    }
    EXPECT_EQ(hints, expected);
    EXPECT_EQ(form.ToolBtnAutoNb->statusTip(),
              "Automatically save track numbers for selected files, starting with 1 for the top file");
    EXPECT_EQ(form.ToolBtnAutoNb->text(), "Auto number");
    EXPECT_EQ(form.ToolBtnCapitalize->text(), "Capitalize Fields");
    EXPECT_EQ(form.ToolBtnOpen->statusTip(), "Open files");
    // The first action on the toolbar belongs to the Open button.
    EXPECT_EQ(form.ToolBtnOpen, form.ToolBar1->widgetForAction(form.ToolBar1->actions().first()));
}

// How far the most visible pixel of a picture stands out from the face it is drawn on, in grey levels.
int contrastOn(const QImage& picture, const QColor& face)
{
    // Starts at 0, so an empty or fully transparent picture gives 0.
    int most = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Grey difference weighted by opacity: an opaque white pixel (grey 255) on a face of
            // grey 53 gives 202, and at half opacity about 101.
            most = std::max(most, qRound(pixel.alphaF() * std::abs(qGray(pixel.rgb()) - qGray(face.rgb()))));
        }
    }
    return most;
}

TEST_F(MainWindowTest, PicturesDrawnHereAndTheAboutLinkReadInADarkSchemeAndAreSharpAtAnyPixelRatio)
{
    // The current palette is kept so it can be put back at the end.
    const QPalette light = QApplication::palette();
    // A palette built from one button colour, with a link colour that reads on it.
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::Link, QColor(90, 170, 255));
    QApplication::setPalette(dark);
    TFormMain form;
    for (QToolButton* button : {form.ToolBtnClose, form.ToolBtnRename, form.ToolBtnSwap, form.ToolBtnCapitalize,
                                form.ToolBtnAutoNb, form.ToolBtnPlay, form.ToolBtnPause, form.ToolBtnStop}) {
        // At a device pixel ratio of 2, a 24 by 24 icon must come out as 48 by 48 real pixels, so
        // the icon gives a picture for that ratio rather than a blurred scale.
        const QImage normal = button->icon().pixmap(QSize(24, 24), 2.0).toImage();
        const QImage disabled = button->icon().pixmap(QSize(24, 24), 2.0, QIcon::Disabled).toImage();
        EXPECT_EQ(normal.size(), QSize(48, 48)) << button->toolTip().toStdString();
        // At least one pixel must differ from the dark button face by more than half the grey
        // range.
        EXPECT_GT(contrastOn(normal, dark.button().color()), 128) << button->toolTip().toStdString();
        // The disabled icon must stand out less than the normal one, so the two states look
        // different.
        EXPECT_LT(contrastOn(disabled, dark.button().color()), contrastOn(normal, dark.button().color()));
    }
    TFormAbout about;
    about.show();
    // Converted to RGB32 so the grabbed pixels can be read as a plain QRgb array.
    const QImage link = about.lbUrl->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const QRgb*>(link.constBits());
    // At least one pixel must be exactly the palette's link colour, so the link is drawn in that
    // colour.
    EXPECT_NE(std::find(pixels, pixels + link.width() * link.height(), dark.link().color().rgb()),
              pixels + link.width() * link.height());
    // Put back so later tests do not run in the dark palette.
    QApplication::setPalette(light);
}

TEST_F(MainWindowTest, WithoutAPlayerModuleThePlayerButtonsAreDisabled)
{
    TFormMain form;
    // No player is loaded in the tests, so the player buttons must be off while the others stay
    // usable.
    EXPECT_EQ(form.Player, nullptr);
    EXPECT_FALSE(form.ToolBtnPlay->isEnabled());
    EXPECT_FALSE(form.ToolBtnPause->isEnabled());
    EXPECT_FALSE(form.ToolBtnStop->isEnabled());
    EXPECT_TRUE(form.ToolBtnOpen->isEnabled());
}

TEST_F(MainWindowTest, TheLongPartOfAHintGoesToStatusPanelThree)
{
    TFormMain form;
    // Text after "|" is the long part; here it is too long for the panel, so the whole of it is
    // found in the panel's tooltip.
    form.DisplayHint("Auto track number|Automatically save track numbers for selected files, starting with 1 for the top file");
    EXPECT_EQ(form.sbMainPanels[3]->toolTip(),
              "Automatically save track numbers for selected files, starting with 1 for the top file");
    // A hint without "|" is shown as it stands.
    form.DisplayHint("Open files");
    EXPECT_EQ(form.sbMainPanels[3]->text(), "Open files");
}

TEST_F(MainWindowTest, StatusTipsOfControlsAndMenuItemsReachStatusPanelThree)
{
    TFormMain form;
    form.show();
    // The status tip event is sent straight to the button; it must reach panel 3, and the status
    // bar's own message line must stay empty.
    QStatusTipEvent tip(form.ToolBtnAutoNb->statusTip());
    QApplication::sendEvent(form.ToolBtnAutoNb, &tip);
    EXPECT_EQ(form.sbMainPanels[3]->toolTip(), form.ToolBtnAutoNb->statusTip());
    EXPECT_EQ(form.sbMain->currentMessage(), QString());
    // showStatusText sends the action's status tip to the form, which puts it in panel 3.
    form.miSave->showStatusText(&form);
    EXPECT_EQ(form.sbMainPanels[3]->text(), "Save tag of selected files");
}

TEST_F(MainWindowTest, EveryHintCanBeReadWholeInStatusPanelThreeOrAsItsToolTip)
{
    TFormMain form;
    form.show();
    QStringList hints;
    // Status tips are gathered from every action and every widget of the window, then empty and
    // repeated ones are dropped.
    for (const QAction* action : form.findChildren<QAction*>())
        hints += action->statusTip();
    for (const QWidget* widget : form.findChildren<QWidget*>())
        hints += widget->statusTip();
    hints.removeAll(QString());
    hints.removeDuplicates();
    // More than 40 hints, so an empty or partial gathering cannot pass unnoticed.
    ASSERT_GT(hints.size(), 40);
    const QLabel* panel = form.sbMainPanels[3];
    for (const QString& hint : std::as_const(hints)) {
        form.DisplayHint(hint);
        // A hint passes either shown whole with no tooltip, or cut with an ellipsis (U+2026) and
        // whole in the tooltip.
        const bool fits = panel->text() == hint && panel->toolTip().isEmpty();
        const bool elided = panel->text().endsWith(QChar(0x2026)) && panel->toolTip() == hint;
        EXPECT_TRUE((fits || elided) && panel->sizeHint().width() <= panel->width()) << hint.toStdString();
        // Clearing the hint must also clear the tooltip, so a long hint's tooltip does not outlive
        // it.
        form.DisplayHint(QString());
        EXPECT_EQ(panel->toolTip(), QString());
    }
}

TEST_F(MainWindowTest, HintsOfThePopupMenusReachStatusPanelThree)
{
    TFormMain form;
    form.show();
    form.Popup->popup(form.mapToGlobal(QPoint(200, 150)));
    // Key presses only act once the popup is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Popup));
    QTest::keyClick(form.Popup, Qt::Key_Down);
    // The first Down selects Refresh and the second skips the separator to Close, whose hint must
    // show.
    QTest::keyClick(form.Popup, Qt::Key_Down);
    EXPECT_EQ(form.sbMainPanels[3]->text(), "Close selected files");
    QTest::keyClick(form.Popup, Qt::Key_Down);
    // Down moves to Copy Tag(s) and Right opens its submenu on V1->V2, whose hint must show.
    QTest::keyClick(form.Popup, Qt::Key_Right);
    EXPECT_EQ(form.sbMainPanels[3]->text(), "Copy tag V1 data to V2");
}

TEST_F(MainWindowTest, ExitClosesTheWindowAndWritesTheSettings)
{
    TFormMain form;
    form.show();
    // "0" is stored first, so a "1" afterwards can only come from what Exit writes.
    Registry().writeString("Recurse Folder Explorer", "0");
    form.chkSubfolders->setChecked(true);
    form.miExitClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Registry().readString("Recurse Folder Explorer"), "1");
}

TEST_F(MainWindowTest, TheHelpFileIsThatOfTheProgramFolder)
{
    TFormMain form;
    // programPath() ends with a separator, so the file name is appended directly.
    EXPECT_EQ(form.HelpFile, home.programPath() + "Corvane Help.chm");
}

TEST_F(MainWindowTest, HelpWithoutAHelpFileShowsNothing)
{
    TFormMain form;
    QTest::mouseClick(form.ToolBtnHelp, Qt::LeftButton);
    // The test's program folder has no help file, so no viewer is made and no message is shown.
    EXPECT_TRUE(HelpWindow.isNull());
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(MainWindowTest, HelpShowsTheOverviewOfTheProgramsHelpFileUntilTheWindowIsDestroyed)
{
    // A help file with a single overview topic is written into the program folder before the form
    // is built.
    makeHelpFile(home.programDir(), "Corvane Help.chm",
                 {{"Overview.htm", "<html><body><h1>Corvane overview</h1></body></html>"}});
    {
        TFormMain form;
        form.miHelp->trigger();
        ASSERT_FALSE(HelpWindow.isNull());
        EXPECT_TRUE(HelpWindow->isVisible());
        EXPECT_TRUE(qobject_cast<QTextBrowser*>(HelpWindow.data())->toPlainText().contains("Corvane overview"));
    }
    // Once the form is destroyed, the viewer is either gone or hidden.
    EXPECT_TRUE(HelpWindow.isNull() || !HelpWindow->isVisible());
    // Delivers pending deferred deletions, after which HelpWindow must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(HelpWindow.isNull());
}

TEST_F(MainWindowTest, TheBuiltHelpFileOpensOnItsOverviewWhoseLinksAllLeadToTopics)
{
    // Points the program folder at the build's folder, where the built help file lies.
    setProgramFolder(CORVANE_PROGRAM_DIR);
    TFormMain form;
    form.miHelp->trigger();
    ASSERT_FALSE(HelpWindow.isNull());
    const auto* viewer = qobject_cast<HelpViewer*>(HelpWindow.data());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->source(), HelpViewer::topicUrl("/Overview.htm"));
    EXPECT_EQ(viewer->documentTitle(), "Corvane");

    const ChmArchive archive(form.HelpFile);
    const QString overview = QString::fromUtf8(archive.object("/Overview.htm"));
    int links = 0;
    // Each href on the overview must name an object in the archive, looked up with a leading "/".
    for (const QRegularExpressionMatch& link : QRegularExpression("href=\"([^\"]+)\"").globalMatch(overview)) {
        EXPECT_TRUE(archive.contains("/" + link.captured(1))) << link.captured(1).toStdString();
        ++links;
    }
    // At least one link, so an overview with no links does not pass.
    EXPECT_GT(links, 0);
}

TEST_F(MainWindowTest, AboutBoxShowsTheVersionAndOpensItsAddress)
{
    TFormAbout about;
    EXPECT_EQ(about.windowTitle(), "About Corvane");
    EXPECT_EQ(about.BitBtn1->text(), "OK");
    about.show();
    EXPECT_EQ(about.lblVersion->text(), "Corvane v2.3");
    UrlRecorder recorder;
    // https opens go to the recorder's open slot, so clicking the link records the URL instead of
    // starting a browser.
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    QTest::mouseClick(about.lbUrl, Qt::LeftButton);
    // Removed before the ASSERT below, so a failure cannot leave the handler in place for later
    // tests.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(recorder.opened.size(), 1);
    // The opened address is the one the label shows.
    EXPECT_EQ(recorder.opened[0], QUrl(about.lbUrl->text()));
    QTest::mouseClick(about.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(MainWindowTest, TheWindowsAndTheAboutBoxShowTheProgramsPicture)
{
    const QImage picture = programIcon().pixmap(64, 64).toImage();
    ASSERT_FALSE(picture.isNull());
    // A transparent corner and an opaque point near the lower middle show the picture is drawn,
    // not blank.
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(32, 48).alpha(), 255);
    TFormMain form;
    // Compared pixel for pixel with the same 64 by 64 rendering.
    EXPECT_EQ(form.windowIcon().pixmap(64, 64).toImage(), picture);
    TFormAbout about(&form);
    EXPECT_EQ(about.windowIcon().pixmap(64, 64).toImage(), picture);
    EXPECT_EQ(about.Image1->pixmap().toImage(), picture);
}

TEST_F(MainWindowTest, EscapeClosesTheAboutBoxWithOk)
{
    TFormAbout about;
    about.show();
    // Escape, which normally rejects a dialog, must close the About box as if OK were pressed.
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(ApplicationTest, AnExceptionReachingTheEventLoopIsShownWithItsText)
{
    // A plain test, so it builds its own message recorder.
    ScriptedUserInterface messages;
    // A callable that throws must give false and show the exception's text as an error, titled
    // with the program's name.
    const bool delivered = deliverShowingErrors([]() -> bool { throw std::runtime_error("Player error 7"); });
    EXPECT_FALSE(delivered);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, "Player error 7");
    EXPECT_EQ(messages.messages[0].icon, ui::Icon::Error);
    EXPECT_EQ(messages.messages[0].title, "Corvane");
    // A callable that returns normally gives its own result, and no further message is shown.
    EXPECT_TRUE(deliverShowingErrors([] { return true; }));
    EXPECT_EQ(messages.messages.size(), 1);
}

}  // namespace
