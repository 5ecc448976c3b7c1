#pragma once

#include "html/buildhtml.h"
#include "output/palettefilecommands.h"
#include "output/savecommands.h"
#include "palette/paletteeditor.h"
#include "palette/palettemodel.h"
#include "palette/paletteview.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class BannerView;
class PaletteBox;
class PreviewText;
class PreviewWindow;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QtWriteRunner;

// The main window: banner, palette grid, scroll bars, options, buttons, the
// text box and the menu bar. It owns the palette, its editor and the save
// commands, and shows the palette for the editor.
class Form1 : public QMainWindow, public PaletteView
{
    Q_OBJECT

public:
    // Saving goes to the real dialog, message boxes, disk and clipboard
    // unless the platform names stand-ins (tests answer them in advance).
    explicit Form1(const SavePlatform &platform = {}, QWidget *parent = nullptr);
    ~Form1() override;

    // The text exactly as typed or pasted, each line break as CR LF.
    QString Text() const;
    ConvertOptions Options() const;
    // The notation chosen in the Format menu, remembered between runs.
    OutputFormat Format() const { return m_format; }

    const PaletteModel &Palette() const { return m_model; }
    const PaletteEditor &Editor() const { return m_editor; }
    const SaveCommands &Saving() const { return *m_saving; }

    // PaletteView
    void PaintBox(int box, const Rgb &color) override;
    void SetBoxTextColor(int box, const Rgb &color) override;
    void SetBoxBorder(int box, bool on) override;
    void SetBoxCaption(int box, const QString &caption) override;
    void SetButtonCaption(ModeButton button, const QString &caption) override;
    int SliderValue(Channel channel) const override;
    void SetSliderValue(Channel channel, int value) override;
    void SetChannelLabel(Channel channel, const QString &text) override;

public slots:
    void SaveToFile();
    void SaveToClipboard();
    void OpenPalette();
    void SavePalette();
    void ShowAbout();
    void ShowHelp();
    void ShowPreview();
    void Quit();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void createFormatMenu();
    void chooseFormat(OutputFormat format);
    void createBanner(QWidget *area);
    void createPaletteGrid(QWidget *area);
    void createChannelControls(QWidget *area);
    void createOptions(QWidget *area);
    void createButtons(QWidget *area);
    void createTextBox(QWidget *area);
    void setTabOrder();
    void load();
    void createRealPlatform(SavePlatform &platform);
    // The commands that write a file wait while one write runs.
    void setWritingCommandsEnabled(bool enabled);

    QScrollBar *scrollBar(Channel channel) const;
    void contentChanged();

    PaletteModel m_model;
    PaletteEditor m_editor;
    OutputFormat m_format = OutputFormat::Font;

    // Real platform parts, made only when no stand-ins are given.
    std::unique_ptr<SaveDialog> m_ownDialog;
    std::unique_ptr<MessageBoxes> m_ownMessages;
    std::unique_ptr<FileSystem> m_ownFiles;
    std::unique_ptr<Clipboard> m_ownClipboard;
    std::unique_ptr<OpenDialog> m_ownOpenDialog;
    std::unique_ptr<QtWriteRunner> m_ownRunner;
    std::unique_ptr<SaveCommands> m_saving;
    std::unique_ptr<PaletteFileCommands> m_paletteFiles;

    BannerView *m_picture = nullptr;
    std::array<PaletteBox *, PaletteModel::BoxCount> m_boxes{};
    std::array<QLabel *, 3> m_channelLabels{};
    std::array<QScrollBar *, 3> m_scrollBars{};
    std::array<QCheckBox *, 3> m_checks{};
    QPushButton *m_quit = nullptr;
    QPushButton *m_spread = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_end = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QPointer<PreviewWindow> m_preview;
    // Made when the preview is first opened, then kept current with the text.
    std::unique_ptr<PreviewText> m_previewText;
};
