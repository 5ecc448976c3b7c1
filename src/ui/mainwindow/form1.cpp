// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/mainwindow/form1.h"

#include "ui/mainwindow/bannerview.h"
#include "ui/mainwindow/customformatdialog.h"
#include "ui/mainwindow/drophandler.h"
#include "ui/mainwindow/form2.h"
#include "ui/mainwindow/form3.h"
#include "ui/mainwindow/mainmenus.h"
#include "ui/mainwindow/windowdesign.h"
#include "ui/palettegrid/boxcolourdialog.h"
#include "ui/palettegrid/palettegrid.h"
#include "ui/palettegrid/paletteundo.h"
#include "ui/previewwindow/previewtext.h"
#include "ui/previewwindow/previewwindow.h"
#include "ui/textbox/textbox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QUndoStack>

using namespace WindowDesign;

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

    createBanner(area);
    createPaletteGrid(area);
    createOptions(area);
    createQuitButton(area);
    createTextBox(area);
    m_choices = LoadChoices(m_settings);
    m_editor->SetSpreadSpace(m_choices.options.space);
    m_menus = std::make_unique<MainMenus>(menuBar(), m_history->Stack(), m_choices);
    connectMenus();
    setTabOrder();

    // Fixed single border: the client area below the menu bar is exactly
    // the designed size.
    setFixedSize(area->width(), area->height() + menuBar()->sizeHint().height());
    move(Pixels(1350), Pixels(795));

    load();
    new DropHandler(this, m_text, m_messages, m_runner, [this](const QString &path) { openPaletteFile(path); });
    m_text->setFocus();
}

Form1::~Form1() = default;

void Form1::connectMenus()
{
    const MainMenus &menus = *m_menus;
    connect(menus.saveFile, &QAction::triggered, this, &Form1::SaveToFile);
    connect(menus.saveClipboard, &QAction::triggered, this, &Form1::SaveToClipboard);
    connect(menus.openPalette, &QAction::triggered, this, &Form1::OpenPalette);
    connect(menus.savePalette, &QAction::triggered, this, &Form1::SavePalette);
    connect(menus.about, &QAction::triggered, this, &Form1::ShowAbout);
    connect(menus.help, &QAction::triggered, this, &Form1::ShowHelp);
    connect(menus.preview, &QAction::triggered, this, &Form1::ShowPreview);
    // Each item carries what it chooses.
    for (const MainMenus::RadioChoice &radio : menus.radioChoices) {
        connect(radio.group, &QActionGroup::triggered, this,
                [this, choice = radio.choice](QAction *item) { choose(choice, item->data().toString()); });
    }
    for (QAction *item : menus.checkChoices) {
        connect(item, &QAction::toggled, this, [this, choice = RememberedChoice(item->data().toInt())](bool on) {
            choose(choice, QString(FlagText(on)));
        });
    }
    connect(menus.presets, &QActionGroup::triggered, this, [this](QAction *item) {
        if (const PalettePreset *preset = PresetNamed(item->data().toString()))
            choosePreset(*preset);
    });
}

void Form1::choose(RememberedChoice choice, const QString &value)
{
    ConversionChoices chosen = m_choices;
    if (!KeyOf(choice).read(value, chosen))
        return;
    // The Custom item asks every time, so that the template can be changed.
    if (choice == RememberedChoice::Format && chosen.format == OutputFormat::Template) {
        chooseTemplate();
        return;
    }
    if (chosen == m_choices)
        return;
    m_choices = chosen;
    SaveChoice(m_settings, m_choices, choice);
    m_editor->SetSpreadSpace(m_choices.options.space);
    contentChanged();
}

void Form1::chooseTemplate()
{
    QString &colourTemplate = m_choices.options.colourTemplate;
    const std::optional<QString> chosen = CustomFormatDialog::AskTemplate(this, colourTemplate);
    if (!chosen) {
        // The radio item the click checked goes back to the format in use.
        m_menus->CheckChoice(m_choices, RememberedChoice::Format);
        return;
    }
    const bool changed = *chosen != colourTemplate || m_choices.format != OutputFormat::Template;
    colourTemplate = *chosen;
    SaveChoice(m_settings, m_choices, RememberedChoice::Template);
    m_choices.format = OutputFormat::Template;
    SaveChoice(m_settings, m_choices, RememberedChoice::Format);
    if (changed)
        contentChanged();
}

void Form1::choosePreset(const PalettePreset &preset)
{
    m_history->Record([this, &preset] {
        // Its colours as a palette file's that names no end box: the end box
        // on the last of them.
        m_editor->LoadPalette(preset.colours, std::nullopt);
        return QCoreApplication::translate("PalettePreset", preset.menuText.data());
    });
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
    m_history = std::make_unique<PaletteHistory>(*m_editor);
    // The preview follows the palette through the editor, once per change.
    m_editor->SetChangeListener([this] { contentChanged(); });
    connect(m_grid, &PaletteGrid::BoxClicked, this, &Form1::clickBox);
    connect(m_grid, &PaletteGrid::SliderMoved, this, &Form1::moveSlider);
    connect(m_grid, &PaletteGrid::BoxActivated, this, &Form1::chooseColor);
    for (QWidget *bar : m_grid->ScrollBars()) {
        if (auto *scrollBar = qobject_cast<QScrollBar *>(bar))
            connect(scrollBar, &QScrollBar::sliderReleased, this, [this] { m_history->EndGesture(); });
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

    const auto addCheck = [this, frame, frameRect](const char *name, const QString &caption, int top, int width) {
        auto *check = new QCheckBox(caption, frame);
        check->setObjectName(QLatin1String(name));
        check->setGeometry(TwipsRect(5040, top, width, 255).translated(-frameRect.topLeft()));
        connect(check, &QCheckBox::toggled, this, &Form1::contentChanged);
        return check;
    };
    m_colorize = addCheck("Check1", tr("Colorize"), 2520, 1455);
    m_capsLockOn = addCheck("Check2", tr("CAPS LOCK ON"), 3000, 1575);
    m_firstLetterLarger = addCheck("Check3", tr("First Letter Larger"), 3480, 1575);

    m_colorize->setFont(SansSerif(8.25, true));
    QPalette pal = m_colorize->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    pal.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    m_colorize->setPalette(pal);

    // Wider where the font needs it, but inside the frame's line.
    const int innerRight = frame->contentsRect().right() + 1;
    for (QCheckBox *check : {m_colorize, m_capsLockOn, m_firstLetterLarger})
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
}

void Form1::setTabOrder()
{
    QList<QWidget *> order = {m_text, m_quit};
    order += m_grid->ModeButtons();
    order += m_grid->ScrollBars();
    order += {m_colorize, m_capsLockOn, m_firstLetterLarger};
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    m_grid->PutBoxesInTabOrderAfter(m_firstLetterLarger);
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
    // separators and soft breaks by line separators. QString widens itself
    // in place for the CR LF, so a save holds one copy of the text
    // (bench_save, through the main window).
    QString text = m_text->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

FragmentRecipe Form1::recipe() const
{
    // The one copy of the text a save holds: moved on from here, shared
    // after that.
    return FragmentRecipe{Text(), Options(), m_model, m_choices.format};
}

ConvertOptions Form1::Options() const
{
    ConvertOptions options = m_choices.options;
    options.colorize = m_colorize->isChecked();
    options.capsLockOn = m_capsLockOn->isChecked();
    options.firstLetterLarger = m_firstLetterLarger->isChecked();
    return options;
}

void Form1::SaveToFile()
{
    // The write runs beside the window, which goes on meanwhile.
    m_menus->SetWritingEnabled(false);
    m_saving.SaveToFile(recipe());
    m_menus->SetWritingEnabled(true);
}

void Form1::SaveToClipboard()
{
    // A long fragment is made beside the window, as a file is written. (A
    // short one may be saved while a file is written; the menus then stay
    // as that write set them.)
    const bool idle = !m_runner.IsRunning();
    if (idle)
        m_menus->SetWritingEnabled(false);
    m_saving.SaveToClipboard(recipe());
    if (idle)
        m_menus->SetWritingEnabled(true);
}

void Form1::OpenPalette()
{
    m_history->Record([this] {
        m_paletteFiles.OpenPalette(*m_editor);
        return tr("Open Palette");
    });
}

void Form1::openPaletteFile(const QString &path)
{
    m_history->Record([this, &path] {
        m_paletteFiles.OpenPaletteFile(*m_editor, path);
        return tr("Open Palette");
    });
}

void Form1::clickBox(int box)
{
    // Named after what the click did; a click that changes nothing but the
    // selection is no step.
    m_history->Record([this, box] {
        switch (m_editor->ClickBox(box)) {
        case PaletteEditor::ClickEdit::Spread: return tr("Spread");
        case PaletteEditor::ClickEdit::Copy: return tr("Copy");
        case PaletteEditor::ClickEdit::EndBox: return tr("End Box");
        case PaletteEditor::ClickEdit::None: break;
        }
        return tr("Colour");
    });
}

void Form1::moveSlider(Channel channel)
{
    m_history->RecordSliderMove(channel, tr("Colour"), [this, channel] { m_editor->SliderChanged(channel); });
}

void Form1::chooseColor(int box)
{
    // The colour goes where the scroll bars act: Enter on a box that is
    // not the selected one selects it first, as a click would.
    if (box != m_editor->CurrentBox() || !m_editor->HasCurrentBox())
        clickBox(box);
    const std::optional<Rgb> chosen = AskBoxColour(this, m_model.ColorOf(box));
    if (!chosen)
        return;
    m_history->Record([this, &chosen] {
        m_editor->SetCurrentColor(*chosen);
        return tr("Colour");
    });
}

void Form1::SavePalette()
{
    m_menus->SetWritingEnabled(false);
    m_paletteFiles.SavePalette(m_model);
    m_menus->SetWritingEnabled(true);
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
        m_previewText = new PreviewText(m_text->document());
    PreviewWindow *window = PreviewWindow::ShowPreview(
        m_preview,
        [this] {
            const ConvertOptions options = Options();
            PreviewText::Start start = m_previewText->ReadStart();
            // The kept figures count the classic fragment only.
            const qsizetype length =
                m_choices.format == OutputFormat::Font ? m_previewText->FragmentLength(options) : -1;
            // A stretch over a cut text spreads over the whole text.
            std::optional<CutCounts> counts;
            if (start.cut && options.sequence != ColourSequence::Cycle)
                counts = m_previewText->CountsForCut(start, options.wholeCharacters);
            return PreviewSource{std::move(start.text), options, m_model, length, start.cut, m_choices.format, counts};
        },
        this);
    // The figures are kept for the window alone and go with it.
    m_previewText->setParent(window);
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
