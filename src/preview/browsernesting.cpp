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

void NestedLooks::open(const FontState &set, bool font)
{
    // Past the depth the new element is put in the current one's parent.
    const bool beside = !m_open.empty() && PageElements + qsizetype(m_open.size()) > MaxDepth;
    const FontState inherited = beside ? m_open.back().inherited : Shown();
    m_open.push_back(Open{inherited.With(set), inherited, font});
}

void NestedLooks::closeInnermost(bool font)
{
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (it->font == font) {
            m_open.erase(std::next(it).base());
            return;
        }
    }
}

void NestedLooks::OpenFont(const FontState &set)
{
    m_meant.push_back(Meant().With(set));
    open(set, true);
}

void NestedLooks::CloseFont()
{
    if (m_meant.empty())
        return;
    m_meant.pop_back();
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
