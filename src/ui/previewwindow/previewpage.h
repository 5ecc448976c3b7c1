// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/conversion.h"
#include "preview/fragmentpage.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>

namespace PreviewPageWork {
class Worker;
struct Request;
struct Reply;
} // namespace PreviewPageWork

// The preview's page: the fragment of a recipe as a web browser shows it, on
// white. Converting, reading, laying out and painting all happen in a thread
// of the page's own, and the page shows a picture of the part around what is
// in view: Qt takes a tenth of a second or more to read and lay out a long
// coloured page, and none of that may hold up the window. Every document
// lives and dies in that thread, because Qt's font engines, and so any
// laid-out text, belong to the thread that made them.
class PreviewPage : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit PreviewPage(QWidget *parent = nullptr);
    ~PreviewPage() override;

    // Shows the page of `recipe` (of the characters shown: PreviewPart)
    // when it is ready; while one is being made, only the latest recipe
    // waits.
    void ShowRecipe(FragmentRecipe recipe);
    // The same, returning once the page is on show.
    void ShowRecipeNow(FragmentRecipe recipe);
    // Whether a page or a picture of one is being made.
    bool Busy() const { return m_inFlight; }

    // The page on show: its fragment and HTML, and its text.
    const FragmentPage &Shown() const { return m_shown; }
    const QString &ShownText() const { return m_shownText; }

signals:
    // A new page is on show.
    void PageShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class PreviewPageWork::Worker; // hands in its replies

    PreviewPageWork::Request request(std::optional<FragmentRecipe> recipe);
    void sendNext();
    void onReply(const PreviewPageWork::Reply &reply);
    void apply(const PreviewPageWork::Reply &reply);
    QSize viewSize() const;
    QRect wantedBand() const;
    bool pictureCovers() const;
    void updateScrollBars();

    PreviewPageWork::Worker *m_worker = nullptr;
    QFont m_font;

    // Requests are numbered; a reply to an older one than the page on show
    // is dropped.
    quint64 m_requests = 0;
    quint64 m_shownRequest = 0;
    bool m_inFlight = false;
    std::optional<FragmentRecipe> m_nextRecipe;

    FragmentPage m_shown;
    QString m_shownText;
    // The laid-out page's size at the width it was laid out for, and the
    // picture of a part of it, in page coordinates.
    QSize m_pageSize;
    int m_layoutWidth = -1;
    QRect m_band;
    QImage m_picture;
};
