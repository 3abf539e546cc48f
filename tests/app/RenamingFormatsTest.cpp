/*
 * Checks the renaming-formats dialog on its own and in its round trip through the options dialog.
 * FakeKey takes the place of the settings store: it records each write as "name=value" and refuses
 * the one whose name equals failAt, so tests can compare the exact writes and their order.
 * roundTrip drives both dialogs from zero-delay timers. It snapshots the listed formats, the
 * options combo and the recorded writes at set points. The tests then compare these snapshots with
 * settings and with the ten expected values built by tenValues.
 */
#include "QStringPrinter.h"
#include "ScriptedUserInterface.h"
#include "SettingsWriter.h"
#include "UnitOptions.h"
#include "UnitRenamingFormats.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class FakeKey : public SettingsWriter {
public:
    // Opening always succeeds and closing reports no error, so the only failure a test can cause
    // is the one set through failAt.
    bool open() override { return true; }
    std::optional<QString> close() override { return std::nullopt; }
    // Boolean and integer writes are recorded with an empty value, as "name=", so only string
    // writes show their content.
    bool writeBool(const QString& name, bool) override { return record(name, {}); }
    bool writeInteger(const QString& name, qint32) override { return record(name, {}); }
    bool writeString(const QString& name, const QString& value) override { return record(name, value); }

    // A name equal to failAt returns false before anything is appended, so a refused write never
    // shows up in written.
    bool record(const QString& name, const QString& value)
    {
        if (name == failAt)
            return false;
        written += name + "=" + value;
        return true;
    }

    QString failAt;
    QStringList written;
};

// Copies the list's item texts in row order, so a whole list compares with one EXPECT_EQ.
QStringList listed(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines += list->item(i)->text();
    return lines;
}

// Same as listed, for the entries of a combo box.
QStringList items(const QComboBox* combo)
{
    QStringList lines;
    for (int i = 0; i < combo->count(); ++i)
        lines += combo->itemText(i);
    return lines;
}

// Builds the ten writes expected for a list of formats, numbering keys from 1; value() gives an
// empty text past the list's end. For {"x", "x"} this gives "Rename Format 1=x", "Rename Format
// 2=x", then "Rename Format 3=" up to "Rename Format 10=".
QStringList tenValues(const QStringList& formats)
{
    QStringList values;
    for (int k = 0; k < 10; ++k)
        values += QStringLiteral("Rename Format %1=").arg(k + 1) + formats.value(k);
    return values;
}

class RenamingFormats : public ::testing::Test {
protected:
    RenamingFormats()
    {
        settings.RenameCase = "0";
        // Five formats with "#TITLE#" at index 1, the same text as RenameFormatUser; the combo
        // index checks below rest on that position.
        settings.RenameFormats = {"#ARTIST#", "#TITLE#", "#TRACK#", "#ALBUM#", "#BITRATE#"};
        settings.RenameFormatUser = "#TITLE#";
    }

    // Opens the options dialog, runs the renaming-formats round trip with edit() acting on the
    // shown formats dialog, and closes both dialogs.
    OptionsOutcome roundTrip(const std::function<void()>& edit, bool formatsOk, bool optionsOk)
    {
        // The outer timer fires once Execute is running. The inner one is queued before
        // btnEditformats is clicked, so it acts on the formats dialog that click opens, and it
        // clicks OK or Cancel on it.
        QTimer::singleShot(0, &options, [&, formatsOk, optionsOk] {
            QTimer::singleShot(0, &formats, [&, formatsOk] {
                // Taken before edit() runs, so it holds what the dialog loaded from settings.
                shownFormats = listed(formats.ListBoxFormats);
                edit();
                (formatsOk ? formats.btnOk : formats.btnCancel)->click();
            });
            options.btnEditformats->click();
            // These snapshots are taken after the formats dialog has closed but before the options
            // dialog closes. They separate what the formats dialog did from what closing the
            // options dialog does.
            comboAfterEdit = items(options.cbOtherFormat);
            comboIndexAfterEdit = options.cbOtherFormat->currentIndex();
            writtenBeforeOptionsClose = key.written;
            (optionsOk ? options.btnOk : options.btnCancel)->click();
        });
        // The callback's boolean is ignored; the tests check the returned outcome and the
        // snapshots instead.
        return options.Execute(settings, key, [](bool) {});
    }

    ScriptedUserInterface script;
    TFormOptions options;
    TFormRenamingFormats formats;
    TMainSettings settings;
    FakeKey key;
    QStringList shownFormats;
    QStringList comboAfterEdit;
    // Starts at -2 because QComboBox::currentIndex only reports -1 or a valid index, so a test can
    // tell whether the snapshot was ever taken.
    int comboIndexAfterEdit = -2;
    QStringList writtenBeforeOptionsClose;
};

}  // namespace

TEST_F(RenamingFormats, HasItsCaptionAndControls)
{
    EXPECT_EQ(formats.windowTitle(), "Renaming Formats");
    EXPECT_EQ(formats.size(), QSize(344, 293));
    EXPECT_EQ(formats.GroupBox1->title(), "Saved formats");
    EXPECT_EQ(formats.GroupBox2->title(), "Build formats");
    EXPECT_EQ(formats.lblNote->text(), "Note: to use these formats you must rename files by right-clicking a selection in the file grid");
    EXPECT_EQ(formats.BitBtn1->text(), "Bitrate");
    EXPECT_TRUE(formats.btnOk->isDefault());
    EXPECT_EQ(formats.ListBoxFormats->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// The edit adds one format and deletes the first, then the formats dialog is cancelled while the
// options dialog is accepted.
TEST_F(RenamingFormats, CancelKeepsFormatsComboAndSettingsKey)
{
    const OptionsOutcome outcome = roundTrip([&] {
        formats.EditFormat->setText("#ARTIST# new");
        formats.btnAddFormatClick();
        formats.ListBoxFormats->item(0)->setSelected(true);
        formats.btnDeleteClick();
    }, false, true);
    EXPECT_EQ(outcome, OptionsOutcome::Stored);
    EXPECT_EQ(shownFormats, settings.RenameFormats);
    EXPECT_EQ(settings.RenameFormats, QStringList({"#ARTIST#", "#TITLE#", "#TRACK#", "#ALBUM#", "#BITRATE#"}));
    EXPECT_EQ(comboAfterEdit, settings.RenameFormats);
    // The combo still selects "#TITLE#", at index 1, because the list is unchanged.
    EXPECT_EQ(comboIndexAfterEdit, 1);
    // Nothing may be written while the formats dialog is merely cancelled.
    EXPECT_TRUE(writtenBeforeOptionsClose.isEmpty());
    EXPECT_EQ(settings.RenameFormatUser, "#TITLE#");
}

TEST_F(RenamingFormats, OkWithAnEmptyListWritesTenEmptyValues)
{
    // Preset so the test shows that OK with an empty list also clears this single field.
    settings.RenameFormat3 = "#TRACK#";
    roundTrip([&] {
        formats.ListBoxFormats->selectAll();
        formats.btnDeleteClick();
    }, true, true);
    EXPECT_TRUE(settings.RenameFormats.isEmpty());
    EXPECT_TRUE(comboAfterEdit.isEmpty());
    // Even an empty list writes all ten keys, each with an empty value.
    EXPECT_EQ(writtenBeforeOptionsClose, tenValues({}));
    EXPECT_EQ(settings.RenameFormat3, "");
    EXPECT_EQ(settings.RenameFormatUser, "");
}

TEST_F(RenamingFormats, DeletingTheSecondOfFiveWritesTheOtherFourInOrder)
{
    roundTrip([&] {
        formats.ListBoxFormats->item(1)->setSelected(true);
        formats.btnDeleteClick();
    }, true, false);
    const QStringList remaining = {"#ARTIST#", "#TRACK#", "#ALBUM#", "#BITRATE#"};
    // Removing index 1 shifts the later formats up one key, so "Rename Format 2" gets "#TRACK#"
    // and keys 5 to 10 are empty.
    EXPECT_EQ(writtenBeforeOptionsClose, tenValues(remaining));
    EXPECT_EQ(comboAfterEdit, remaining);
    // The deleted format was the selected "#TITLE#", so the combo ends with no current item.
    EXPECT_EQ(comboIndexAfterEdit, -1);
    // Kept although the options dialog was then cancelled.
    EXPECT_EQ(settings.RenameFormats, remaining);
    EXPECT_EQ(settings.RenameFormat4, "#BITRATE#");
    EXPECT_EQ(key.written, tenValues(remaining));
}

TEST_F(RenamingFormats, SameFormatAddedTwiceStandsTwice)
{
    roundTrip([&] {
        formats.ListBoxFormats->clear();
        formats.EditFormat->setText("x");
        formats.btnAddFormatClick();
        formats.btnAddFormatClick();
        // Adding leaves the typed text in the field, which is what lets the second add repeat it.
        EXPECT_EQ(formats.EditFormat->text(), "x");
    }, true, false);
    EXPECT_EQ(settings.RenameFormats, QStringList({"x", "x"}));
    EXPECT_EQ(key.written, tenValues({"x", "x"}));
}

TEST_F(RenamingFormats, FailedWriteIsReportedAndStopsTheRest)
{
    key.failAt = "Rename Format 2";
    roundTrip([] {}, true, false);
    EXPECT_EQ(script.texts(), QStringList{"Failed to set data for 'Rename Format 2'"});
    // mid(0, 1) keeps only "Rename Format 1=#ARTIST#": the refused second write ends the sequence,
    // so keys 3 to 10 are never tried.
    EXPECT_EQ(key.written, tenValues(settings.RenameFormats).mid(0, 1));
}

TEST_F(RenamingFormats, AddingStopsAtTenWithTheLimitMessage)
{
    for (int i = 0; i < 10; ++i)
        formats.ListBoxFormats->addItem(QString::number(i));
    // A selected row does not make room; the add is still refused at ten entries.
    formats.ListBoxFormats->item(3)->setSelected(true);
    formats.EditFormat->setText("eleven");
    formats.btnAddFormat->click();
    EXPECT_EQ(formats.ListBoxFormats->count(), 10);
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].text, "Limit of 10 formats reached, delete one first.");
    EXPECT_EQ(script.messages[0].title, "Corvane");
    EXPECT_EQ(script.messages[0].buttons, ui::Buttons::Ok);
}

TEST_F(RenamingFormats, EmptyFormatAddsNothingAndSaysNothing)
{
    formats.EditFormat->clear();
    formats.btnAddFormat->click();
    EXPECT_EQ(formats.ListBoxFormats->count(), 0);
    EXPECT_TRUE(script.messages.isEmpty());
}

// Leading and trailing spaces are kept in the list; no trimming happens on add.
TEST_F(RenamingFormats, FormatIsAddedAsTyped)
{
    formats.EditFormat->setText("  #TITLE# ");
    formats.btnAddFormat->click();
    EXPECT_EQ(listed(formats.ListBoxFormats), QStringList{"  #TITLE# "});
}

TEST_F(RenamingFormats, DeleteWithoutSelectionKeepsEveryLine)
{
    formats.ListBoxFormats->addItems({"a", "b"});
    formats.btnDelete->click();
    EXPECT_EQ(listed(formats.ListBoxFormats), QStringList({"a", "b"}));
}

// Each token button replaces nothing: it inserts its token at the start of the selection and drops
// the selection.
TEST_F(RenamingFormats, TokenGoesBeforeTheSelectionAndTheCaretFollowsIt)
{
    const struct {
        QPushButton* button;
        const char* expected;
        int caret;
    } cases[] = {
        {formats.btnRenameArtist, "ab#ARTIST#cd", 10},
        {formats.btnRenameAlbum, "ab#ALBUM#cd", 9},
        {formats.btnRenameTrack, "ab#TRACK#cd", 9},
        {formats.btnRenameTitle, "ab#TITLE#cd", 9},
        {formats.BitBtn1, "ab#BITRATE#cd", 11},
    };
    for (const auto& c : cases) {
        formats.EditFormat->setText("abcd");
        // Selects "cd", two characters from position 2. The token goes in at 2, and the caret
        // lands after it: 2 + 8 = 10 for "#ARTIST#", 2 + 9 = 11 for "#BITRATE#".
        formats.EditFormat->setSelection(2, 2);
        c.button->click();
        EXPECT_EQ(formats.EditFormat->text(), c.expected);
        EXPECT_EQ(formats.EditFormat->cursorPosition(), c.caret);
        EXPECT_FALSE(formats.EditFormat->hasSelectedText());
    }
}

TEST_F(RenamingFormats, TabReachesTheTokenButtonsWhichInsertAtTheCaretTheFieldHad)
{
    formats.show();
    formats.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&formats));
    // Needs the window active and focused, because the caret the button uses is the one the field
    // had when it lost focus to the tab chain.
    formats.EditFormat->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(formats.EditFormat, "abcd");
    // Leaves the caret at 3, between "c" and "d".
    QTest::keyClick(formats.EditFormat, Qt::Key_Left);
    // Ten tabs at most, so a tab chain that never reaches BitBtn1 ends the loop and fails the
    // assert below rather than looping forever.
    for (int tabs = 0; tabs < 10 && !formats.BitBtn1->hasFocus(); ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(formats.BitBtn1->hasFocus());
    QTest::keyClick(formats.BitBtn1, Qt::Key_Space);
    // Inserted at caret 3, the nine-character token gives "abc#BITRATE#d" and caret 3 + 9 = 12.
    // Focus goes back to the field so typing can continue.
    EXPECT_EQ(formats.EditFormat->text(), "abc#BITRATE#d");
    EXPECT_EQ(formats.EditFormat->cursorPosition(), 12);
    EXPECT_TRUE(formats.EditFormat->hasFocus());
}
