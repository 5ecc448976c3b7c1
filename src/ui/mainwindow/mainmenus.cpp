// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "mainwindow/mainmenus.h"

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

} // namespace

MainMenus::MainMenus(QMenuBar *bar, QUndoStack *undoStack, OutputFormat format)
{
    addFileMenu(bar);
    about = named(bar->addAction(QCoreApplication::translate("Form1", "About")), "Aboutmenu");
    help = named(bar->addAction(QCoreApplication::translate("Form1", "Help")), "Helpmenu");
    preview = named(bar->addAction(QCoreApplication::translate("Form1", "Preview")), "Previewmenu");
    addFormatMenu(bar, format);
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

void MainMenus::addFormatMenu(QMenuBar *bar, OutputFormat format)
{
    QMenu *menu = bar->addMenu(QCoreApplication::translate("Form1", "F&ormat"));
    menu->setObjectName(QStringLiteral("Formatmenu"));
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const FormatInfo &info : OutputFormats()) {
        // The names are marked for translation where the formats are listed.
        // "&" doubled: one alone would mark a shortcut ("&#RRGGBB").
        QString text = QCoreApplication::translate("OutputFormat", info.menuText.data());
        QAction *action = menu->addAction(text.replace(u'&', QStringLiteral("&&")));
        action->setObjectName(QStringLiteral("Format_") + info.name);
        action->setCheckable(true);
        action->setChecked(info.format == format);
        action->setActionGroup(group);
        formats.append(action);
    }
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
