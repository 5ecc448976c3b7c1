// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "platform/qtsaveplatform.h"

#include "html/conversion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QString PlainText = QStringLiteral("text/plain");
const QString Html = QStringLiteral("text/html");

// The fragment, made when it is asked for: holding the recipe costs about
// the text's size, the fragment dozens of times that. It is offered as plain
// text, and a CSS fragment as HTML too, so that a word processor or a mail
// shows its colours.
class FragmentMimeData : public QMimeData
{
public:
    explicit FragmentMimeData(FragmentRecipe recipe)
        : m_recipe(std::move(recipe))
    { }

    QStringList formats() const override
    {
        if (m_recipe.format == OutputFormat::Css)
            return {PlainText, Html};
        return {PlainText};
    }
    bool hasFormat(const QString &mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        Q_UNUSED(type);
        if (!hasFormat(mimeType))
            return QVariant();
        return m_recipe.Build();
    }

private:
    const FragmentRecipe m_recipe;
};

} // namespace

void QtClipboard::SetFragment(FragmentRecipe recipe)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    // The clipboard takes ownership of the data.
    clipboard->setMimeData(new FragmentMimeData(std::move(recipe)), QClipboard::Clipboard);
}
