/*
 * Tests the table exporters, which write an ExportTable whose first row is the header: CSV and
 * HTML are compared byte for byte, and workbooks are read back through the system's python3 with
 * openpyxl or with a regex over their shared strings. Failure cases use a missing folder, a named
 * pipe, a FileSizeLimit and a small mounted disk. The CSV and HTML writers report a file they
 * cannot create to the user and return false, but throw when a write fails; the workbook writer
 * throws SpreadsheetError. In every failure case the earlier file at the name must stay as it was.
 * The last tests drive SpreadsheetApplication directly.
 */
#include "ExportWriters.h"
#include "FileSizeLimit.h"
#include "QStringPrinter.h"
#include "ScriptedUserInterface.h"
#include "SmallDisk.h"
#include "Spreadsheet.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The header row is followed by cells with a semicolon, quotes, HTML special characters, empty
// cells and an embedded line break, so each writer's quoting and escaping is exercised.
const ExportTable table = {
    {"Title", "Artist", "Comment"},
    {"a;b", "Band \"X\"", ""},
    {"<b>", "R&B", "x > y"},
    {"Third", "", "two\nlines"},
};

// The exact start of every HTML export, with CRLF line ends.
const QByteArray htmlHead =
    "<html>\r\n"
    "<head>\r\n"
    "<meta http-equiv=content-type content=\"text/html; charset=utf-8\">\r\n"
    "<meta name=generator content=\"Corvane\">\r\n"
    "<title>Corvane Export</title>\r\n"
    "<style type=\"text/css\">\r\n"
    "body { background: #000080; font-family : Verdana, Arial, Helvetica; color: #FF9900 }\r\n"
    "td { font-size: xx-small; height: 10 }\r\n"
    ".paleBlueRow { color: white; background : #003399 }\r\n"
    ".darkBlueRow { color : white ; background : #000080 }\r\n"
    ".tableHeader { color : white ; background : #FF9900 }\r\n"
    "</style>\r\n"
    "</head>\r\n"
    "<body bgColor=\"#ffffff\">\r\n"
    "<table border=\"1\" cellpadding=\"1\" cellspacing=\"0\" bordercolor=\"#111111\" width=\"100%\">\r\n";

const QByteArray htmlFoot = "</table>\r\n</body>\r\n</html>\r\n";

// What a writer throws when it cannot write the table to fileName.
std::string thrownBy(bool (*writer)(const ExportTable&, const QString&), const ExportTable& rows, const QString& fileName)
{
    try {
        writer(rows, fileName);
    } catch (const std::exception& error) {
        return error.what();
    }
    // A readable sentinel, so a writer that returns without throwing shows up in the EXPECT_EQ
    // mismatch.
    return "nothing thrown";
}

std::string runPython(const char* script, const QString& fileName)
{
    QProcess python;
    // The script comes after -c, and fileName becomes its sys.argv[1].
    python.start("/usr/bin/python3", {"-c", script, fileName});
    // A timeout or a nonzero exit returns Python's stderr, so the comparing EXPECT fails with the
    // cause shown.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return "python3 failed: " + python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed().toStdString();
}

// Every cell of the first sheet as openpyxl reads it: JSON rows, null for an empty cell.
// The system's Python: the Debian package installs openpyxl for it alone.
std::string readWorkbook(const QString& fileName)
{
    // The file is opened as a file object so openpyxl does not reject the .xls name. Compact
    // separators and ensure_ascii=False make the JSON match the expected strings byte for byte,
    // including UTF-8 text.
    return runPython("import json, sys, openpyxl\n"
                     "with open(sys.argv[1], 'rb') as f:\n"
                     "    sheet = openpyxl.load_workbook(f).worksheets[0]\n"
                     "rows = [[c.value for c in row] for row in sheet.iter_rows()]\n"
                     "print(json.dumps(rows, ensure_ascii=False, separators=(',', ':')))\n",
                     fileName);
}

// The workbook's texts in the order first written, each "_xHHHH_" read as U+HHHH, as spreadsheet
// programs read them (openpyxl reads only "_x005F_"): a JSON list.
std::string readTexts(const QString& fileName)
{
    // Only the <t> texts are taken, and XML entities are left undecoded. re.sub resumes after each
    // replacement, so a stored "_x005F_x000D_" reads as "_x000D_".
    return runPython("import json, re, sys, zipfile\n"
                     "xml = zipfile.ZipFile(sys.argv[1]).read('xl/sharedStrings.xml').decode()\n"
                     "read = [re.sub('_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), t)\n"
                     "        for t in re.findall('<t[^>]*>([^<]*)</t>', xml)]\n"
                     "print(json.dumps(read, ensure_ascii=False, separators=(',', ':')))\n",
                     fileName);
}

}  // namespace

// Every cell is followed by ";", the last one included, and rows end in CRLF. Quotes inside a
// quoted cell are doubled, a quoted line break stays a bare LF, and < > & pass through.
TEST(ExportToCsv, CellsEndWithSemicolonsAndACellWithASemicolonQuoteOrLineBreakIsQuoted)
{
    TempDir dir;
    const QString file = dir.filePath("list.txt");
    ASSERT_TRUE(ExportToCsv(table, file));
    EXPECT_EQ(readAll(file),
              "Title;Artist;Comment;\r\n"
              "\"a;b\";\"Band \"\"X\"\"\";;\r\n"
              "<b>;R&B;x > y;\r\n"
              "Third;;\"two\nlines\";\r\n");
}

TEST(ExportToCsv, OnlyTheHeaderWhenNoFileIsOpen)
{
    TempDir dir;
    const QString file = dir.filePath("list.txt");
    // A header-only table still writes its single row.
    ASSERT_TRUE(ExportToCsv({{"File Name", "Length"}}, file));
    EXPECT_EQ(readAll(file), "File Name;Length;\r\n");
}

TEST(ExportToCsv, TextsAreWrittenInUtf8)
{
    TempDir dir;
    const QString file = dir.filePath("list.txt");
    // ö and € must come out as their UTF-8 bytes.
    ASSERT_TRUE(ExportToCsv({{QString::fromUtf8("Bj\xc3\xb6rk \xe2\x82\xac")}}, file));
    EXPECT_EQ(readAll(file), "Bj\xc3\xb6rk \xe2\x82\xac;\r\n");
}

TEST(ExportToCsv, AFileThatCannotBeCreatedGivesFalseAndIsTold)
{
    ScriptedUserInterface script;
    TempDir dir;
    const QString pipe = dir.filePath("pipe.txt");
    // mkfifo makes a named pipe, an existing path that is not a regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(ExportToCsv(table, dir.filePath("missing/list.txt")));
    EXPECT_FALSE(ExportToCsv(table, pipe));
    // A missing folder is reported with the system's error text; a non-regular file gets its own
    // message. Both give only the file name.
    EXPECT_EQ(script.texts(), QStringList({"Cannot create file 'list.txt'. No such file or directory",
                                           "Cannot create file 'pipe.txt'. It is not a regular file."}));
    // The pipe must still be there and must not have been replaced by a regular file.
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
}

TEST(ExportWriters, AWriteErrorIsThrownWithItsReasonAndTheEarlierFileStays)
{
    TempDir dir;
    const QString earlier = dir.write("old.csv", "earlier");
    for (const auto writer : {ExportToCsv, ExportToHtml}) {
        // Inside this scope writes fail with the system's "File too large" text. Each writer then
        // throws, rather than returning false.
        const FileSizeLimit limit;
        EXPECT_EQ(thrownBy(writer, table, earlier), "Cannot write file 'old.csv'. File too large");
    }
    EXPECT_EQ(readAll(earlier), "earlier");
    // No temporary file is left beside old.csv.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"old.csv"}));

    // A workbook is built whole before it is written, which a file-size limit would stop: a full
    // disk, for a workbook within the write buffer of Qt's files and for one beyond it.
    const SmallDisk disk(dir.filePath("full"), 8);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const QString workbook = dir.write("full/old.xls", "earlier");
    ExportTable large;
    // quint32 multiplication wraps modulo 2^32, giving 3000 rows of numbers of up to ten digits.
    for (quint32 r = 1; r <= 3000; ++r)
        large.append({QString::number(r * 2654435761u)});
    for (const ExportTable& rows : {table, large})
        EXPECT_EQ(thrownBy(ExportToExcel, rows, workbook),
                  "Cannot save the workbook '" + workbook.toStdString() + "': No space left on device");
    EXPECT_EQ(readAll(workbook), "earlier");
    EXPECT_EQ(QDir(dir.filePath("full")).entryList(QDir::Files), QStringList({"old.xls"}));
}

// After the tableHeader row the data rows alternate darkBlueRow, paleBlueRow, starting with dark.
// Quotes, < > and & are escaped, an empty cell gets &nbsp;, a line break stays raw, and each cell
// sits on its own line indented two spaces.
TEST(ExportToHtml, RowsAlternateClassesAndEmptyCellsHoldASpace)
{
    TempDir dir;
    const QString file = dir.filePath("list.htm");
    ASSERT_TRUE(ExportToHtml(table, file));
    EXPECT_EQ(readAll(file), htmlHead +
                                 "<tr class=tableHeader>\r\n"
                                 "  <td>Title</td>\r\n"
                                 "  <td>Artist</td>\r\n"
                                 "  <td>Comment</td>\r\n"
                                 "</tr>\r\n"
                                 "<tr class=darkBlueRow>\r\n"
                                 "  <td>a;b</td>\r\n"
                                 "  <td>Band &quot;X&quot;</td>\r\n"
                                 "  <td>&nbsp;</td>\r\n"
                                 "</tr>\r\n"
                                 "<tr class=paleBlueRow>\r\n"
                                 "  <td>&lt;b&gt;</td>\r\n"
                                 "  <td>R&amp;B</td>\r\n"
                                 "  <td>x &gt; y</td>\r\n"
                                 "</tr>\r\n"
                                 "<tr class=darkBlueRow>\r\n"
                                 "  <td>Third</td>\r\n"
                                 "  <td>&nbsp;</td>\r\n"
                                 "  <td>two\nlines</td>\r\n"
                                 "</tr>\r\n" +
                                 htmlFoot);
}

TEST(ExportToHtml, OnlyTheHeaderRowWhenNoFileIsOpen)
{
    TempDir dir;
    const QString file = dir.filePath("list.htm");
    ASSERT_TRUE(ExportToHtml({{"Length"}}, file));
    EXPECT_EQ(readAll(file), htmlHead + "<tr class=tableHeader>\r\n  <td>Length</td>\r\n</tr>\r\n" + htmlFoot);
}

TEST(ExportToHtml, AFileThatCannotBeCreatedGivesFalseAndIsTold)
{
    ScriptedUserInterface script;
    TempDir dir;
    EXPECT_FALSE(ExportToHtml(table, dir.filePath("missing/list.htm")));
    // No partial file is left at the name.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/list.htm")));
    EXPECT_EQ(script.texts(), QStringList({"Cannot create file 'list.htm'. No such file or directory"}));
}

TEST(ExportToExcel, EveryCellReadsBackFromTheWorkbook)
{
    TempDir dir;
    const QString file = dir.filePath("list.xls");
    ASSERT_TRUE(ExportToExcel(table, file));
    // An empty cell reads back as null.
    EXPECT_EQ(readWorkbook(file), R"([["Title","Artist","Comment"],["a;b","Band \"X\"",null],)"
                                  R"(["<b>","R&B","x > y"],["Third",null,"two\nlines"]])");
}

TEST(ExportToExcel, TextsKeepEveryCharacterAndNumbersStayTexts)
{
    TempDir dir;
    const QString file = dir.filePath("list.xlsx");
    const QString text = QString::fromUtf8("Bj\xc3\xb6rk \xe2\x82\xac \xe6\x97\xa5");
    // "0042" must stay a text with its leading zeros rather than become the number 42.
    ASSERT_TRUE(ExportToExcel({{text, "0042"}}, file));
    EXPECT_EQ(readWorkbook(file), "[[\"" + text.toStdString() + "\",\"0042\"]]");
}

TEST(ExportToExcel, CharactersXmlCannotHoldAreEscapedAndTheWorkbookOpens)
{
    TempDir dir;
    const QString file = dir.filePath("list.xls");
    // U+FFFE, U+FFFF, U+0000 and U+0001 cannot appear in XML 1.0, so they are stored as _xHHHH_
    // escapes. openpyxl does not decode these, which is why the escapes themselves appear in the
    // expected JSON.
    const QString text = QStringLiteral("a") + QChar(0xFFFE) + "b" + QChar(0xFFFF) + "c" + QChar(0) + "d";
    ASSERT_TRUE(ExportToExcel({{text, "\x01"}, {"next", "row"}}, file));
    EXPECT_EQ(readWorkbook(file), R"([["a_xFFFE_b_xFFFF_c_x0000_d","_x0001_"],["next","row"]])");
}

TEST(ExportToExcel, TextsThatLookLikeEscapesReadBackAsTheyAre)
{
    TempDir dir;
    const QString file = dir.filePath("list.xls");
    // These only look like escapes: the third has no closing underscore, the fourth has two
    // digits, and two hold a carriage return. All must read back unchanged.
    ASSERT_TRUE(ExportToExcel({{"_x000D_", "a_x0041_b", "_x0041\r", "_x12_", "x\r"}}, file));
    EXPECT_EQ(readTexts(file), R"(["_x000D_","a_x0041_b","_x0041\r","_x12_","x\r"])");
}

TEST(ExportToExcel, AWorkbookThatCannotBeSavedThrows)
{
    TempDir dir;
    const QString pipe = dir.filePath("pipe.xls");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_THROW(ExportToExcel(table, dir.filePath("missing/list.xls")), SpreadsheetError);
    EXPECT_THROW(ExportToExcel(table, pipe), SpreadsheetError);
    // The failed save must not turn the pipe into a regular file.
    EXPECT_FALSE(QFileInfo(pipe).isFile());
}

TEST(ExportToExcel, ATextOverTheCellLimitFailsTheSaveAndLeavesTheNameAsItWas)
{
    TempDir dir;
    const QString earlier = dir.write("earlier.xls", "earlier workbook");
    // 32768 'c' characters in one cell.
    const ExportTable overLong = {{"Comment"}, {QString(32768, 'c')}};
    EXPECT_THROW(ExportToExcel(overLong, earlier), SpreadsheetError);
    EXPECT_THROW(ExportToExcel(overLong, dir.filePath("new.xls")), SpreadsheetError);
    EXPECT_EQ(readAll(earlier), "earlier workbook");
    // Neither the earlier workbook nor a new file at new.xls is touched by the failed save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"earlier.xls"}));
}

TEST(Spreadsheet, CallsWithoutAnActiveWorkbookOrAfterQuitFail)
{
    SpreadsheetApplication excel;
    // Cells and ActiveWorkBook need a workbook to have been added.
    EXPECT_THROW(excel.Cells(1, 1), SpreadsheetError);
    EXPECT_THROW(excel.ActiveWorkBook(), SpreadsheetError);
    excel.WorkBooks().add();
    // Row and column indexes start at 1, so row 0 throws.
    EXPECT_THROW(excel.Cells(0, 1).setValue("x"), SpreadsheetError);
    EXPECT_NO_THROW(excel.Cells(1, 1).setValue("x"));
    excel.Quit();
    // After Quit every call throws, WorkBooks included.
    EXPECT_THROW(excel.WorkBooks(), SpreadsheetError);
    EXPECT_THROW(excel.Cells(1, 1), SpreadsheetError);
}

TEST(Spreadsheet, TheLastAddedWorkbookIsTheActiveOne)
{
    TempDir dir;
    SpreadsheetApplication excel;
    excel.WorkBooks().add();
    excel.Cells(1, 1).setValue("first");
    excel.WorkBooks().add();
    // Cells writes to the most recently added workbook.
    excel.Cells(2, 3).setValue("second");
    excel.ActiveWorkBook().SaveAs(dir.filePath("book.xlsx"));
    // Only the second workbook is saved. Rows read back padded with nulls up to the one cell
    // written, at row 2, column 3.
    EXPECT_EQ(readWorkbook(dir.filePath("book.xlsx")), "[[null,null,null],[null,null,\"second\"]]");
}
