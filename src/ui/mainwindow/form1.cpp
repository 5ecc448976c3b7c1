// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "mainwindow/form1.h"

#include "mainwindow/bannerview.h"
#include "mainwindow/form2.h"
#include "mainwindow/form3.h"
#include "mainwindow/windowdesign.h"
#include "output/droppedtextfile.h"
#include "palettegrid/palettegrid.h"
#include "palettegrid/paletteundo.h"
#include "platform/windowthread.h"
#include "previewwindow/previewtext.h"
#include "previewwindow/previewwindow.h"
#include "textbox/textbox.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDropEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QUndoStack>

using namespace WindowDesign;

namespace {

// A dropped text goes into the text box in slices of this many characters,
// each a few milliseconds of the window's time.
constexpr qsizetype PasteSliceChars = 256 * 1024;

} // namespace

Form1::Form1(const SavePlatform &platform, QWidget *parent)
    : QMainWindow(parent)
    , m_runner(platform.runner)
    , m_messages(platform.messages)
    , m_saving(platform.dialog, platform.messages, platform.files, platform.clipboard, platform.runner)
    , m_paletteFiles(platform.dialog, platform.openDialog, platform.messages, platform.files, platform.runner)
{
    InstallFontStandIns();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Huewhirler"));
    // The application's icon when main has set it: the same picture, which
    // QIcon decodes as soon as it is made.
    const QIcon appIcon = QApplication::windowIcon();
    setWindowIcon(appIcon.isNull() ? QIcon(QStringLiteral(":/huewhirler.png")) : appIcon);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("clientArea"));
    area->setFixedSize(Pixels(7575), Pixels(5775));
    // The captions that name no font of their own were laid out for a
    // narrow 8-point sans-serif face; the usual desktop default is wider
    // and would cut "First Letter Larger" short.
    area->setFont(SansSerif(8.25));
    setCentralWidget(area);

    createMenus();
    createBanner(area);
    createPaletteGrid(area);
    createOptions(area);
    createQuitButton(area);
    createTextBox(area);
    setTabOrder();

    // Fixed single border: the client area below the menu bar is exactly
    // the designed size.
    setFixedSize(area->width(), area->height() + menuBar()->sizeHint().height());
    move(Pixels(1350), Pixels(795));

    load();
    setAcceptDrops(true);
    m_text->setFocus();
}

Form1::~Form1()
{
    // The undo stack is a child, deleted after this window's own members;
    // it reports its last change as it goes, which must not reach them.
    disconnect(m_undo, nullptr, this, nullptr);
    delete m_undo;
}

void Form1::setWritingCommandsEnabled(bool enabled)
{
    for (const char *name : {"Savefile", "Savepalette"}) {
        if (QAction *action = findChild<QAction *>(QLatin1String(name)))
            action->setEnabled(enabled);
    }
}

void Form1::createMenus()
{
    QMenu *file = menuBar()->addMenu(tr("File"));
    file->setObjectName(QStringLiteral("menufile"));
    QAction *saveFile = file->addAction(tr("Save To File"), this, &Form1::SaveToFile);
    saveFile->setObjectName(QStringLiteral("Savefile"));
    QAction *saveClipboard = file->addAction(tr("Save To Clipboard"), this, &Form1::SaveToClipboard);
    saveClipboard->setObjectName(QStringLiteral("Saveclipboard"));
    file->addSeparator();
    QAction *openPalette = file->addAction(tr("Open Palette..."), this, &Form1::OpenPalette);
    openPalette->setObjectName(QStringLiteral("Openpalette"));
    QAction *savePalette = file->addAction(tr("Save Palette..."), this, &Form1::SavePalette);
    savePalette->setObjectName(QStringLiteral("Savepalette"));

    QAction *about = menuBar()->addAction(tr("About"), this, &Form1::ShowAbout);
    about->setObjectName(QStringLiteral("Aboutmenu"));
    QAction *help = menuBar()->addAction(tr("Help"), this, &Form1::ShowHelp);
    help->setObjectName(QStringLiteral("Helpmenu"));
    QAction *preview = menuBar()->addAction(tr("Preview"), this, &Form1::ShowPreview);
    preview->setObjectName(QStringLiteral("Previewmenu"));
    createFormatMenu();
    createEditMenu();
}

void Form1::createEditMenu()
{
    m_undo = new QUndoStack(this);
    m_gestureTimer = new QTimer(this);
    m_gestureTimer->setSingleShot(true);
    m_gestureTimer->setInterval(1000);
    connect(m_gestureTimer, &QTimer::timeout, this, &Form1::endGesture);

    QMenu *menu = menuBar()->addMenu(tr("&Edit"));
    menu->setObjectName(QStringLiteral("Editmenu"));
    // While the text box has the focus it takes these keys for its own
    // typing (it claims them before any shortcut); the menu items always
    // act on the palette.
    QAction *undo = m_undo->createUndoAction(menu, tr("Undo"));
    undo->setObjectName(QStringLiteral("Undopalette"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_undo->createRedoAction(menu, tr("Redo"));
    redo->setObjectName(QStringLiteral("Redopalette"));
    // Ctrl+Y as well wherever the desktop's own redo key is another.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    if (!redoKeys.contains(ctrlY))
        redoKeys.append(ctrlY);
    redo->setShortcuts(redoKeys);
    menu->addAction(undo);
    menu->addAction(redo);
    // An undo or redo ends the drag it follows.
    connect(m_undo, &QUndoStack::indexChanged, this, [this] {
        if (m_undo->index() != m_undo->count())
            endGesture();
    });
}

void Form1::createFormatMenu()
{
    QMenu *menu = menuBar()->addMenu(tr("F&ormat"));
    menu->setObjectName(QStringLiteral("Formatmenu"));
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);

    // The last choice, by the format's name; the classic one at first.
    const QString saved = m_settings.Value(QStringLiteral("format"));
    m_format = FormatNamed(saved).value_or(OutputFormat::Font);
    for (const FormatInfo &info : OutputFormats()) {
        // The names are marked for translation where the formats are listed.
        // "&" doubled: one alone would mark a shortcut ("&#RRGGBB").
        QString text = QCoreApplication::translate("OutputFormat", info.menuText.data());
        QAction *action = menu->addAction(text.replace(u'&', QStringLiteral("&&")));
        action->setObjectName(QStringLiteral("Format_") + info.name);
        action->setCheckable(true);
        action->setChecked(info.format == m_format);
        action->setActionGroup(group);
        const OutputFormat format = info.format;
        connect(action, &QAction::triggered, this, [this, format] { chooseFormat(format); });
    }
}

void Form1::chooseFormat(OutputFormat format)
{
    if (format == m_format)
        return;
    m_format = format;
    m_settings.SetValue(QStringLiteral("format"), QString(InfoOf(format).name));
    contentChanged();
}

void Form1::createBanner(QWidget *area)
{
    m_picture = new BannerView(area);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setGeometry(TwipsRect(0, 0, 7575, 2055));
    m_picture->SetPicture(QPixmap(QStringLiteral(":/banner.png")));
    m_picture->setAccessibleName(tr("Huewhirler banner"));
}

void Form1::createPaletteGrid(QWidget *area)
{
    m_grid = new PaletteGrid(area);
    m_editor = std::make_unique<PaletteEditor>(m_model, *m_grid);
    // The preview follows the palette through the editor, once per change.
    m_editor->SetChangeListener([this] { contentChanged(); });
    connect(m_grid, &PaletteGrid::BoxClicked, this, &Form1::clickBox);
    connect(m_grid, &PaletteGrid::SliderMoved, this, &Form1::moveSlider);
    connect(m_grid, &PaletteGrid::BoxActivated, this, &Form1::chooseColor);
    for (QWidget *bar : m_grid->ScrollBars()) {
        if (auto *scrollBar = qobject_cast<QScrollBar *>(bar))
            connect(scrollBar, &QScrollBar::sliderReleased, this, &Form1::endGesture);
    }
    connect(m_grid, &PaletteGrid::ModeClicked, this, [this](EditMode mode) {
        switch (mode) {
        case EditMode::Copy: m_editor->ArmCopy(); break;
        case EditMode::Spread: m_editor->ArmSpread(); break;
        case EditMode::End: m_editor->ArmEnd(); break;
        }
    });
}

void Form1::createOptions(QWidget *area)
{
    auto *frame = new QGroupBox(tr("Options"), area);
    frame->setObjectName(QStringLiteral("Frame1"));
    const QRect frameRect = TwipsRect(4800, 2160, 1935, 1815);
    frame->setGeometry(frameRect);

    struct CheckDesign
    {
        const char *name;
        const char *caption;
        int top;
        int width;
    };
    const CheckDesign designs[3] = {
        {"Check1", QT_TRANSLATE_NOOP("Form1", "Colorize"), 2520, 1455},
        {"Check2", QT_TRANSLATE_NOOP("Form1", "CAPS LOCK ON"), 3000, 1575},
        {"Check3", QT_TRANSLATE_NOOP("Form1", "First Letter Larger"), 3480, 1575},
    };
    for (int c = 0; c < 3; ++c) {
        auto *check = new QCheckBox(tr(designs[c].caption), frame);
        check->setObjectName(QString::fromLatin1(designs[c].name));
        check->setGeometry(TwipsRect(5040, designs[c].top, designs[c].width, 255).translated(-frameRect.topLeft()));
        connect(check, &QCheckBox::toggled, this, &Form1::contentChanged);
        m_checks[c] = check;
    }

    QCheckBox *colorize = m_checks[0];
    colorize->setFont(SansSerif(8.25, true));
    QPalette pal = colorize->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    pal.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    colorize->setPalette(pal);

    // Wider where the font needs it, but inside the frame's line.
    const int innerRight = frame->contentsRect().right() + 1;
    for (QCheckBox *check : m_checks)
        FitCaption(check, innerRight);
}

void Form1::createQuitButton(QWidget *area)
{
    m_quit = new QPushButton(tr("QUIT"), area);
    m_quit->setObjectName(QStringLiteral("Command1"));
    m_quit->setGeometry(TwipsRect(5520, 4200, 1215, 495));
    m_quit->setFont(Serif(14.25));
    m_quit->setAutoDefault(false);
    FitCaption(m_quit, area->width());
    connect(m_quit, &QPushButton::clicked, this, &Form1::Quit);
}

void Form1::createTextBox(QWidget *area)
{
    m_text = new TextBox(area);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setGeometry(TwipsRect(480, 4800, 6375, 975));
    m_text->setFont(Serif(11.25));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setTabChangesFocus(true);
    m_text->setPlainText(tr("Enter Your Text Here Via Keyboard Or Clipboard.") + QLatin1Char('\n'));
    m_text->setAccessibleName(tr("Text to colour"));
    m_text->horizontalScrollBar()->setAccessibleName(tr("Text horizontal scroll"));
    m_text->verticalScrollBar()->setAccessibleName(tr("Text vertical scroll"));
    connect(m_text, &QPlainTextEdit::textChanged, this, &Form1::contentChanged);
    // Read once the drop is over: the reading may run a while, with its own
    // progress window, and the place it goes in follows any edit meanwhile.
    connect(static_cast<TextBox *>(m_text), &TextBox::FilesDropped, this,
            [this](const QStringList &paths, const QTextCursor &at) {
                QMetaObject::invokeMethod(
                    this, [this, paths, at] { insertDroppedFiles(paths, at); }, Qt::QueuedConnection);
            });
}

void Form1::setTabOrder()
{
    QList<QWidget *> order = {m_text, m_quit};
    order += m_grid->ModeButtons();
    order += m_grid->ScrollBars();
    order += {m_checks[0], m_checks[1], m_checks[2]};
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    m_grid->PutBoxesInTabOrderAfter(m_checks[2]);
}

void Form1::load()
{
    // The grid starts with "S" on box 0 and "E" on the end box; only those
    // two get white text until a box is edited.
    const Rgb white{255, 255, 255};
    m_editor->ShowTextColor(PaletteModel::DefaultEndBox, white);
    m_editor->ShowTextColor(0, white);
    m_model.ResetToDefaults();
    for (int i = 0; i < PaletteModel::BoxCount; ++i)
        m_grid->PaintBox(i, m_model.ColorOf(i));
}

QString Form1::Text() const
{
    // The raw text keeps every character as typed (toPlainText would turn
    // no-break spaces into spaces); blocks are split by paragraph
    // separators and soft breaks by line separators.
    QString text = m_text->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

ConvertOptions Form1::Options() const
{
    return ConvertOptions{m_checks[0]->isChecked(), m_checks[1]->isChecked(), m_checks[2]->isChecked()};
}

void Form1::SaveToFile()
{
    // The write runs beside the window, which goes on meanwhile.
    setWritingCommandsEnabled(false);
    m_saving.SaveToFile(Text(), Options(), m_model, m_format);
    setWritingCommandsEnabled(true);
}

void Form1::SaveToClipboard()
{
    m_saving.SaveToClipboard(Text(), Options(), m_model, m_format);
}

void Form1::OpenPalette()
{
    const PaletteEditor::Snapshot before = m_editor->TakeSnapshot();
    m_paletteFiles.OpenPalette(*m_editor);
    recordStep(tr("Open Palette"), before);
}

void Form1::insertDroppedFiles(const QStringList &paths, const QTextCursor &at)
{
    // Looked at before anything is opened: a named pipe or a device is
    // refused at once, a file too large before it is read.
    if (const std::optional<QString> refusal = DroppedTextFile::Refusal(paths)) {
        m_messages.Warn(SaveCommands::Caption(), *refusal);
        return;
    }
    if (m_runner.IsRunning()) {
        m_messages.Warn(SaveCommands::Caption(),
                        tr("A file is being written; drop %1 again once that is done.").arg(paths.constFirst()));
        return;
    }
    // Read and decoded beside the window; then put in a slice at a time on
    // the window's thread, which alone may touch the text box. One run, so
    // that one progress window with one Cancel covers both.
    auto *box = static_cast<TextBox *>(m_text);
    box->BeginSlicedPaste(at);
    DroppedTextFile::Result read;
    const WriteOutcome outcome = m_runner.Run(
        [box, &read, &paths](WriteControl &control) {
            read = DroppedTextFile::Read(paths, control);
            if (!read.text)
                return false;
            const QString &text = *read.text;
            for (qsizetype from = 0; from < text.size();) {
                const qsizetype end = TextBox::SliceEnd(text, from, PasteSliceChars);
                const QString slice = text.mid(from, end - from);
                if (!RunOnThreadOf(
                        box, [box, slice] { box->PasteSlice(slice); }, control))
                    return false;
                from = end;
            }
            return true;
        },
        WorkKind::Reading);
    box->EndSlicedPaste(outcome == WriteOutcome::Written);
    if (outcome == WriteOutcome::Failed && !read.failure.isEmpty())
        m_messages.Warn(SaveCommands::Caption(), read.failure);
}

void Form1::dragEnterEvent(QDragEnterEvent *event)
{
    if (TextBox::NamesPaletteFiles(event->mimeData()))
        event->acceptProposedAction();
}

void Form1::dragMoveEvent(QDragMoveEvent *event)
{
    if (TextBox::NamesPaletteFiles(event->mimeData()))
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent *event)
{
    // One palette, as Open Palette opens one: the first named.
    const QString path = TextBox::PaletteFileNamed(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    const PaletteEditor::Snapshot before = m_editor->TakeSnapshot();
    m_paletteFiles.OpenPaletteFile(*m_editor, path);
    recordStep(tr("Open Palette"), before);
}

void Form1::clickBox(int box)
{
    const int current = m_editor->CurrentBox();
    // Named after what the click does; a click that changes nothing but
    // the selection is no step.
    QString text;
    if (m_editor->SpreadArmed() && box != current)
        text = tr("Spread");
    else if (m_editor->CopyArmed())
        text = tr("Copy");
    else if (m_editor->EndArmed() && box != 0)
        text = tr("End Box");
    else
        text = tr("Colour");
    const PaletteEditor::Snapshot before = m_editor->TakeSnapshot();
    m_editor->ClickBox(box);
    recordStep(text, before);
}

void Form1::moveSlider(Channel channel)
{
    const PaletteEditor::Snapshot before = m_editor->TakeSnapshot();
    m_editor->SliderChanged(channel);
    recordStep(tr("Colour"), before, PaletteUndoCommand::SliderMergeId(channel, m_editor->CurrentBox()));
    m_gestureTimer->start();
}

void Form1::chooseColor(int box)
{
    // The colour goes where the scroll bars act: Enter on a box that is
    // not the selected one selects it first, as a click would.
    if (box != m_editor->CurrentBox() || !m_editor->HasCurrentBox())
        clickBox(box);
    const Rgb old = m_model.ColorOf(box);
    QColorDialog dialog(QColor(old.red, old.green, old.blue), this);
    dialog.setObjectName(QStringLiteral("Colourdialog"));
    dialog.setWindowTitle(tr("Box Colour"));
    // Qt's own dialog everywhere: it takes a typed hex value and picks
    // from the screen.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
        return;
    const PaletteEditor::Snapshot before = m_editor->TakeSnapshot();
    m_editor->SetCurrentColor(
        Rgb{ColorComponent(chosen.red()), ColorComponent(chosen.green()), ColorComponent(chosen.blue())});
    recordStep(tr("Colour"), before);
}

void Form1::recordStep(const QString &text, const PaletteEditor::Snapshot &before, int mergeId)
{
    if (mergeId < 0)
        endGesture();
    PaletteEditor::Snapshot after = m_editor->TakeSnapshot();
    if (after.colors == before.colors && after.endBox == before.endBox)
        return;
    m_undo->push(new PaletteUndoCommand(*m_editor, text, before, std::move(after), mergeId, m_gesture));
}

void Form1::endGesture()
{
    ++m_gesture;
    m_gestureTimer->stop();
}

void Form1::SavePalette()
{
    setWritingCommandsEnabled(false);
    m_paletteFiles.SavePalette(m_model);
    setWritingCommandsEnabled(true);
}

void Form1::ShowAbout()
{
    Form2::ShowAbout(this);
}

void Form1::ShowHelp()
{
    Form3::ShowHelp(this);
}

void Form1::ShowPreview()
{
    // The preview reads the start of the text and the figures kept for it,
    // never the whole text, so that an update costs the same at any length.
    if (!m_previewText)
        m_previewText = std::make_unique<PreviewText>(m_text->document());
    PreviewWindow::ShowPreview(
        m_preview,
        [this] {
            const ConvertOptions options = Options();
            PreviewText::Start start = m_previewText->ReadStart();
            // The kept figures count the classic fragment only.
            const qsizetype length = m_format == OutputFormat::Font ? m_previewText->FragmentLength(options) : -1;
            return PreviewSource{std::move(start.text), options, m_model, length, start.cut, m_format};
        },
        this);
}

void Form1::contentChanged()
{
    // Every change of the text, an option or the palette passes here; the
    // preview gathers a burst of them into one update.
    if (m_preview)
        m_preview->ScheduleUpdate();
}

void Form1::Quit()
{
    close();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Ends the program at once, asking nothing, whatever else is open. A
    // write that is running ends as its Cancel would end it.
    m_runner.CancelRunning();
    event->accept();
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}
