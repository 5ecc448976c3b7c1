// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/previewwindow/previewpage.h"

#include "ui/previewwindow/previewdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QMutex>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <utility>

namespace {

constexpr int ScrollStep = 20;

} // namespace

namespace PreviewPageWork {

struct Request
{
    quint64 number = 0;
    // A new page; without one, a new picture of the page in hand.
    std::optional<FragmentRecipe> recipe;
    QString font; // QFont::toString(): the worker makes a font of its own
    int width = 1;
    QRect band; // the part to paint, in page coordinates
    qreal pixelRatio = 1;
    int dpi = 96;
};

struct Reply
{
    quint64 number = 0;
    bool newPage = false;
    FragmentPage page;
    QString text;
    QSize pageSize;
    int width = 0;
    QRect band;
    QImage picture;
};

// The page in the worker's hands: made, laid out and painted there.
class Renderer
{
public:
    explicit Renderer(const QPalette &palette)
        : m_palette(palette)
    { }

    Reply Work(const Request &request)
    {
        Reply reply;
        reply.number = request.number;
        if (request.recipe)
            readPage(*request.recipe, request.font, reply);
        if (!m_document)
            return reply;
        if (m_width != request.width) {
            m_document->setTextWidth(request.width);
            m_width = request.width;
        }
        const QSizeF size = m_document->documentLayout()->documentSize();
        reply.pageSize = QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        reply.width = m_width;
        reply.band = fitted(request.band, reply.pageSize);
        reply.picture = paint(reply.band, request.pixelRatio, request.dpi);
        return reply;
    }

private:
    // The page is made once for each recipe; a recipe that gives the page
    // in hand keeps its document, laid out already.
    void readPage(const FragmentRecipe &recipe, const QString &font, Reply &reply)
    {
        reply.newPage = true;
        reply.page = MakeFragmentPage(recipe);
        if (!m_document || reply.page.html != m_html) {
            QFont pageFont;
            pageFont.fromString(font);
            m_document.reset(makeDocument(recipe, reply.page, pageFont));
            m_html = reply.page.html;
            m_text = m_document->toPlainText();
            m_width = -1;
        }
        reply.text = m_text;
    }

    // The classic fragment of a text without markup is built straight into
    // the page; anything else is read from the page's HTML.
    static QTextDocument *makeDocument(const FragmentRecipe &recipe, const FragmentPage &page, const QFont &font)
    {
        if (recipe.format == OutputFormat::Font) {
            if (QTextDocument *built = MakeClassicPreviewDocument(recipe.text, page.fragment, font))
                return built;
        }
        return MakePreviewDocument(page.html, font);
    }

    // The band moved, not cut, where it reaches past the page, so that a
    // page that got shorter still shows its end.
    static QRect fitted(QRect band, QSize page)
    {
        band.moveLeft(std::clamp(band.left(), 0, std::max(0, page.width() - band.width())));
        band.moveTop(std::clamp(band.top(), 0, std::max(0, page.height() - band.height())));
        return band.intersected(QRect(QPoint(0, 0), page));
    }

    QImage paint(const QRect &band, qreal pixelRatio, int dpi) const
    {
        if (band.isEmpty())
            return QImage();
        QImage picture(band.size() * pixelRatio, QImage::Format_RGB32);
        picture.setDevicePixelRatio(pixelRatio);
        const int dotsPerMeter = qRound(dpi / 0.0254);
        picture.setDotsPerMeterX(dotsPerMeter);
        picture.setDotsPerMeterY(dotsPerMeter);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.translate(-band.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = m_palette;
        context.clip = QRectF(band);
        m_document->documentLayout()->draw(&painter, context);
        return picture;
    }

    QPalette m_palette;
    std::unique_ptr<QTextDocument> m_document;
    QString m_html;
    QString m_text;
    int m_width = -1;
};

// The page's thread: takes requests in order and answers each, either to
// the page (through its event loop) or to a caller that waits. The renderer,
// and every document, lives and dies inside run().
class Worker : public QThread
{
public:
    Worker(PreviewPage *page, const QPalette &palette)
        : m_page(page)
        , m_palette(palette)
    { }

    void Post(Request request)
    {
        QMutexLocker lock(&m_mutex);
        m_queue.push_back(Job{std::move(request), nullptr});
        m_changed.wakeAll();
    }

    Reply Run(Request request)
    {
        Answer answer;
        QMutexLocker lock(&m_mutex);
        m_queue.push_back(Job{std::move(request), &answer});
        m_changed.wakeAll();
        while (!answer.done)
            m_changed.wait(&m_mutex);
        return std::move(answer.reply);
    }

    // Finishes the request in hand, drops the rest and ends the thread.
    void Stop()
    {
        {
            QMutexLocker lock(&m_mutex);
            m_stopping = true;
            m_changed.wakeAll();
        }
        wait();
    }

protected:
    void run() override
    {
        Renderer renderer(m_palette);
        for (;;) {
            Job job;
            {
                QMutexLocker lock(&m_mutex);
                while (m_queue.empty() && !m_stopping)
                    m_changed.wait(&m_mutex);
                if (m_stopping)
                    return;
                job = std::move(m_queue.front());
                m_queue.pop_front();
            }
            Reply reply = renderer.Work(job.request);
            if (job.answer) {
                QMutexLocker lock(&m_mutex);
                job.answer->reply = std::move(reply);
                job.answer->done = true;
                m_changed.wakeAll();
            } else {
                QMetaObject::invokeMethod(
                    m_page, [page = m_page, reply = std::move(reply)] { page->onReply(reply); }, Qt::QueuedConnection);
            }
        }
    }

private:
    struct Answer
    {
        Reply reply;
        bool done = false;
    };
    struct Job
    {
        Request request;
        Answer *answer = nullptr;
    };

    PreviewPage *const m_page;
    const QPalette m_palette;
    QMutex m_mutex;
    QWaitCondition m_changed;
    std::deque<Job> m_queue;
    bool m_stopping = false;
};

} // namespace PreviewPageWork

using namespace PreviewPageWork;

namespace {

// The page is told to assistive technology as read-only text: its
// characters in order, as a reader would read them off the page.
class PageAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit PageAccessible(PreviewPage *page)
        : QAccessibleWidget(page, QAccessible::EditableText)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int startOffset, int endOffset) const override
    {
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // Nothing on the page is selected, and it has no caret.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }

private:
    const QString &shown() const { return static_cast<const PreviewPage *>(widget())->ShownText(); }
};

QAccessibleInterface *pageAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("PreviewPage") && object && object->isWidgetType())
        return new PageAccessible(static_cast<PreviewPage *>(object));
    return nullptr;
}

} // namespace

PreviewPage::PreviewPage(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_font(PreviewPageFont())
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(pageAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setObjectName(QStringLiteral("PreviewPage"));
    setAccessibleName(tr("Preview page"));
    setAccessibleDescription(tr("The fragment as a web browser shows it"));
    // A scroll bar that came and went would change the width the page is
    // laid out for.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(ScrollStep);
    horizontalScrollBar()->setSingleStep(ScrollStep);

    QPalette page = palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    setPalette(page);

    m_worker = new Worker(this, page);
    m_worker->setObjectName(QStringLiteral("PreviewPageWorker"));
    m_worker->start();
}

PreviewPage::~PreviewPage()
{
    m_worker->Stop();
    delete m_worker;
}

void PreviewPage::ShowRecipe(FragmentRecipe recipe)
{
    m_nextRecipe = std::move(recipe);
    sendNext();
}

void PreviewPage::ShowRecipeNow(FragmentRecipe recipe)
{
    m_nextRecipe.reset();
    apply(m_worker->Run(request(std::move(recipe))));
}

Request PreviewPage::request(std::optional<FragmentRecipe> recipe)
{
    Request request;
    request.number = ++m_requests;
    request.recipe = std::move(recipe);
    request.font = m_font.toString();
    request.width = viewSize().width();
    request.band = wantedBand();
    request.pixelRatio = devicePixelRatioF();
    request.dpi = logicalDpiY();
    return request;
}

// What is in view, and half a view around it each way, so that scrolling
// a little shows the picture at once.
QRect PreviewPage::wantedBand() const
{
    const QSize view = viewSize();
    const QRect visible(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), view);
    return visible.adjusted(-view.width() / 2, -view.height() / 2, view.width() / 2, view.height() / 2);
}

// The viewport's size; before the page first shows, the size the viewport
// will have, which Qt sets only then.
QSize PreviewPage::viewSize() const
{
    QSize size = viewport()->size();
    if (!isVisible())
        size = contentsRect().size() - QSize(verticalScrollBar()->sizeHint().width(), 0);
    return size.expandedTo(QSize(1, 1));
}

bool PreviewPage::pictureCovers() const
{
    const QRect visible(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewSize());
    return m_band.contains(visible.intersected(QRect(QPoint(0, 0), m_pageSize)));
}

void PreviewPage::sendNext()
{
    if (m_inFlight)
        return;
    Request next;
    if (m_nextRecipe)
        next = request(*std::exchange(m_nextRecipe, std::nullopt));
    else if (m_shownRequest != 0 && (m_layoutWidth != viewSize().width() || !pictureCovers()))
        next = request(std::nullopt);
    else
        return;
    m_inFlight = true;
    m_worker->Post(std::move(next));
}

void PreviewPage::onReply(const Reply &reply)
{
    m_inFlight = false;
    apply(reply);
    sendNext();
}

void PreviewPage::apply(const Reply &reply)
{
    // Overtaken by a page asked for later and shown at once.
    if (reply.number < m_shownRequest)
        return;
    if (reply.newPage) {
        m_shownRequest = reply.number;
        m_shown = reply.page;
        if (m_shownText != reply.text) {
            m_shownText = reply.text;
            if (QAccessible::isActive()) {
                QAccessibleEvent event(this, QAccessible::TextUpdated);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    m_pageSize = reply.pageSize;
    m_layoutWidth = reply.width;
    m_band = reply.band;
    m_picture = reply.picture;
    updateScrollBars();
    viewport()->update();
    if (reply.newPage)
        emit PageShown();
}

void PreviewPage::updateScrollBars()
{
    const QSize view = viewSize();
    verticalScrollBar()->setRange(0, std::max(0, m_pageSize.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(0, m_pageSize.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
}

void PreviewPage::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    if (!m_picture.isNull()) {
        const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
        painter.drawImage(m_band.topLeft() - scrolled, m_picture);
    }
}

void PreviewPage::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    sendNext();
}

void PreviewPage::scrollContentsBy(int, int)
{
    viewport()->update();
    sendNext();
}
