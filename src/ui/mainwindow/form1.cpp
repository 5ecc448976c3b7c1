// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/mainwindow/form1.h"

#include "html/colourtemplate.h"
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

namespace {

QString settingOf(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// A remembered yes or no; anything else is refused and gives the default.
bool readSetting(const SettingsStore &settings, const QString &key, bool byDefault, QStringList &refused)
{
    const QString value = settings.Value(key);
    if (value == QLatin1String("true") || value == QLatin1String("false"))
        return value == QLatin1String("true");
    refused.append(key);
    return byDefault;
}

// A remembered choice by its name; a name this version does not know is
// refused and gives the default.
template <typename Choice>
Choice readNamed(const SettingsStore &settings, const QString &key, std::optional<Choice> (*named)(QStringView),
                 Choice byDefault, QStringList &refused)
{
    if (const std::optional<Choice> choice = named(settings.Value(key)))
        return *choice;
    refused.append(key);
    return byDefault;
}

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

    createBanner(area);
    createPaletteGrid(area);
    createOptions(area);
    createQuitButton(area);
    createTextBox(area);
    loadChoices();
    m_menus = std::make_unique<MainMenus>(menuBar(), m_history->Stack(), m_format, Options());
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
    const QList<FormatInfo> &infos = OutputFormats();
    for (qsizetype i = 0; i < infos.size(); ++i) {
        const OutputFormat format = infos[i].format;
        connect(menus.formats[i], &QAction::triggered, this, [this, format] { chooseFormat(format); });
    }
    const QList<PalettePreset> &presets = PalettePresets();
    for (qsizetype i = 0; i < presets.size(); ++i) {
        const PalettePreset *preset = &presets[i];
        connect(menus.presets[i], &QAction::triggered, this, [this, preset] { choosePreset(*preset); });
    }
    const QList<SpreadSpaceInfo> &spaces = SpreadSpaces();
    for (qsizetype i = 0; i < spaces.size(); ++i) {
        const SpreadSpace space = spaces[i].space;
        connect(menus.spaces[i], &QAction::triggered, this, [this, space] { chooseSpace(space); });
    }
    const QList<ColourSequenceInfo> &sequences = ColourSequences();
    for (qsizetype i = 0; i < sequences.size(); ++i) {
        const ColourSequence sequence = sequences[i].sequence;
        connect(menus.sequences[i], &QAction::triggered, this, [this, sequence] { chooseSequence(sequence); });
    }
    const QList<BBCodeSizeInfo> &notations = BBCodeSizes();
    for (qsizetype i = 0; i < notations.size(); ++i) {
        const BBCodeSize notation = notations[i].notation;
        connect(menus.bbcodeSizes[i], &QAction::triggered, this, [this, notation] { chooseBBCodeSize(notation); });
    }
    connect(menus.keepWhole, &QAction::toggled, this, &Form1::chooseWholeCharacters);
    // Each style with the setting that remembers it.
    const struct
    {
        QAction *action;
        bool *style;
        const char *key;
    } styles[] = {{menus.bold, &m_bold, "bold"},
                  {menus.italic, &m_italic, "italic"},
                  {menus.underline, &m_underline, "underline"},
                  {menus.strikethrough, &m_strikethrough, "strikethrough"}};
    for (const auto &each : styles) {
        connect(each.action, &QAction::toggled, this,
                [this, style = each.style, key = QLatin1String(each.key)](bool on) { chooseStyle(key, *style, on); });
    }
}

void Form1::chooseFormat(OutputFormat format)
{
    // The Custom item asks every time, so that the template can be changed.
    if (format == OutputFormat::Template) {
        chooseTemplate(format);
        return;
    }
    if (format == m_format)
        return;
    m_format = format;
    m_settings.SetValue(QStringLiteral("format"), QString(InfoOf(format).name));
    contentChanged();
}

void Form1::chooseTemplate(OutputFormat format)
{
    const std::optional<QString> chosen = CustomFormatDialog::AskTemplate(this, m_template);
    if (!chosen) {
        // The radio item the click checked goes back to the format in use.
        if (QAction *action = m_menus->FormatAction(m_format))
            action->setChecked(true);
        return;
    }
    const bool changed = *chosen != m_template || format != m_format;
    m_template = *chosen;
    m_settings.SetValue(QStringLiteral("template"), m_template);
    m_format = format;
    m_settings.SetValue(QStringLiteral("format"), QString(InfoOf(format).name));
    if (changed)
        contentChanged();
}

void Form1::loadChoices()
{
    // A value refused (edited by hand, or from a later version) gives the
    // default, and goes from the file at once: kept, it would be carried
    // along in every later write of the file.
    QStringList refused;
    // The last choice of format, by its name; the classic one at first.
    m_format = readNamed(m_settings, QStringLiteral("format"), FormatNamed, OutputFormat::Font, refused);
    loadFormatChoices(refused);
    loadPaletteChoices(refused);
    m_settings.Forget(refused);
}

void Form1::loadFormatChoices(QStringList &refused)
{
    m_bold = readSetting(m_settings, QStringLiteral("bold"), false, refused);
    m_italic = readSetting(m_settings, QStringLiteral("italic"), false, refused);
    m_underline = readSetting(m_settings, QStringLiteral("underline"), false, refused);
    m_strikethrough = readSetting(m_settings, QStringLiteral("strikethrough"), false, refused);
    m_bbcodeSize = readNamed(m_settings, QStringLiteral("bbcodesize"), BBCodeSizeNamed, BBCodeSize::Scale, refused);
    // A template that this version cannot read (too long, or with a
    // placeholder it does not know) is refused, and the format with it.
    m_template = m_settings.Value(QStringLiteral("template"));
    QString error;
    if (!ColourTemplate::Parse(m_template, error)) {
        m_template.clear();
        refused.append(QStringLiteral("template"));
        if (m_format == OutputFormat::Template) {
            m_format = OutputFormat::Font;
            refused.append(QStringLiteral("format"));
        }
    }
}

void Form1::chooseBBCodeSize(BBCodeSize notation)
{
    if (notation == m_bbcodeSize)
        return;
    m_bbcodeSize = notation;
    m_settings.SetValue(QStringLiteral("bbcodesize"), QString(InfoOf(notation).name));
    contentChanged();
}

void Form1::chooseStyle(const QString &key, bool &style, bool on)
{
    if (on == style)
        return;
    style = on;
    m_settings.SetValue(key, settingOf(on));
    contentChanged();
}

void Form1::loadPaletteChoices(QStringList &refused)
{
    // By name; a name this version does not know gives the default.
    m_space = readNamed(m_settings, QStringLiteral("space"), SpreadSpaceNamed, SpreadSpace::Rgb, refused);
    m_sequence = readNamed(m_settings, QStringLiteral("sequence"), ColourSequenceNamed, ColourSequence::Cycle, refused);
    m_wholeCharacters = readSetting(m_settings, QStringLiteral("wholecharacters"), true, refused);
    m_editor->SetSpreadSpace(m_space);
}

void Form1::chooseSpace(SpreadSpace space)
{
    if (space == m_space)
        return;
    m_space = space;
    m_settings.SetValue(QStringLiteral("space"), QString(InfoOf(space).name));
    m_editor->SetSpreadSpace(space);
    contentChanged();
}

void Form1::chooseSequence(ColourSequence sequence)
{
    if (sequence == m_sequence)
        return;
    m_sequence = sequence;
    m_settings.SetValue(QStringLiteral("sequence"), QString(InfoOf(sequence).name));
    contentChanged();
}

void Form1::chooseWholeCharacters(bool whole)
{
    if (whole == m_wholeCharacters)
        return;
    m_wholeCharacters = whole;
    m_settings.SetValue(QStringLiteral("wholecharacters"), settingOf(whole));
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
    return FragmentRecipe{Text(), Options(), m_model, m_format};
}

ConvertOptions Form1::Options() const
{
    ConvertOptions options{
        m_colorize->isChecked(), m_capsLockOn->isChecked(), m_firstLetterLarger->isChecked(), m_space, m_sequence,
        m_wholeCharacters};
    options.bold = m_bold;
    options.italic = m_italic;
    options.underline = m_underline;
    options.strikethrough = m_strikethrough;
    options.colourTemplate = m_template;
    options.bbcodeLarger = m_bbcodeSize;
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
            const qsizetype length = m_format == OutputFormat::Font ? m_previewText->FragmentLength(options) : -1;
            // A stretch over a cut text spreads over the whole text.
            std::optional<CutCounts> counts;
            if (start.cut && options.sequence != ColourSequence::Cycle)
                counts = m_previewText->CountsForCut(start, options.wholeCharacters);
            return PreviewSource{std::move(start.text), options, m_model, length, start.cut, m_format, counts};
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
