// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QString>

// The fixed texts of the Help and About windows. Lines are joined by a single
// line feed, an empty line shows as two line feeds in a row, and no text ends
// with a line feed. Trailing spaces on some lines are part of the text.

// The Help window's topics, numbered as their buttons Command1-Command4.
enum HelpTopic { WhatsThisTopic = 1, HowToTopic = 2, HtmlCodeTopic = 3, TipsTopic = 4 };

QString WhatsThisText();
QString HowToText();
QString HtmlCodeText();
QString TipsText();

// The text of topic 1-4; any other number gives the empty text.
QString HelpTopicText(int topic);

// The About window's credits, centred by eye with leading spaces.
QString CreditsText();
