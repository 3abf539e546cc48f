/*
 * Builds the part shared by the encoder dialogs: an output-folder box with a field and a Browse
 * button, and a Close button that rejects the dialog. A subclass places Close by calling
 * commandRow with its own run button, and starts a run through convertFiles with a builder that
 * turns an input and the output folder into an encoder command. convertFiles checks the folder,
 * asks for input files, and hands each one to runLame. `folders` is called each time, so it always
 * gives the current open and output folders.
 */
#include "EncoderDialog.h"

#include "EnterPresses.h"
#include "UnitBrowseFolder.h"
#include "UserInterface.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <utility>

EncoderDialog::EncoderDialog(EncoderFolderSource folders, const Texts& texts, QWidget* parent)
    : QDialog(parent)
    , gbOutput(new QGroupBox(QStringLiteral("Output Folder"), this))
    , EditOutput(new QLineEdit(gbOutput))
    , sbtnBrowse(new QToolButton(gbOutput))
    , btnClose(new QPushButton(QStringLiteral("Close"), this))
    , folders(std::move(folders))
    , texts(texts)
{
    EditOutput->setMinimumWidth(280);
    sbtnBrowse->setText(QStringLiteral("Browse"));
    sbtnBrowse->setAutoRaise(true);
    sbtnBrowse->setToolTip(texts.browseHint);
    auto* outputLayout = new QHBoxLayout(gbOutput);
    outputLayout->addWidget(EditOutput);
    outputLayout->addWidget(sbtnBrowse);

    // Esc closes the dialog through QDialog itself. No button is the default, so that Enter in a
    // field starts no run; Enter on a button presses it.
    btnClose->setAutoDefault(false);
    // Browse is a tool button, and QDialog would not press it on Enter, so pressOnEnter makes
    // Enter press it.
    pressOnEnter(sbtnBrowse, sbtnBrowse);
    connect(sbtnBrowse, &QToolButton::clicked, this, &EncoderDialog::sbtnBrowseClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Close is put in a layout only here, so every subclass must call this once with its run button,
// which then sits to the right of a stretch.
QHBoxLayout* EncoderDialog::commandRow(QPushButton* run)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(run);
    row->addWidget(btnClose);
    setTabOrder(run, btnClose);
    for (QPushButton* button : {run, btnClose})
        pressOnEnter(button, button);
    return row;
}

void EncoderDialog::sbtnBrowseClick()
{
    TFormBrowseFolder browse(this);
    browse.chkSubfolders->hide();
    browse.SetMessage(QStringLiteral("Select a folder to open."));
    // The folder source is asked at each click, not kept from construction.
    browse.InitialFolder = folders().output;
    if (browse.exec() == QDialog::Accepted)
        EditOutput->setText(browse.GetFolder());
}

void EncoderDialog::convertFiles(const CommandBuilder& commandFor)
{
    if (!QFileInfo(EditOutput->text()).isDir()) {
        ui::showMessage(QStringLiteral("Output folder does not exist."));
        return;
    }
    // The field is given a trailing '/', and that text is what the builder gets as the output
    // folder; for example "/music" becomes "/music/".
    if (!EditOutput->text().endsWith(QLatin1Char('/')))
        EditOutput->setText(EditOutput->text() + QLatin1Char('/'));

    ui::FileDialogRequest request;
    request.title = texts.openTitle;
    request.filter = texts.openFilter;
    request.initialFolder = folders().open;
    request.multiSelect = true;
    const QStringList inputs = ui::userInterface().openFiles(request).files;
    // An empty selection starts no run and shows no message.
    if (inputs.isEmpty())
        return;

    const QString outputFolder = EditOutput->text();
    // The lambda holds outputFolder and commandFor by reference, which is safe because runLame
    // uses it only before it returns.
    runLame(this, inputs, texts.run,
            [&](const QString& input) { return commandFor(input, outputFolder); });
}
