// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/mainwindow/mainmenus.h"

#include "colour/presets.h"
#include "html/convertoptions.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

namespace {

// Gives the action the object name the window's design uses and returns the same action, so one
// expression can create, name and store it.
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

} // namespace

// The order of these calls is the order on the bar. About, Help and Preview are plain actions
// placed straight on the bar, with no menu behind them.
MainMenus::MainMenus(QMenuBar *bar, QUndoStack *undoStack, const ConversionChoices &choices)
{
    addFileMenu(bar);
    about = named(bar->addAction(QCoreApplication::translate("Form1", "About")), "Aboutmenu");
    help = named(bar->addAction(QCoreApplication::translate("Form1", "Help")), "Helpmenu");
    preview = named(bar->addAction(QCoreApplication::translate("Form1", "Preview")), "Previewmenu");
    addFormatMenu(bar, choices);
    addPaletteMenu(bar, choices);
    addEditMenu(bar, undoStack);
}

template <class Info>
void MainMenus::addRadioItems(QMenu *menu, RememberedChoice choice, const QList<Info> &rows, const char *context,
                              const QString &namePrefix, const ConversionChoices &choices)
{
    // The group belongs to the menu, so it is deleted with it. Exclusive, so checking one item
    // unchecks the rest. CheckChoice later walks this group.
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    // The choice's current value, written as the settings hold it. The item whose name equals it
    // starts checked; if no row's name matches, no item starts checked.
    const QString chosen = KeyOf(choice).write(choices);
    for (const Info &info : rows) {
        // Each row's menuText is translated in the table's own context, such as "OutputFormat",
        // before its "&" is doubled.
        QAction *action = menu->addAction(itemText(QCoreApplication::translate(context, info.menuText.data())));
        // For example "Format_" and a row named "css" give "Format_css".
        action->setObjectName(namePrefix + info.name);
        // The bare name, as text, is what CheckChoice compares with the choice's written value.
        action->setData(QString(info.name));
        action->setCheckable(true);
        action->setChecked(info.name == chosen);
        action->setActionGroup(group);
    }
    // Records which group holds this choice, so that CheckChoice can find it again.
    radioChoices.append({choice, group});
}

template <class Info>
void MainMenus::addRadioSubmenu(QMenu *menu, const QString &title, const char *menuName, RememberedChoice choice,
                                const QList<Info> &rows, const char *context, const QString &namePrefix,
                                const ConversionChoices &choices)
{
    QMenu *submenu = menu->addMenu(title);
    submenu->setObjectName(QLatin1String(menuName));
    addRadioItems(submenu, choice, rows, context, namePrefix, choices);
}

// Unlike a radio item, a check item carries its RememberedChoice as an int in data(), not a value.
// It starts checked only when the choice writes as the text FlagText gives for true.
void MainMenus::addCheckItem(QMenu *menu, const QString &text, const char *objectName, RememberedChoice choice,
                             const ConversionChoices &choices)
{
    QAction *action = named(menu->addAction(text), objectName);
    action->setData(int(choice));
    action->setCheckable(true);
    action->setChecked(KeyOf(choice).write(choices) == FlagText(true));
    checkChoices.append(action);
}

// Stores the four actions for the window to connect. SetWritingEnabled needs saveFile and
// savePalette, which only this sets. The separator splits the output saves from the palette file
// commands.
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

void MainMenus::addFormatMenu(QMenuBar *bar, const ConversionChoices &choices)
{
    using R = RememberedChoice;
    QMenu *menu = bar->addMenu(QCoreApplication::translate("Form1", "F&ormat"));
    menu->setObjectName(QStringLiteral("Formatmenu"));
    // The formats are radio items in the Format menu itself, not in a submenu.
    addRadioItems(menu, R::Format, OutputFormats(), "OutputFormat", QStringLiteral("Format_"), choices);
    menu->addSeparator();
    addCheckItem(menu, QCoreApplication::translate("Form1", "Bold"), "Style_bold", R::Bold, choices);
    addCheckItem(menu, QCoreApplication::translate("Form1", "Italic"), "Style_italic", R::Italic, choices);
    addCheckItem(menu, QCoreApplication::translate("Form1", "Underline"), "Style_underline", R::Underline, choices);
    addCheckItem(menu, QCoreApplication::translate("Form1", "Strikethrough"), "Style_strikethrough", R::Strikethrough,
                 choices);

    menu->addSeparator();
    // How the BBCode format writes its larger letter, as forums read [size].
    addRadioSubmenu(menu, QCoreApplication::translate("Form1", "BBCode Size"), "BBCodesizemenu", R::BBCodeSize,
                    BBCodeSizes(), "BBCodeSize", QStringLiteral("BBCodesize_"), choices);
}

void MainMenus::addPaletteMenu(QMenuBar *bar, const ConversionChoices &choices)
{
    QMenu *menu = bar->addMenu(QCoreApplication::translate("Form1", "&Palette"));
    menu->setObjectName(QStringLiteral("Palettemenu"));

    QMenu *presetMenu = menu->addMenu(QCoreApplication::translate("Form1", "Presets"));
    presetMenu->setObjectName(QStringLiteral("Presetsmenu"));
    // No exclusion and no checkable items, so presets act as commands. The group only gathers
    // them, and its triggered signal reports whichever one was chosen, with the preset's name in
    // data().
    presets = new QActionGroup(presetMenu);
    presets->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (const PalettePreset &preset : PalettePresets()) {
        QAction *action =
            presetMenu->addAction(itemText(QCoreApplication::translate("PalettePreset", preset.menuText.data())));
        action->setObjectName(QStringLiteral("Preset_") + preset.name);
        action->setData(QString(preset.name));
        action->setActionGroup(presets);
    }

    addRadioSubmenu(menu, QCoreApplication::translate("Form1", "Spread In"), "Spacemenu", RememberedChoice::Space,
                    SpreadSpaces(), "SpreadSpace", QStringLiteral("Space_"), choices);
    addRadioSubmenu(menu, QCoreApplication::translate("Form1", "Sequence"), "Sequencemenu", RememberedChoice::Sequence,
                    ColourSequences(), "ColourSequence", QStringLiteral("Sequence_"), choices);
    addCheckItem(menu, QCoreApplication::translate("Form1", "Keep Characters Whole"), "Keepwhole",
                 RememberedChoice::WholeCharacters, choices);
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

// Only radio groups are searched. For Bold, Italic, Underline, Strikethrough or Keep Characters
// Whole no group matches, and nothing changes. If no item carries the value, the current check
// stays.
void MainMenus::CheckChoice(const ConversionChoices &choices, RememberedChoice choice)
{
    const QString value = KeyOf(choice).write(choices);
    for (const RadioChoice &radio : std::as_const(radioChoices)) {
        if (radio.choice != choice)
            continue;
        for (QAction *action : radio.group->actions()) {
            if (action->data().toString() == value)
                action->setChecked(true);
        }
    }
}

// Only these two actions change; Save To Clipboard and Open Palette stay as they are.
void MainMenus::SetWritingEnabled(bool enabled)
{
    saveFile->setEnabled(enabled);
    savePalette->setEnabled(enabled);
}
