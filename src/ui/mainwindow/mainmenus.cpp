// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/mainwindow/mainmenus.h"

#include "colour/presets.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

namespace {

QAction *named(QAction *action, const char *name)
{
    action->setObjectName(QLatin1String(name));
    return action;
}

// A listed item's words (marked for translation where the items are
// listed) as a menu item: "&" doubled, as one alone would mark a shortcut
// ("&#RRGGBB").
QString itemText(QString translated)
{
    return translated.replace(u'&', QStringLiteral("&&"));
}

// One exclusive radio item of `group`, checked when it is the choice.
QAction *addRadioItem(QMenu *menu, QActionGroup *group, const QString &text, const QString &objectName, bool chosen)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(objectName);
    action->setCheckable(true);
    action->setChecked(chosen);
    action->setActionGroup(group);
    return action;
}

// A check item of its own, checked when the choice is on.
QAction *addCheckItem(QMenu *menu, const QString &text, const char *objectName, bool on)
{
    QAction *action = named(menu->addAction(text), objectName);
    action->setCheckable(true);
    action->setChecked(on);
    return action;
}

} // namespace

MainMenus::MainMenus(QMenuBar *bar, QUndoStack *undoStack, OutputFormat format, const ConvertOptions &choices)
{
    addFileMenu(bar);
    about = named(bar->addAction(QCoreApplication::translate("Form1", "About")), "Aboutmenu");
    help = named(bar->addAction(QCoreApplication::translate("Form1", "Help")), "Helpmenu");
    preview = named(bar->addAction(QCoreApplication::translate("Form1", "Preview")), "Previewmenu");
    addFormatMenu(bar, format, choices);
    addPaletteMenu(bar, choices);
    addEditMenu(bar, undoStack);
}

void MainMenus::addFileMenu(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QCoreApplication::translate("Form1", "File"));
    file->setObjectName(QStringLiteral("menufile"));
    saveFile = named(file->addAction(QCoreApplication::translate("Form1", "Save To File")), "Savefile");
    saveClipboard = named(file->addAction(QCoreApplication::translate("Form1", "Save To Clipboard")), "Saveclipboard");
    file->addSeparator();
    openPalette = named(file->addAction(QCoreApplication::translate("Form1", "Open Palette...")), "Openpalette");
    savePalette = named(file->addAction(QCoreApplication::translate("Form1", "Save Palette...")), "Savepalette");
}

void MainMenus::addFormatMenu(QMenuBar *bar, OutputFormat format, const ConvertOptions &choices)
{
    QMenu *menu = bar->addMenu(QCoreApplication::translate("Form1", "F&ormat"));
    menu->setObjectName(QStringLiteral("Formatmenu"));
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const FormatInfo &info : OutputFormats()) {
        formats.append(addRadioItem(menu, group,
                                    itemText(QCoreApplication::translate("OutputFormat", info.menuText.data())),
                                    QStringLiteral("Format_") + info.name, info.format == format));
    }
    menu->addSeparator();
    bold = addCheckItem(menu, QCoreApplication::translate("Form1", "Bold"), "Style_bold", choices.bold);
    italic = addCheckItem(menu, QCoreApplication::translate("Form1", "Italic"), "Style_italic", choices.italic);
    underline =
        addCheckItem(menu, QCoreApplication::translate("Form1", "Underline"), "Style_underline", choices.underline);
    strikethrough = addCheckItem(menu, QCoreApplication::translate("Form1", "Strikethrough"), "Style_strikethrough",
                                 choices.strikethrough);

    menu->addSeparator();
    // How the BBCode format writes its larger letter, as forums read [size].
    QMenu *sizeMenu = menu->addMenu(QCoreApplication::translate("Form1", "BBCode Size"));
    sizeMenu->setObjectName(QStringLiteral("BBCodesizemenu"));
    auto *sizeGroup = new QActionGroup(sizeMenu);
    sizeGroup->setExclusive(true);
    for (const BBCodeSizeInfo &info : BBCodeSizes()) {
        bbcodeSizes.append(
            addRadioItem(sizeMenu, sizeGroup, itemText(QCoreApplication::translate("BBCodeSize", info.menuText.data())),
                         QStringLiteral("BBCodesize_") + info.name, info.notation == choices.bbcodeLarger));
    }
}

void MainMenus::addPaletteMenu(QMenuBar *bar, const ConvertOptions &choices)
{
    QMenu *menu = bar->addMenu(QCoreApplication::translate("Form1", "&Palette"));
    menu->setObjectName(QStringLiteral("Palettemenu"));

    QMenu *presetMenu = menu->addMenu(QCoreApplication::translate("Form1", "Presets"));
    presetMenu->setObjectName(QStringLiteral("Presetsmenu"));
    for (const PalettePreset &preset : PalettePresets()) {
        QAction *action =
            presetMenu->addAction(itemText(QCoreApplication::translate("PalettePreset", preset.menuText.data())));
        action->setObjectName(QStringLiteral("Preset_") + preset.name);
        presets.append(action);
    }

    QMenu *spaceMenu = menu->addMenu(QCoreApplication::translate("Form1", "Spread In"));
    spaceMenu->setObjectName(QStringLiteral("Spacemenu"));
    auto *spaceGroup = new QActionGroup(spaceMenu);
    spaceGroup->setExclusive(true);
    for (const SpreadSpaceInfo &info : SpreadSpaces()) {
        spaces.append(addRadioItem(spaceMenu, spaceGroup,
                                   itemText(QCoreApplication::translate("SpreadSpace", info.menuText.data())),
                                   QStringLiteral("Space_") + info.name, info.space == choices.space));
    }

    QMenu *sequenceMenu = menu->addMenu(QCoreApplication::translate("Form1", "Sequence"));
    sequenceMenu->setObjectName(QStringLiteral("Sequencemenu"));
    auto *sequenceGroup = new QActionGroup(sequenceMenu);
    sequenceGroup->setExclusive(true);
    for (const ColourSequenceInfo &info : ColourSequences()) {
        sequences.append(addRadioItem(sequenceMenu, sequenceGroup,
                                      itemText(QCoreApplication::translate("ColourSequence", info.menuText.data())),
                                      QStringLiteral("Sequence_") + info.name, info.sequence == choices.sequence));
    }

    keepWhole = named(menu->addAction(QCoreApplication::translate("Form1", "Keep Characters Whole")), "Keepwhole");
    keepWhole->setCheckable(true);
    keepWhole->setChecked(choices.wholeCharacters);
}

void MainMenus::addEditMenu(QMenuBar *bar, QUndoStack *undoStack)
{
    QMenu *menu = bar->addMenu(QCoreApplication::translate("Form1", "&Edit"));
    menu->setObjectName(QStringLiteral("Editmenu"));
    // While the text box has the focus it takes these keys for its own
    // typing (it claims them before any shortcut); the menu items always
    // act on the palette.
    undo = named(undoStack->createUndoAction(menu, QCoreApplication::translate("Form1", "Undo")), "Undopalette");
    undo->setShortcut(QKeySequence::Undo);
    redo = named(undoStack->createRedoAction(menu, QCoreApplication::translate("Form1", "Redo")), "Redopalette");
    // Ctrl+Y as well wherever the desktop's own redo key is another.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    if (!redoKeys.contains(ctrlY))
        redoKeys.append(ctrlY);
    redo->setShortcuts(redoKeys);
    menu->addAction(undo);
    menu->addAction(redo);
}

QAction *MainMenus::FormatAction(OutputFormat format) const
{
    const QList<FormatInfo> &infos = OutputFormats();
    for (qsizetype i = 0; i < infos.size(); ++i) {
        if (infos[i].format == format)
            return formats.value(i);
    }
    return nullptr;
}

void MainMenus::SetWritingEnabled(bool enabled)
{
    saveFile->setEnabled(enabled);
    savePalette->setEnabled(enabled);
}
