// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "colour/presets.h"
#include "common/settingsstore.h"
#include "html/buildhtml.h"
#include "output/palettefilecommands.h"
#include "output/savecommands.h"
#include "output/saveplatform.h"
#include "palette/paletteeditor.h"
#include "palette/palettemodel.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class BannerView;
class MainMenus;
class PaletteGrid;
class PaletteHistory;
class PreviewText;
class PreviewWindow;
class QCheckBox;
class QPushButton;
class TextBox;

// The main window: banner, palette grid, options, QUIT, the text box and
// the menu bar, laid out as designed. It owns the palette, its editor, the
// commands and the menus' choices (one ConversionChoices value, loaded from
// and saved to the settings by its table of keys), and connects what the
// user does to them; the menus (MainMenus), the palette's undo steps
// (PaletteHistory) and drops (DropHandler) each live in a part of their own.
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
    // The three check boxes, the Palette menu's space, sequence and whole
    // characters, and the Format menu's styles and custom template.
    ConvertOptions Options() const;
    // The notation chosen in the Format menu, remembered between runs.
    OutputFormat Format() const { return m_choices.format; }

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
    void createBanner(QWidget *area);
    void createPaletteGrid(QWidget *area);
    void createOptions(QWidget *area);
    void createQuitButton(QWidget *area);
    void createTextBox(QWidget *area);
    void connectMenus();
    void setTabOrder();
    void load();

    // What a save makes its fragment from: the text, options, palette and
    // format of the moment.
    FragmentRecipe recipe() const;
    // A menu item's choice, given as the text its setting holds: remembered
    // at once under its key when it changed anything. None of them is an
    // undo step, as they change the options and not the palette.
    void choose(RememberedChoice choice, const QString &value);
    // The Custom item: asks for the template; on OK the format becomes the
    // template one, on Cancel everything stays as it was.
    void chooseTemplate();
    // Loads the preset as Open Palette loads a file, one undo step named
    // after it.
    void choosePreset(const PalettePreset &preset);
    void contentChanged();
    // Palette edits, each recorded as one undo step when it changed the
    // palette.
    void clickBox(int box);
    void moveSlider(Channel channel);
    // Asks for the box's exact colour and gives it to the box.
    void chooseColor(int box);
    void openPaletteFile(const QString &path);

    PaletteModel m_model;
    // The choices remembered between runs.
    SettingsStore m_settings;
    // The menus' choices; the spread space is handed on to the editor.
    ConversionChoices m_choices;
    WriteRunner &m_runner;
    MessageBoxes &m_messages;
    SaveCommands m_saving;
    PaletteFileCommands m_paletteFiles;

    BannerView *m_picture = nullptr;
    PaletteGrid *m_grid = nullptr;
    // Made with the grid it shows the palette on.
    std::unique_ptr<PaletteEditor> m_editor;
    // After the editor, which it restores steps through: it goes first.
    std::unique_ptr<PaletteHistory> m_history;
    std::unique_ptr<MainMenus> m_menus;
    QCheckBox *m_colorize = nullptr;
    QCheckBox *m_capsLockOn = nullptr;
    QCheckBox *m_firstLetterLarger = nullptr;
    QPushButton *m_quit = nullptr;
    TextBox *m_text = nullptr;
    QPointer<PreviewWindow> m_preview;
    // Made when the preview opens and kept current with the text while it
    // is open; it goes with the preview's window, so that a text edited
    // with the Preview closed costs no counting.
    QPointer<PreviewText> m_previewText;
};
