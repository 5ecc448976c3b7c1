// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "preview/browsernesting.h"

FontState FontState::With(const FontState &set) const
{
    FontState state = *this;
    if (!set.color.isEmpty())
        state.color = set.color;
    if (set.size != 0)
        state.size = set.size;
    if (!set.face.isEmpty())
        state.face = set.face;
    return state;
}

const FontState &NestedLooks::Shown() const
{
    if (m_beside > 0)
        return m_lastBeside.shown;
    return m_open.empty() ? m_plain : m_open.back().shown;
}

const FontState &NestedLooks::Meant() const
{
    if (m_meantBeyond > 0)
        return m_lastMeant;
    return m_meant.empty() ? m_plain : m_meant.back();
}

void NestedLooks::open(const FontState &set, bool font)
{
    if (PageElements + qsizetype(m_open.size()) <= MaxDepth) {
        m_open.push_back(Open{Shown().With(set), Shown(), font});
        return;
    }
    // Past the depth the new element is put in the current one's parent:
    // it inherits what that shows.
    const FontState inherited = m_beside > 0 ? m_lastBeside.inherited : m_open.back().inherited;
    m_lastBeside = Open{inherited.With(set), inherited, font};
    ++m_beside;
}

void NestedLooks::closeInnermost(bool font)
{
    if (m_beside > 0) {
        // The element under it is not kept: it shows what its tags mean.
        if (--m_beside > 0)
            m_lastBeside.shown = m_lastBeside.inherited.With(Meant());
        return;
    }
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (it->font == font) {
            m_open.erase(std::next(it).base());
            return;
        }
    }
}

void NestedLooks::OpenFont(const FontState &set)
{
    const FontState meant = Meant().With(set);
    if (m_meantBeyond == 0 && qsizetype(m_meant.size()) < MaxDepth) {
        m_meant.push_back(meant);
    } else {
        m_lastMeant = meant;
        ++m_meantBeyond;
    }
    open(set, true);
}

void NestedLooks::CloseFont()
{
    if (m_meantBeyond > 0)
        --m_meantBeyond; // the one under it is not kept: the last stays
    else if (!m_meant.empty())
        m_meant.pop_back();
    else
        return;
    closeInnermost(true);
}

void NestedLooks::OpenElement()
{
    open(FontState(), false);
}

void NestedLooks::CloseElement()
{
    closeInnermost(false);
}
