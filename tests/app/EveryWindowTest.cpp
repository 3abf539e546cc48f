/*
 * Builds every window of the program in one fixture and checks accessibility and keyboard
 * behaviour: names read by a screen reader, texts and list rows that fit at larger fonts, the Tab
 * order against the layout, carets kept through menus and other windows, Enter and arrow keys on
 * buttons and radio groups, and the grid's keys. The fixture sets the font first and then builds
 * the windows. activate, reach and tabChain bring a window up and walk its focus, and
 * goesDownOrRight judges each Tab step by the geometry of the widgets. The tests change the shared
 * windows, so each one sets the state it needs.
 */
#include "QStringPrinter.h"
#include "Registry.h"
#include "ScriptedUserInterface.h"
#include "SettingsHome.h"
#include "TestAudio.h"
#include "UnitAbout.h"
#include "UnitBrowseFolder.h"
#include "UnitChooseAlbum.h"
#include "UnitDecode.h"
#include "UnitEncode.h"
#include "UnitExport.h"
#include "UnitGetAlbumFreedb.h"
#include "UnitMain.h"
#include "UnitOptions.h"
#include "UnitProgressForm.h"
#include "UnitRenamingFormats.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Every window of the program, made with the desktop's font at 11 pt (at 14 pt for the sizes). Run
// on xcb too, where keys and focus take the window system's way.
template <int Points>
class WindowsAtFontSize : public ::testing::Test {
protected:
    // This member comes first, and members are built in declaration order, so every window below
    // is made with the enlarged font.
    struct LargerFont {
        LargerFont()
        {
            QFont font = QApplication::font();
            font.setPointSize(Points);
            QApplication::setFont(font);
        }
    } font;
    // Settings, the scripted message recorder and the export fields are also built before the
    // windows that use them.
    SettingsHome home;
    ScriptedUserInterface messages;
    QString exportFields;
    // Both encoder folders are the root folder.
    const EncoderFolderSource folders = [] { return EncoderFolders{"/", "/"}; };
    TFormMain main;
    TFormOptions options;
    TFormRenamingFormats formats;
    TFormEncode encode{folders};
    TFormDecode decode{folders};
    TFormExport exportList{exportFields, {}};
    TFormFreedb lookup{TFreedbHost{}};
    TFormChooseAlbum chooser{nullptr};
    TFormBrowseFolder browse;
    TFormProgress progress;
    TFormAbout about;
    // The order of this list has no effect; the tests only loop over it.
    const QList<QWidget*> windows = {&main,   &options, &formats,  &encode,   &decode, &exportList,
                                     &lookup, &chooser, &browse, &progress, &about};
};
using EveryWindowTest = WindowsAtFontSize<11>;
using EveryWindowAt14PtTest = WindowsAtFontSize<14>;

// What a screen reader calls a control. A combo box's own name is its value on this desktop: the
// label it is labelled by names it.
QString spokenName(QWidget* control)
{
    // For every control that is not a combo box, the accessible Name is used as it is.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (!qobject_cast<QComboBox*>(control))
        return face->text(QAccessible::Name);
    const auto labels = face->relations(QAccessible::Label);
    // A combo box is named by the first label related to it; with no such label, the name is empty
    // and the test fails.
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// Each button, line edit, combo box, item view and plain text edit that belongs directly to its
// window must have a name with at least one letter (\p{L}). Digits or symbols alone do not count.
TEST_F(EveryWindowTest, EveryControlHasANameInWords)
{
    for (QWidget* window : windows) {
        for (QWidget* control : window->findChildren<QWidget*>()) {
            const bool ofItsOwn = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                                  qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractItemView*>(control) ||
                                  qobject_cast<QPlainTextEdit*>(control);
            // Parts of other controls, and the window system's own buttons, are named by Qt.
            const QWidget* owner = control->parentWidget();
            // Controls that sit in another window, have Qt's own "qt_" names, or are children of a
            // view or a combo box are skipped.
            if (!ofItsOwn || control->window() != window || control->objectName().startsWith("qt_") ||
                qobject_cast<const QAbstractItemView*>(owner) || qobject_cast<const QComboBox*>(owner))
                continue;
            EXPECT_TRUE(spokenName(control).contains(QRegularExpression("\\p{L}")))
                << window->windowTitle().toStdString() << ": " << control->metaObject()->className();
        }
    }
}

TEST_F(EveryWindowTest, TheTagLightsTheColourButtonsAndTheBitrateListsTellAScreenReaderWhatTheyAreFor)
{
    // From the expected names, the arguments light V1.1 and V2.4 and leave V2.3 unlit.
    main.SetTagLights(false, true, false, false, true);
    EXPECT_EQ(spokenName(main.lbTagV11), "ID3v1.1: present");
    EXPECT_EQ(spokenName(main.lbTagV23), "ID3v2.3: absent");
    EXPECT_EQ(spokenName(main.lbTagV24), "ID3v2.4: present");
    // The pictures too: each light is made of its unlit picture, its lit one and its caption.
    const QList<QLabel*> lights = main.GroupBox1->findChildren<QLabel*>();
    // The labels come in groups of three, with the caption third, so part / 3 * 3 + 2 picks the
    // caption of each part's group: parts 3, 4 and 5 all give 5.
    for (qsizetype part = 0; part < lights.size(); ++part)
        EXPECT_EQ(spokenName(lights[part]), spokenName(lights[part / 3 * 3 + 2])) << part;
    EXPECT_EQ(spokenName(options.btnColor1), "Pick color for files with no tag");
    EXPECT_EQ(spokenName(options.btnColor4), "Pick color for files with ID3v1 and ID3v2");
    // Lit and unlit differ in shape too: the box's first picture is the unlit light under V1.0.
    const auto shape = [](const QLabel* light) {
        // Only the alpha channel is compared, so the two pictures must differ in outline and not
        // just in colour.
        return light->pixmap().toImage().convertToFormat(QImage::Format_Alpha8);
    };
    EXPECT_NE(shape(main.GroupBox1->findChildren<QLabel*>().first()), shape(main.ImgLightGreenV10));
    EXPECT_EQ(spokenName(encode.cbBitrate), "Constant bitrate");
    EXPECT_EQ(spokenName(encode.cbVbrMinBitrate), "Minimum variable bitrate");
}

TEST_F(EveryWindowTest, TheFixedSizeDialogsShowEveryTextWholeAndSeveralRowsOfTheirLists)
{
    progress.SetupProgress(0, 0, 1, 1, true);
    for (QListWidget* list : {formats.ListBoxFormats, chooser.ListBoxAlbums})
        list->addItems({"#ARTIST#", "#TRACK#", "#ALBUM#", "#TITLE#", "#BITRATE#"});
    for (QWidget* dialog : std::initializer_list<QWidget*>{&progress, &formats, &chooser, &browse, &options}) {
        dialog->show();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
            QStyleOptionButton option;
            option.initFrom(button);
            // The button's content rectangle from its style must hold the caption's full width;
            // hidden buttons are skipped.
            const QRect caption = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const int text = button->fontMetrics().horizontalAdvance(button->text());
            EXPECT_TRUE(!button->isVisible() || caption.width() >= text) << button->text().toStdString();
        }
        // A word-wrapped label must be at least as tall as its text needs at its current width.
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            EXPECT_TRUE(!label->isVisible() || !label->wordWrap() ||
                        label->height() >= label->heightForWidth(label->width()))
                << label->text().toStdString();
        for (const QListWidget* list : dialog->findChildren<QListWidget*>())
            EXPECT_TRUE(list->count() == 0 || list->viewport()->height() >= 3 * list->sizeHintForRow(0));
    }
}

TEST_F(EveryWindowAt14PtTest, FixedShortTextsShowWholeAndRowsTakeTheFontsHeight)
{
    // Whether a cell of a view shows a text whole: its ink ends within the margins the style leaves.
    const auto wholeIn = [](const QAbstractItemView* view, int cellWidth, const QString& text) {
        // The style's focus-frame margin plus one pixel is taken off both sides of the cell.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        return view->fontMetrics().boundingRect(text).right() < cellWidth - 2 * margin;
    };
    for (const int column : {1, 2}) {
        // Grid columns 1 and 2 must show "1.1" and "2.4" whole and be no narrower than their
        // header's hint.
        EXPECT_TRUE(wholeIn(main.vtgrid, main.vtgrid->columnWidth(column), column == 1 ? "1.1" : "2.4"));
        EXPECT_GE(main.vtgrid->columnWidth(column), main.vtgrid->header()->sectionSizeHint(column));
    }
    main.show();
    // The second status panel is checked only after the window is shown, when the layout has given
    // it its width.
    EXPECT_GE(main.sbMainPanels[1]->width(), main.sbMainPanels[1]->sizeHint().width());

    EXPECT_TRUE(wholeIn(lookup.sgTracks, lookup.sgTracks->columnWidth(1), "99"));
    // A line of text, and the grid line under it.
    EXPECT_GT(lookup.sgTracks->rowHeight(0), lookup.sgTracks->fontMetrics().height());
    // expandedTo leaves the size unchanged only when it is at least the hint in both dimensions,
    // so this checks that the image is not smaller than its hint.
    EXPECT_EQ(lookup.Image1->size().expandedTo(lookup.Image1->sizeHint()), lookup.Image1->size());

    chooser.ListBoxAlbums->addItems(QStringList(3, "rock 7a0b5c0a Another Artist / Another Album"));
    chooser.show();
    EXPECT_GE(chooser.ListBoxAlbums->viewport()->height(), 3 * chooser.ListBoxAlbums->sizeHintForRow(0));
    // A scroll maximum of 0 means the long album lines fit without scrolling sideways.
    EXPECT_EQ(chooser.ListBoxAlbums->horizontalScrollBar()->maximum(), 0);

    progress.SetupProgress(0, 0, 1, 1, true);
    EXPECT_EQ(progress.btnCancel->size().expandedTo(progress.btnCancel->sizeHint()), progress.btnCancel->size());
}

// The window shown and active, with the focus on the given control or where the window puts it.
void activate(QWidget* window, QWidget* control = nullptr)
{
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    // The Tab reason makes the control take focus as it would when the user tabs into it.
    if (control)
        control->setFocus(Qt::TabFocusReason);
}

// The focus on the control, in its shown window and on its page, as the user reaches it by Tab.
void reach(QWidget* control)
{
    activate(control->window());
    // Every stacked widget above the control turns to the page that holds it; a control on a
    // hidden page could not take the focus.
    for (QWidget* page = control; page->parentWidget(); page = page->parentWidget()) {
        if (auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget()))
            pages->setCurrentWidget(page);
    }
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
}

// The controls in the order Tab reaches them, from the one that has the focus or the given one.
QList<QWidget*> tabChain(QWidget* window, QWidget* first = nullptr)
{
    // The chain starts from the focused control and stops when Tab comes back to it or after 100
    // controls. With no focus at all, it holds only a null entry.
    activate(window, first);
    QList<QWidget*> chain{QApplication::focusWidget()};
    while (chain.first() && chain.size() < 100) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == chain.first())
            break;
        chain.append(QApplication::focusWidget());
    }
    return chain;
}

// Whether a step of Tab goes down or right: in the innermost box that holds both controls, the part
// that holds the second stands lower, or level with the other and further right.
bool goesDownOrRight(const QWidget* from, const QWidget* to)
{
    // First climbs from `from` until its parent also holds `to`, then climbs from `to` until both
    // share that parent, so both rectangles are in one coordinate system.
    while (!from->parentWidget()->isAncestorOf(to))
        from = from->parentWidget();
    while (to->parentWidget() != from->parentWidget())
        to = to->parentWidget();
    const QRect a = from->geometry(), b = to->geometry();
    // If the vertical spans overlap, the controls are in one row and the step must go right.
    // Otherwise it must go down. For example, tops 10 and 20 with bottoms 30 and 40 overlap, so
    // the second control must stand further right.
    return a.top() < b.bottom() && b.top() < a.bottom() ? b.left() > a.left() : b.top() > a.top();
}

TEST_F(EveryWindowTest, TabFollowsTheLayoutOfTheDialogsTopToBottomAndLeftToRight)
{
    // Encode and decode fill the first two entries and the option pages follow from index 2;
    // unused entries stay empty and add no steps.
    QList<QWidget*> chains[10] = {tabChain(&encode), tabChain(&decode)};
    for (int page = 0; page < options.PageControlOptions->count(); ++page) {
        options.PageControlOptions->setCurrentIndex(page);
        // The focus goes to the page tabs, so each chain starts there.
        options.PageControlOptions->tabBar()->setFocus();
        chains[page + 2] = tabChain(&options);
    }
    for (const QList<QWidget*>& chain : chains) {
        for (qsizetype step = 1; step < chain.size(); ++step)
            EXPECT_TRUE(goesDownOrRight(chain[step - 1], chain[step]))
                << chain[step]->window()->windowTitle().toStdString() << " " << step;
    }
}

TEST_F(EveryWindowTest, OnTheTagPagesTabReachesEachLockThenItsFieldTopToBottomAndLeavesTheComment)
{
    // The lists give the expected order of each lock button and then its field. The first control
    // of each list sits directly on its page.
    const QList<QWidget*> pages[] = {
        {main.sbtnTitleV1, main.EditTitleV1, main.sbtnArtistV1, main.EditArtistV1, main.sbtnAlbumV1, main.EditAlbumV1,
         main.sbtnYearV1, main.EditYearV1, main.sbtnTrackV1, main.EditTrackV1, main.sbtnCommentV1, main.EditCommentV1,
         main.sbtnGenreV1, main.cbGenreV1},
        {main.sbtnTitleV2, main.EditTitleV2, main.sbtnArtistV2, main.EditArtistV2, main.sbtnAlbumV2, main.EditAlbumV2,
         main.sbtnYearV2, main.EditYearV2, main.sbtnTrackV2, main.EditTrackV2, main.sbtnGenreV2, main.cbGenreV2,
         main.sbtnCommentV2, main.MemoCommentV2, main.sbtnEncoderV2, main.EditEncoderV2, main.sbtnUrlV2,
         main.EditUrlV2, main.sbtnComposerV2, main.EditComposerV2, main.sbtnOrigArtistV2, main.EditOrigArtistV2}};
    // The text checks that Tab leaves the comment box without typing into it.
    main.MemoCommentV2->setPlainText("A comment");
    // Texts longer than their fields, which show their start again once Tab has passed through.
    const QList<QLineEdit*> fields = main.TabSheetV1->findChildren<QLineEdit*>() + main.TabSheetV2->findChildren<QLineEdit*>();
    // 99 characters overflow every field, so a field that kept its scroll position would not be
    // back at position 0.
    for (QLineEdit* field : fields)
        field->setText(QString(99, '1'));
    for (const QList<QWidget*>& order : pages) {
        main.PageControlTag->setCurrentWidget(order.first()->parentWidget());
        // Only the first steps of the chain, as many as the list holds, are compared.
        EXPECT_EQ(tabChain(&main, order.first()).mid(0, order.size()), order);
    }
    EXPECT_EQ(main.MemoCommentV2->toPlainText(), "A comment");
    for (const QLineEdit* field : fields)
        EXPECT_EQ(field->cursorPosition(), 0) << field->accessibleName().toStdString();
}

TEST_F(EveryWindowTest, AFieldKeepsItsCaretWhileAMenuOrAnotherWindowHasTheFocusAndShowsItsStartWhenLeft)
{
    main.EditTitleV1->setText(QString(30, 'W'));
    // The start folder loaded first: loading it puts the focus into the folder tree.
    activate(&main);
    // Loading the start folder moves the focus into the tree, so the test waits up to 60 seconds
    // for it before placing the caret.
    QTRY_VERIFY_WITH_TIMEOUT(!main.FirstFolderChangePending, 60000);
    activate(&main, main.EditTitleV1);
    QTest::keyClick(main.EditTitleV1, Qt::Key_End);
    // The field's own menu, opened by a right click as the window system reports it.
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape); });
    // The click goes to the window handle, which is how the window system delivers a right click.
    QTest::mouseClick(main.windowHandle(), Qt::RightButton, {}, main.EditTitleV1->mapTo(&main, QPoint(5, 5)));
    activate(&about);
    activate(&main);
    ASSERT_TRUE(main.EditTitleV1->hasFocus());
    // The caret stays at the end of the 30 characters through the menu and the other window, and
    // Tab away puts it back at 0.
    EXPECT_EQ(main.EditTitleV1->cursorPosition(), 30);
    QTest::keyClick(main.EditTitleV1, Qt::Key_Tab);
    EXPECT_EQ(main.EditTitleV1->cursorPosition(), 0);
}

TEST_F(EveryWindowTest, EnterPressesTheFocusedButtonAndInAFieldTheButtonOfWhatWasTyped)
{
    // Each row gives the control that gets Return, the button that must be clicked once, and
    // whether its window must close.
    const struct {
        QWidget* control;
        QAbstractButton* pressed;
        bool closes;
    } rows[] = {{encode.btnEncode, encode.btnEncode, false},     {encode.btnClose, encode.btnClose, true},
                {decode.btnDecode, decode.btnDecode, false},     {decode.btnClose, decode.btnClose, true},
                {exportList.btnClose, exportList.btnClose, true}, {options.btnEditformats, options.btnEditformats, false},
                {options.editWord, options.btnAddWord, false},   {formats.btnDelete, formats.btnDelete, false},
                {formats.EditFormat, formats.btnAddFormat, false}, {formats.BitBtn1, formats.BitBtn1, false},
                {options.sbtnBrowseOpen, options.sbtnBrowseOpen, false}, {encode.sbtnBrowse, encode.sbtnBrowse, false},
                {decode.sbtnBrowse, decode.sbtnBrowse, false},   {main.sbtnUrlV2, main.sbtnUrlV2, false}};
    // The folder browser a browse button opens, closed again.
    int browsers = 0;
    QTimer closer;
    // Every 10 ms, any modal folder browser is counted and rejected, so browse buttons do not
    // block the test; three of them open one.
    closer.callOnTimeout([&] {
        if (auto* browser = qobject_cast<TFormBrowseFolder*>(QApplication::activeModalWidget())) {
            ++browsers;
            browser->reject();
        }
    });
    closer.start(10);
    for (const auto& row : rows) {
        reach(row.control);
        // In a field, "#TITLE#" is typed first, so Return presses the add button for what was
        // typed.
        if (auto* field = qobject_cast<QLineEdit*>(row.control))
            QTest::keyClicks(field, "#TITLE#");
        QSignalSpy pressed(row.pressed, &QAbstractButton::clicked);
        QTest::keyClick(row.control, Qt::Key_Return);
        EXPECT_EQ(pressed.count(), 1) << row.pressed->text().toStdString();
        // A window that closes is hidden afterwards; one that does not close stays visible.
        EXPECT_NE(row.control->window()->isVisible(), row.closes) << row.pressed->text().toStdString();
    }
    // Two of the presses end in a file request to the scripted interface rather than a folder
    // browser.
    EXPECT_EQ(messages.fileRequests.size(), 2);
    EXPECT_EQ(browsers, 3);
    for (const QListWidget* list : {options.listBoxWords, formats.ListBoxFormats})
        EXPECT_EQ(list->count() == 1 ? list->item(0)->text() : QString(), "#TITLE#");
}

TEST_F(EveryWindowTest, TabEntersARadioGroupAtTheCheckedButtonAndTheArrowsChooseTheOneTheyMoveTo)
{
    // Each row gives the control before the group, the button checked beforehand, the arrow key to
    // press, and the button it must check.
    const struct {
        QWidget* before;
        QRadioButton* checked;
        Qt::Key arrow;
        QRadioButton* chosen;
    } rows[] = {{exportList.btnClose, exportList.rbHtml, Qt::Key_Left, exportList.rbCSV},
                {encode.cbVbrMinBitrate, encode.rdQualHigh, Qt::Key_Up, encode.rdQualNormal},
                {options.rgCaseItems->button(4), options.rdTrackArtistTitle, Qt::Key_Up, options.rdArtistTrackTitle},
                {lookup.btnClose, lookup.rdBoth, Qt::Key_Left, lookup.rdV2}};
    for (const auto& row : rows) {
        reach(row.before);
        // Tab from the control before the group must land on the checked button, not the group's
        // first one.
        QTest::keyClick(row.before, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), row.checked) << row.checked->text().toStdString();
        QTest::keyClick(QApplication::focusWidget(), row.arrow);
        EXPECT_TRUE(row.chosen->isChecked() && row.chosen->hasFocus()) << row.chosen->text().toStdString();
    }
}

TEST_F(EveryWindowTest, TabPassesTheToolButtonsByAndTheGridTakesTheMenuKeyShiftF10AndAFirstDown)
{
    TempDir dir;
    main.OptionLoadFilesStartup = false;
    main.OpenFiles({writeAudio(dir, "a.mp3"), writeAudio(dir, "b.mp3"), writeAudio(dir, "c.mp3")}, false);
    // No control on the toolbar may appear in the Tab chain.
    for (const QWidget* control : tabChain(&main))
        EXPECT_NE(control->parentWidget(), main.ToolBar1) << control->toolTip().toStdString();
    main.vtgrid->setFocus(Qt::TabFocusReason);
    // The first Down on a grid with no selection selects row 0.
    QTest::keyClick(main.vtgrid, Qt::Key_Down);
    EXPECT_EQ(main.gridSelectedRows(), QList<int>{0});
    QTest::keyClick(main.vtgrid, Qt::Key_Down);
    // A row the program selects is where the keys go on from.
    main.selectGridRow(2);
    // Up from row 2, which the program selected, gives row 1.
    QTest::keyClick(main.vtgrid, Qt::Key_Up);
    EXPECT_EQ(main.gridSelectedRows(), QList<int>{1});
    const QRect row = main.vtgrid->visualRect(main.vtgridModel->index(1, 3));
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Menu), Qt::ShiftModifier | Qt::Key_F10}) {
        QTest::keyClick(main.vtgrid, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(main.Popup->isVisible());
        // Both the menu key and Shift+F10 open the popup with its top at the bottom of the current
        // row in global coordinates.
        EXPECT_EQ(main.Popup->y(), main.vtgrid->viewport()->mapToGlobal(row.bottomLeft()).y());
        main.Popup->hide();
    }
}

}  // namespace
