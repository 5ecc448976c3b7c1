// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "common/settingsstore.h"
#include "html/buildhtml.h"
#include "output/palettefilecommands.h"
#include "output/savecommands.h"
#include "palette/paletteeditor.h"
#include "palette/palettemodel.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class BannerView;
class PaletteGrid;
class PreviewText;
class PreviewWindow;
class QCheckBox;
class QPlainTextEdit;
class QTextCursor;
class QPushButton;
class QTimer;
class QUndoStack;

// The main window: banner, palette grid, options, QUIT, the text box and
// the menu bar. It owns the palette, its editor and the commands, and
// routes what the user does to them.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    // Saving and the palette files go through the platform's parts (the
    // real ones from main, stand-ins in tests), which must outlive the
    // window.
    explicit Form1(const SavePlatform &platform, QWidget *parent = nullptr);
    ~Form1() override;

    // The text exactly as typed or pasted, each line break as CR LF.
    QString Text() const;
    ConvertOptions Options() const;
    // The notation chosen in the Format menu, remembered between runs.
    OutputFormat Format() const { return m_format; }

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
    // A palette file dropped anywhere on the window opens as Open Palette
    // opens it.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createMenus();
    void createFormatMenu();
    void createEditMenu();
    void chooseFormat(OutputFormat format);
    void createBanner(QWidget *area);
    void createPaletteGrid(QWidget *area);
    void createOptions(QWidget *area);
    void createQuitButton(QWidget *area);
    void createTextBox(QWidget *area);
    void setTabOrder();
    void load();
    // The commands that write a file wait while one write runs.
    void setWritingCommandsEnabled(bool enabled);

    void contentChanged();
    // Reads dropped text files beside the window and puts their text in.
    void insertDroppedFiles(const QStringList &paths, const QTextCursor &at);

    // Palette edits, each recorded as one undo step when it changed the
    // palette.
    void clickBox(int box);
    void moveSlider(Channel channel);
    // Asks for the box's exact colour and gives it to the box.
    void chooseColor(int box);
    void recordStep(const QString &text, const PaletteEditor::Snapshot &before, int mergeId = -1);
    // The moves after this belong to another drag.
    void endGesture();

    PaletteModel m_model;
    // The choices remembered between runs.
    SettingsStore m_settings;
    OutputFormat m_format = OutputFormat::Font;
    WriteRunner &m_runner;
    MessageBoxes &m_messages;
    SaveCommands m_saving;
    PaletteFileCommands m_paletteFiles;

    BannerView *m_picture = nullptr;
    PaletteGrid *m_grid = nullptr;
    // Made with the grid it shows the palette on.
    std::unique_ptr<PaletteEditor> m_editor;
    std::array<QCheckBox *, 3> m_checks{};
    QPushButton *m_quit = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QPointer<PreviewWindow> m_preview;
    // Made when the preview is first opened, then kept current with the text.
    std::unique_ptr<PreviewText> m_previewText;

    QUndoStack *m_undo = nullptr;
    // Counts scroll bar drags: moves of one drag merge into one step.
    int m_gesture = 0;
    // A pause in the moves ends a drag made with keys.
    QTimer *m_gestureTimer = nullptr;
};
