// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/conversion.h"
#include "preview/previewpart.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class PreviewPage;
class QLabel;

// A window beside the main window that shows the fragment of the present
// text, options and palette as a web browser shows it, on a white page,
// with the fragment's length in a status line below. It only reads its
// source and writes nothing but itself; the fragment it renders is made
// for it alone.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    using Source = std::function<PreviewSource()>;

    // Updates come at most this often, however fast the changes arrive; a
    // change after a quiet spell is shown at once.
    static constexpr int UpdateInterval = 100; // ms

    explicit PreviewWindow(Source source, QWidget *parent = nullptr);

    // What the Preview command runs: makes the window (a separate window
    // that `owner` owns and that is destroyed when closed), renders it and
    // shows it; if `window` already holds one, raises that one instead.
    // `window` turns null again once the window has been closed.
    static PreviewWindow *ShowPreview(QPointer<PreviewWindow> &window, Source source, QWidget *owner);

    // To be called after every change of the text, the options or the
    // palette: the latest state is rendered when the event loop is next
    // free, but never sooner than UpdateInterval after the last update, so a
    // burst of changes costs one update.
    void ScheduleUpdate();
    // Renders the latest state at once (when first shown). Later updates
    // hand it to the page, which shows it when ready.
    void UpdateNow();
    // Whether an update waits for its time or its page.
    bool UpdatePending() const;

    // "Fragment: 1,234 characters." and, for a long text, what is shown;
    // with the first character that browsers show in a wrong colour
    // (FragmentPage::firstWrongCharacter), that they do.
    static QString StatusText(const PreviewFigures &figures, qint64 firstWrongCharacter = 0);

signals:
    // After every update, whether or not the page changed.
    void Updated();

private:
    // With `pageAtOnce`, returns when the page is on show.
    void render(bool pageAtOnce);
    void placeBeside(QWidget *owner);
    static QString statusFigures(const PreviewFigures &figures);

    Source m_source;
    QTimer m_timer;
    QElapsedTimer m_sinceUpdate;
    PreviewPage *m_page = nullptr;
    QLabel *m_status = nullptr;
    // The figures of the last update, for the status line.
    PreviewFigures m_figures;
    // The last page asked for: the same recipe again needs no new page.
    std::optional<FragmentRecipe> m_lastRecipe;
};
