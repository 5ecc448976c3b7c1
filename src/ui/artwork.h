#pragma once

// The pictures of assets/ (":/banner.png", ":/huewhirler.png", ":/help.png",
// ":/about.png") are compiled into this static library. The linker may drop
// the object that registers them unless something refers to it, so every
// window that loads one calls this first. Calling it again does no harm.
void EnsureArtwork();
