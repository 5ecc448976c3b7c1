// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// What a test reads off a real QFileDialog (Qt's own, not the desktop's):
// the file types offered, the one chosen, and the files listed.

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFileDialog>
#include <QListView>
#include <QStringList>

inline QStringList comboItems(const QFileDialog &dialog)
{
    QStringList items;
    if (const auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
    }
    return items;
}

inline int comboIndex(const QFileDialog &dialog)
{
    const auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    return combo ? combo->currentIndex() : -2;
}

// The files the dialog lists (and does not grey out) in its folder.
inline QStringList listedFiles(const QFileDialog &dialog)
{
    QStringList names;
    const auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    if (!view || !view->model())
        return names;
    const QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        if (model->flags(index) & Qt::ItemIsEnabled)
            names.append(index.data().toString());
    }
    names.sort();
    return names;
}
