#pragma once

namespace pagebell {

// Hover hints of every window: white, shown at once, up for a minute, and a quick switch
// from one control's hint to the next.
inline constexpr int kHintPauseMs = 0;
inline constexpr int kHintHidePauseMs = 60000;
inline constexpr int kHintShortPauseMs = 50;

void ApplyHintSettings();

} // namespace pagebell
