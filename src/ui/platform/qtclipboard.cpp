#include "platform/qtsaveplatform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void QtClipboard::SetPlainText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    // A QMimeData of our own rather than setText(), so that nothing but
    // text/plain is offered; the clipboard takes ownership of it.
    auto *data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data, QClipboard::Clipboard);
}
