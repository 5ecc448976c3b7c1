// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QtGlobal>

#include <array>
#include <iterator>
#include <string_view>

// The classic fragment's tags, as FontTagFormat writes them and as the
// Preview's figures and its reading of the fragment count them:
// <font color="RRGGBB"> before every coloured character, <font size=+1> or
// <font size=-1> for a size step, <b>, <i>, <u>, <s> for the styles.
inline constexpr char16_t FontColorTagStart[] = u"<font color=\""; // then RRGGBB
inline constexpr char16_t FontColorTagEnd[] = u"\">";
inline constexpr char16_t FontSizeTagStart[] = u"<font size="; // then +1 or -1
inline constexpr char16_t FontSizeTagEnd[] = u">";
inline constexpr std::array<std::u16string_view, 4> FontStyleTags{u"<b>", u"<i>", u"<u>", u"<s>"};

inline constexpr qsizetype FontColorTagStartLength = qsizetype(std::size(FontColorTagStart)) - 1;
inline constexpr qsizetype FontColorTagLength =
    FontColorTagStartLength + 6 + (qsizetype(std::size(FontColorTagEnd)) - 1);
inline constexpr qsizetype FontSizeTagStartLength = qsizetype(std::size(FontSizeTagStart)) - 1;
// The step's sign and its 1.
inline constexpr qsizetype FontSizeTagLength = FontSizeTagStartLength + 2 + (qsizetype(std::size(FontSizeTagEnd)) - 1);
inline constexpr qsizetype FontStyleTagLength = 3;

static_assert(FontStyleTags[0].size() == FontStyleTagLength && FontStyleTags[1].size() == FontStyleTagLength
              && FontStyleTags[2].size() == FontStyleTagLength && FontStyleTags[3].size() == FontStyleTagLength);
