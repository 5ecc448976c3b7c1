/*
 * Builds the main window at a fixed designed size and wires its controls: a banner, the palette
 * boxes, a scroll bar and value label per colour channel, the option check boxes, four buttons and
 * the text box, under menus for saving, palettes, about, help, preview and output format. Box
 * clicks, slider steps and the SPREAD, COPY and END buttons go to m_editor, which is built on
 * m_model and this window; setters such as PaintBox, SetBoxCaption and SetSliderValue show the
 * palette's state. Every change of the text, an option, the format or a box passes through
 * contentChanged, which has an open preview update. Saving and palette files go through two
 * command objects that share one SavePlatform, whose missing parts the window makes itself.
 */
#include "form1.h"

#include "bannerview.h"
#include "channelscrollbar.h"
#include "form2.h"
#include "form3.h"
#include "output/diskfilesystem.h"
#include "palettebox.h"
#include "previewtext.h"
#include "previewwindow.h"
#include "textbox.h"
#include "windowdesign.h"
#include "platform/qtsaveplatform.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTextDocument>

namespace {

QColor toQColor(const Rgb &c)
{
    return QColor(c.red, c.green, c.blue);
}

const QString kInitialText = QStringLiteral("Enter Your Text Here Via Keyboard Or Clipboard.\n");

// One channel's names, caption, text colour and row; top is in the same design units as the other
// TwipsRect geometry.
struct ChannelDesign
{
    const char *channelName;
    const char *labelName;
    const char *scrollName;
    const char *caption;
    QColor textColor;
    int top;
};

const ChannelDesign kChannelDesigns[3] = {
    {"Red", "Label1", "Redscroll", "R 0", QColor(255, 128, 128), 2400},
    {"Green", "Label2", "Greenscroll", "G 0", QColor(128, 255, 128), 3000},
    {"Blue", "Label3", "Bluescroll", "B 0", QColor(128, 128, 255), 3600},
};

// In the order of kChannelDesigns, so that one index c picks a channel's design, its Channel
// value, its label and its scroll bar.
constexpr Channel kChannels[3] = {Channel::Red, Channel::Green, Channel::Blue};

// What a screen reader says for a value label: "R 128" read aloud names
// no channel.
QString channelValueName(size_t channel, int value)
{
    // For example "Green value 128".
    return QStringLiteral("%1 value %2").arg(QLatin1String(kChannelDesigns[channel].channelName)).arg(value);
}

} // namespace

using namespace WindowDesign;

Form1::Form1(const SavePlatform &platform, QWidget *parent)
    : QMainWindow(parent)
    , m_editor(m_model, *this)
{
    InstallFontStandIns();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Huewhirler"));
    // The application's icon when main has set it: the same picture, which
    // QIcon decodes as soon as it is made.
    const QIcon appIcon = QApplication::windowIcon();
    setWindowIcon(appIcon.isNull() ? QIcon(QStringLiteral(":/huewhirler.png")) : appIcon);
    // With CustomizeWindowHint only the listed hints show: title, system menu, minimise and close,
    // and no maximise button for a window of fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    // A copy, so filling in missing parts leaves the caller's platform untouched; both command
    // objects then share the same dialogs, messages, files, clipboard and runner.
    SavePlatform parts = platform;
    createRealPlatform(parts);
    m_saving = std::make_unique<SaveCommands>(parts);
    m_paletteFiles = std::make_unique<PaletteFileCommands>(parts);

    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("clientArea"));
    area->setFixedSize(Pixels(7575), Pixels(5775));
    // The captions that name no font of their own were laid out for a
    // narrow 8-point sans-serif face; the usual desktop default is wider
    // and would cut "First Letter Larger" short.
    area->setFont(SansSerif(8.25));
    setCentralWidget(area);

    // Order matters: widgets exist before setTabOrder() links them and load() paints the boxes;
    // the format menu sets m_format from the settings.
    createMenus();
    createBanner(area);
    createPaletteGrid(area);
    createChannelControls(area);
    createOptions(area);
    createButtons(area);
    createTextBox(area);
    setTabOrder();

    // Fixed single border: the client area below the menu bar is exactly
    // the designed size.
    setFixedSize(area->width(), area->height() + menuBar()->sizeHint().height());
    move(Pixels(1350), Pixels(795));

    // load() reaches contentChanged() many times, but no preview exists yet, so nothing is
    // updated.
    load();
    m_text->setFocus();
}

Form1::~Form1() = default;

// Each part the caller left null is made here and owned by this window through its m_own member; a
// part given is only borrowed.
void Form1::createRealPlatform(SavePlatform &parts)
{
    if (!parts.dialog)
        parts.dialog = (m_ownDialog = std::make_unique<QtSaveDialog>(this)).get();
    if (!parts.messages)
        parts.messages = (m_ownMessages = std::make_unique<QtMessageBoxes>(this)).get();
    if (!parts.files)
        parts.files = (m_ownFiles = std::make_unique<DiskFileSystem>()).get();
    if (!parts.clipboard)
        parts.clipboard = (m_ownClipboard = std::make_unique<QtClipboard>()).get();
    if (!parts.openDialog)
        parts.openDialog = (m_ownOpenDialog = std::make_unique<QtOpenDialog>(this)).get();
    // Only a runner made here disables the writing commands while it runs; one the caller gives is
    // not tied to the menu.
    if (!parts.runner) {
        m_ownRunner = std::make_unique<QtWriteRunner>(this);
        connect(m_ownRunner.get(), &QtWriteRunner::RunningChanged, this,
                [this](bool running) { setWritingCommandsEnabled(!running); });
        parts.runner = m_ownRunner.get();
    }
}

void Form1::setWritingCommandsEnabled(bool enabled)
{
    // Finds the actions by the object names set in createMenus(); Save To Clipboard and Open
    // Palette stay enabled during a write.
    for (const char *name : {"Savefile", "Savepalette"}) {
        if (QAction *action = findChild<QAction *>(QLatin1String(name)))
            action->setEnabled(enabled);
    }
}

void Form1::createMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("menufile"));
    QAction *saveFile = file->addAction(QStringLiteral("Save To File"), this, &Form1::SaveToFile);
    saveFile->setObjectName(QStringLiteral("Savefile"));
    QAction *saveClipboard = file->addAction(QStringLiteral("Save To Clipboard"), this, &Form1::SaveToClipboard);
    saveClipboard->setObjectName(QStringLiteral("Saveclipboard"));
    file->addSeparator();
    QAction *openPalette = file->addAction(QStringLiteral("Open Palette..."), this, &Form1::OpenPalette);
    openPalette->setObjectName(QStringLiteral("Openpalette"));
    QAction *savePalette = file->addAction(QStringLiteral("Save Palette..."), this, &Form1::SavePalette);
    savePalette->setObjectName(QStringLiteral("Savepalette"));

    QAction *about = menuBar()->addAction(QStringLiteral("About"), this, &Form1::ShowAbout);
    about->setObjectName(QStringLiteral("Aboutmenu"));
    QAction *help = menuBar()->addAction(QStringLiteral("Help"), this, &Form1::ShowHelp);
    help->setObjectName(QStringLiteral("Helpmenu"));
    QAction *preview = menuBar()->addAction(QStringLiteral("Preview"), this, &Form1::ShowPreview);
    preview->setObjectName(QStringLiteral("Previewmenu"));
    createFormatMenu();
}

void Form1::createFormatMenu()
{
    QMenu *menu = menuBar()->addMenu(tr("F&ormat"));
    menu->setObjectName(QStringLiteral("Formatmenu"));
    // An exclusive group, so checking one format unchecks the others.
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);

    // The last choice, by the format's name; the classic one at first.
    const QString saved = QSettings().value(QStringLiteral("format")).toString();
    // A name that is unknown or missing falls back to the classic format.
    m_format = FormatNamed(saved).value_or(OutputFormat::Font);
    for (const FormatInfo &info : OutputFormats()) {
        QAction *action = menu->addAction(tr(info.menuText.data()));
        action->setObjectName(QStringLiteral("Format_") + info.name);
        action->setCheckable(true);
        action->setChecked(info.format == m_format);
        action->setActionGroup(group);
        const OutputFormat format = info.format;
        // Each action captures its own format by value.
        connect(action, &QAction::triggered, this, [this, format] { chooseFormat(format); });
    }
}

void Form1::chooseFormat(OutputFormat format)
{
    // Choosing the format already in use writes no setting and updates no preview.
    if (format == m_format)
        return;
    m_format = format;
    // Stored by name, so the next start finds it through FormatNamed().
    QSettings().setValue(QStringLiteral("format"), QString(InfoOf(format).name));
    contentChanged();
}

void Form1::createBanner(QWidget *area)
{
    m_picture = new BannerView(area);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setGeometry(TwipsRect(0, 0, 7575, 2055));
    m_picture->SetPicture(QPixmap(QStringLiteral(":/banner.png")));
    m_picture->setAccessibleName(QStringLiteral("Huewhirler banner"));
}

void Form1::createPaletteGrid(QWidget *area)
{
    // Eight boxes to a row on a 240-unit pitch: box 9 sits at (960, 2400), the second box of the
    // second row. Box 0 alone is drawn without a border.
    for (int i = 0; i < PaletteModel::BoxCount; ++i) {
        auto *box = new PaletteBox(i, area);
        box->setObjectName(QStringLiteral("Palette(%1)").arg(i));
        // 17-pixel boxes on a 16-pixel pitch: neighbouring borders overlap.
        box->setGeometry(TwipsRect(720 + 240 * (i % 8), 2160 + 240 * (i / 8), 255, 255));
        box->SetBorder(i != 0);
        // The lambda captures the box's index by value; a click goes to m_editor as that index.
        connect(box, &PaletteBox::clicked, this, [this, i] { m_editor.ClickBox(i); });
        m_boxes[i] = box;
    }
}

void Form1::createChannelControls(QWidget *area)
{
    const QFont labelFont = SansSerif(8.25, true);
    for (int c = 0; c < 3; ++c) {
        const ChannelDesign &design = kChannelDesigns[c];

        // Each label starts as "R 0", "G 0" or "B 0" in the channel's tint on black, and its
        // accessible name as the matching value 0.
        auto *label = new QLabel(QString::fromLatin1(design.caption), area);
        label->setObjectName(QString::fromLatin1(design.labelName));
        label->setGeometry(TwipsRect(2760, design.top, 615, 255));
        label->setFrameShape(QFrame::Box);
        label->setAutoFillBackground(true);
        label->setFont(labelFont);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, design.textColor);
        label->setPalette(pal);
        label->setAccessibleName(channelValueName(c, 0));
        m_channelLabels[c] = label;

        auto *scroll = new ChannelScrollBar(area);
        scroll->setObjectName(QString::fromLatin1(design.scrollName));
        scroll->setGeometry(TwipsRect(3480, design.top, 1215, 255));
        scroll->setAccessibleName(QString::fromLatin1(design.channelName));
        // valueChanged comes with every step, while the thumb is dragged
        // too, and only when the value really changes.
        const Channel channel = kChannels[c];
        // The channel is captured by value, so each slider reports its own channel to m_editor.
        connect(scroll, &QScrollBar::valueChanged, this, [this, channel] { m_editor.SliderChanged(channel); });
        m_scrollBars[c] = scroll;
    }
}

void Form1::createOptions(QWidget *area)
{
    auto *frame = new QGroupBox(QStringLiteral("Options"), area);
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
        {"Check1", "Colorize", 2520, 1455},
        {"Check2", "CAPS LOCK ON", 3000, 1575},
        {"Check3", "First Letter Larger", 3480, 1575},
    };
    for (int c = 0; c < 3; ++c) {
        auto *check = new QCheckBox(QString::fromLatin1(designs[c].caption), frame);
        check->setObjectName(QString::fromLatin1(designs[c].name));
        // The rects are designed in window coordinates and moved by the frame's corner, since the
        // check boxes are the frame's children.
        check->setGeometry(TwipsRect(5040, designs[c].top, designs[c].width, 255).translated(-frameRect.topLeft()));
        // Toggling any option reaches the preview through contentChanged().
        connect(check, &QCheckBox::toggled, this, &Form1::contentChanged);
        m_checks[c] = check;
    }

    QCheckBox *colorize = m_checks[0];
    colorize->setFont(SansSerif(8.25, true));
    QPalette pal = colorize->palette();
    // Bold blue caption; both text roles are set so the colour shows whichever one the style draws
    // a check box's caption with.
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    pal.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    colorize->setPalette(pal);
}

void Form1::createButtons(QWidget *area)
{
    const QFont font = Serif(14.25);
    auto makeButton = [&](const char *name, const char *caption, const QRect &rect) {
        auto *button = new QPushButton(QString::fromLatin1(caption), area);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(rect);
        button->setFont(font);
        button->setAutoDefault(false);
        return button;
    };
    m_spread = makeButton("Command2", "SPREAD", TwipsRect(600, 4200, 1455, 495));
    m_copy = makeButton("Command3", "COPY", TwipsRect(2160, 4200, 1215, 495));
    m_end = makeButton("Command4", "END", TwipsRect(3480, 4200, 1215, 495));
    m_quit = makeButton("Command1", "QUIT", TwipsRect(5520, 4200, 1215, 495));

    QPalette pal = m_spread->palette();
    pal.setColor(QPalette::Button, QColor(0, 255, 0));
    m_spread->setPalette(pal);

    // SPREAD, COPY and END only tell m_editor; QUIT goes through close(), so closeEvent() ends the
    // program.
    connect(m_spread, &QPushButton::clicked, this, [this] { m_editor.ArmSpread(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { m_editor.ArmCopy(); });
    connect(m_end, &QPushButton::clicked, this, [this] { m_editor.ArmEnd(); });
    connect(m_quit, &QPushButton::clicked, this, &Form1::Quit);
}

void Form1::createTextBox(QWidget *area)
{
    m_text = new TextBox(area);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setGeometry(TwipsRect(480, 4800, 6375, 975));
    m_text->setFont(Serif(11.25));
    // No wrapping and scroll bars always shown keep each line of the text on one line as typed;
    // Tab moves the focus instead of typing a tab.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setTabChangesFocus(true);
    // Set before textChanged is connected below, so the starting text sends no update.
    m_text->setPlainText(kInitialText);
    m_text->setAccessibleName(QStringLiteral("Text to colour"));
    m_text->horizontalScrollBar()->setAccessibleName(QStringLiteral("Text horizontal scroll"));
    m_text->verticalScrollBar()->setAccessibleName(QStringLiteral("Text vertical scroll"));
    connect(m_text, &QPlainTextEdit::textChanged, this, &Form1::contentChanged);
}

void Form1::setTabOrder()
{
    // Tab goes from the text to the four buttons, the three sliders and the three options; palette
    // boxes and labels are left out.
    const QList<QWidget *> order = {m_text, m_quit, m_spread, m_copy, m_end,
                                    m_scrollBars[0], m_scrollBars[1], m_scrollBars[2],
                                    m_checks[0], m_checks[1], m_checks[2]};
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void Form1::load()
{
    // Box 0 shows "S" and the default end box "E", both in white, before the model resets and
    // every box is painted its colour.
    SetBoxCaption(0, QStringLiteral("S"));
    SetBoxCaption(PaletteModel::DefaultEndBox, QStringLiteral("E"));
    const Rgb white{255, 255, 255};
    SetBoxTextColor(PaletteModel::DefaultEndBox, white);
    SetBoxTextColor(0, white);
    m_model.ResetToDefaults();
    for (int i = 0; i < PaletteModel::BoxCount; ++i)
        PaintBox(i, m_model.ColorOf(i));
}

QString Form1::Text() const
{
    // The raw text keeps every character as typed (toPlainText would turn
    // no-break spaces into spaces); blocks are split by paragraph
    // separators and soft breaks by line separators.
    QString text = m_text->document()->toRawText();
    // For example "ab", a paragraph separator and "c" give "ab\r\nc": both kinds of break become
    // CR LF.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

ConvertOptions Form1::Options() const
{
    // The three check boxes in their designed order, read fresh at each call.
    return ConvertOptions{m_checks[0]->isChecked(), m_checks[1]->isChecked(), m_checks[2]->isChecked()};
}

void Form1::PaintBox(int box, const Rgb &color)
{
    // An index outside the palette is ignored, with no update.
    if (!PaletteModel::IsValidBox(box))
        return;
    m_boxes[box]->SetBackground(toQColor(color));
    contentChanged();
}

void Form1::SetBoxTextColor(int box, const Rgb &color)
{
    // Unlike PaintBox and SetBoxCaption, a caption's colour alone does not update the preview.
    if (PaletteModel::IsValidBox(box))
        m_boxes[box]->SetTextColor(toQColor(color));
}

void Form1::SetBoxBorder(int box, bool on)
{
    if (PaletteModel::IsValidBox(box))
        m_boxes[box]->SetBorder(on);
}

void Form1::SetBoxCaption(int box, const QString &caption)
{
    if (!PaletteModel::IsValidBox(box))
        return;
    m_boxes[box]->SetCaption(caption);
    // The "E" caption moves with the end box.
    contentChanged();
}

void Form1::SetButtonCaption(ModeButton button, const QString &caption)
{
    switch (button) {
    case ModeButton::Copy: m_copy->setText(caption); break;
    case ModeButton::Spread: m_spread->setText(caption); break;
    case ModeButton::End: m_end->setText(caption); break;
    }
}

QScrollBar *Form1::scrollBar(Channel channel) const
{
    // The channel's value indexes the scroll bars as filled in createChannelControls().
    return m_scrollBars[size_t(channel)];
}

int Form1::SliderValue(Channel channel) const
{
    return scrollBar(channel)->value();
}

void Form1::SetSliderValue(Channel channel, int value)
{
    // QScrollBar reports valueChanged only for a different value, which
    // runs SliderChanged before this returns.
    scrollBar(channel)->setValue(value);
}

void Form1::SetChannelLabel(Channel channel, const QString &text)
{
    QLabel *label = m_channelLabels[size_t(channel)];
    label->setText(text);
    // The accessible name is made from the slider's value, not from the text given, so a screen
    // reader hears the channel's name with it.
    label->setAccessibleName(channelValueName(size_t(channel), SliderValue(channel)));
}

void Form1::SaveToFile()
{
    // Text, options, palette and format are read afresh at each save.
    m_saving->SaveToFile(Text(), Options(), m_model, m_format);
}

void Form1::SaveToClipboard()
{
    m_saving->SaveToClipboard(Text(), Options(), m_model, m_format);
}

void Form1::OpenPalette()
{
    m_paletteFiles->OpenPalette(m_editor);
}

void Form1::SavePalette()
{
    m_paletteFiles->SavePalette(m_model);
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
    // The lambda builds a fresh PreviewSource at each update from the present options, model and
    // format.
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
    if (m_ownRunner)
        m_ownRunner->CancelRunning();
    event->accept();
    // Every other top-level window is closed before the event loop is asked to quit.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}
