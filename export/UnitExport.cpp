/*
 * A dialog chooses which fields an export holds and in what order, then writes a table of the
 * source's files as Excel, CSV or HTML. Two lists hold the available and the chosen field names.
 * Buttons, double-clicks and drops move names between the lists or reorder the chosen list, mostly
 * by item text matched ignoring case. The chosen names come from the caller's semicolon-separated
 * string when the dialog is built, and go back to it and to the registry when the dialog is done.
 * Export builds the table under a wait cursor, asks for a file name, then calls the writer for the
 * checked format.
 */
#include "UnitExport.h"

#include "EnterPresses.h"
#include "ExportFieldList.h"
#include "ExportWriters.h"
#include "RadioTabStops.h"
#include "Registry.h"
#include "WaitCursor.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// A QPointer, so it reads as null once the dialog it points to is destroyed.
QPointer<TFormExport> FormExport;

namespace {

QPushButton* moveButton(const QString& caption, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    // Arrows say nothing to a screen reader.
    button->setAccessibleName(hint);
    // With auto-default off, the button does not become the dialog's default when it takes focus.
    button->setAutoDefault(false);
    pressOnEnter(button, button);
    return button;
}

QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList selectedTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            texts << list->item(i)->text();
    }
    return texts;
}

// Entries of the lists are found ignoring case, as every lookup in the program's dialog lists.
int firstRowOf(const QListWidget* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void deleteFirst(QListWidget* list, const QString& text)
{
    // Only the first match is removed, and a name that is not found leaves the list unchanged.
    const int row = firstRowOf(list, text);
    if (row >= 0)
        delete list->takeItem(row);
}

// Index -1 or past the last item appends.
void insertAt(QListWidget* list, int index, const QString& text)
{
    if (index < 0 || index >= list->count())
        list->addItem(text);
    else
        list->insertItem(index, text);
}

}  // namespace

TFormExport::TFormExport(QString& exportFields, ExportSource source, QWidget* parent)
    : QDialog(parent), exportFields(exportFields), source(std::move(source))
{
    setWindowTitle(QStringLiteral("Export File List"));
    createLayout();
    SaveDialogExport.title = QStringLiteral("Save exported file list");

    // Buttons and double-clicks pass index -1, so the moved names go to the end of the other list.
    connect(btnRight, &QPushButton::clicked, this, [this] { MoveSelectedItems(lbAvailable, lbExport, -1); });
    connect(lbAvailable, &ExportFieldList::listDoubleClicked, this, [this] { MoveSelectedItems(lbAvailable, lbExport, -1); });
    connect(btnLeft, &QPushButton::clicked, this, [this] { MoveSelectedItems(lbExport, lbAvailable, -1); });
    connect(lbExport, &ExportFieldList::listDoubleClicked, this, [this] { MoveSelectedItems(lbExport, lbAvailable, -1); });
    connect(btnAllRight, &QPushButton::clicked, this, [this] { MoveAllItems(lbAvailable, lbExport); });
    connect(btnAllLeft, &QPushButton::clicked, this, [this] { MoveAllItems(lbExport, lbAvailable); });
    // A drop gives the object name of the list the drag began in and the row it was dropped on;
    // listDropped chooses between reordering and moving.
    connect(lbExport, &ExportFieldList::fieldsDropped, this,
            [this](const QString& sourceName, int index) { listDropped(lbExport, lbAvailable, sourceName, index); });
    connect(lbAvailable, &ExportFieldList::fieldsDropped, this,
            [this](const QString& sourceName, int index) { listDropped(lbAvailable, lbExport, sourceName, index); });
    connect(btnExport, &QPushButton::clicked, this, &TFormExport::btnExportClick);
    connect(btnClose, &QPushButton::clicked, this, &TFormExport::btnCloseClick);

    // Runs after createLayout, because it fills the lists made there.
    FormCreate();
}

void TFormExport::createLayout()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Export to"), this);
    rbExcel = new QRadioButton(QStringLiteral("Excel"), GroupBox1);
    rbCSV = new QRadioButton(QStringLiteral("CSV"), GroupBox1);
    rbHtml = new QRadioButton(QStringLiteral("Html"), GroupBox1);
    rbHtml->setChecked(true);
    auto* formats = new QHBoxLayout(GroupBox1);
    formats->addWidget(rbExcel);
    formats->addWidget(rbCSV);
    formats->addWidget(rbHtml);
    tabToCheckedRadioButtons(GroupBox1);

    Label1 = new QLabel(QStringLiteral("Available fields"), this);
    Label2 = new QLabel(QStringLiteral("Fields to export"), this);
    lbAvailable = new ExportFieldList(this);
    // The object names let listDropped tell a drop from the same list apart from one coming from
    // the other list.
    lbAvailable->setObjectName(QStringLiteral("lbAvailable"));
    lbExport = new ExportFieldList(this);
    lbExport->setObjectName(QStringLiteral("lbExport"));
    // Screen readers name each list by its label's text.
    lbAvailable->setAccessibleName(Label1->text());
    lbExport->setAccessibleName(Label2->text());

    btnRight = moveButton(QStringLiteral(">"), QStringLiteral("Move right"), this);
    btnLeft = moveButton(QStringLiteral("<"), QStringLiteral("Move left"), this);
    btnAllRight = moveButton(QStringLiteral(">>"), QStringLiteral("Move all right"), this);
    btnAllLeft = moveButton(QStringLiteral("<<"), QStringLiteral("Move all left"), this);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* button : {btnRight, btnLeft, btnAllRight, btnAllLeft})
        moves->addWidget(button);
    moves->addStretch();

    // Three columns: available fields, the move buttons, then the fields to export.
    auto* lists = new QGridLayout;
    lists->addWidget(Label1, 0, 0);
    lists->addWidget(Label2, 0, 2);
    lists->addWidget(lbAvailable, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(lbExport, 1, 2);

    btnExport = new QPushButton(QStringLiteral("Export"), this);
    btnExport->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setAutoDefault(false);
    for (QPushButton* button : {btnExport, btnClose})
        pressOnEnter(button, button);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(btnExport);
    commands->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(lists);
    layout->addLayout(commands);
}

void TFormExport::FormCreate()
{
    lbAvailable->addItems(ExportFieldNames);
    QStringList parts = exportFields.split(';');
    // Splitting an empty string gives one empty part, and a trailing ';' gives an empty last part;
    // dropping it makes "A;B;" give A and B, and "" give no names.
    if (parts.last().isEmpty())
        parts.removeLast();
    for (const QString& part : parts) {
        // A name missing from the available fields is still listed for export; deleteFirst then
        // finds nothing to remove.
        lbExport->addItem(part);
        deleteFirst(lbAvailable, part);
    }
}

void TFormExport::FormClose()
{
    Registry registry;
    // Without an open registry, neither the caller's string nor the key is updated.
    if (!registry.isOpen())
        return;
    // The names are joined in list order with no trailing ';', the form that FormCreate splits
    // again.
    exportFields = itemTexts(lbExport).join(';');
    registry.writeString(QStringLiteral("Export Fields"), exportFields);
}

void TFormExport::done(int result)
{
    // Accept and reject both pass through done, and close() on a visible dialog rejects it, so the
    // choice is saved however the dialog ends.
    FormClose();
    QDialog::done(result);
}

void TFormExport::btnCloseClick()
{
    close();
}

void TFormExport::MoveSelectedItems(QListWidget* From, QListWidget* To, int Index)
{
    const QStringList moving = selectedTexts(From);
    // Inserting in reverse at one index keeps the selection's order there: A and B dropped at row
    // 2 puts B at row 2, then A at row 2 ahead of it.
    for (auto item = moving.crbegin(); item != moving.crend(); ++item) {
        insertAt(To, Index, *item);
        deleteFirst(From, *item);
    }
}

void TFormExport::MoveAllItems(QListWidget* From, QListWidget* To)
{
    // takeItem hands over the item object itself, so items move rather than being copied, and
    // their order is kept.
    while (From->count() > 0)
        To->addItem(From->takeItem(0));
}

void TFormExport::MoveWithinList(QListWidget* List, int Index)
{
    for (const QString& text : selectedTexts(List)) {
        const int old = firstRowOf(List, text);
        insertAt(List, Index, text);
        // A copy is inserted first, and a copy placed above the old row pushes that row down by
        // one. In A,B,C,D, moving D (row 3) to row 1 gives A,D,B,C,D, and row 4 is deleted; moving
        // A (row 0) to row 2 gives A,B,A,C,D, and row 0 is deleted.
        const bool copyBefore = Index >= 0 && old > Index;
        delete List->takeItem(copyBefore ? old + 1 : old);
    }
}

void TFormExport::listDropped(ExportFieldList* target, ExportFieldList* partner, const QString& sourceName, int index)
{
    // Matching object names mean the drag began in this list, so its selection is reordered;
    // otherwise the partner's selection moves over.
    if (sourceName == target->objectName())
        MoveWithinList(target, index);
    else
        MoveSelectedItems(partner, target, index);
}

ExportTable TFormExport::BuildExportTable()
{
    // The export's columns follow the order of the export list.
    const QStringList fields = itemTexts(lbExport);
    const bool id3v1Page = source.id3v1PageActive();
    ExportTable table{fields};
    for (int row = 0; row < source.rowCount(); ++row) {
        // Processing events per row keeps the window responsive, but it may change the source, so
        // the row count is checked again before the row is read.
        QCoreApplication::processEvents();
        if (row < source.rowCount())
            table << exportRow(source.file(row), id3v1Page, fields);
    }
    return table;
}

void TFormExport::btnExportClick()
{
    if (lbExport->count() == 0) {
        ui::showMessage(QStringLiteral("You must select at least one field to export."));
        return;
    }
    ExportTable table;
    // The hourglass while the table is built and written; the save dialog between shows the usual cursor.
    {
        const WaitCursor busy;
        // The table is built before the save dialog, so it holds the fields as they were listed at
        // the click.
        table = BuildExportTable();
    }
    // The checked format sets the save dialog's filter and default extension; the same buttons are
    // read again afterwards to pick the writer.
    if (rbExcel->isChecked()) {
        SaveDialogExport.filter = QStringLiteral("Excel files (*.xls) (*.xls);;All files (*.*) (*.*)");
        SaveDialogExport.defaultExtension = QStringLiteral("xls");
    } else if (rbCSV->isChecked()) {
        SaveDialogExport.filter = QStringLiteral("CSV files (*.csv) (*.csv);;All files (*.*) (*.*)");
        SaveDialogExport.defaultExtension = QStringLiteral("txt");
    } else {
        SaveDialogExport.filter = QStringLiteral("Html files (*.htm) (*.htm*);;All files (*.*) (*.*)");
        SaveDialogExport.defaultExtension = QStringLiteral("htm");
    }
    const ui::FileDialogResult chosen = ui::userInterface().saveFile(SaveDialogExport);
    // An empty choice means the save dialog was cancelled, and nothing is written.
    if (chosen.files.isEmpty())
        return;
    const QString fileName = chosen.files.first();
    // Stored in the member settings, so the next export from this dialog starts from this name and
    // folder.
    SaveDialogExport.fileName = fileName;
    SaveDialogExport.initialFolder = QFileInfo(fileName).path();
    // This cursor stays until the method returns, covering the writing.
    const WaitCursor busy;
    if (rbExcel->isChecked())
        ExportToExcel(table, fileName);
    else if (rbCSV->isChecked())
        ExportToCsv(table, fileName);
    else
        ExportToHtml(table, fileName);
}
