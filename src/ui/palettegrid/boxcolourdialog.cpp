// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/palettegrid/boxcolourdialog.h"

#include <QColorDialog>
#include <QCoreApplication>

std::optional<Rgb> AskBoxColour(QWidget *parent, const Rgb &current)
{
    // A local dialog, run modally by exec() and starting at the box's present colour.
    QColorDialog dialog(QColor(current.red, current.green, current.blue), parent);
    dialog.setObjectName(QStringLiteral("Colourdialog"));
    dialog.setWindowTitle(QCoreApplication::translate("Form1", "Box Colour"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    // An invalid colour is treated like a cancel.
    if (!chosen.isValid())
        return std::nullopt;
    // Each channel, 0-255, is converted to the model's component type.
    return Rgb{ColorComponent(chosen.red()), ColorComponent(chosen.green()), ColorComponent(chosen.blue())};
}
